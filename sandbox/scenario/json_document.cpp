#include "sandbox/scenario/json_document.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <unordered_set>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_limits.h"

namespace sandbox {
namespace {

// Where the document starts: past a byte order mark, if the text has one.
std::size_t StartOfDocument(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// Where the white space that starts at `at` ends.
std::size_t PastWhiteSpace(std::string_view text, std::size_t at) {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
        ++at;
    }
    return at;
}

} // namespace

const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const JsonMember& member : Members()) {
        if (member.key == key) {
            return &member.value;
        }
    }
    return nullptr;
}

// Reads the text into the document, by recursive descent. The children of a container are read
// onto a stack of their own and moved, once the container is closed, to where they stay: each
// container's children then lie one after another.
class JsonReader {
public:
    JsonReader(std::string_view text, JsonDocument& document) : text_(text), doc_(document) {}

    void Read() {
        RefuseUtf16();
        if (const void* nul = std::memchr(text_.data(), '\0', text_.size())) {
            at_ = static_cast<std::size_t>(static_cast<const char*>(nul) - text_.data());
            SyntaxError("a NUL byte (a scenario is text)");
        }
        at_ = StartOfDocument(text_);
        doc_.root_ = ReadValue();
        SkipWhiteSpace();
        if (at_ < text_.size()) {
            SyntaxError("more text after the JSON document: " + Found());
        }
        Settle(doc_.root_);
    }

private:
    // ----- Where we are ------------------------------------------------------------------------

    struct PathPart { // one array or object that the value being read lies in
        bool inArray;
        std::size_t index;    // in an array
        std::string_view key; // in an object
    };

    // The path of the value being read: `actors[1].name`.
    std::string Path() const {
        std::string path;
        for (const PathPart& part : path_) {
            if (!part.inArray && part.key.empty()) {
                continue; // a key being read: the path is its object's
            }
            if (part.inArray) {
                path += "[" + std::to_string(part.index) + "]";
            } else {
                path += (path.empty() ? "" : ".") + Excerpt(part.key);
            }
        }
        return path;
    }

    // A value's problem, at the byte `offset` where the value (or its key) starts.
    [[noreturn]] void PathError(const std::string& what, std::size_t offset) const {
        const std::string path = Path();
        throw ScenarioError((path.empty() ? std::string("top level") : path) + ": " + what, offset);
    }

    [[noreturn]] void SyntaxError(const std::string& what) const {
        throw ScenarioError("invalid JSON: " + what, std::min(at_, text_.size()));
    }

    // What stands at `at_`: up to the next white space or bracket, for a message.
    std::string_view Token() const {
        std::size_t end = at_;
        while (end < text_.size() && end - at_ < 4 * kMaxQuotedCharacters &&
               std::strchr(" \t\r\n,:[]{}", text_[end]) == nullptr) {
            ++end;
        }
        return text_.substr(at_, std::max<std::size_t>(end - at_, 1));
    }

    static std::string Quoted(std::string_view text) { return "'" + Excerpt(text) + "'"; }

    // What stands at `at_`, for a message: what it is, quoted; or a comment, which a person may
    // well write and JSON has none of.
    std::string Found() const {
        const std::string_view start = text_.substr(at_, 2);
        if (start == "//" || start == "/*") {
            return "a comment (" + Quoted(start) +
                   "): JSON has no comments; a note can go in the scenario's \"description\"";
        }
        return Quoted(Token());
    }

