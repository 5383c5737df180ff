#pragma once
// What the scenario's JSON reader (sandbox/scenario/json_document.h) and nlohmann::json must
// agree on, for its table test and its fuzz target. Both read strict JSON (RFC 8259) in UTF-8,
// pass over a byte order mark, and refuse a number beyond a double's range; the reader refuses on
// purpose four things that nlohmann reads, and nothing else:
//   - a NUL byte anywhere (nlohmann takes one outside a string for the end of the text, and reads
//     no further);
//   - objects and arrays nested deeper than kMaxJsonNesting (nlohmann has no limit);
//   - a key named twice in one object (nlohmann keeps the last value);
//   - a control character in a string or a key, escaped (`\n`, `\u001B`) or raw (U+007F, and
//     U+0080 to U+009F; nlohmann refuses only raw U+0000 to U+001F, as the reader does).
// Where both read a text, they read the same values, but for one sign: `-0` is -0.0 to the
// reader and the integer 0 to nlohmann.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sandbox/scenario/json_document.h"

namespace fuzz {

// A rule of the reader's own, by which it refuses JSON that nlohmann reads.
enum class OwnRule { None, NulByte, Nesting, DuplicateKey, ControlCharacter };

// The first of those rules that JSON which nlohmann reads breaks, in the reader's order (a NUL
// byte first, then the others as they stand in the text); None for text that nlohmann refuses.
OwnRule FirstOwnRuleBroken(std::string_view text);

// The words by which the reader's message names the rule.
std::string_view WordsFor(OwnRule rule);

// Where the two readings of one text differ, as "path: what"; empty where they agree. Numbers
// compare as doubles, and a whole number as the 64-bit integer both keep; strings byte for byte;
// an object's members by key, whatever their order.
std::string Difference(const sandbox::JsonValue& ours, const nlohmann::json& theirs);

} // namespace fuzz
