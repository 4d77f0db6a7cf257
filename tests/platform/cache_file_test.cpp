#include "platform/cache_file.h"

#include <gtest/gtest.h>

#include "tests/env_var.h"

namespace platform {
namespace {

using nuvo::test::EnvVar;

TEST(CacheFolder, ComesFromTheFirstUsableVariableElseTheHomeFolder) {
    const EnvVar nuvoCache("NUVO_CACHE_DIR");
    const EnvVar xdg("XDG_CACHE_HOME");
    const EnvVar home("HOME");
    struct Case {
        const char* nuvoCache;
        const char* xdg;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/srv/cache", "/var/cache/u", "/home/u", "/srv/cache"},
        {nullptr, "/var/cache/u", "/home/u", "/var/cache/u/nuvo"},
        {"", "/var/cache/u", "/home/u", "/var/cache/u/nuvo"},
        {nullptr, "relative", "/home/u", "/home/u/.cache/nuvo"},
        {nullptr, "", "/home/u", "/home/u/.cache/nuvo"},
        {nullptr, nullptr, "/home/u", "/home/u/.cache/nuvo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        nuvoCache.set(c.nuvoCache);
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(cacheFolder(), c.folder);
    }
}

}  // namespace
}  // namespace platform
