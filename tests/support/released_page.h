#pragma once
// An address where nothing is mapped, for the paths that must cope with memory that isn't there.

namespace test {

// The start of a page that was mapped and then released: its protection can't be changed and a
// store to it would fault. Null when the page couldn't be had or released.
void* ReleasedPage();

} // namespace test
