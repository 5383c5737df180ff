// veerbolt-sandbox: plays a scenario with the real Veerbolt module in the simulated game, prints
// the report and writes the pictures asked for.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "sandbox/common/output_file.h"
#include "sandbox/common/output_plan.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/common/progress_bar.h"
#include "sandbox/common/text.h"
#include "sandbox/common/text_writer.h"
#include "sandbox/picture/replay_page.h"
#include "sandbox/picture/svg_writer.h"
#include "sandbox/play/playback.h"
#include "sandbox/play/plugin_session.h"
#include "sandbox/report/report.h"
#include "sandbox/report/report_json.h"
#include "sandbox/report/report_text.h"
#include "sandbox/report/trajectory_csv.h"
#include "sandbox/scenario/default_scenario.h"
#include "sandbox/scenario/scenario_limits.h"
#include "sandbox/scenario/scenario_parser.h"
#include "sim/host.h"

namespace {

// Exit codes.
constexpr int kOk = 0;
constexpr int kFailed = 1;      // the plug-in would not load, or an output could not be written
constexpr int kBadScenario = 2; // the scenario or the command line is wrong

constexpr const char* kFooter =
    R"(Exit codes: 0 played; 1 the plug-in would not load or a file could not be
written; 2 a bad scenario or command line (the message names the field, e.g.
"actors[2].position: expected an array of 3 numbers"), or an output that is an
input or another output. Each output is written whole or not at all, and
standard error names every file written.

Examples:
  veerbolt-sandbox                                   play the built-in scenario
  veerbolt-sandbox --svg story.svg                   ... and draw it
  veerbolt-sandbox --html replay.html                ... and write its replay page
  veerbolt-sandbox sandbox/scenarios/every-check.json --csv flight.csv --json report.json
  veerbolt-sandbox --print-default > mine.json       start a scenario of your own
  veerbolt-sandbox mine.json --plugin other-build/src/Veerbolt.so   another build's module

The scenario format is described in docs/sandbox.md.)";

// How the picture is drawn: the whole story, or the scene at one moment of game time.
struct PictureChoice {
    std::optional<double> moment;
};

// One kind of output: its option, and how its text is written from what was played.
struct OutputKind {
    const char* option;
    const char* help;
    void (*write)(const sandbox::Report&, const PictureChoice&, sandbox::TextWriter&);
};

const OutputKind kOutputKinds[] = {
    {"--svg",
     "Write a picture (SVG): top and side view of every trajectory, the actors\n"
     "coloured by outcome, hits, the player, a legend and the story.",
     [](const sandbox::Report& report, const PictureChoice& picture, sandbox::TextWriter& out) {
         out.Text() += picture.moment ? sandbox::MomentSvg(report, *picture.moment)
                                      : sandbox::TrajectorySvg(report);
     }},
    {"--html",
     "Write the replay page (HTML, self-contained): the top and side views animated\n"
     "over game time, with controls, the events and each actor's verdicts.",
     [](const sandbox::Report& report, const PictureChoice&, sandbox::TextWriter& out) {
         out.Text() += sandbox::ReplayHtml(report);
     }},
    {"--csv",
     "Write one row per projectile update: time, projectile, kind, position,\n"
     "velocity, steered (1 when the plug-in re-aimed it in that update), target.",
     [](const sandbox::Report& report, const PictureChoice&, sandbox::TextWriter& out) {
         sandbox::WriteTrajectoryCsv(report, out);
     }},
    {"--json", "Write the report as JSON.",
     [](const sandbox::Report& report, const PictureChoice&, sandbox::TextWriter& out) {
         sandbox::WriteReportJson(report, out);
     }},
};
constexpr std::size_t kOutputKindCount = std::size(kOutputKinds);

struct Output {
    const OutputKind* kind;
    std::string path;
};

struct Options {
    std::optional<std::string> scenarioPath; // none: the built-in scenario
    std::string pluginPath = sim::PluginModulePath();
    bool printDefault = false;
    bool quiet = false;
    PictureChoice picture;
    std::vector<Output> outputs; // in the order they are written
};

void PrintError(const std::string& text) {
    // Paths and names in a message came from the user: nothing in them may drive the terminal.
    std::fprintf(stderr, "veerbolt-sandbox: %s\n", sandbox::Printable(text).c_str());
}

