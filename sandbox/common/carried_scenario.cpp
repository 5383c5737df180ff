#include "sandbox/common/carried_scenario.h"

#include <algorithm>

#include "sandbox/common/base64.h"
#include "sandbox/common/json_writer.h"

namespace sandbox {

void WriteCarriedScenario(TextWriter& out, std::string_view text, std::string_view fileName) {
    out.Text() += kCarriedScenarioOpen;
    JsonWriter json(out, JsonFor::PageScript);
    json.BeginObject(true);
    json.Member("file", fileName.empty() ? kStandardInputFileName : fileName);
    json.Key("base64");
    // The string's digits go straight into the text, in pieces of whole groups of three bytes, so
    // that a large scenario is never held twice.
    json.Written("\"");
    constexpr std::size_t kPiece = std::size_t{3} << 16;
    for (std::size_t at = 0; at < text.size(); at += kPiece) {
        AppendBase64(out.Text(), text.substr(at, std::min(kPiece, text.size() - at)));
        out.Checkpoint();
    }
    out.Text() += '"';
    json.EndObject();
    out.Text() += kCarriedScenarioClose;
}

} // namespace sandbox
