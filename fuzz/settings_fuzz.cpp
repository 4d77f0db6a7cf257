// Any bytes as NUVO.INI: loading must neither crash nor touch memory it does not own.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/records.h"
#include "settings/settings.h"

using namespace nuvo;

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/nuvo-fuzz-ini-XXXXXX";
    folder = ::mkdtemp(pattern);
    ::setenv("NUVO_CONFIG_DIR", folder.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (FILE* f = std::fopen((folder + "/NUVO.INI").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    Settings settings{};
    HostTable hosts{};
    loadSettings(settings, hosts);
    return 0;
}