// The options, or the exit code when the command line ends the program (help, an error).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options) {
    CLI::App app{"Plays a scenario with the Veerbolt plug-in loaded into a simulated Skyrim SE "
                 "1.5.39 and reports\nwhom each shot or cast chose, why every other actor was "
                 "passed over, and where every\nprojectile went.",
                 "veerbolt-sandbox"};
    std::string scenarioPath;
    CLI::Option* scenario =
        app.add_option("scenario", scenarioPath,
                       "Scenario file (JSON), or - for standard input. Without one, the\n"
                       "built-in scenario plays.")
            ->type_name("FILE");
    std::string outputPaths[kOutputKindCount];
    CLI::Option* outputOptions[kOutputKindCount];
    for (std::size_t i = 0; i < kOutputKindCount; ++i) {
        // Given twice, the last one counts: a wrapper script may set a default before the user's.
        outputOptions[i] =
            app.add_option(kOutputKinds[i].option, outputPaths[i], kOutputKinds[i].help)
                ->type_name("FILE")
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    app.add_option("--plugin", options.pluginPath,
                   "The plug-in module to load (default: this build's Veerbolt.so).")
        ->type_name("PATH");
    app.add_flag("--print-default", options.printDefault,
                 "Print the built-in scenario's JSON and exit: a start for your own.");
    double moment = 0.0;
    CLI::Option* svgAt =
        app.add_option("--svg-at", moment,
                       "Draw the picture at this moment of game time, as the replay page shows\n"
                       "it paused there, instead of the whole story.")
            ->type_name("SECONDS");
    app.add_flag("--quiet", options.quiet, "No progress bar on standard error during long runs.");
    app.footer(kFooter);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // The parser's messages quote the command line, which may hold anything.
        std::ostringstream messages;
        const int code = app.exit(error, std::cout, messages);
        std::fputs(sandbox::PrintableLines(messages.str()).c_str(), stderr);
        return code == 0 ? kOk : kBadScenario;
    }
    // Counted, not tested for emptiness: an empty name given on purpose is an error later.
    if (scenario->count() > 0) {
        options.scenarioPath = scenarioPath;
    }
    for (std::size_t i = 0; i < kOutputKindCount; ++i) {
        if (outputOptions[i]->count() > 0) {
            options.outputs.push_back({&kOutputKinds[i], outputPaths[i]});
        }
    }
    if (svgAt->count() > 0) {
        if (outputOptions[0]->count() == 0) {
            PrintError("--svg-at draws the picture that --svg writes: give --svg too");
            return kBadScenario;
        }
        if (!(moment >= 0.0 && moment <= sandbox::kMaxDuration)) {
            PrintError("--svg-at " + sandbox::Short(moment) + ": a moment from 0 to the " +
                       "scenario's duration, in seconds");
            return kBadScenario;
        }
        options.picture.moment = moment;
    }
    return std::nullopt;
}

// No output may be an input or another output; refused before anything is played.
bool OutputsAreSafe(const Options& options) {
    std::vector<sandbox::InputFile> inputs = {{"the plug-in module", options.pluginPath}};
    if (options.scenarioPath) {
        inputs.push_back({"the scenario", *options.scenarioPath});
    }
    std::vector<sandbox::OutputRequest> outputs;
    for (const Output& output : options.outputs) {
        outputs.push_back({output.kind->option, output.path});
    }
    try {
        sandbox::CheckOutputs(inputs, outputs);
    } catch (const sandbox::OutputError& error) {
        PrintError(error.what());
        return false;
    }
    return true;
}

std::optional<sandbox::Scenario> LoadScenario(const Options& options) {
    try {
        if (!options.scenarioPath) {
            return sandbox::ParseScenario(sandbox::DefaultScenarioJson(), "built-in scenario");
        }
        if (options.scenarioPath->empty()) {
            throw sandbox::ScenarioError("the scenario's file name is empty");
        }
        return sandbox::LoadScenarioFile(*options.scenarioPath);
    } catch (const sandbox::ScenarioError& error) {
        PrintError(error.what());
        return std::nullopt;
    }
}

// Writes one output whole or not at all; nothing when it was written, else why not.
std::optional<std::string> WriteOutput(const Output& output, const PictureChoice& picture,
                                       const sandbox::Report& report) {
    sandbox::OutputFile file(output.path);
    sandbox::TextWriter writer([&file](std::string_view text) { file.Write(text); });
    output.kind->write(report, picture, writer);
    writer.Finish();
    return file.Commit();
}

// The report on standard output and every file asked for, at once: the files on a thread of their
// own, since both read the finished report and nothing else. Then says which files were written.
bool WriteReportAndOutputs(const Options& options, const sandbox::Report& report) {
    std::vector<std::optional<std::string>> failures(options.outputs.size());
    std::exception_ptr failed;
    std::thread files([&] {
        try {
            for (std::size_t i = 0; i < options.outputs.size(); ++i) {
                failures[i] = WriteOutput(options.outputs[i], options.picture, report);
            }
        } catch (...) {
            failed = std::current_exception();
        }
    });
    try {
        sandbox::TextWriter terminal(
            [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
        sandbox::WriteReportText(report, terminal);
        terminal.Finish();
        std::fflush(stdout);
    } catch (...) {
        files.join();
        throw;
    }
    files.join();
    if (failed) {
        std::rethrow_exception(failed);
    }
    bool allWritten = true;
    for (std::size_t i = 0; i < options.outputs.size(); ++i) {
        const std::string& path = options.outputs[i].path;
        if (failures[i]) {
            PrintError("cannot write " + path + ": " + *failures[i]);
            allWritten = false;
        } else {
            PrintError("wrote " + path);
        }
    }
    return allWritten;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto exitCode = ParseCommandLine(argc, argv, options)) {
        return *exitCode;
    }
    if (options.printDefault) {
        std::cout << sandbox::DefaultScenarioJson();
        return kOk;
    }
    if (!OutputsAreSafe(options)) {
        return kBadScenario;
    }
    std::optional<sandbox::Scenario> scenario = LoadScenario(options);
    if (!scenario) {
        return kBadScenario;
    }
    if (options.picture.moment && *options.picture.moment > scenario->duration) {
        PrintError("--svg-at " + sandbox::Short(*options.picture.moment) +
                   ": the scenario ends at " + sandbox::Short(scenario->duration) + " s");
        return kBadScenario;
    }

    sandbox::Playback playback;
    try {
        sandbox::ProgressBar progress(stderr, !options.quiet && sandbox::IsTerminal(stderr));
        playback = sandbox::Play(std::move(*scenario), options.pluginPath,
                                 [&progress](double fraction) { progress.Update(fraction); });
    } catch (const std::exception& error) {
        PrintError(error.what());
        return kFailed;
    }
    const sandbox::Report report = sandbox::BuildReport(playback);
    return WriteReportAndOutputs(options, report) ? kOk : kFailed;
}
