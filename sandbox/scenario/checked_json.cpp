#include "sandbox/scenario/checked_json.h"

#include <string>
#include <vector>

#include "sandbox/common/printable_text.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_limits.h"

namespace sandbox {
namespace {

using nlohmann::json;

// nlohmann's messages begin with "[json.exception.parse_error.101] "; the reader needs the rest.
// The rest quotes the bytes it last read, which may be anything the file holds.
std::string ParseErrorText(const std::string& what) {
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        const auto end = text.find("] ");
        if (end != std::string::npos) {
            text = text.substr(end + 2);
        }
    }
    return "invalid JSON: " + Printable(text);
}

// Builds the document from the parser's events, so that each key and string is seen, with its
// path, before it is kept. (nlohmann's own callback parser rescans a parent array at the end of
// every object, which is quadratic in a long array.)
class CheckingBuilder : public nlohmann::json_sax<json> {
public:
    json Take() { return std::move(root_); }

    bool null() override { return Add(json(nullptr)); }
    bool boolean(bool value) override { return Add(json(value)); }
    bool number_integer(number_integer_t value) override { return Add(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Add(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Add(json(value)); }
    bool binary(binary_t& value) override { return Add(json(value)); }

    bool string(string_t& value) override {
        Add(json(value));
        if (const auto c = FindControlCharacter(value)) {
            Fail(PathOf(frames_.size()),
                 "control character " + CodePointName(*c) + " is not allowed in a string");
        }
        return true;
    }

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }

    bool key(string_t& name) override {
        Frame& top = frames_.back();
        const std::string where = PathOf(frames_.size() - 1);
        if (const auto c = FindControlCharacter(name)) {
            Fail(where, "a key holds control character " + CodePointName(*c));
        }
        if (top.container->contains(name)) {
            Fail(where.empty() ? name : where + "." + name, "duplicate key");
        }
        top.key = name;
        return true;
    }

    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t, const std::string& lastToken,
                     const nlohmann::json::exception& error) override {
        constexpr int kNumberOverflow = 406;
        if (error.id == kNumberOverflow) {
            // Well-formed JSON all the same: the field it belongs to takes the blame.
            Fail(PathOf(frames_.size(), false),
                 Printable(lastToken) + " is out of range (no number is larger than " +
                     "1.8e+308, and every field's own limit is far below)");
        }
        throw ScenarioError(ParseErrorText(error.what()));
    }

private:
    struct Frame {
        json* container = nullptr;
        std::string key; // objects: the key whose value is being read
    };

    [[noreturn]] static void Fail(const std::string& path, const std::string& what) {
        throw ScenarioError((path.empty() ? std::string("top level") : path) + ": " + what);
    }

    // The path of the value being read in frames_[depth - 1], e.g. `actors[1].name`.
    // With `placed` false, the innermost value has not been placed yet (it could not be read).
    std::string PathOf(std::size_t depth, bool placed = true) const {
        std::string path;
        for (std::size_t i = 0; i < depth; ++i) {
            const Frame& frame = frames_[i];
            if (frame.container->is_array()) {
                const bool innermost = i + 1 == depth;
                const std::size_t index = frame.container->size() - (placed || !innermost ? 1 : 0);
                path += "[" + std::to_string(index) + "]";
            } else {
                path += (path.empty() ? "" : ".") + frame.key;
            }
        }
        return path;
    }

    // Places a value in the container being read and returns where it now lives.
    json* Place(json value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& top = frames_.back();
        if (top.container->is_array()) {
            top.container->push_back(std::move(value));
            return &top.container->back();
        }
        json& slot = (*top.container)[top.key];
        slot = std::move(value);
        return &slot;
    }

    bool Add(json value) {
        Place(std::move(value));
        return true;
    }

    bool Open(json empty) {
        json* container = Place(std::move(empty));
        if (frames_.size() >= static_cast<std::size_t>(kMaxJsonNesting)) {
            Fail(PathOf(frames_.size()), "objects and arrays nest more than " +
                                             std::to_string(kMaxJsonNesting) + " levels deep");
        }
        frames_.push_back({container, {}});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        return true;
    }

    json root_;
    std::vector<Frame> frames_;
};

} // namespace

nlohmann::json ParseCheckedJson(std::string_view text) {
    if (text.size() > kMaxScenarioBytes) {
        throw ScenarioError("the text is " + std::to_string(text.size()) +
                            " bytes; a scenario is at most " + kMaxScenarioSizeText + " (" +
                            std::to_string(kMaxScenarioBytes) + " bytes)");
    }
    CheckingBuilder builder;
    json::sax_parse(text.begin(), text.end(), &builder);
    return builder.Take();
}

} // namespace sandbox
