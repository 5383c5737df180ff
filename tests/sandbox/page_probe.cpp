/*
 * Finds the <pre> element with a given id in a DOM dump, turns its HTML entities back into
 * characters and parses its text as JSON; PageProbe does this for the id "probe".
 */
#include "page_probe.h"

#include <utility>

namespace sandbox_test {

nlohmann::json PreJson(const std::string& dom, const std::string& id) {
    const std::size_t open = dom.find("<pre id=\"" + id + "\"");
    // Each search passes npos on, so a missing element or an unclosed tag ends in the null return
    // below.
    const std::size_t start = open == std::string::npos ? open : dom.find('>', open);
    const std::size_t end = start == std::string::npos ? start : dom.find("</pre>", start);
    if (end == std::string::npos) {
        return nullptr;
    }
    std::string text = dom.substr(start + 1, end - start - 1);
    // "&amp;" comes last so that "&amp;lt;" ends as the text "&lt;", not "<".
    const std::pair<std::string, std::string> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", "\u00a0"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities) {
        // The search resumes past the inserted character, so it is never scanned again.
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + character.size())) {
            text.replace(at, entity.size(), character);
        }
    }
    // Invalid JSON yields a discarded value instead of throwing.
    return nlohmann::json::parse(text, nullptr, false);
}

nlohmann::json PageProbe(const std::string& dom) {
    return PreJson(dom, "probe");
}

} // namespace sandbox_test
