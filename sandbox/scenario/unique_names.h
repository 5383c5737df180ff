#pragma once
// The names of one list (the actors, the spells), which a person must be able to tell apart in the
// report, the picture and the page: no name twice, and no two that differ only in how their
// characters are written ("ö" as one character, or as "o" and a combining diaeresis), which show
// alike everywhere.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sandbox {

class UniqueNames {
public:
    // `item` names one of the list in a message ("actor"), `list` the list itself ("actors").
    UniqueNames(std::string_view item, std::string_view list);

    // Takes the name of the list's item `index`: nothing when no item before it has the same name,
    // else what to say of it.
    std::optional<std::string> Add(std::string_view name, std::size_t index);

private:
    std::string item_;
    std::string list_;
    struct First {
        std::size_t index;
        std::string name; // as written
    };
    std::unordered_map<std::string, First> composed_; // by its name in NFC
};

} // namespace sandbox
