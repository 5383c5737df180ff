#pragma once
// The pieces an SVG document is made of, always well formed: text and attribute values escaped,
// characters that XML forbids and bytes that are not UTF-8 replaced, numbers always finite.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "sandbox/picture/figures.h"

namespace sandbox {

// Text for an XML element or attribute value: & < > " ' as entities; control characters other
// than tab, line feed and carriage return, U+FFFE, U+FFFF and bytes that are not UTF-8 as U+FFFD.
std::string XmlText(std::string_view text);

// A pixel coordinate with one decimal; a value that is not finite is drawn at 0.
std::string Px(double value);

using SvgAttributes = std::initializer_list<std::pair<std::string_view, std::string>>;

// <name a="..."/> or, with text, <name a="...">text</name>; values and text are escaped here.
std::string SvgElement(std::string_view name, SvgAttributes attributes);
std::string SvgElement(std::string_view name, SvgAttributes attributes, std::string_view text);

// Text on a halo, so that it stays readable over lines: the halo is a copy underneath in the
// paint's halo colour and width, which every renderer draws (unlike paint-order), and the text in
// its colour over it. `style` is extra attributes, already escaped.
std::string HaloText(double x, double y, const std::string& style, const Paint& paint,
                     std::string_view text);

} // namespace sandbox
