#include "platform/qt/event_sounds.h"

#include <alsa/asoundlib.h>
#include <canberra.h>
#include <dlfcn.h>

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

// The sound library and the sound system below it, loaded at the first sound rather than with
// the program: they and the libraries they pull in (codecs, sound-theme lookup) cost a start
// about a millisecond, and most starts play no sound at all. By their sonames, from the
// system's library folders only, as the linker would have found them.
struct SoundLibrary {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
};

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = library ? reinterpret_cast<Function>(::dlsym(library, name)) : nullptr;
    return function != nullptr;
}

// Null when either library or one of its functions is missing; loaded once per process and
// never unloaded, as the contexts made with it are kept (see ~EventSounds).
const SoundLibrary* soundLibrary() {
    static const SoundLibrary* const loaded = []() -> const SoundLibrary* {
        void* canberra = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        static SoundLibrary library;
        const bool complete = find(canberra, "ca_context_create", library.create) &&
                              find(canberra, "ca_context_change_props", library.changeProps) &&
                              find(canberra, "ca_context_play", library.play) &&
                              find(alsa, "snd_lib_error_set_handler", library.setErrorHandler);
        return complete ? &library : nullptr;
    }();
    return loaded;
}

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
    const SoundLibrary* sound = soundLibrary();
    if (!context_) {
        if (!sound) {
            failed_ = true;
            return false;
        }
        sound->setErrorHandler(quietly);
        if (sound->create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            failed_ = true;
            return false;
        }
        sound->changeProps(context_, CA_PROP_APPLICATION_NAME, "NUVO", nullptr);
    }
    const std::string name(id);
    return sound->play(context_, 0, CA_PROP_EVENT_ID, name.c_str(), nullptr) == CA_SUCCESS;
}

}  // namespace platform::qt
