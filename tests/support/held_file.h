#pragma once
// A file that another program holds open for writing, as a second game or an editor would: the
// log's deny-write open of it fails while this object lives.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace test {

class HeldFile {
public:
    // Creates (or truncates) `path`, writes `content` and keeps the file open for writing.
    HeldFile(const std::filesystem::path& path, std::string_view content);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // True when the file is held as promised.
    bool Held() const { return held_; }

private:
    std::intptr_t handle_ = -1; // a file descriptor, or a Windows handle
    bool held_ = false;
};

} // namespace test
