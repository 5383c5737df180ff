/*
 * Counts the bytes of every output the sandbox writes for a report. The text writer is given a
 * sink that only adds up each chunk's size, so nothing reaches a disk.
 */
#include "bench/every_output.h"

#include <string_view>

#include "sandbox/common/text_writer.h"
#include "sandbox/picture/replay_page.h"
#include "sandbox/picture/svg_writer.h"
#include "sandbox/report/report_json.h"
#include "sandbox/report/report_text.h"
#include "sandbox/report/trajectory_csv.h"

namespace bench {

std::size_t WriteEveryOutput(const sandbox::Report& report) {
    std::size_t bytes = 0;
    sandbox::TextWriter out([&bytes](std::string_view text) { bytes += text.size(); });
    sandbox::WriteReportText(report, out);
    sandbox::WriteReportJson(report, out);
    sandbox::WriteTrajectoryCsv(report, out);
    // The picture comes back as a whole string, so it is appended to the writer's text rather than
    // written through it.
    out.Text() += sandbox::TrajectorySvg(report);
    sandbox::WriteReplayHtml(report, out);
    // Finish comes before the count is returned, so that whatever the writer still holds has
    // passed through the counting sink.
    out.Finish();
    return bytes;
}

} // namespace bench
