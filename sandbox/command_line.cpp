#include "sandbox/command_line.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <span>
#include <sstream>
#include <vector>

#include <CLI/CLI.hpp>

#include "sandbox/common/launch.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/common/standard_streams.h"
#include "sandbox/common/utf8_path.h"
#include "sandbox/program.h"
#include "sandbox/scenario/scenario_limits.h"

namespace sandbox {
namespace {

// The program's own version. The plug-in it plays may be another build (--plugin), whose version
// only loading it would tell, so this names none.
constexpr const char* kVersion = "veerbolt-sandbox " VEERBOLT_VERSION
                                 " (plays a Veerbolt module in a simulated Skyrim Special Edition "
                                 "1.5.39)";

constexpr const char* kFooter =
    R"(Exit codes: 0 played; 1 a plug-in would not load or a file could not be written;
2 a bad scenario or command line (the message names the place and the field,
e.g. "mine.json:6:35: actors[1].position: expected an array of 3 numbers", and
shows the line), or an output that is an input, another output or standard
output; 3 out of memory; 141 standard output's reader went away (the files were
still written); 130, 129, 143 stopped by SIGINT (Ctrl+C), SIGHUP (the window
closed), SIGTERM. Each output is written whole or not at all, and standard
error names every file written. An output named - goes to standard output in
place of the report.

Examples:
  veerbolt-sandbox                                   play the built-in scenario
  veerbolt-sandbox --svg story.svg                   ... and draw it
  veerbolt-sandbox --animated-svg story.svg          ... animated, for a README or a post
  veerbolt-sandbox --html replay.html --open         ... and watch its replay
  veerbolt-sandbox sandbox/scenarios/every-check.json --csv flight.csv --json report.json
  veerbolt-sandbox mine.json --json - | jq .summary  the JSON report into a pipe
  veerbolt-sandbox --print-default > mine.json       start a scenario of your own
  veerbolt-sandbox --print-schema > scenario.schema.json   ... and help an editor
  veerbolt-sandbox mine.json --plugin other-build/src/Veerbolt.so   another build's module

On Windows, dropping a scenario (or a replay page) onto veerbolt-sandbox.exe
plays it and writes its replay page and picture beside it. The scenario format
is described in docs/sandbox.md.)";

// A file name: one that looks like an option is most likely the next option, taken as a value
// because a name was forgotten; and "-" only goes where standard input or output makes sense.
CLI::Validator FileName(bool dashMakesSense) {
    return CLI::Validator(
        [dashMakesSense](const std::string& value) -> std::string {
            if (value == "-" && !dashMakesSense) {
                return "- (standard input or output) can't be a module; give a file";
            }
            if (value.size() >= 2 && value.front() == '-') {
                return "expects a file name, not the option " + Excerpt(value) +
                       "; a file of that name is ./" + Excerpt(value);
            }
            return {};
        },
        "");
}

// A moment of game time: a number of seconds that a scenario's duration may reach. Whether this
// scenario's does, only the scenario tells.
CLI::Validator Moment() {
    return CLI::Validator(
        [](const std::string& value) -> std::string {
            double seconds = 0.0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (error != std::errc() || end != value.data() + value.size() ||
                !(seconds >= 0.0 && seconds <= kMaxDuration)) {
                // An empty value (an unset variable in a script) is named as such, not quoted.
                return "expects a moment from 0 to the scenario's duration, in seconds, not " +
                       (value.empty() ? std::string("an empty value") : Excerpt(value));
            }
            return {};
        },
        "");
}

} // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, Options& options) {
    CLI::App app{"Plays a scenario with the Veerbolt plug-in loaded into a simulated Skyrim SE "
                 "1.5.39 and reports\nwhom each shot or cast chose, why every other actor was "
                 "passed over, and where every\nprojectile went.",
                 "veerbolt-sandbox"};
    std::string scenarioPath;
    CLI::Option* scenario =
        app.add_option("scenario", scenarioPath,
                       "Scenario file (JSON), or - for standard input, or a replay page\n"
                       "(--html), which plays the scenario it carries. Without one, the\n"
                       "built-in scenario plays.")
            ->type_name("FILE");
    const std::span<const OutputFormat> formats = OutputFormats();
    std::vector<std::string> outputPaths(formats.size());
    std::vector<CLI::Option*> outputOptions(formats.size());
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // Given twice, the last one counts: a wrapper script may set a default before the user's.
        outputOptions[i] = app.add_option(formats[i].option, outputPaths[i], formats[i].help)
                               ->type_name("FILE")
                               ->check(FileName(true))
                               ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    std::string pluginPath;
    CLI::Option* plugin =
        app.add_option("--plugin", pluginPath,
                       "The plug-in module to load (default: the Veerbolt module\n"
                       "beside this program).")
            ->type_name("PATH")
            ->check(FileName(false));
    app.add_flag("--open", options.open,
                 "Open the replay page (--html) in the default browser once it is written.");
    app.add_flag("--print-default", options.printDefault,
                 "Print the built-in scenario's JSON and exit: a start for your own.");
    app.add_flag("--print-schema", options.printSchema,
                 "Print the scenario's JSON Schema and exit: saved as scenario.schema.json\n"
                 "beside a scenario, it gives an editor completion, hover text and checks.");
    double moment = 0.0;
    CLI::Option* svgAt =
        app.add_option("--svg-at", moment,
                       "Draw the picture at this moment of game time, as the replay page shows\n"
                       "it paused there, instead of the whole story.")
            ->type_name("SECONDS")
            ->check(Moment())
            ->needs(outputOptions[static_cast<std::size_t>(&FormatOf("--svg") - formats.data())]);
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
    // Not CLI11's exclusions: each would list every other option in the help.
    if (options.printDefault && argc > 2) {
        PrintError("--print-default prints the built-in scenario and takes nothing else");
        return kBadScenario;
    }
    if (options.printSchema && argc > 2) {
        PrintError("--print-schema prints the scenario's schema and takes nothing else");
        return kBadScenario;
    }
    if (plugin->count() > 0) {
        options.pluginPath = pluginPath;
    }
    // Counted, not tested for emptiness: an empty name given on purpose is an error later.
    if (scenario->count() > 0) {
        options.scenarioPath = scenarioPath;
    }
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (outputOptions[i]->count() > 0) {
            options.outputs.push_back({&formats[i], outputPaths[i]});
        }
    }
    if (svgAt->count() > 0) {
        options.picture.moment = moment;
    }
    return std::nullopt;
}

void AddDesktopOutputs(Options& options) {
    if (!options.outputs.empty() || options.scenarioPath == std::string("-")) {
        return;
    }
    std::filesystem::path base = options.scenarioPath ? PathOf(*options.scenarioPath)
                                                      : PathOf(ProgramFolder()) / "sandbox-default";
    // A replay page dropped onto the program plays the scenario it carries: its new page goes
    // beside it, not over it.
    std::string dropped = Utf8Of(base.extension());
    std::transform(dropped.begin(), dropped.end(), dropped.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (dropped == ".html") {
        base.replace_filename(PathOf(Utf8Of(base.stem()) + "-again.html"));
    }
    for (const char* option : {"--html", "--svg"}) {
        const std::string extension = std::string(".") + (option + 2);
        options.outputs.push_back({&FormatOf(option), Utf8Of(base.replace_extension(extension))});
    }
    options.open = true;
}

std::optional<std::string> PagePath(const Options& options) {
    std::optional<std::string> html;
    for (const Output& output : options.outputs) {
        if (output.format == &FormatOf("--html") && output.path != "-") {
            html = output.path;
        }
    }
    return html;
}

} // namespace sandbox
