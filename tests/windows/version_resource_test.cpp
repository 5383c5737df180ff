// Veerbolt.dll's version resource as Windows reads it (Explorer's file properties, mod managers).

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Fixture that reads the plugin's whole version resource into data_ before each test, so the
// string lookups and the fixed-info query all parse the same buffer.
class VersionResource : public testing::Test {
protected:
    void SetUp() override {
        DWORD ignored = 0;
        // A zero size means there is no version resource or the file can't be read, and the
        // assertion then ends SetUp before an empty buffer is queried.
        const DWORD size = GetFileVersionInfoSizeA(VEERBOLT_PLUGIN_PATH, &ignored);
        ASSERT_NE(size, 0u) << "no version resource in " << VEERBOLT_PLUGIN_PATH;
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(VEERBOLT_PLUGIN_PATH, 0, size, data_.data()));
    }

    std::string Text(const std::string& name) {
        const std::string key = "\\StringFileInfo\\040904B0\\" + name;
        char* value = nullptr;
        UINT length = 0;
        // A failed lookup returns the "<missing>" marker, which keeps an absent key distinct from
        // an empty string in the checks below.
        if (!VerQueryValueA(data_.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) {
            return "<missing>";
        }
        return std::string(value);
    }

    std::vector<char> data_;
};

TEST_F(VersionResource, NamesTheProductAndCarriesTheProjectVersion) {
    EXPECT_EQ(Text("ProductName"), "Veerbolt");
    EXPECT_EQ(Text("FileVersion"), VEERBOLT_VERSION);
    EXPECT_EQ(Text("ProductVersion"), VEERBOLT_VERSION);
    EXPECT_NE(Text("FileDescription"), "<missing>");
    EXPECT_NE(Text("FileDescription"), "");
    EXPECT_EQ(Text("OriginalFilename"), "Veerbolt.dll");

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data_.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    const std::string numeric = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numeric, VEERBOLT_VERSION);
    // Both halves of the product version must equal the file version.
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

} // namespace
