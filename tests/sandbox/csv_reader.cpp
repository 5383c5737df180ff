#include "csv_reader.h"

namespace sandbox_test {

std::optional<std::vector<CsvRecord>> ParseCsv(const std::string& text) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    std::size_t i = 0;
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
    if (!field.empty() || !record.empty()) {
        endRecord(); // a last record without its line end
    }
    return records;
}

} // namespace sandbox_test
