/*
 * Parses CSV text in one pass into records, then reads the sandbox's table as per-projectile
 * tracks and places a projectile on one of them by straight interpolation. ParseCsv keeps the
 * field and the record being built. FlightTracks skips the header record and fills a map keyed by
 * id. PlaceAt takes one of those tracks, in the CSV's order.
 */
#include "csv_reader.h"

namespace sandbox_test {

std::optional<std::vector<CsvRecord>> ParseCsv(const std::string& text) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    std::size_t i = 0;
    // Closes the field and the record together, so an empty line still makes a record of one empty
    // field.
    auto endRecord = [&] {
        record.push_back(std::move(field));
        field.clear();
        records.push_back(std::move(record));
        record.clear();
    };
    while (i < text.size()) {
        if (text[i] == '"') {
            if (!field.empty()) {
                return std::nullopt; // a quote inside an unquoted field
            }
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    return std::nullopt; // never closed
                }
                if (text[i] == '"') {
                    // A doubled quote stands for one: "a""b" gives a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                return std::nullopt; // text after the closing quote
            }
            // The comma or line end after the closing quote is not consumed here; the branches
            // below close the field.
            continue;
        }
        if (text[i] == ',') {
            record.push_back(std::move(field));
            field.clear();
            ++i;
        } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            endRecord();
            i += 2;
        } else if (text[i] == '\n') {
            endRecord();
            ++i;
        } else if (text[i] == '\r') {
            return std::nullopt;
        } else {
            field += text[i++];
        }
    }
    // This check keeps a trailing line end from adding an empty record, while "a,b" with no line
    // end still yields one record.
    if (!field.empty() || !record.empty()) {
        endRecord(); // a last record without its line end
    }
    return records;
}

std::map<int, std::vector<FlightSample>> FlightTracks(const std::string& csvText) {
    std::map<int, std::vector<FlightSample>> tracks;
    const auto csv = ParseCsv(csvText);
    if (!csv) {
        return tracks;
    }
    // Record 0 is the header; columns 0, 1, 3, 4 and 5 are read as time, id, x, y and z, and
    // column 2 is not read.
    for (std::size_t r = 1; r < csv->size(); ++r) {
        const CsvRecord& c = (*csv)[r];
        tracks[std::stoi(c[1])].push_back(
            {std::stod(c[0]), std::stod(c[3]), std::stod(c[4]), std::stod(c[5])});
    }
    return tracks;
}

FlightSample PlaceAt(const std::vector<FlightSample>& track, double time) {
    std::size_t i = 0;
    // Finds the last pair whose first time is not after `time`: with times 0, 1, 2 and time 1.5, i
    // stops at 1, so a is the sample at 1, b the one at 2, and s is 0.5.
    while (i + 2 < track.size() && track[i + 1].time <= time) {
        ++i;
    }
    const FlightSample& a = track[i];
    const FlightSample& b = track[i + 1];
    const double s = (time - a.time) / (b.time - a.time);
    return {time, a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s};
}

} // namespace sandbox_test
