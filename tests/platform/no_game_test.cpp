// The plug-in module loaded into a process that holds no game: it must not bind to the program's
// own image (its hooks would patch whatever lies at the game's offsets there), so loading it ends
// the process with a message that says why.

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(NoGameDeathTest, LoadingThePluginEndsTheProcessAndSaysWhy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(dlopen(VEERBOLT_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL),
                 "Veerbolt: this process defines no SimulatedMainModule, so there is no game "
                 "image to bind to; the plug-in can't run without one");
}

} // namespace
