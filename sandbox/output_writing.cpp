/*
 * Turns a finished report into the outputs the command line asked for: a table maps each option to
 * its writer, OutputsAreSafe passes the requested paths and the input files to CheckOutputs, and
 * WriteReportAndOutputs writes everything. A second thread and the calling one share the files
 * through an atomic counter, while the caller first sends the text report, or the output named
 * "-", to standard output. Outcomes are printed and folded into the exit code after the join.
 */
#include "sandbox/output_writing.h"

#include <atomic>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "sandbox/common/output_file.h"
#include "sandbox/common/output_plan.h"
#include "sandbox/common/standard_streams.h"
#include "sandbox/picture/replay_page.h"
#include "sandbox/picture/svg_animation.h"
#include "sandbox/picture/svg_writer.h"
#include "sandbox/play/playback.h"
#include "sandbox/program.h"
#include "sandbox/report/report_json.h"
#include "sandbox/report/report_text.h"
#include "sandbox/report/trajectory_csv.h"

namespace sandbox {
namespace {

// Each entry holds the option, its help text, the writer, and whether the output grows with the
// run; the growing ones, CSV and JSON, are queued first.
const OutputFormat kOutputFormats[] = {
    {"--svg",
     "Write a picture (SVG): top and side view of every trajectory, the actors\n"
     "coloured by outcome, hits, the player, a legend and the story.",
     [](const Report& report, const PictureChoice& picture, TextWriter& out) {
         out.Text() += picture.moment ? MomentSvg(report, *picture.moment) : TrajectorySvg(report);
     },
     false},
    {"--animated-svg",
     "Write the picture animated (SVG, no script): the flights played over game\n"
     "time, once, ending on the --svg picture; for a README or a forum post.",
     [](const Report& report, const PictureChoice&, TextWriter& out) {
         out.Text() += AnimatedSvg(report);
     },
     false},
    {"--html",
     "Write the replay page (HTML, self-contained): the top and side views animated\n"
     "over game time, with controls, the events and each actor's verdicts.",
     [](const Report& report, const PictureChoice&, TextWriter& out) {
         WriteReplayHtml(report, out);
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

// Writes one output whole or not at all; nothing when it was written, else why not.
std::optional<std::string> WriteOutput(const Output& output, const PictureChoice& picture,
                                       const Report& report) {
    OutputFile file(output.path);
    TextWriter writer([&file](std::string_view text) { file.Write(text); });
    try {
        // Only an animation refused for its size is caught here; any other exception leaves
        // through the caller, with Commit never reached.
        output.format->write(report, picture, writer);
    } catch (const AnimationTooLarge& refused) {
        return refused.what(); // the temporary goes with the file, uncommitted
    }
    writer.Finish();
    return file.Commit();
}

} // namespace

std::span<const OutputFormat> OutputFormats() {
    return kOutputFormats;
}

const OutputFormat& FormatOf(std::string_view option) {
    for (const OutputFormat& format : kOutputFormats) {
        if (option == format.option) {
            return format;
        }
    }
    // Reached only with an option that is not in the table, which throws logic_error.
    throw std::logic_error("no output format " + std::string(option));
}

bool OutputsAreSafe(const std::vector<Output>& outputs, const std::optional<std::string>& scenario,
                    const Modules& modules) {
    // The two modules always count as inputs; the scenario counts only when a file was named,
    // since the built-in one has no path.
    std::vector<InputFile> inputs = {{"the plug-in module", modules.plugin},
                                     {"the companion module", modules.companion}};
    if (scenario) {
        inputs.push_back({"the scenario", *scenario});
    }
    std::vector<OutputRequest> requests;
    for (const Output& output : outputs) {
        requests.push_back({output.format->option, output.path});
    }
    try {
        // CheckOutputs reports a problem by throwing OutputError; its message is printed and false
        // is returned.
        CheckOutputs(inputs, requests);
    } catch (const OutputError& error) {
        PrintError(error.what());
        return false;
    }
    return true;
}

// The files on a thread of their own, since both read the finished report and nothing else.
int WriteReportAndOutputs(const std::vector<Output>& outputs, const PictureChoice& picture,
                          const Report& report) {
    const Output* toStandardOutput = nullptr;
    for (const Output& output : outputs) {
        // The output whose path is "-" goes to standard output in place of the report text, and is
        // left out of the file queue.
        if (output.path == "-") {
            toStandardOutput = &output;
        }
    }
    // The files, those that grow with the run first, each taken by whichever thread is free: a
    // thread of their own from the start, and this one once the report is out.
    std::vector<std::size_t> order;
    // Example: outputs svg a.svg, csv b.csv and json - give order [1, 0]: the CSV first, then the
    // SVG, with the JSON on standard output.
    for (const bool grows : {true, false}) {
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            if (outputs[i].format->grows == grows && &outputs[i] != toStandardOutput) {
                order.push_back(i);
            }
        }
    }
    // One slot per output, in output order; next++ hands each queue position to a single thread,
    // so no two threads write the same slot, and the slots are read only after the join.
    std::vector<std::optional<std::string>> failures(outputs.size());
    std::atomic<std::size_t> next{0};
    auto writeFiles = [&] {
        for (std::size_t taken = next++; taken < order.size(); taken = next++) {
            const std::size_t i = order[taken];
            failures[i] = WriteOutput(outputs[i], picture, report);
        }
    };
    std::exception_ptr failed;
    // An exception on the file thread is caught and kept, to be rethrown on this thread after the
    // join.
    std::thread files([&] {
        try {
            writeFiles();
        } catch (...) {
            failed = std::current_exception();
        }
    });
    std::optional<StreamFailure> standardOutput;
    std::optional<std::string> refusedOnStandardOutput;
    try {
        // After a failure nothing more is written there; the files go on.
        TextWriter terminal([&](std::string_view text) {
            // A requested format goes out through WriteData, the text report through WriteText.
            if (!standardOutput) {
                standardOutput = toStandardOutput ? WriteData(StandardStream::Output, text)
                                                  : WriteText(StandardStream::Output, text);
            }
        });
        if (toStandardOutput) {
            try {
                toStandardOutput->format->write(report, picture, terminal);
            } catch (const AnimationTooLarge& refused) {
                refusedOnStandardOutput = refused.what(); // nothing of it was written
            }
        } else {
            WriteReportText(report, terminal);
        }
        terminal.Finish();
        ReleasePlayedWorld(); // while the files are still being written
        // Once it is done with standard output, this thread joins the file thread in taking files
        // from the queue.
        writeFiles();
    } catch (...) {
        // The thread is joined before the exception leaves, since destroying a joinable
        // std::thread ends the program.
        files.join();
        throw;
    }
    files.join();
    if (failed) {
        std::rethrow_exception(failed);
    }
    int code = kOk;
    // Outcomes are printed in the order the outputs were given, not the order they were written;
    // any file that failed makes the code kFailed.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Output& output = outputs[i];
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
    if (refusedOnStandardOutput) {
        PrintError("cannot write " + std::string(toStandardOutput->format->option) +
                   " -: " + *refusedOnStandardOutput);
        code = kFailed;
    }
    if (standardOutput) {
        const std::string what = toStandardOutput
                                     ? std::string(toStandardOutput->format->option) + " -"
                                     : std::string("the report");
        if (standardOutput->readerGone) {
            PrintError("standard output was closed before " + what + " ended (a broken pipe); " +
                       "every file was still written");
            // A closed reader gives kReaderGone only when nothing else failed; kFailed from a file
            // or a refused animation stays.
            code = code == kOk ? kReaderGone : code;
        } else {
            PrintError("cannot write " + what + " to standard output: " + standardOutput->reason);
            code = kFailed;
        }
    }
    return code;
}

} // namespace sandbox
