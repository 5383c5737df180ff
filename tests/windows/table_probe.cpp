// A DLL with the two faults the table check exists for: one export too many, and the C++ run-time
// imported from libstdc++-6.dll instead of folded in.

#include <cstddef>
#include <string>

extern "C" __declspec(dllexport) bool SKSEPlugin_Query(const void*, void*) {
    return false;
}
extern "C" __declspec(dllexport) bool SKSEPlugin_Load(const void*) {
    return true;
}
extern "C" __declspec(dllexport) std::size_t ExtraExport(const char* text) {
    return std::string(text).size();
}
