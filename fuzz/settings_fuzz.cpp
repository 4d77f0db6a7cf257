// Any bytes as NUVO.INI: loading and saving must neither crash nor touch memory they do not own.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "records/records.h"
#include "settings/settings.h"

using namespace nuvo;

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fuzz::makeRunFolder("ini");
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
    // The start-up load, then the saves the program makes later on the same file.
    if (loadSettingsAtStartUp(settings, hosts) == 1) {
        saveEnvironment(settings);
        saveWindowPosition(settings);
    }
    return 0;
}
