// veerbolt-sandbox: plays a scenario with the real Veerbolt module in the simulated game, prints
// the report and writes the pictures asked for. RunProgram is the program, the same on every
// system; entry_posix.cpp's main and entry_win32.cpp's RunSandbox (which veerbolt-sandbox.exe
// calls) start it with the command line in UTF-8.

#include "sandbox/program.h"

#include <atomic>
#include <exception>
#include <iterator>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "sandbox/common/browser.h"
#include "sandbox/common/interruption.h"
#include "sandbox/common/launch.h"
#include "sandbox/common/output_file.h"
#include "sandbox/common/output_plan.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/common/progress_bar.h"
#include "sandbox/common/standard_streams.h"
#include "sandbox/common/text.h"
#include "sandbox/common/text_writer.h"
#include "sandbox/common/utf8_path.h"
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

namespace sandbox {
namespace {

// Exit codes. An interruption ends the program with 128 + the signal's number (interruption.h).
constexpr int kOk = 0;
constexpr int kFailed = 1;      // a module would not load, or an output could not be written
constexpr int kBadScenario = 2; // the scenario or the command line is wrong, or an output unsafe
constexpr int kOutOfMemory = 3; // the system gave the program too little memory
constexpr int kReaderGone = 128 + 13; // standard output's reader went away (SIGPIPE's number)

constexpr const char* kVersion = "veerbolt-sandbox " VEERBOLT_VERSION " (Veerbolt " VEERBOLT_VERSION
                                 " in a simulated Skyrim Special Edition 1.5.39)";

constexpr const char* kFooter =
    R"(Exit codes: 0 played; 1 a plug-in would not load or a file could not be written;
2 a bad scenario or command line (the message names the field, e.g.
"actors[2].position: expected an array of 3 numbers"), or an output that is an
input, another output or standard output; 3 out of memory; 141 standard
output's reader went away (the files were still written); 130, 129, 143 stopped
by SIGINT (Ctrl+C), SIGHUP (the window closed), SIGTERM. Each output is written
whole or not at all, and standard error names every file written. An output
named - goes to standard output in place of the report.

Examples:
  veerbolt-sandbox                                   play the built-in scenario
  veerbolt-sandbox --svg story.svg                   ... and draw it
  veerbolt-sandbox --html replay.html --open         ... and watch its replay
  veerbolt-sandbox sandbox/scenarios/every-check.json --csv flight.csv --json report.json
  veerbolt-sandbox mine.json --json - | jq .summary  the JSON report into a pipe
  veerbolt-sandbox --print-default > mine.json       start a scenario of your own
  veerbolt-sandbox mine.json --plugin other-build/src/Veerbolt.so   another build's module

On Windows, dropping a scenario onto veerbolt-sandbox.exe plays it and writes
its replay page and picture beside it. The scenario format is described in
docs/sandbox.md.)";

// How the picture is drawn: the whole story, or the scene at one moment of game time.
struct PictureChoice {
    std::optional<double> moment;
};

// One kind of output: its option, and how its text is written from what was played.
struct OutputKind {
    const char* option;
    const char* help;
    void (*write)(const Report&, const PictureChoice&, TextWriter&);
    // Grows with what was played (a line for every candidate or update), where the picture and the
    // page draw a bounded scene: written first, as it takes longest.
    bool grows;
};

const OutputKind kOutputKinds[] = {
    {"--svg",
     "Write a picture (SVG): top and side view of every trajectory, the actors\n"
     "coloured by outcome, hits, the player, a legend and the story.",
     [](const Report& report, const PictureChoice& picture, TextWriter& out) {
         out.Text() += picture.moment ? MomentSvg(report, *picture.moment) : TrajectorySvg(report);
     },
     false},
    {"--html",
     "Write the replay page (HTML, self-contained): the top and side views animated\n"
     "over game time, with controls, the events and each actor's verdicts.",
     [](const Report& report, const PictureChoice&, TextWriter& out) {
         out.Text() += ReplayHtml(report);
     },
     false},
    {"--csv",
     "Write one row per projectile update: time, projectile, kind, position,\n"
     "velocity, steered (1 when the plug-in re-aimed it in that update), target.",
     [](const Report& report, const PictureChoice&, TextWriter& out) {
         WriteTrajectoryCsv(report, out);
     },
     true},
    {"--json", "Write the report as JSON.",
     [](const Report& report, const PictureChoice&, TextWriter& out) {
         WriteReportJson(report, out);
     },
     true},
};
constexpr std::size_t kOutputKindCount = std::size(kOutputKinds);

const OutputKind& KindOf(std::string_view option) {
    for (const OutputKind& kind : kOutputKinds) {
        if (option == kind.option) {
            return kind;
        }
    }
    throw std::logic_error("no output kind " + std::string(option));
}

struct Output {
    const OutputKind* kind;
    std::string path; // "-": standard output
};

struct Options {
    std::optional<std::string> scenarioPath; // none: the built-in scenario
    std::optional<std::string> pluginPath;   // none: the one beside the program
    bool printDefault = false;
    bool quiet = false;
    PictureChoice picture;
    bool open = false;
    std::vector<Output> outputs; // in the order they are written
};

void PrintError(const std::string& text) {
    // Paths and names in a message came from the user: nothing in them may drive the terminal.
    WriteText(StandardStream::Error, "veerbolt-sandbox: " + Printable(text) + "\n");
}

// What is wrong with the file name given to `option`, if anything: one that looks like an option
// is most likely the next option, taken as a value because a name was forgotten; and "-" only
// goes where standard input or output makes sense.
std::optional<std::string> FileNameProblem(const std::string& option, const std::string& value,
                                           bool dashMakesSense) {
    if (value == "-" && !dashMakesSense) {
        return option + ": - (standard input or output) can't be a module; give a file";
    }
    if (value.size() >= 2 && value.front() == '-') {
        return option + " expects a file name, not the option " + value +
               " (a file of that name is ./" + value + ")";
    }
    return std::nullopt;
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
    std::string pluginPath;
    CLI::Option* plugin =
        app.add_option("--plugin", pluginPath,
                       "The plug-in module to load (default: the Veerbolt module\n"
                       "beside this program).")
            ->type_name("PATH");
    app.add_flag("--open", options.open,
                 "Open the replay page (--html) in the default browser once it is written.");
    app.add_flag("--print-default", options.printDefault,
                 "Print the built-in scenario's JSON and exit: a start for your own.");
    double moment = 0.0;
    CLI::Option* svgAt =
        app.add_option("--svg-at", moment,
                       "Draw the picture at this moment of game time, as the replay page shows\n"
                       "it paused there, instead of the whole story.")
            ->type_name("SECONDS");
    app.add_flag("--quiet", options.quiet, "No progress bar on standard error during long runs.");
    app.set_version_flag("--version", kVersion);
    app.footer(kFooter);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        // --help or --version: what was asked for, on standard output.
        std::ostringstream out;
        std::ostringstream unused;
        app.exit(done, out, unused);
        WriteText(StandardStream::Output, out.str());
        return kOk;
    } catch (const CLI::ParseError& error) {
        // One line; the parser's words quote the command line, which may hold anything.
        PrintError(std::string(error.what()) + " (see --help)");
        return kBadScenario;
    }
    std::vector<std::string> problems;
    if (options.printDefault && argc > 2) {
        problems.push_back("--print-default prints the built-in scenario and takes nothing else");
    }
    if (plugin->count() > 0) {
        if (auto problem = FileNameProblem("--plugin", pluginPath, false)) {
            problems.push_back(*problem);
        }
        options.pluginPath = pluginPath;
    }
    // Counted, not tested for emptiness: an empty name given on purpose is an error later.
    if (scenario->count() > 0) {
        options.scenarioPath = scenarioPath;
    }
    for (std::size_t i = 0; i < kOutputKindCount; ++i) {
        if (outputOptions[i]->count() > 0) {
            if (auto problem = FileNameProblem(kOutputKinds[i].option, outputPaths[i], true)) {
                problems.push_back(*problem);
            }
            options.outputs.push_back({&kOutputKinds[i], outputPaths[i]});
        }
    }
    if (svgAt->count() > 0) {
        const std::size_t svg = static_cast<std::size_t>(&KindOf("--svg") - kOutputKinds);
        if (outputOptions[svg]->count() == 0) {
            problems.push_back("--svg-at draws the picture that --svg writes: give --svg too");
        } else if (!(moment >= 0.0 && moment <= kMaxDuration)) {
            problems.push_back("--svg-at " + Short(moment) +
                               ": a moment from 0 to the scenario's duration, in seconds");
        }
        options.picture.moment = moment;
    }
    if (!problems.empty()) {
        PrintError(problems.front());
        return kBadScenario;
    }
    return std::nullopt;
}