    // A text saved as UTF-16, as some Windows editors save it: its byte order mark, or a NUL byte
    // in every second byte of its start (every character of it ASCII).
    void RefuseUtf16() const {
        const std::string_view start = text_.substr(0, 64);
        std::string why;
        if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) {
            why = std::string("it starts with the byte order mark ") +
                  (start[0] == '\xFF' ? "FF FE" : "FE FF");
        } else {
            const std::size_t pairs = start.size() / 2;
            std::size_t nulFirst = 0;
            std::size_t nulSecond = 0;
            for (std::size_t i = 0; i < pairs; ++i) {
                nulFirst += start[2 * i] == '\0' ? 1 : 0;
                nulSecond += start[2 * i + 1] == '\0' ? 1 : 0;
            }
            if (pairs == 0 || text_.size() % 2 != 0 || nulFirst + nulSecond != pairs ||
                (nulFirst != pairs && nulSecond != pairs)) {
                return; // no UTF-16 has an odd length
            }
            why = "a NUL byte in every second byte";
        }
        throw ScenarioError("saved as UTF-16 (" + why + "): save it as UTF-8", 0);
    }

    // ----- Values ------------------------------------------------------------------------------

    void SkipWhiteSpace() { at_ = PastWhiteSpace(text_, at_); }

    void Expect(char c, const char* what) {
        SkipWhiteSpace();
        if (at_ >= text_.size()) {
            SyntaxError(std::string("the text ends where ") + what + " should be");
        }
        if (text_[at_] != c) {
            SyntaxError(std::string("expected ") + what + ", found " + Found());
        }
        ++at_;
    }

    JsonValue ReadValue() {
        SkipWhiteSpace();
        if (at_ >= text_.size()) {
            SyntaxError("the text ends where a value should be");
        }
        switch (text_[at_]) {
        case '{':
            return ReadObject();
        case '[':
            return ReadArray();
        case '"': {
            JsonValue value;
            value.type_ = JsonValue::Type::String;
            const std::string_view text = ReadString(false);
            value.text_ = text.data();
            value.size_ = static_cast<std::uint32_t>(text.size()); // within the 64 MiB a file has
            return value;
        }
        case 't':
            return ReadLiteral("true", JsonValue::Type::Bool, true);
        case 'f':
            return ReadLiteral("false", JsonValue::Type::Bool, false);
        case 'n':
            return ReadLiteral("null", JsonValue::Type::Null, false);
        default:
            return ReadNumber();
        }
    }

    JsonValue ReadLiteral(std::string_view word, JsonValue::Type type, bool flag) {
        if (text_.substr(at_, word.size()) != word) {
            SyntaxError("expected a value, found " + Quoted(Token()));
        }
        at_ += word.size();
        JsonValue value;
        value.type_ = type;
        value.flag_ = flag;
        return value;
    }

    void Open() {
        if (path_.size() >= static_cast<std::size_t>(kMaxJsonNesting)) {
            PathError("objects and arrays nest more than " + std::to_string(kMaxJsonNesting) +
                          " levels deep",
                      at_);
        }
        ++at_;
    }

    JsonValue ReadArray() {
        Open();
        path_.push_back({true, 0, {}});
        const std::size_t base = items_.size();
        SkipWhiteSpace();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
        } else {
            for (;;) {
                path_.back().index = items_.size() - base;
                items_.push_back(ReadValue());
                SkipWhiteSpace();
                if (at_ < text_.size() && text_[at_] == ',') {
                    ++at_;
                    continue;
                }
                Expect(']', "',' or ']'");
                break;
            }
        }
        path_.pop_back();
        JsonValue array;
        array.type_ = JsonValue::Type::Array;
        array.first_ = doc_.items_.size();
        array.size_ = static_cast<std::uint32_t>(items_.size() - base);
        std::move(items_.begin() + static_cast<std::ptrdiff_t>(base), items_.end(),
                  std::back_inserter(doc_.items_));
        items_.resize(base);
        return array;
    }

    JsonValue ReadObject() {
        Open();
        path_.push_back({false, 0, {}});
        const std::size_t base = members_.size();
        std::unordered_set<std::string_view> keys; // only for an object of many members
        SkipWhiteSpace();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
        } else {
            for (;;) {
                SkipWhiteSpace();
                if (at_ >= text_.size() || text_[at_] != '"') {
                    Expect('"', "a key in double quotes");
                }
                path_.back().key = {};
                const std::size_t keyAt = at_;
                const std::string_view key = ReadString(true);
                path_.back().key = key;
                if (IsDuplicate(key, base, keys)) {
                    PathError("duplicate key", keyAt);
                }
                Expect(':', "':'");
                JsonValue value = ReadValue();
                members_.push_back({key, std::move(value)});
                SkipWhiteSpace();
                if (at_ < text_.size() && text_[at_] == ',') {
                    ++at_;
                    continue;
                }
                Expect('}', "',' or '}'");
                break;
            }
        }
        path_.pop_back();
        JsonValue object;
        object.type_ = JsonValue::Type::Object;
        object.first_ = doc_.members_.size();
        object.size_ = static_cast<std::uint32_t>(members_.size() - base);
        std::move(members_.begin() + static_cast<std::ptrdiff_t>(base), members_.end(),
                  std::back_inserter(doc_.members_));
        members_.resize(base);
        return object;
    }

    bool IsDuplicate(std::string_view key, std::size_t base,
                     std::unordered_set<std::string_view>& keys) const {
        constexpr std::size_t kFewMembers = 16;
        const std::size_t count = members_.size() - base;
        if (count < kFewMembers) {
            return std::any_of(members_.begin() + static_cast<std::ptrdiff_t>(base), members_.end(),
                               [key](const JsonMember& member) { return member.key == key; });
        }
        if (keys.empty()) {
            for (std::size_t i = base; i < members_.size(); ++i) {
                keys.insert(members_[i].key);
            }
        }
        return !keys.insert(key).second;
    }

    // ----- Strings -----------------------------------------------------------------------------

    // The string at `at_` (its opening quote), as it reads: a piece of the text when it holds no
    // escape, else a string of the document's own.
    std::string_view ReadString(bool isKey) {
        const std::size_t open = at_++;
        const std::size_t begin = at_;
        std::string* decoded = nullptr;
        std::size_t copied = begin; // the text up to here is in `decoded` already
        for (;;) {
            if (at_ >= text_.size()) {
                at_ = open;
                SyntaxError("a string that never ends: " + Quoted(text_.substr(open)));
            }
            const auto byte = static_cast<unsigned char>(text_[at_]);
            if (byte == '"') {
                break;
            }
            if (byte < 0x20) {
                SyntaxError("a raw control character " + CodePointName(byte) +
                            " in a string (write it as an escape, if at all)");
            }
            if (byte == '\\') {
                if (decoded == nullptr) {
                    decoded = &doc_.strings_.emplace_back();
                }
                decoded->append(text_.substr(copied, at_ - copied));
                AppendEscape(*decoded);
                copied = at_;
                continue;
            }
            if (byte < 0x80) {
                ++at_;
                continue;
            }
            const Utf8Char c = DecodeUtf8At(text_, at_);
            if (!c.valid) {
                SyntaxError("a byte that is not UTF-8 (" + Hex(byte, 2) + ") in a string");
            }
            at_ += c.bytes.size();
        }
        std::string_view read = text_.substr(begin, at_ - begin);
        if (decoded != nullptr) {
            decoded->append(text_.substr(copied, at_ - copied));
            read = *decoded;
        }
        ++at_; // the closing quote
        if (const auto c = FindControlCharacter(read)) {
            if (isKey) {
                PathError("a key holds control character " + CodePointName(*c), open);
            }
            PathError("control character " + CodePointName(*c) + " is not allowed in a string",
                      open);
        }
        return read;
    }

    // The escape at `at_` (its backslash), appended as it reads.
    void AppendEscape(std::string& out) {
        const std::size_t escape = at_++;
        if (at_ >= text_.size()) {
            at_ = escape;
            SyntaxError("a string that never ends");
        }
        const char c = text_[at_++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return;
        case 'b':
            out += '\b';
            return;
        case 'f':
            out += '\f';
            return;
        case 'n':
            out += '\n';
            return;
        case 'r':
            out += '\r';
            return;
        case 't':
            out += '\t';
            return;
        case 'u':
            break;
        default:
            at_ = escape;
            SyntaxError("an unknown escape " + Quoted(text_.substr(escape, 2)) + " in a string");
        }
        char32_t code = ReadHex4(escape);
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate: its low one must follow, as \uDC00 to \uDFFF.
            if (text_.substr(at_, 2) != "\\u") {
                at_ = escape;
                SyntaxError("a lone surrogate " + Quoted(text_.substr(escape, 6)) + " in a string");
            }
            at_ += 2;
            const char32_t low = ReadHex4(escape);
            if (low < 0xDC00 || low > 0xDFFF) {
                at_ = escape;
                SyntaxError("a lone surrogate " + Quoted(text_.substr(escape, 6)) + " in a string");
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            at_ = escape;
            SyntaxError("a lone surrogate " + Quoted(text_.substr(escape, 6)) + " in a string");
        }
        AppendUtf8(out, code);
    }

    char32_t ReadHex4(std::size_t escape) {
        char32_t code = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            const char h = at_ < text_.size() ? text_[at_] : '\0';
            const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                at_ = escape;
                SyntaxError("a \\u escape without four hexadecimal digits: " +
                            Quoted(text_.substr(escape, 6)));
            }
            code = code * 16 + static_cast<char32_t>(digit);
        }
        return code;
    }

    // ----- Numbers -----------------------------------------------------------------------------

    JsonValue ReadNumber() {
        // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
        const std::size_t begin = at_;
        auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                ++at_;
            }
            return at_ - from;
        };
        const bool negative = at_ < text_.size() && text_[at_] == '-';
        at_ += negative ? 1 : 0;
        const std::size_t integerStart = at_;
        const std::size_t integerDigits = digits();
        const bool leadingZero = integerDigits > 1 && text_[integerStart] == '0';
        if (integerDigits == 1 && text_[integerStart] == '0' && at_ < text_.size() &&
            (text_[at_] == 'x' || text_[at_] == 'X')) {
            RefuseHexadecimal(begin, negative);
        }
        bool whole = true;
        bool fractionOk = true;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            whole = false;
            fractionOk = digits() > 0;
        }
        bool exponentOk = true;
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            whole = false;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
                ++at_;
            }
            exponentOk = digits() > 0;
        }
        const std::string_view written = text_.substr(begin, at_ - begin);
        if (integerDigits == 0 || leadingZero || !fractionOk || !exponentOk) {
            at_ = begin;
            SyntaxError(integerDigits == 0 && !negative
                            ? "expected a value, found " + Found()
                            : "a number that JSON does not allow: " + Quoted(Token()));
        }
        JsonValue value;
        value.type_ = JsonValue::Type::Number;
        if (whole && !negative) {
            std::uint64_t exact = 0;
            if (std::from_chars(written.data(), written.data() + written.size(), exact).ec ==
                std::errc()) {
                value.flag_ = true;
                value.whole_ = exact;
                return value;
            }
        }
        double number = 0.0;
        const auto parsed =
            std::from_chars(written.data(), written.data() + written.size(), number);
        if (parsed.ec == std::errc::result_out_of_range) {
            if (TooSmallToTell(written)) {
                number = negative ? -0.0 : 0.0; // below the smallest double
            } else {
                PathError(Excerpt(written) + " is out of range (no number is larger than " +
                              "1.8e+308, and every field's own limit is far below)",
                          begin);
            }
        }
        value.number_ = number;
        return value;
    }

    // A number written in hexadecimal, `0x1F` at `begin`, as a person may write a type code: JSON
    // has only decimal numbers. The message gives the decimal, and the string that a field of a
    // whole number takes as it is.
    [[noreturn]] void RefuseHexadecimal(std::size_t begin, bool negative) {
        std::size_t end = at_ + 1;
        while (end < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[end])) != 0) {
            ++end;
        }
        const std::string_view written = text_.substr(begin, end - begin);
        const std::string_view digits = text_.substr(at_ + 1, end - at_ - 1);
        std::uint64_t value = 0;
        const bool read =
            !digits.empty() && digits.size() <= 16 &&
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16).ec ==
                std::errc();
        std::string what = Excerpt(written) + " is hexadecimal, and JSON numbers are decimal";
        if (read) {
            what += ": write " + std::string(negative ? "-" : "") + std::to_string(value);
            what += negative ? ""
                             : " (or the string \"" + Excerpt(written) +
                                   "\", where a field takes a whole number)";
        }
        PathError(what, begin);
    }

    // A number out of a double's range that is too small for one rather than too large: its first
    // significant digit stands after the decimal point once the exponent is applied.
    static bool TooSmallToTell(std::string_view number) {
        if (number.front() == '-') {
            number.remove_prefix(1);
        }
        const std::size_t e = number.find_first_of("eE");
        long exponent = 0;
        if (e != std::string_view::npos) {
            std::string_view digits = number.substr(e + 1);
            const bool minus = digits.front() == '-';
            if (digits.front() == '-' || digits.front() == '+') {
                digits.remove_prefix(1);
            }
            if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec !=
                std::errc()) {
                exponent = 1000000; // past any double, whichever way
            }
            exponent = minus ? -exponent : exponent;
        }
        const std::string_view mantissa = number.substr(0, e);
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::string_view integer = mantissa.substr(0, point);
        long magnitude = 0; // the power of ten of the first significant digit
        if (integer != "0") {
            magnitude = static_cast<long>(integer.size()) - 1;
        } else {
            const std::size_t first = mantissa.find_first_of("123456789", point);
            if (first == std::string_view::npos) {
                return true; // zero, however written
            }
            magnitude = -static_cast<long>(first - point);
        }
        return magnitude + exponent < 0;
    }

    // ----- Settling ----------------------------------------------------------------------------

    // Once every value is where it stays: each container points at its children.
    void Settle(JsonValue& value) {
        if (value.type_ == JsonValue::Type::Array) {
            value.items_ = doc_.items_.data() + value.first_;
        } else if (value.type_ == JsonValue::Type::Object) {
            value.members_ = doc_.members_.data() + value.first_;
        }
        if (&value == &doc_.root_) {
            for (JsonValue& item : doc_.items_) {
                Settle(item);
            }
            for (JsonMember& member : doc_.members_) {
                Settle(member.value);
            }
        }
    }

    std::string_view text_;
    JsonDocument& doc_;
    std::size_t at_ = 0;
    std::vector<PathPart> path_;
    std::vector<JsonValue> items_;    // the items of the arrays being read
    std::vector<JsonMember> members_; // the members of the objects being read
};

