#pragma once
// A strict reader of RFC 4180 CSV for checking the sandbox's tables: quoted fields may hold commas,
// doubled quotes and line breaks; a quote anywhere else, or an unclosed one, is an error. Records
// end in a line feed or a carriage return and line feed.

#include <optional>
#include <string>
#include <vector>

namespace sandbox_test {

using CsvRecord = std::vector<std::string>;

// The records, or empty when the text is not well-formed CSV.
std::optional<std::vector<CsvRecord>> ParseCsv(const std::string& text);

} // namespace sandbox_test
