#pragma once
// The one error a scenario can give: a bad file, bad JSON or a bad field. Its text names what was
// wrong, and for a field its path: `actors[2].position: expected an array of 3 numbers`. Where the
// fault stands in the scenario's text, it knows that place too (a byte offset), from which the
// reader of the file shows the line and column (text_place.h).

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace sandbox {

class ScenarioError : public std::runtime_error {
public:
    explicit ScenarioError(const std::string& what) : std::runtime_error(what) {}
    // At byte `offset` of the scenario's text.
    ScenarioError(const std::string& what, std::size_t offset)
        : std::runtime_error(what), offset_(offset) {}
    // A message for a person: `what` (which starts with the place), then `shown`, the lines that
    // show the place, each ending in a line feed.
    ScenarioError(const std::string& what, std::string shown)
        : std::runtime_error(what), shown_(std::move(shown)) {}

    const std::optional<std::size_t>& Offset() const { return offset_; }
    const std::string& Shown() const { return shown_; }

private:
    std::optional<std::size_t> offset_;
    std::string shown_;
};

} // namespace sandbox
