#include "platform/qt/event_sounds.h"

#include <alsa/asoundlib.h>
#include <canberra.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/messages.h"

namespace platform::qt {

namespace {

struct KindSound {
    UINT icon;
    std::string_view id;
};
constexpr KindSound kSounds[] = {
    {MB_ICONEXCLAMATION, "dialog-warning"},
    {MB_ICONHAND, "dialog-error"},
    {MB_ICONQUESTION, "dialog-question"},
    {MB_ICONASTERISK, "dialog-information"},
};

// A machine without a sound card makes the sound library print its failure on every beep;
// the failure is answered by the plain beep instead.
void quietly(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::string_view eventSoundOf(UINT type) {
    if (type == 0xFFFFFFFF) return {};
    const auto* k = std::find_if(std::begin(kSounds), std::end(kSounds),
                                 [&](const KindSound& s) { return s.icon == (type & MB_ICONMASK); });
    return k == std::end(kSounds) ? std::string_view() : k->id;
}

// Destroying a context unloads the sound library's output module while the thread of a sound
// still playing may be running its code (a crash seen at the end of short runs). A context
// that was made is therefore kept for the rest of the process, where it stays reachable.
EventSounds::~EventSounds() {
    static auto* const kept = new std::vector<ca_context*>;  // never destroyed, as they are
    if (context_) kept->push_back(context_);
}

bool EventSounds::play(std::string_view id) {
    if (id.empty() || failed_) return false;
    if (!context_) {
        snd_lib_error_set_handler(quietly);
        if (ca_context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            failed_ = true;
            return false;
        }
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "NUVO", nullptr);
    }
    const std::string name(id);
    return ca_context_play(context_, 0, CA_PROP_EVENT_ID, name.c_str(), nullptr) == CA_SUCCESS;
}

}  // namespace platform::qt
