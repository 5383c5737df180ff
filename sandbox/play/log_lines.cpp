/*
 * AppendLogLines splits printed output at newlines, stamps each piece with the same time and
 * passes it through NameAddresses. NameAddresses first names the companion's base and target slot.
 * Then it masks each run of exactly 16 upper-case hex digits; longer or lower-case runs stay as
 * they are.
 */
#include "sandbox/play/log_lines.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "sim/companion.h"

namespace sandbox {

std::string NameAddresses(std::string line, std::uintptr_t companionBase) {
    auto hex = [](std::uintptr_t value) {
        char text[17];
        std::snprintf(text, sizeof text, "%016" PRIXPTR, value);
        return std::string(text);
    };
    const std::pair<std::string, std::string> known[] = {
        {hex(companionBase + sim::Companion::kTargetOffset), "<fixsight.dll base + 0x367F8>"},
        {hex(companionBase), "<fixsight.dll base>"},
    };
    if (companionBase != 0) {
        for (const auto& [digits, name] : known) {
            for (auto at = line.find(digits); at != std::string::npos; at = line.find(digits)) {
                line.replace(at, digits.size(), name);
            }
        }
    }
    std::size_t run = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const bool digit = i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i])) &&
                           !std::islower(static_cast<unsigned char>(line[i]));
        if (digit) {
            ++run;
            continue;
        }
        if (run == 16) {
            line.replace(i - run, run, "<address>");
            // Points i at the character that ended the run, now just after the 9-character
            // <address>. E.g. a run at 4..19 with i = 20 gives i = 13, and the loop goes on from
            // 14, since that character is no digit.
            i = i - run + 9;
        }
        run = 0;
    }
    return line;
}

void AppendLogLines(const std::string& printed, double time, std::uintptr_t companionBase,
                    std::vector<TimedText>& log) {
    std::size_t begin = 0;
    while (begin < printed.size()) {
        std::size_t end = printed.find('\n', begin);
        if (end == std::string::npos) {
            end = printed.size();
        }
        log.push_back({time, NameAddresses(printed.substr(begin, end - begin), companionBase)});
        // A trailing newline adds no empty last line, but blank lines inside the text are kept as
        // empty entries.
        begin = end + 1;
    }
}

} // namespace sandbox
