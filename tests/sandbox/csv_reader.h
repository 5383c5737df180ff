#pragma once
// A strict reader of RFC 4180 CSV for checking the sandbox's tables: quoted fields may hold commas,
// doubled quotes and line breaks; a quote anywhere else, or an unclosed one, is an error. Records
// end in a line feed or a carriage return and line feed.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sandbox_test {

using CsvRecord = std::vector<std::string>;

// The records, or empty when the text is not well-formed CSV.
std::optional<std::vector<CsvRecord>> ParseCsv(const std::string& text);

// A projectile's place at the end of an update, as the sandbox's CSV has it.
struct FlightSample {
    double time;
    double x, y, z;
};

// Each projectile's recorded places by its id, in time order, from the sandbox's CSV; empty when
// the text does not parse.
std::map<int, std::vector<FlightSample>> FlightTracks(const std::string& csvText);

// Where the track has the projectile at `time`, straight between two recorded places: a time from
// its first record to before its last.
FlightSample PlaceAt(const std::vector<FlightSample>& track, double time);

} // namespace sandbox_test
