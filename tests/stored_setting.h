// What the settings file holds under a key, read back through the profile layer.
#pragma once

#include <string>

#include "platform/profile.h"
#include "settings/settings.h"

namespace nuvo::test {

// The value stored in the settings file, "<missing>" when the key is absent.
inline std::string storedSetting(const char* section, const char* key) {
    char value[256];
    const int n =
        platform::GetPrivateProfileString(section, key, "\x01", value, sizeof value, kSettingsFile);
    return n == 1 && value[0] == '\x01' ? "<missing>" : std::string(value, n);
}

}  // namespace nuvo::test
