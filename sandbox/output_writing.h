#pragma once
// The outputs a run writes: each format with its option and how its text is written from the
// report, the check that none of them is an input or another output, and the writing of the report
// (or the output named "-") on standard output and of every file at once.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/common/text_writer.h"
#include "sandbox/play/plugin_session.h"
#include "sandbox/report/report.h"

namespace sandbox {

// How the picture is drawn: the whole story, or the scene at one moment of game time.
struct PictureChoice {
    std::optional<double> moment;
};

// One output format: its option, and how its text is written from what was played.
struct OutputFormat {
    const char* option;
    const char* help;
    void (*write)(const Report&, const PictureChoice&, TextWriter&);
    // Grows with what was played (a line for every candidate or update), where the picture and the
    // page draw a bounded scene: written first, as it takes longest.
    bool grows;
};

// Every format, in the order the help lists them.
std::span<const OutputFormat> OutputFormats();
const OutputFormat& FormatOf(std::string_view option);

struct Output {
    const OutputFormat* format;
    std::string path; // "-": standard output
};

// No output may be an input (the scenario, when there is a file, and the modules), standard output
// or another output: refused, with a message, before anything is played.
bool OutputsAreSafe(const std::vector<Output>& outputs, const std::optional<std::string>& scenario,
                    const Modules& modules);

// The report (or the output named "-") on standard output and every file asked for, at once. Then
// says which files were written, and gives the exit code.
int WriteReportAndOutputs(const std::vector<Output>& outputs, const PictureChoice& picture,
                          const Report& report);

} // namespace sandbox
