// Runs the benchmarks and then prints each ratio against its floor and goal, from the median of
// the repetitions (CPU time, so that time spent descheduled on a shared machine is left out).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// One benchmark's samples. There is one entry per run, or only its median when repetitions are
// reported as aggregates.
struct Samples {
    std::vector<double> nanoseconds;     // per iteration
    std::vector<double> itemNanoseconds; // per item, where the benchmark counts items
};

// Takes a copy so that sorting leaves the caller's samples alone. An empty list gives 0, which the
// printers read as "did not run". For example, {3, 1, 2} gives 2, and {4, 1, 3, 2} sorts to 1, 2,
// 3, 4 and gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Prints the usual console tables, and keeps each benchmark's times by name in the order each
// first reported.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // In colour on a terminal only: the tables may go to a file.
    CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // Keeps plain iteration runs and median aggregates. It drops the other aggregates, such as
    // mean and standard deviation, and any run that ended in an error.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Repetitions shown as aggregates only: their median stands for them.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred) {
                continue;
            }
            const std::string name = run.run_name.str();
            if (samples_.count(name) == 0) {
                order_.push_back(name);
            }
            Samples& samples = samples_[name];
            // The CPU time arrives in the run's own unit, and the unit's multiplier is units per
            // second. So 2.5 ms becomes 2.5 × 1e9 / 1e3 = 2,500,000 ns.
            samples.nanoseconds.push_back(run.GetAdjustedCPUTime() * 1e9 /
                                          benchmark::GetTimeUnitMultiplier(run.time_unit));
            if (auto items = run.counters.find("items_per_second"); items != run.counters.end()) {
                // Items per second inverted to nanoseconds per item: 2e8 items per second gives 5
                // ns.
                samples.itemNanoseconds.push_back(1e9 / items->second.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median nanoseconds per iteration (or per item), or 0 when the benchmark did not run.
    double Time(const std::string& name) const { return Median(Find(name).nanoseconds); }
    double ItemTime(const std::string& name) const { return Median(Find(name).itemNanoseconds); }
    bool Ran(const std::string& name) const { return samples_.count(name) != 0; }
    // In the order they ran.
    std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const std::string& name : order_) {
            // A prefix test: rfind starting at position 0 can only match at the start.
            if (name.rfind(prefix, 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    }

private:
    const Samples& Find(const std::string& name) const {
        // An empty set for unknown names, so Time and ItemTime give 0 instead of inserting an
        // entry.
        static const Samples kNone;
        auto found = samples_.find(name);
        return found != samples_.end() ? found->second : kNone;
    }
    std::map<std::string, Samples> samples_;
    std::vector<std::string> order_;
};

const char* Verdict(bool met) {
    return met ? "met" : "NOT met";
}

// Prints nothing without the unpatched floor, since every ratio divides by it.
void PrintHookRatios(const CollectingReporter& r) {
    const double floor = r.Time("hook/unpatched slot");
    if (floor <= 0.0) {
        return;
    }
    std::printf("\nProjectile hook, against the same raw slot call unpatched (%.2f ns)\n", floor);
    for (const std::string& name : r.NamesStartingWith("hook/gate/")) {
        // Skips the ten characters of "hook/gate/" to print the gate's own name.
        std::printf("  %-44s %7.2f ns  %5.2fx\n", name.c_str() + 10, r.Time(name),
                    r.Time(name) / floor);
    }
    const double steered = r.Time("hook/steered");
    const double math = r.Time("hook/unavoidable math");
    const double calls = r.Time("hook/steered game calls");
    if (steered > 0.0 && math > 0.0 && calls > 0.0) {
        // The plug-in's own share is the steered time minus the game calls and the slot call. For
        // example, 40 − 15 − 5 = 20 ns against 16 ns of math is 1.25, which meets the 1.5 goal.
        const double own = steered - calls - floor;
        std::printf("  %-44s %7.2f ns  %5.2fx\n", "steered", steered, steered / floor);
        std::printf("    %-42s %7.2f ns\n", "its unavoidable math", math);
        std::printf("    %-42s %7.2f ns\n", "its six game calls besides the update", calls);
        std::printf("    %-42s %7.2f ns  %5.2fx of the whole floor\n",
                    "steered / (math + game calls + slot call)", steered,
                    steered / (math + calls + floor));
        std::printf("    %-42s %7.2f ns  %5.2fx of the math  goal <= 1.5: %s\n",
                    "the plug-in's own share", own, own / math, Verdict(own / math <= 1.5));
    }
}

void PrintScanRatios(const CollectingReporter& r) {
    const std::string prefix = "scan/actors/";
    const std::vector<std::string> names = r.NamesStartingWith(prefix);
    if (names.empty()) {
        return;
    }
    std::printf("\nScan, cost per actor that passes every check (the game's calls and reads alone "
                "beside it)\n");
    double lowest = 0.0;
    double highest = 0.0;
    int sizes = 0;
    for (const std::string& name : names) {
        const std::string actors = name.substr(prefix.size());
        const double perActor = r.ItemTime(name);
        const double calls = r.ItemTime("scan/game calls/" + actors);
        std::printf("  %7s actors  %7.2f ns per actor", actors.c_str(), perActor);
        if (calls > 0.0) {
            std::printf("  (game: %6.2f ns, the rest: %6.2f ns)", calls, perActor - calls);
        }
        std::printf("\n");
        // Reads the actor count from the name's suffix; a suffix that is not a number makes
        // std::stol throw.
        const long count = std::stol(actors);
        // The lowest value starts at 0, meaning unset. Sizes counts only the 1,000 and 100,000
        // endpoints, so the spread is printed only when both ran.
        if (count >= 1000 && count <= 100000) {
            lowest = lowest == 0.0 ? perActor : std::min(lowest, perActor);
            highest = std::max(highest, perActor);
            sizes += count == 1000 || count == 100000 ? 1 : 0;
        }
    }
    // Information only: the larger worlds outgrow the cache, so this follows the simulated world's
    // misses more than the plug-in. The plug-in's own cost per actor is its instruction count
    // (bench/run.sh), which does not change with the list's length.
    if (sizes == 2) {
        std::printf("  highest / lowest from 1,000 to 100,000 actors  %5.2fx\n", highest / lowest);
    }
}

void PrintToggleRatios(const CollectingReporter& r) {
    const double floor = r.Time("toggle/unpatched slot");
    if (floor <= 0.0) {
        return;
    }
    std::printf("\nToggle, per event, against the same raw slot call unpatched (%.2f ns)\n", floor);
    for (const char* name : {"toggle/held", "toggle/press begins"}) {
        // Skips the seven characters of "toggle/".
        std::printf("  %-44s %7.2f ns  %5.2fx\n", name + 7, r.Time(name), r.Time(name) / floor);
    }
    // Uses the per-item time, so the pair is reported per event rather than per iteration.
    const double pair = r.ItemTime("toggle/press and long press");
    std::printf("  %-44s %7.2f ns  %5.2fx\n", "press begins, then a long press (per event)", pair,
                pair / floor);
}

void PrintWorldRatios(const CollectingReporter& r) {
    const double with = r.ItemTime("world/with plug-in");
    const double without = r.ItemTime("world/without plug-in");
    if (with <= 0.0 || without <= 0.0) {
        return;
    }
    std::printf("\nSandbox world stepping, physics on, every projectile steered\n");
    // Nanoseconds per update turned into a rate: 50 ns gives 20,000,000 updates per second.
    std::printf("  with the plug-in     %12.0f projectile updates per second\n", 1e9 / with);
    std::printf("  without the plug-in  %12.0f projectile updates per second  (%.2fx the time)\n",
                1e9 / without, with / without);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CollectingReporter reporter;
    // Every benchmark runs before any ratio is printed, because each ratio needs the medians of
    // several benchmarks.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintHookRatios(reporter);
    PrintScanRatios(reporter);
    PrintToggleRatios(reporter);
    PrintWorldRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
