#pragma once
// The fixture of the debug log's file tests, shared by the tests every platform runs and the
// POSIX-only ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/plugin_test.h"

namespace test {

class LogFileTest : public PluginTest {
protected:
    // Query and Load as the host does at game start; returns what reached standard output.
    std::string RunGameStart(std::uint32_t runtime = sim::Host::kRuntime1_5_39) {
        sim::Host& host = StartHost();
        testing::internal::CaptureStdout();
        host.Query(runtime);
        host.Load();
        return testing::internal::GetCapturedStdout();
    }

    // Every entry below `folder`, as paths relative to it.
    static std::vector<std::string> Entries(const std::filesystem::path& folder) {
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            entries.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }
};

} // namespace test
