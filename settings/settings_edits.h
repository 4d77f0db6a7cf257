// The settings file read once and edited in memory, its edits then written in one replacement:
// what a load writes back and what each save writes. A key refused on the way makes the whole
// write fail, and nothing is written then.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/profile.h"
#include "settings/settings.h"

namespace nuvo::detail {

// A number as the file stores it, in plain decimal.
void settingNumberText(std::int32_t value, char (&text)[16]) noexcept;

class SettingsEdits {
  public:
    SettingsEdits() : file_(kSettingsFile) {}
    // Over the text of a settings file read elsewhere.
    explicit SettingsEdits(std::string bytes) : file_(kSettingsFile, std::move(bytes)) {}

    // Over the file with the edits made so far.
    int get(const char* section, const char* key, char* buffer, int size) const {
        return file_.GetString(section, key, "", buffer, size);
    }
    std::optional<std::string> writtenValue(const char* section, const char* key) const {
        return file_.writtenValue(section, key);
    }

    void put(const char* section, const char* key, const char* value) {
        if (!file_.WriteString(section, key, value)) ok_ = false;
    }
    void putNumber(const char* section, const char* key, std::int32_t value) {
        char text[16];
        settingNumberText(value, text);
        put(section, key, text);
    }

    // 1 when every key is in the file (or there was none to write); 0 when one was refused or
    // the file could not be written, the file then staying as it was.
    int write() { return ok_ && file_.commit() ? 1 : 0; }

  private:
    platform::ProfileEdits file_;
    bool ok_ = true;
};

}  // namespace nuvo::detail