// A string's length and a container's children are kept in 32 bits, which any text of a
// scenario's size leaves room for.
static_assert(kMaxScenarioBytes <= UINT32_MAX);

JsonDocument::JsonDocument(std::string_view text) : text_(text) {
    JsonReader(text, *this).Read();
}

namespace {

// Walks a text that has been read as a document (so it is well formed) to the place of one value,
// without keeping anything.
class PlaceFinder {
public:
    explicit PlaceFinder(std::string_view text) : text_(text), at_(StartOfDocument(text)) {
        SkipWhiteSpace();
    }

    std::size_t Find(std::span<const std::uint32_t> steps, bool key) {
        std::size_t keyAt = at_;
        for (const std::uint32_t step : steps) {
            const bool object = text_[at_] == '{';
            ++at_;
            for (std::uint32_t i = 0;; ++i) {
                SkipWhiteSpace();
                if (object) {
                    keyAt = at_;
                    SkipValue(); // the key
                    SkipWhiteSpace();
                    ++at_; // ':'
                    SkipWhiteSpace();
                }
                if (i == step) {
                    break;
                }
                SkipValue();
                SkipWhiteSpace();
                ++at_; // ','
            }
        }
        return key ? keyAt : at_;
    }

private:
    void SkipWhiteSpace() { at_ = PastWhiteSpace(text_, at_); }

    void SkipString() {
        for (++at_; text_[at_] != '"'; ++at_) {
            at_ += text_[at_] == '\\' ? 1 : 0;
        }
        ++at_;
    }

    void SkipValue() {
        std::size_t depth = 0;
        do {
            const char c = text_[at_];
            if (c == '"') {
                SkipString();
            } else if (c == '{' || c == '[') {
                ++depth;
                ++at_;
            } else if (c == '}' || c == ']') {
                --depth;
                ++at_;
            } else if (depth > 0) {
                ++at_; // white space, ',' and ':', and the numbers and words inside
            } else {
                while (at_ < text_.size() && std::strchr(" \t\r\n,:]}", text_[at_]) == nullptr) {
                    ++at_;
                }
            }
        } while (depth > 0);
    }

    std::string_view text_;
    std::size_t at_;
};

} // namespace

std::size_t JsonDocument::OffsetOf(std::span<const std::uint32_t> steps, bool key) const {
    return PlaceFinder(text_).Find(steps, key);
}

} // namespace sandbox
