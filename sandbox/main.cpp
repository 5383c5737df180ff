// veerbolt-sandbox: plays a scenario with the real Veerbolt module in the simulated game, prints
// the report and writes the pictures asked for.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "sandbox/csv_writer.h"
#include "sandbox/default_scenario.h"
#include "sandbox/playback.h"
#include "sandbox/plugin_session.h"
#include "sandbox/progress_bar.h"
#include "sandbox/report.h"
#include "sandbox/report_json.h"
#include "sandbox/report_text.h"
#include "sandbox/scenario_parser.h"
#include "sandbox/svg_writer.h"
#include "sim/host.h"

namespace {

// Exit codes.
constexpr int kOk = 0;
constexpr int kFailed = 1;      // the plug-in would not load, or an output could not be written
constexpr int kBadScenario = 2; // the scenario or the command line is wrong

constexpr const char* kFooter =
    R"(Exit codes: 0 played; 1 the plug-in would not load or a file could not be
written; 2 a bad scenario or command line (the message names the field, e.g.
"actors[2].position: expected an array of 3 numbers").

Examples:
  veerbolt-sandbox                                   play the built-in scenario
  veerbolt-sandbox --svg story.svg                   ... and draw it
  veerbolt-sandbox sandbox/scenarios/every-check.json --csv flight.csv --json report.json
  veerbolt-sandbox --print-default > mine.json       start a scenario of your own
  veerbolt-sandbox mine.json --plugin other-build/src/Veerbolt.so   another build's module

The scenario format is described in docs/sandbox.md.)";

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
        file << text;
        file.close();
    }
    if (!file) {
        std::fprintf(stderr, "veerbolt-sandbox: cannot write %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string scenarioPath;
    std::string svgPath;
    std::string csvPath;
    std::string jsonPath;
    std::string pluginPath = sim::PluginModulePath();
    bool printDefault = false;
    bool quiet = false;

    CLI::App app{"Plays a scenario with the Veerbolt plug-in loaded into a simulated Skyrim SE "
                 "1.5.39 and reports\nwhom each shot or cast chose, why every other actor was "
                 "passed over, and where every\nprojectile went.",
                 "veerbolt-sandbox"};
    app.add_option("scenario", scenarioPath,
                   "Scenario file (JSON). Without one, the built-in scenario plays.")
        ->type_name("FILE");
    // Given twice, the last one counts: a wrapper script may set a default before the user's own.
    const auto last = CLI::MultiOptionPolicy::TakeLast;
    app.add_option("--svg", svgPath,
                   "Write a picture (SVG): top and side view of every trajectory, the actors\n"
                   "coloured by outcome, hits, the player, a legend and the story.")
        ->type_name("FILE")
        ->multi_option_policy(last);
    app.add_option("--csv", csvPath,
                   "Write one row per projectile update: time, projectile, kind, position,\n"
                   "velocity, steered (1 when the plug-in re-aimed it in that update).")
        ->type_name("FILE")
        ->multi_option_policy(last);
    app.add_option("--json", jsonPath, "Write the report as JSON.")
        ->type_name("FILE")
        ->multi_option_policy(last);
    app.add_option("--plugin", pluginPath,
                   "The plug-in module to load (default: this build's Veerbolt.so).")
        ->type_name("PATH");
    app.add_flag("--print-default", printDefault,
                 "Print the built-in scenario's JSON and exit: a start for your own.");
    app.add_flag("--quiet", quiet, "No progress bar on standard error during long runs.");
    app.footer(kFooter);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? kOk : kBadScenario;
    }

    if (printDefault) {
        std::cout << sandbox::DefaultScenarioJson();
        return kOk;
    }

    sandbox::Scenario scenario;
    try {
        scenario = scenarioPath.empty()
                       ? sandbox::ParseScenario(sandbox::DefaultScenarioJson(), "built-in scenario")
                       : sandbox::LoadScenarioFile(scenarioPath);
    } catch (const sandbox::ScenarioError& error) {
        std::fprintf(stderr, "veerbolt-sandbox: %s\n", error.what());
        return kBadScenario;
    }

    sandbox::Playback playback;
    try {
        sandbox::ProgressBar progress(stderr, !quiet && sandbox::IsTerminal(stderr));
        playback = sandbox::Play(scenario, pluginPath,
                                 [&progress](double fraction) { progress.Update(fraction); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "veerbolt-sandbox: %s\n", error.what());
        return kFailed;
    }
    const sandbox::Report report = sandbox::BuildReport(playback);
    std::cout << sandbox::ReportText(report) << std::flush;

    bool written = true;
    if (!svgPath.empty()) {
        written = WriteFile(svgPath, sandbox::TrajectorySvg(playback, report)) && written;
    }
    if (!csvPath.empty()) {
        written = WriteFile(csvPath, sandbox::TrajectoryCsv(playback)) && written;
    }
    if (!jsonPath.empty()) {
        written = WriteFile(jsonPath, sandbox::ReportJson(report)) && written;
    }
    return written ? kOk : kFailed;
}