// Started from Explorer with nothing to write: the replay page and the picture of the scenario
// dropped onto the program, beside it, or of the built-in one, beside the program; then opened.
void AddDesktopOutputs(Options& options) {
    if (!options.outputs.empty() || options.scenarioPath == std::string("-")) {
        return;
    }
    std::filesystem::path base = options.scenarioPath ? PathOf(*options.scenarioPath)
                                                      : PathOf(ProgramFolder()) / "sandbox-default";
    for (const char* option : {"--html", "--svg"}) {
        const std::string extension = std::string(".") + (option + 2);
        options.outputs.push_back({&KindOf(option), Utf8Of(base.replace_extension(extension))});
    }
    options.open = true;
}

std::optional<std::string> HtmlPath(const Options& options) {
    std::optional<std::string> html;
    for (const Output& output : options.outputs) {
        if (output.kind == &KindOf("--html") && output.path != "-") {
            html = output.path;
        }
    }
    return html;
}

Modules ModulesOf(const Options& options) {
    const std::filesystem::path folder = PathOf(ProgramFolder());
    return {options.pluginPath ? *options.pluginPath
                               : Utf8Of(folder / PathOf(VEERBOLT_PLUGIN_FILE_NAME)),
            Utf8Of(folder / PathOf(VEERBOLT_COMPANION_FILE_NAME))};
}

