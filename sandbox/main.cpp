// veerbolt-sandbox: plays a scenario with the real Veerbolt module in the simulated game, prints
// the report and writes the pictures asked for. RunProgram is the program, the same on every
// system; entry_posix.cpp's main and entry_win32.cpp's RunSandbox (which veerbolt-sandbox.exe
// calls) start it with the command line in UTF-8. What the command line asks for is read in
// command_line.cpp, and the outputs are written in output_writing.cpp.

#include "sandbox/program.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/command_line.h"
#include "sandbox/common/browser.h"
#include "sandbox/common/interruption.h"
#include "sandbox/common/launch.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/common/progress_bar.h"
#include "sandbox/common/standard_streams.h"
#include "sandbox/common/text.h"
#include "sandbox/common/utf8_path.h"
#include "sandbox/output_writing.h"
#include "sandbox/play/playback.h"
#include "sandbox/play/plugin_session.h"
#include "sandbox/report/report.h"
#include "sandbox/scenario/default_scenario.h"
#include "sandbox/scenario/scenario_parser.h"
#include "sandbox/scenario/scenario_schema.h"
#include "sandbox/scenario/scenario_time.h"

namespace sandbox {
namespace {

Modules ModulesOf(const Options& options) {
    const std::filesystem::path folder = PathOf(ProgramFolder());
    return {options.pluginPath ? *options.pluginPath
                               : Utf8Of(folder / PathOf(VEERBOLT_PLUGIN_FILE_NAME)),
            Utf8Of(folder / PathOf(VEERBOLT_COMPANION_FILE_NAME))};
}

std::optional<Scenario> LoadScenario(const Options& options) {
    try {
        if (!options.scenarioPath) {
            Scenario scenario = ParseScenario(DefaultScenarioJson(), "built-in scenario");
            scenario.source = {std::string(DefaultScenarioJson()),
                               std::string(kDefaultScenarioFileName)};
            return scenario;
        }
        if (options.scenarioPath->empty()) {
            throw ScenarioError("the scenario's file name is empty");
        }
        std::vector<std::string> notes;
        Scenario scenario = LoadScenarioFile(*options.scenarioPath, &notes);
        for (const std::string& note : notes) {
            PrintError(note);
        }
        return scenario;
    } catch (const ScenarioError& error) {
        PrintError(error.what());
        WriteText(StandardStream::Error, error.Shown()); // the line and the caret, printable
        return std::nullopt;
    }
}

int Run(int argc, char** argv, bool startedOnItsOwn) {
    Options options;
    if (const auto exitCode = ParseCommandLine(argc, argv, options)) {
        return *exitCode;
    }
    if (options.printDefault || options.printSchema) {
        const auto failure =
            WriteData(StandardStream::Output,
                      options.printDefault ? DefaultScenarioJson() : ScenarioSchema());
        return !failure ? kOk : failure->readerGone ? kReaderGone : kFailed;
    }
    if (startedOnItsOwn) {
        AddDesktopOutputs(options);
    }
    const std::optional<std::string> page = PagePath(options);
    if (options.open && !page) {
        PrintError("--open opens the replay page: give --html FILE too");
        return kBadScenario;
    }
    const Modules modules = ModulesOf(options);
    if (!OutputsAreSafe(options.outputs, options.scenarioPath, modules)) {
        return kBadScenario;
    }
    std::optional<Scenario> scenario = LoadScenario(options);
    if (!scenario) {
        return kBadScenario;
    }
    if (options.picture.moment) {
        // To the microsecond, as the scenario's times are compared; within it, the end itself.
        if (Microseconds(*options.picture.moment) > Microseconds(scenario->duration)) {
            PrintError("--svg-at " + SecondsText(*options.picture.moment) +
                       ": the scenario ends at " + SecondsText(scenario->duration) + " s");
            return kBadScenario;
        }
        options.picture.moment = std::min(*options.picture.moment, scenario->duration);
    }

    Playback playback;
    try {
        ProgressBar progress(!options.quiet && IsTerminal(StandardStream::Error));
        playback = Play(std::move(*scenario), modules,
                        [&progress](double fraction) { progress.Update(fraction); });
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        PrintError(error.what());
        return kFailed;
    }
    const Report report = BuildReport(playback);
    const int code = WriteReportAndOutputs(options.outputs, options.picture, report);
    if (options.open && code != kFailed) {
        if (const auto failure = OpenInBrowser(*page)) {
            PrintError("cannot open " + *page + " in a browser: " + *failure +
                       "; open it yourself");
        }
    }
    return code;
}

} // namespace

void PrintError(const std::string& text) {
    // Paths and names in a message came from the user: nothing in them may drive the terminal.
    WriteText(StandardStream::Error, "veerbolt-sandbox: " + Printable(text) + "\n");
}

int RunProgram(int argc, char** argv, bool startedOnItsOwn) {
    InstallInterruptionHandlers();
    int code = kFailed;
    try {
        code = Run(argc, argv, startedOnItsOwn);
    } catch (const std::bad_alloc&) {
        PrintError("out of memory: the system gave the program less memory than the scenario "
                   "needs");
        code = kOutOfMemory;
    } catch (const std::exception& error) {
        PrintError(error.what());
    }
    if (startedOnItsOwn) {
        // The window closes with the program: first let the user read it.
        WaitForEnter();
    }
    return code;
}

} // namespace sandbox
