#pragma once
// Counts the allocations made anywhere in the process while a window is open: global operator
// new in every form, and (on glibc, without a sanitizer that owns them) malloc, calloc and
// realloc. Both are replaced in the test program, so the plug-in module's calls bind to them.

#include <functional>

namespace robustness_test {

// Whether malloc and friends are counted too, besides operator new.
bool CountsMalloc();

// Allocations made while `work` runs.
long AllocationsDuring(const std::function<void()>& work);

} // namespace robustness_test
