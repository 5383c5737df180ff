#pragma once
// The one error a scenario can give: a bad file, bad JSON or a bad field. Its text names where
// and what, e.g. `actors[2].position: expected an array of 3 numbers`.

#include <stdexcept>

namespace sandbox {

class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace sandbox
