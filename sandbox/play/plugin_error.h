#pragma once
// A module that the sandbox can't load or use: the plug-in, or the companion lock-on plug-in.

#include <stdexcept>

namespace sandbox {

class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace sandbox