// No output may be an input, standard output or another output; refused before anything is
// played.
bool OutputsAreSafe(const Options& options, const Modules& modules) {
    std::vector<InputFile> inputs = {{"the plug-in module", modules.plugin},
                                     {"the companion module", modules.companion}};
    if (options.scenarioPath) {
        inputs.push_back({"the scenario", *options.scenarioPath});
    }
    std::vector<OutputRequest> outputs;
    for (const Output& output : options.outputs) {
        outputs.push_back({output.kind->option, output.path});
    }
    try {
        CheckOutputs(inputs, outputs);
    } catch (const OutputError& error) {
        PrintError(error.what());
        return false;
    }
    return true;
}

std::optional<Scenario> LoadScenario(const Options& options) {
    try {
        if (!options.scenarioPath) {
            return ParseScenario(DefaultScenarioJson(), "built-in scenario");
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
        return std::nullopt;
    }
}

// Writes one output whole or not at all; nothing when it was written, else why not.
std::optional<std::string> WriteOutput(const Output& output, const PictureChoice& picture,
                                       const Report& report) {
    OutputFile file(output.path);
    TextWriter writer([&file](std::string_view text) { file.Write(text); });
    output.kind->write(report, picture, writer);
    writer.Finish();
    return file.Commit();
}

// The report (or the output named "-") on standard output and every file asked for, at once: the
// files on a thread of their own, since both read the finished report and nothing else. Then
// says which files were written, and gives the exit code.
int WriteReportAndOutputs(const Options& options, const Report& report) {
    const Output* toStandardOutput = nullptr;
    for (const Output& output : options.outputs) {
        if (output.path == "-") {
            toStandardOutput = &output;
        }
    }
    // The files, those that grow with the run first, each taken by whichever thread is free: a
    // thread of their own from the start, and this one once the report is out.
    std::vector<std::size_t> order;
    for (const bool grows : {true, false}) {
        for (std::size_t i = 0; i < options.outputs.size(); ++i) {
            if (options.outputs[i].kind->grows == grows &&
                &options.outputs[i] != toStandardOutput) {
                order.push_back(i);
            }
        }
    }
    std::vector<std::optional<std::string>> failures(options.outputs.size());
    std::atomic<std::size_t> next{0};
    auto writeFiles = [&] {
        for (std::size_t taken = next++; taken < order.size(); taken = next++) {
            const std::size_t i = order[taken];
            failures[i] = WriteOutput(options.outputs[i], options.picture, report);
        }
    };
    std::exception_ptr failed;
    std::thread files([&] {
        try {
            writeFiles();
        } catch (...) {
            failed = std::current_exception();
        }
    });
    std::optional<StreamFailure> standardOutput;
    try {
        // After a failure nothing more is written there; the files go on.
        TextWriter terminal([&](std::string_view text) {
            if (!standardOutput) {
                standardOutput = toStandardOutput ? WriteData(StandardStream::Output, text)
                                                  : WriteText(StandardStream::Output, text);
            }
        });
        if (toStandardOutput) {
            toStandardOutput->kind->write(report, options.picture, terminal);
        } else {
            WriteReportText(report, terminal);
        }
        terminal.Finish();
        ReleasePlayedWorld(); // while the files are still being written
        writeFiles();
    } catch (...) {
        files.join();
        throw;
    }
    files.join();
    if (failed) {
        std::rethrow_exception(failed);
    }
    int code = kOk;
    for (std::size_t i = 0; i < options.outputs.size(); ++i) {
        const Output& output = options.outputs[i];
        if (&output == toStandardOutput) {
            continue;
        }
        if (failures[i]) {
            PrintError("cannot write " + output.path + ": " + *failures[i]);
            code = kFailed;
        } else {
            PrintError("wrote " + output.path);
        }
    }
    if (standardOutput) {
        const std::string what = toStandardOutput
                                     ? std::string(toStandardOutput->kind->option) + " -"
                                     : std::string("the report");
        if (standardOutput->readerGone) {
            PrintError("standard output was closed before " + what + " ended (a broken pipe); " +
                       "every file was still written");
            code = code == kOk ? kReaderGone : code;
        } else {
            PrintError("cannot write " + what + " to standard output: " + standardOutput->reason);
            code = kFailed;
        }
    }
    return code;
}

int Run(int argc, char** argv) {
    Options options;
    if (const auto exitCode = ParseCommandLine(argc, argv, options)) {
        return *exitCode;
    }
    if (options.printDefault) {
        const auto failure = WriteData(StandardStream::Output, DefaultScenarioJson());
        return !failure ? kOk : failure->readerGone ? kReaderGone : kFailed;
    }
    if (StartedOnItsOwn()) {
        AddDesktopOutputs(options);
    }
    const std::optional<std::string> page = HtmlPath(options);
    if (options.open && !page) {
        PrintError("--open opens the replay page: give --html FILE too");
        return kBadScenario;
    }
    const Modules modules = ModulesOf(options);
    if (!OutputsAreSafe(options, modules)) {
        return kBadScenario;
    }
    std::optional<Scenario> scenario = LoadScenario(options);
    if (!scenario) {
        return kBadScenario;
    }
    if (options.picture.moment && *options.picture.moment > scenario->duration) {
        PrintError("--svg-at " + Short(*options.picture.moment) + ": the scenario ends at " +
                   Short(scenario->duration) + " s");
        return kBadScenario;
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
    const int code = WriteReportAndOutputs(options, report);
    if (options.open && code != kFailed) {
        if (const auto failure = OpenInBrowser(*page)) {
            PrintError("cannot open " + *page + " in a browser: " + *failure +
                       "; open it yourself");
        }
    }
    return code;
}

} // namespace

int RunProgram(int argc, char** argv) {
    InstallInterruptionHandlers();
    int code = kFailed;
    try {
        code = Run(argc, argv);
    } catch (const std::bad_alloc&) {
        PrintError("out of memory: the system gave the program less memory than the scenario "
                   "needs");
        code = kOutOfMemory;
    } catch (const std::exception& error) {
        PrintError(error.what());
    }
    if (StartedOnItsOwn()) {
        // The window closes with the program: first let the user read it.
        WaitForEnter();
    }
    return code;
}

} // namespace sandbox
