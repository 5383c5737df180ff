/*
 * Holds the checks behind the reader's fuzz target: which of the reader's own rules a text breaks,
 * by replaying nlohmann's parse as SAX events, and where the two parsed trees first part.
 * FirstOwnRuleBroken drives a RuleWatch through nlohmann's SAX parser, and WordsFor gives the text
 * to look for in the reader's refusal. Difference walks the reader's tree and nlohmann's side by
 * side, depth first, and stops at the first mismatch.
 */
#include "fuzz/json_readers.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "sandbox/scenario/scenario_limits.h"

namespace fuzz {
namespace {

using Json = nlohmann::json;

// Whether well-formed UTF-8 holds U+0000 to U+001F, U+007F, or U+0080 to U+009F (C2 80 to C2 9F).
bool HoldsControlCharacter(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
        // In well-formed UTF-8 a byte after C2 is a continuation byte, 80 to BF, so "at most 9F"
        // picks out exactly 80 to 9F; the bound check keeps a trailing C2 from reading past the
        // end.
        if (byte == 0xC2 && i + 1 < utf8.size() &&
            static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            return true;
        }
    }
    return false;
}

// nlohmann's own reading, event by event, watched for the first rule of the reader's own broken.
class RuleWatch : public nlohmann::json_sax<Json> {
public:
    bool refused = false;
    OwnRule broken = OwnRule::None;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool string(string_t& text) override {
        Break(HoldsControlCharacter(text), OwnRule::ControlCharacter);
        return true;
    }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t& name) override {
        Break(HoldsControlCharacter(name), OwnRule::ControlCharacter);
        // Only objects produce key events, so the innermost set is always the open object's; a
        // false from insert means the name came before in that object.
        Break(!keys_.back().insert(name).second, OwnRule::DuplicateKey);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        refused = true;
        return false;
    }

private:
    // Arrays push a set too, so the nesting depth counts objects and arrays alike; with a limit of
    // 3, the fourth opening bracket breaks the rule.
    bool Open() {
        keys_.emplace_back();
        Break(keys_.size() > static_cast<std::size_t>(sandbox::kMaxJsonNesting), OwnRule::Nesting);
        return true;
    }
    bool Close() {
        keys_.pop_back();
        return true;
    }
    // Keeps only the first rule broken, so later events cannot replace it.
    void Break(bool breaks, OwnRule rule) {
        if (breaks && broken == OwnRule::None) {
            broken = rule;
        }
    }

    // The keys of each object and array open, outermost first (none in an array): as many as the
    // levels of nesting.
    std::vector<std::set<std::string>> keys_;
};

std::string DifferenceAt(const std::string& path, const sandbox::JsonValue& ours,
                         const Json& theirs) {
    using Type = sandbox::JsonValue::Type;
    const std::string where = (path.empty() ? "top level" : path) + ": ";
    switch (ours.type()) {
    case Type::Null:
        return theirs.is_null() ? "" : where + "null against " + theirs.type_name();
    case Type::Bool:
        if (!theirs.is_boolean() || theirs.get<bool>() != ours.Bool()) {
            return where + "a boolean against " + theirs.dump();
        }
        return "";
    case Type::Number:
        if (!theirs.is_number()) {
            return where + "a number against " + theirs.type_name();
        }
        // nlohmann reads a non-negative integer such as 7 as unsigned, so the reader must call the
        // same text a whole number.
        if (ours.IsWholeNumber() != theirs.is_number_unsigned()) {
            return where + "a whole number to one reader only: " + theirs.dump();
        }
        if (ours.IsWholeNumber() ? ours.WholeNumber() != theirs.get<std::uint64_t>()
                                 : ours.Number() != theirs.get<double>()) {
            return where + Json(ours.Number()).dump() + " against " + theirs.dump();
        }
        return "";
    case Type::String:
        if (!theirs.is_string() || theirs.get_ref<const std::string&>() != ours.String()) {
            return where + "\"" + std::string(ours.String()) + "\" against " + theirs.dump();
        }
        return "";
    case Type::Array:
        if (!theirs.is_array() || theirs.size() != ours.Items().size()) {
            return where + std::to_string(ours.Items().size()) + " items against " + theirs.dump();
        }
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            std::string item =
                DifferenceAt(path + "[" + std::to_string(i) + "]", ours.Items()[i], theirs[i]);
            if (!item.empty()) {
                return item;
            }
        }
        return "";
    case Type::Object:
        if (!theirs.is_object() || theirs.size() != ours.Members().size()) {
            return where + std::to_string(ours.Members().size()) + " members against " +
                   theirs.dump();
        }
        // Equal sizes and every one of our keys found means both hold the same keys, since the
        // reader refuses duplicates.
        for (const sandbox::JsonMember& member : ours.Members()) {
            const std::string key(member.key);
            const auto found = theirs.find(key);
            if (found == theirs.end()) {
                return where + "no member \"" + key + "\" in " + theirs.dump();
            }
            // Paths grow like "list[2].name", so the message points at the first differing value.
            std::string value = DifferenceAt(path + "." + key, member.value, *found);
            if (!value.empty()) {
                return value;
            }
        }
        return "";
    }
    // Reached only for a type value outside the cases above.
    return where + "a value of no type";
}

} // namespace

OwnRule FirstOwnRuleBroken(std::string_view text) {
    RuleWatch watch;
    Json::sax_parse(text.begin(), text.end(), &watch);
    if (watch.refused) {
        return OwnRule::None;
    }
    // A NUL byte outranks any rule the watch saw, as in the reader's order; the search covers the
    // whole text, past where nlohmann stopped.
    return text.find('\0') != std::string_view::npos ? OwnRule::NulByte : watch.broken;
}

std::string_view WordsFor(OwnRule rule) {
    switch (rule) {
    case OwnRule::NulByte:
        return "a NUL byte";
    case OwnRule::Nesting:
        return "nest more than";
    case OwnRule::DuplicateKey:
        return "duplicate key";
    case OwnRule::ControlCharacter:
        return "control character";
    case OwnRule::None:
        break;
    }
    // None has no words; the target searches for words only when a rule is broken.
    return "";
}

std::string Difference(const sandbox::JsonValue& ours, const nlohmann::json& theirs) {
    // An empty path shows as "top level" in the message.
    return DifferenceAt("", ours, theirs);
}

} // namespace fuzz
