// The sounds of the kinds of message box: the desktop's event sound of each kind, played
// through the sound library on a silent sound device made for the test, and the plain beep
// where no sound can be played. The sound device is chosen by an ALSA configuration of the
// test's own, so the test neither makes a noise nor depends on the machine's sound card.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/qt/event_sounds.h"
#include "platform/qt/qt_message_box.h"
#include "platform/ui/messages.h"
#include "tests/qt/offscreen_app.h"
#include "tests/test_folder.h"

namespace {

using namespace platform;
using platform::qt::EventSounds;
using platform::qt::eventSoundOf;

TEST(EventSoundOf, NamesTheThemesSoundOfEachKindAndNoneForThePlainBeep) {
    struct Case {
        UINT type;
        const char* sound;
    };
    const Case cases[] = {
        {MB_ICONEXCLAMATION, "dialog-warning"},
        {MB_ICONHAND, "dialog-error"},
        {MB_ICONSTOP, "dialog-error"},
        {MB_ICONQUESTION, "dialog-question"},
        {MB_ICONASTERISK, "dialog-information"},
        {MB_ICONINFORMATION, "dialog-information"},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "dialog-question"},
        {MB_OK, ""},
        {0xFFFFFFFF, ""},  // the speaker's beep
        {0x0050, ""},      // no icon of the platform's
    };
    for (const Case& c : cases) EXPECT_EQ(eventSoundOf(c.type), c.sound) << c.type;
}

// A folder with an ALSA configuration whose default device is `device`, named by
// ALSA_CONFIG_PATH while the fixture lives; the sound library reads it when it opens.
class EventSoundsTest : public ::testing::Test {
  protected:
    void useDevice(const char* device) {
        folder_ = nuvo::test::freshTestFolder("nuvo-sounds").string();
        std::filesystem::create_directories(folder_);
        const std::string conf = folder_ + "/asound.conf";
        std::ofstream(conf) << "pcm.!default { " << device << " }\n";
        ::setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ALSA_CONFIG_PATH");
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    std::string folder_;
};

TEST_F(EventSoundsTest, EachKindPlaysItsEventSoundWhereTheThemeHasIt) {
    ASSERT_TRUE(std::filesystem::exists("/usr/share/sounds/freedesktop/stereo/dialog-warning.oga"))
        << "the freedesktop sound theme is not installed (scripts/setup.sh installs it)";
    useDevice("type null");
    EventSounds sounds;
    for (const char* id : {"dialog-warning", "dialog-error", "dialog-information"}) {
        EXPECT_TRUE(sounds.play(id)) << id;
    }
    EXPECT_FALSE(sounds.play("no-such-sound-in-any-theme"));
    EXPECT_FALSE(sounds.play(""));
    nuvo::qttest::startOffscreenApplication("nuvo_qt_tests");
    EXPECT_TRUE(qt::messageBeep(MB_ICONEXCLAMATION, sounds));
    EXPECT_FALSE(qt::messageBeep(MB_OK, sounds));  // the plain beep
}

// The sound library is not loaded with the program, which then starts faster, but at the first
// sound. Seen in a process of its own, in which nothing has played a sound before; the child
// runs the fixture afresh and ends without its TearDown, so it removes its own folder.
TEST_F(EventSoundsTest, TheSoundLibraryIsLoadedAtTheFirstSoundAndNotBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts the test program afresh
    useDevice("type null");
    EXPECT_EXIT(
        {
            auto loaded = [] { return ::dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_NOLOAD) != nullptr; };
            const bool before = loaded();
            EventSounds sounds;
            const bool played = sounds.play("dialog-information");
            std::filesystem::remove_all(folder_);
            std::exit((before ? 1 : 0) | (played ? 0 : 2) | (loaded() ? 0 : 4));
        },
        ::testing::ExitedWithCode(0), "");
}

// Without a sound device the plain beep stands in, and the sound library says nothing of it.
TEST_F(EventSoundsTest, WithoutASoundDeviceThePlainBeepStandsInSilently) {
    useDevice("type hw card \"NoSuchCard\"");  // the library reports a missing card
    std::fflush(stderr);
    const std::string errors = folder_ + "/stderr.txt";
    const int saved = ::dup(2);
    std::FILE* capture = std::fopen(errors.c_str(), "w");
    ASSERT_NE(capture, nullptr);
    ::dup2(::fileno(capture), 2);
    bool played = true;
    {
        EventSounds sounds;
        nuvo::qttest::startOffscreenApplication("nuvo_qt_tests");
        played = qt::messageBeep(MB_ICONHAND, sounds);
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(capture);
    EXPECT_FALSE(played);
    std::ifstream in(errors);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed, "");
}

}  // namespace
