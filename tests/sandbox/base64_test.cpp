// Base64 as a page carries a scenario in it: every byte and every length back exactly, and only
// what AppendBase64 writes read back.

#include <gtest/gtest.h>

#include "sandbox/common/base64.h"

namespace sandbox {
namespace {

TEST(Base64, GivesBackEveryByteAtEveryLength) {
    std::string all;
    for (int c = 0; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    // Each remainder of three, and pieces appended one after another.
    for (std::size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 255u, 256u}) {
        const std::string bytes = all.substr(0, size);
        std::string text;
        AppendBase64(text, bytes.substr(0, size / 3 * 3));
        AppendBase64(text, bytes.substr(size / 3 * 3));
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
        EXPECT_EQ(FromBase64(text), bytes) << size;
    }
    std::string text;
    AppendBase64(text, "Zo\xC3\xAB");
    EXPECT_EQ(text, "Wm/Dqw==");
}

TEST(Base64, ReadsOnlyWhatItWrites) {
    for (const char* text :
         {"Wm/Dqw=", "Wm/Dq===", "Wm/D=w==", "Wm/Dqx==", "Wm/Dq-==", "W===", "Wm\nDqw=="}) {
        EXPECT_EQ(FromBase64(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace sandbox
