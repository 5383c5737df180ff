/*
 * Builds pieces of SVG markup that stay well formed. XmlText escapes text and replaces characters
 * XML cannot hold, and Px writes finite coordinates. The element helpers pass every attribute
 * value and text through XmlText. HaloText escapes its text and paint colours but takes `style` as
 * given.
 */
#include "sandbox/picture/svg_builder.h"

#include <cmath>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"

namespace sandbox {

std::string XmlText(std::string_view text) {
    std::string out;
    // The result is at least as long as the input whenever every character is kept. Escapes and
    // replacements only make it longer.
    out.reserve(text.size());
    ForEachUtf8Char(text, [&out](const Utf8Char& c) {
        const char32_t code = c.codePoint;
        // XML 1.0 admits no C0 control but tab, line feed and carriage return, and neither of the
        // two noncharacters. Bad UTF-8 is turned away here too. A lone byte 0x01, for example,
        // comes out as the three bytes of U+FFFD.
        const bool allowed = c.valid &&
                             (code >= 0x20 || code == '\t' || code == '\n' || code == '\r') &&
                             code != 0xFFFE && code != 0xFFFF;
        if (!allowed) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            return;
        }
        // Both quote characters are escaped, so the result fits an attribute quoted either way, as
        // well as element text.
        switch (code) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // A kept character is copied as its own bytes, so its encoding is unchanged.
            out += c.bytes;
        }
    });
    return out;
}

std::string Px(double value) {
    // NaN or an infinity is written as Fixed writes 0, never as a token that SVG cannot parse.
    return Fixed(std::isfinite(value) ? value : 0.0, 1);
}

namespace {

std::string OpenTag(std::string_view name, SvgAttributes attributes) {
    std::string out = "<" + std::string(name);
    for (const auto& [key, value] : attributes) {
        // Keys are written as given; only values are escaped. The tag is left open, so each caller
        // closes it with "/>" or with ">text</name>".
        out += " " + std::string(key) + "=\"" + XmlText(value) + "\"";
    }
    return out;
}

} // namespace

std::string SvgElement(std::string_view name, SvgAttributes attributes) {
    return OpenTag(name, attributes) + "/>\n";
}

std::string SvgElement(std::string_view name, SvgAttributes attributes, std::string_view text) {
    return OpenTag(name, attributes) + ">" + XmlText(text) + "</" + std::string(name) + ">\n";
}

std::string HaloText(double x, double y, const std::string& style, const Paint& paint,
                     std::string_view text) {
    // Both copies share `at`, so the halo lies exactly under the text. Because it is written
    // first, it is drawn beneath.
    const std::string at = "x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" " + style;
    const std::string escaped = XmlText(text);
    return "<text " + at + " fill=\"none\" stroke=\"" + XmlText(paint.halo) + "\" stroke-width=\"" +
           Fixed(paint.haloWidth, 1) + "\" stroke-linejoin=\"round\">" + escaped +
           "</text>\n<text " + at + " fill=\"" + XmlText(paint.colour) + "\">" + escaped +
           "</text>\n";
}

} // namespace sandbox
