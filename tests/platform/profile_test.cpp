/*
 * Checks reading and writing of INI settings files, by single calls and by gathered edits, down to
 * the exact bytes left on disk. Each file test points the settings folder into a fresh temporary
 * directory, puts raw bytes there, goes through the thin get, put and list helpers and then
 * compares values, whole files, inodes or folder contents. Tests that need a process limit, a
 * killed write or several writers fork children, which report by exit status only. The lookup
 * index is compared with the plain line search, and the choice of the settings folder is tested
 * through environment variables alone.
 */
#include "platform/profile.h"

#include "platform/profile_text.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/env_var.h"

namespace platform {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// Without a folder in the name, the calls look for it in the settings folder, which SetUp
// redirects.
constexpr const char* kIni = "NUVO.INI";

using nuvo::test::EnvVar;

// Binary, so that line ends arrive as they are on disk. A file that cannot be opened reads as
// empty, so tests of absence must ask whether it exists.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content in place, without the calls under test. It makes no folder and
// reports no failure.
void writeBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The count as the call returned it, beside the text up to the first NUL, so that a test can check
// one against the other.
struct Read {
    int count;
    std::string text;
};

// Each test gets a settings folder of its own (ctest runs tests in parallel processes). The
// folder itself does not exist until a test or a write creates it.
class ProfileFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nuvo-profile-XXXXXX").string();
        // Fills in the X's inside the string itself, so the pattern is the real path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = root_ / "config";
        configDir_.set(folder_.c_str());
    }

    void TearDown() override {
        std::error_code ignored;
        // A test may have taken write permission from the folder, and then its files could not be
        // removed. The folder may also not exist; that error is ignored.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    fs::path ini() const { return folder_ / kIni; }

    // Makes the folder as well, so tests about its creation by a write must not call this first.
    void putIni(std::string_view bytes) const {
        fs::create_directories(folder_);
        writeBytes(ini(), bytes);
    }

    std::string iniBytes() const { return readBytes(ini()); }

    // Reads through a buffer one byte longer than announced, to catch writes past `size`.
    static Read get(const char* section, const char* key, int size = 64, const char* def = "",
                    const char* file = kIni) {
        // The '#' behind the announced size is the guard: a call that writes its NUL at index
        // `size` instead of `size` - 1 destroys it.
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '#');
        const int count = GetPrivateProfileString(section, key, def, buffer.data(), size, file);
        EXPECT_EQ(buffer[static_cast<std::size_t>(size)], '#') << "wrote past the buffer";
        return {count, std::string(buffer.data())};
    }

    // A name list as the buffer holds it, up to and including the final NUL.
    static std::string list(const char* section, int size = 256) {
        std::vector<char> buffer(static_cast<std::size_t>(size), '#');
        const int count = GetPrivateProfileString(section, nullptr, "", buffer.data(), size, kIni);
        // The count leaves out the final NUL, hence the one added. A list of the single name Key
        // has a count of 4 and gives the 5 bytes "Key\0\0"; an empty list is a lone NUL.
        return std::string(buffer.data(), static_cast<std::size_t>(count) + 1);
    }

    // A null value deletes the key, and a null key deletes the whole section.
    static BOOL put(const char* section, const char* key, const char* value,
                    const char* file = kIni) {
        return WritePrivateProfileString(section, key, value, file);
    }

    EnvVar configDir_{"NUVO_CONFIG_DIR"};
    fs::path root_;
    fs::path folder_;
};

// A settings file as users have them: comments, blank lines, other sections, odd spacing,
// unknown keys, Shift-JIS text and a line that is neither header nor key.
const std::string kForeign =
    "; NUVO settings\r\n"
    "\r\n"
    "[Other]\r\n"
    "GraphMode=9\r\n"
    "[NUVO Env]\r\n"
    "  PhoneTxt = C:\\LOG\\phone.txt   \r\n"
    "; \x8B\x4E\x93\xAE\r\n"
    "GraphMode=1\r\n"
    "Unknown=\x83\x41\x83\x43\r\n"
    "stray line\r\n"
    "\r\n"
    "[NUVO]\r\n"
    "NumofNet=0\r\n";

TEST_F(ProfileFile, WrittenValuesAreReadBackFromANewCrLfFile) {
    EXPECT_EQ(put("NUVO Env", "PhoneTxt", "phone.txt"), 1);
    EXPECT_EQ(put("NUVO Env", "StartDay", "1"), 1);
    EXPECT_EQ(put("NUVO", "NumofNet", "0"), 1);
    // By now another section follows. The line must be replaced where it stands, not added again
    // at the end.
    EXPECT_EQ(put("NUVO Env", "StartDay", "15"), 1);

    const Read startDay = get("NUVO Env", "StartDay");
    EXPECT_EQ(startDay.count, 2);
    EXPECT_EQ(startDay.text, "15");
    EXPECT_EQ(get("NUVO Env", "PhoneTxt").text, "phone.txt");
    EXPECT_EQ(get("NUVO", "NumofNet").text, "0");
    EXPECT_EQ(iniBytes(),
              "[NUVO Env]\r\nPhoneTxt=phone.txt\r\nStartDay=15\r\n[NUVO]\r\nNumofNet=0\r\n");
}

TEST_F(ProfileFile, ReadingAMissingFileGivesTheDefaultAndCreatesNothing) {
    const Read read = get("NUVO Env", "StartDay", 8, "dflt");
    EXPECT_EQ(read.count, 4);
    EXPECT_EQ(read.text, "dflt");
    // An empty list has a count of 0 and still ends in a NUL.
    EXPECT_EQ(list("NUVO Env"), "\0"s);
    EXPECT_EQ(list(nullptr), "\0"s);
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(ProfileFile, TheFirstWriteCreatesAPrivateSettingsFolder) {
    // Two levels are missing, so the write has to make the parent too.
    configDir_.set((folder_ / "deeper" / "nuvo").c_str());
    ASSERT_EQ(put("NUVO", "NumofNet", "0"), 1);

    struct stat info {};
    ASSERT_EQ(::stat((folder_ / "deeper" / "nuvo").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((folder_ / "deeper" / "nuvo" / kIni).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ProfileFile, ReadsReturnTheCountAndCutValuesToSizeMinusOneBytes) {
    putIni("[S]\r\nK=abcdef\r\nE=\r\nJ=\x83\x41\x83\x43\r\n");
    struct Case {
        const char* key;
        int size;
        const char* def;
        int count;
        std::string text;
    };
    // One byte always goes to the NUL: the six bytes of K fit a size of 7, and a size of 6 leaves
    // "abcde". A default is cut in the same way, so "dflt" in 3 bytes gives "df". Cutting J at 3
    // bytes leaves half of its second character.
    const Case cases[] = {
        {"K", 64, "", 6, "abcdef"},
        {"K", 7, "", 6, "abcdef"},
        {"K", 6, "", 5, "abcde"},
        {"K", 2, "", 1, "a"},
        {"K", 1, "", 0, ""},
        {"E", 64, "x", 0, ""},  // an empty value is not a missing key
        {"Missing", 64, "", 0, ""},
        {"Missing", 64, "dflt", 4, "dflt"},
        {"Missing", 3, "dflt", 2, "df"},
        {"J", 4, "", 3, "\x83\x41\x83"},  // bytes, not characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " size " + std::to_string(c.size));
        const Read read = get("S", c.key, c.size, c.def);
        EXPECT_EQ(read.count, c.count);
        EXPECT_EQ(read.text, c.text);
    }
    EXPECT_EQ(get("Missing section", "K", 64, "d").text, "d");
}

TEST_F(ProfileFile, SectionAndKeyNamesMatchWithoutLetterCase) {
    putIni("[NUVO Env]\r\nStartDay=15\r\n");
    EXPECT_EQ(get("nuvo env", "STARTDAY").text, "15");
    EXPECT_EQ(get("NUVO ENV", "startday").text, "15");

    // The write must find the line by its folded name. If it compared exactly, it would add a
    // second section and key.
    ASSERT_EQ(put("nuvo ENV", "STARTDAY", "20"), 1);
    EXPECT_EQ(iniBytes(), "[NUVO Env]\r\nStartDay=20\r\n") << "the file's spelling stays";

    // Every letter folds, the first and the last included; the signs beside the letters in
    // ASCII ('@' '[' '`' '{') are not letters and match only themselves.
    putIni("[S]\r\nAZ=letters\r\n@[=signs\r\n");
    EXPECT_EQ(get("s", "az").text, "letters");
    EXPECT_EQ(get("S", "aZ").text, "letters");
    EXPECT_EQ(get("S", "Az").text, "letters");
    EXPECT_EQ(get("S", "@[").text, "signs");
    // '`' and '{' lie 0x20 above '@' and '[', just as small letters lie above capitals. A folding
    // range one character too wide at either end would make one of these match.
    EXPECT_EQ(get("S", "`{", 64, "none").text, "none");
    EXPECT_EQ(get("S", "`[", 64, "none").text, "none");
    EXPECT_EQ(get("S", "@{", 64, "none").text, "none");
}

TEST_F(ProfileFile, SecondBytesOfDoubleByteCharactersAreComparedExactly) {
    // 0x83 0x41 and 0x83 0x61 differ only where a trail byte looks like 'A' and 'a'.
    const char* a = "\x83\x41";
    const char* di = "\x83\x61";
    putIni("[\x83\x41]\r\n\x83\x41=katakana a\r\n\x83\x41X=then a letter\r\n\xB1x=halfwidth\r\n");

    EXPECT_EQ(get(a, a).text, "katakana a");
    // Folding byte by byte would turn 0x61 into 0x41 and find the other name, as a section here
    // and as a key in the next line.
    EXPECT_EQ(get(di, a, 64, "none").text, "none");
    EXPECT_EQ(get(a, di, 64, "none").text, "none");
    EXPECT_EQ(get(a, "\x83\x41x").text, "then a letter") << "folding resumes after the pair";
    EXPECT_EQ(get(a, "\xB1X").text, "halfwidth") << "a halfwidth katakana is one byte";

    // The two names are different keys, so this adds a line and leaves the first one alone.
    ASSERT_EQ(put(a, di, "new"), 1);
    EXPECT_EQ(get(a, a).text, "katakana a");
    EXPECT_EQ(get(a, di).text, "new");

    // 0x83 0x5D holds ']' as its second byte: it must not end the section header.
    ASSERT_EQ(put("\x83\x5D", "K", "v"), 1);
    EXPECT_EQ(get("\x83\x5D", "K").text, "v");
    // Had the header ended at the 0x5D byte, the section would be called by the lone 0x83 and be
    // found here.
    EXPECT_EQ(get("\x83", "K", 64, "none").text, "none");
}

TEST_F(ProfileFile, BlanksAroundNamesAndValuesAndEnclosingQuotesAreIgnored) {
    struct Case {
        const char* file;
        const char* value;
    };
    // Quotes go only when the same mark stands at both ends, and blanks inside them stay. The
    // value begins after the first '=', so "a=b" is whole. Text behind the closing bracket of a
    // header is passed over.
    const Case cases[] = {
        {"[S]\r\nKey=v\r\n", "v"},
        {"[S]\r\n  Key \t=\t  v w  \r\n", "v w"},
        {"[S]\r\nKey=\"  quoted  \"\r\n", "  quoted  "},
        {"[S]\r\nKey='single'\r\n", "single"},
        {"[S]\r\nKey=\"unmatched\r\n", "\"unmatched"},
        {"[S]\r\nKey=\"mixed'\r\n", "\"mixed'"},
        {"[S]\r\nKey=\"\"\r\n", ""},
        {"[S]\r\nKey=a=b\r\n", "a=b"},
        {"  [ S ]  \r\nKey=v\r\n", "v"},
        {"\t[S] ; a note\r\nKey=v\r\n", "v"},
        {"[S]\nKey=v", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        putIni(c.file);
        // The names asked for carry blanks too. The default differs from every expected value, so
        // a key that is not found cannot pass for the empty one.
        EXPECT_EQ(get(" S\t", " Key ", 64, "missing").text, c.value);
    }
}

TEST_F(ProfileFile, CommentsAndLinesWithoutEqualsAreNeverKeys) {
    // Each line before the last holds a false match for Key: a comment, a name without '=', an
    // indented comment.
    putIni("[S]\r\n;Key=commented\r\nKey\r\n  ; Key=2\r\nOther line\r\nKey=real\r\n");
    EXPECT_EQ(get("S", "Key").text, "real");
    EXPECT_EQ(get("S", ";Key", 64, "none").text, "none");
    EXPECT_EQ(list("S"), "Key\0\0"s);
}

TEST_F(ProfileFile, ANullKeyListsTheKeysOfTheSection) {
    putIni(
        "[NUVO Env]\r\nPhoneTxt=a\r\nStartDay=1\r\nstartday=2\r\n;Comment=x\r\n"
        "[Empty]\r\n; nothing\r\n"
        "[NUVO]\r\nNumofNet=0\r\n");
    // startday repeats StartDay in other letter case, so it is listed once, in the spelling of the
    // first.
    EXPECT_EQ(list("NUVO Env"), "PhoneTxt\0StartDay\0\0"s);
    EXPECT_EQ(list("nuvo"), "NumofNet\0\0"s);
    // The migration tells a missing section by a count of 0.
    EXPECT_EQ(get("Empty", nullptr).count, 0);
    // An empty section and one that does not exist look the same to the caller.
    EXPECT_EQ(get("Missing", nullptr).count, 0);
    // Two names of 8 letters, each with its NUL: 9 + 9 = 18. The NUL that closes the list is not
    // counted.
    EXPECT_EQ(get("NUVO Env", nullptr).count, 18);
}

TEST_F(ProfileFile, ANullSectionListsTheSections) {
    putIni("; top\r\n[NUVO Env]\r\nA=1\r\n[]\r\n[Empty]\r\n[NUVO]\r\nB=2\r\n[nuvo env]\r\n");
    // The header without a name is left out, and the last one repeats the first in other letter
    // case. A section without keys is still listed.
    EXPECT_EQ(list(nullptr), "NUVO Env\0Empty\0NUVO\0\0"s);
}

TEST_F(ProfileFile, ANameListThatDoesNotFitIsCutAndCountsSizeMinusTwo) {
    putIni("[S]\r\nAlpha=1\r\nBeta=2\r\n");
    struct Case {
        int size;
        int count;
        std::string buffer;  // all `size` bytes, '#' where nothing was written
    };
    // The full list takes 5 + 1 + 4 + 1 + 1 = 12 bytes and counts 11. With a size of 11 it is cut
    // to 9 bytes, "Alpha\0Bet", and closed by two NULs. A size of 1 has room for one NUL only.
    const Case cases[] = {
        {13, 11, "Alpha\0Beta\0\0#"s},
        {12, 11, "Alpha\0Beta\0\0"s},
        {11, 9, "Alpha\0Bet\0\0"s},
        {6, 4, "Alph\0\0"s},
        {2, 0, "\0\0"s},
        {1, 0, "\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Called without the list helper, because the whole buffer is compared, including the tail
        // that must stay untouched.
        std::vector<char> buffer(static_cast<std::size_t>(c.size), '#');
        EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer.data(), c.size, kIni), c.count);
        EXPECT_EQ(std::string(buffer.data(), buffer.size()), c.buffer);
    }
}

TEST_F(ProfileFile, EditsChangeOnlyTheLinesTheyMust) {
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        // Null together with a key deletes that key; null for both deletes the section.
        const char* value;
        std::string after;
    };
    // A new key goes below the section's last key line, so StartDay lands above the stray line and
    // the blank one; without any key it goes right below the header. Replacing touches the first
    // duplicate only, while deleting takes them all. New lines copy the first line break of the
    // file, or use CR LF if there is none.
    const Case cases[] = {
        {"a replaced key changes its line alone", kForeign, "NUVO Env", "GraphMode", "2",
         "; NUVO settings\r\n\r\n[Other]\r\nGraphMode=9\r\n[NUVO Env]\r\n"
         "  PhoneTxt = C:\\LOG\\phone.txt   \r\n; \x8B\x4E\x93\xAE\r\nGraphMode=2\r\n"
         "Unknown=\x83\x41\x83\x43\r\nstray line\r\n\r\n[NUVO]\r\nNumofNet=0\r\n"},
        {"a new key follows the section's last key", kForeign, "NUVO Env", "StartDay", "15",
         "; NUVO settings\r\n\r\n[Other]\r\nGraphMode=9\r\n[NUVO Env]\r\n"
         "  PhoneTxt = C:\\LOG\\phone.txt   \r\n; \x8B\x4E\x93\xAE\r\nGraphMode=1\r\n"
         "Unknown=\x83\x41\x83\x43\r\nStartDay=15\r\nstray line\r\n\r\n[NUVO]\r\nNumofNet=0\r\n"},
        {"a new section goes at the end", kForeign, "Extra", "Key", "v",
         kForeign + "[Extra]\r\nKey=v\r\n"},
        {"a deleted key loses its line alone", kForeign, "NUVO Env", "Unknown", nullptr,
         "; NUVO settings\r\n\r\n[Other]\r\nGraphMode=9\r\n[NUVO Env]\r\n"
         "  PhoneTxt = C:\\LOG\\phone.txt   \r\n; \x8B\x4E\x93\xAE\r\nGraphMode=1\r\n"
         "stray line\r\n\r\n[NUVO]\r\nNumofNet=0\r\n"},
        {"a deleted section loses its header and lines", kForeign, "nuvo env", nullptr, nullptr,
         "; NUVO settings\r\n\r\n[Other]\r\nGraphMode=9\r\n[NUVO]\r\nNumofNet=0\r\n"},
        {"a key in an empty section follows the header", "[S]\r\n\r\n[T]\r\n", "S", "K", "1",
         "[S]\r\nK=1\r\n\r\n[T]\r\n"},
        {"a same-named key of another section stays", "[A]\r\nK=1\r\n[B]\r\nK=2\r\n", "B", "K", "3",
         "[A]\r\nK=1\r\n[B]\r\nK=3\r\n"},
        {"the first of duplicate keys is replaced", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "3",
         "[S]\r\nK=3\r\nK=2\r\n"},
        {"every line of a duplicate key is deleted", "[S]\r\nK=1\r\nL=2\r\nk=3\r\n", "S", "K",
         nullptr, "[S]\r\nL=2\r\n"},
        {"every section of a duplicate name is deleted",
         "[S]\r\nA=1\r\n[T]\r\nB=2\r\n[s]\r\nC=3\r\n", "S", nullptr, nullptr, "[T]\r\nB=2\r\n"},
        {"a last line without a break gets one before a new key", "[S]\r\nA=1", "S", "B", "2",
         "[S]\r\nA=1\r\nB=2\r\n"},
        {"a last line without a break gets one before a new section", "[S]\r\nA=1", "T", "C", "3",
         "[S]\r\nA=1\r\n[T]\r\nC=3\r\n"},
        {"a deleted last line takes no break with it", "[S]\r\nA=1\r\nB=2", "S", "B", nullptr,
         "[S]\r\nA=1\r\n"},
        {"LF line ends stay LF", "[S]\nA=1\n", "S", "B", "2", "[S]\nA=1\nB=2\n"},
        {"CR CR LF line ends stay beside a replaced key", "[S]\r\r\nA=1\r\r\nB=2\r\r\n", "S", "A",
         "3", "[S]\r\r\nA=3\r\r\nB=2\r\r\n"},
        {"a new key takes the CR CR LF of the file", "[S]\r\r\nA=1\r\r\n[T]\r\r\n", "S", "B",
         "2", "[S]\r\r\nA=1\r\r\nB=2\r\r\n[T]\r\r\n"},
        {"a deleted key takes its CR CR LF along", "[S]\r\r\nA=1\r\r\nB=2\r\n", "S", "A",
         nullptr, "[S]\r\r\nB=2\r\n"},
        {"a last line ending in CR gets its LF before a new key", "[S]\r\nA=1\r", "S", "B", "2",
         "[S]\r\nA=1\r\nB=2\r\n"},
        {"the first line break sets the style", "[S]\nA=1\r\n", "T", "B", "2",
         "[S]\nA=1\r\n[T]\nB=2\n"},
        {"an empty file gets CR LF", "", "S", "K", "v", "[S]\r\nK=v\r\n"},
        {"names are written without their blanks", "", " S ", "\tK ", "v", "[S]\r\nK=v\r\n"},
        {"the value is written as given", "[S]\r\nK=1\r\n", "S", "K", "\"two\"",
         "[S]\r\nK=\"two\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty `before` makes an empty file, which is not the same as a missing one.
        putIni(c.before);
        EXPECT_EQ(put(c.section, c.key, c.value), 1);
        // Comparing all bytes also catches a change to comments, spacing or sections the edit had
        // no business with.
        EXPECT_EQ(iniBytes(), c.after);
    }
}

// Carriage returns before a line feed end the line, however many there are (a CR LF file
// converted to CR LF once more has CR CR LF), as does a CR at the end of the file: no value
// or name ends in a CR. A CR within a line is part of it.
TEST_F(ProfileFile, CarriageReturnsBeforeALineFeedAreTheLineEnd) {
    // The extra CRs stand after a value, after a header, after trailing blanks, after an empty
    // value and at the very end without a line feed. Only the one between x and y belongs to a
    // value.
    putIni("[S]\r\r\nA=1\r\r\nP = phone.txt \r\r\r\nQ=x\ry\r\n[T]\r\r\nE=\r\r\nZ=end\r");
    EXPECT_EQ(get("S", "A").text, "1");
    EXPECT_EQ(get("S", "P").text, "phone.txt");
    EXPECT_EQ(get("S", "Q").text, "x\ry");
    // The count of 0 shows that the key was found with an empty value: if not found, it would give
    // the 7 bytes of the default.
    EXPECT_EQ(get("T", "E", 64, "default").count, 0);
    EXPECT_EQ(get("T", "Z").text, "end");
    EXPECT_EQ(list("S"), "A\0P\0Q\0\0"s);
    EXPECT_EQ(list(nullptr), "S\0T\0\0"s);
}

TEST_F(ProfileFile, WritesThatChangeNothingLeaveTheFileUntouched) {
    // The spacing is unusual on purpose. The value already reads as v, so writing v must not tidy
    // the line either.
    putIni("[S]\r\n  K = v \r\n");
    struct stat before {};
    ASSERT_EQ(::stat(ini().c_str(), &before), 0);

    EXPECT_EQ(put("S", "K", "v"), 1);
    EXPECT_EQ(put("S", "Missing", nullptr), 1);
    EXPECT_EQ(put("Missing", "K", nullptr), 1);
    EXPECT_EQ(put("Missing", nullptr, nullptr), 1);

    struct stat after {};
    ASSERT_EQ(::stat(ini().c_str(), &after), 0);
    // A write puts a new file in place of the old, which gives it another inode. The same inode
    // therefore shows that not even equal bytes were written again.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(iniBytes(), "[S]\r\n  K = v \r\n");

    // Deleting from a file that does not exist creates nothing, in a folder that exists...
    fs::remove(ini());
    // Deleting what is not there counts as success, even without a file.
    EXPECT_EQ(put("S", "K", nullptr), 1);
    EXPECT_EQ(put("S", nullptr, nullptr), 1);
    EXPECT_FALSE(fs::exists(ini()));
    // ...or in one that does not.
    configDir_.set((root_ / "unused").c_str());
    EXPECT_EQ(put("S", "K", nullptr), 1);
    EXPECT_EQ(put("S", nullptr, nullptr), 1);
    EXPECT_FALSE(fs::exists(root_ / "unused"));
}

TEST_F(ProfileFile, WritesThatWouldBreakTheFormatAreRefused) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would be read back as something else: a line break starts a new line, ']' ends
    // the header early, '=' moves the split, and a leading ';' or '[' turns the key into a comment
    // or a header. Names are judged without their blanks, so the last section ends in a bare 0x83.
    const Case cases[] = {
        {"S", "K", "a\r\nb"},    {"S", "K", "a\nb"},    {"S", "K", "a\r"},
        {"S\r\n[X]", "K", "v"},  {"S]X", "K", "v"},     {"", "K", "v"},
        {" ", nullptr, nullptr}, {nullptr, "K", "v"},   {"S", "K\nL", "v"},
        {"S", "K=L", "v"},       {"S", "[K", "v"},      {"S", " ;K", "v"},
        {"S", "", "v"},          {"S", " \t", nullptr},
        // A last byte that would take the closing bracket as the second byte of its character.
        {"S\x81", "K", "v"},     {"\x83\x41\x83 ", "K", "v"},
    };
    putIni(kForeign);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section ? c.section : "(null)") + " / " +
                     (c.key ? c.key : "(null)") + " / " + (c.value ? c.value : "(null)"));
        EXPECT_EQ(put(c.section, c.key, c.value), 0);
        EXPECT_EQ(iniBytes(), kForeign);
    }

    configDir_.set((root_ / "unused").c_str());
    // The refusal comes before the folder is made, so a bad value leaves no trace on disk.
    EXPECT_EQ(put("S", "K", "a\r\nb"), 0);
    EXPECT_FALSE(fs::exists(root_ / "unused"));
}

TEST_F(ProfileFile, AWriteFailsWhenTheSettingsFolderIsNotAFolder) {
    const fs::path blocker = root_ / "blocker";
    writeBytes(blocker, "not a folder");
    configDir_.set(blocker.c_str());

    EXPECT_EQ(put("NUVO", "NumofNet", "0"), 0);
    // A deletion succeeds when the file is merely missing, but a path that cannot lead to a file
    // is a failure.
    EXPECT_EQ(put("NUVO", "NumofNet", nullptr), 0);
    EXPECT_EQ(readBytes(blocker), "not a folder");
}

// The temporary file cannot grow past the size limit (which binds root too), so the write
// fails half-way: the old file must stay as it was and no temporary file may remain.
TEST_F(ProfileFile, AWriteThatCannotCompleteReturnsZeroAndKeepsTheOldFile) {
    putIni(kForeign);
    // The limit is set in a child, as it would otherwise bind the rest of the test program. The
    // child leaves by _exit, so none of the test program's own clean-up runs twice.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes is less than the new file needs. With the signal ignored, the write fails with
        // an error instead of ending the process.
        const rlimit limit{64, 64};
        // Status 2 means the limit could not be set and 1 that the write claimed success, so only
        // 0 passes.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        ::_exit(put("NUVO Env", "GraphMode", "2") == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not report its failure";

    EXPECT_EQ(iniBytes(), kForeign);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    // No lock file may stay in the settings folder either.
    EXPECT_EQ(names, std::vector<std::string>{kIni});
}

// Permission bits do not stop root, so these run as an ordinary user only (CI runs them so).
class ProfileFileAsUser : public ProfileFile {
  protected:
    void SetUp() override {
        // The skip returns before the base class makes its folders. TearDown still runs then, with
        // empty paths, which its ignored errors allow for.
        if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
        ProfileFile::SetUp();
    }
};

TEST_F(ProfileFileAsUser, AWriteFailsInAReadOnlyFolder) {
    putIni(kForeign);
    // The file itself stays writable, but no new name can be made beside it, as the replacement
    // needs. TearDown gives the permission back.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(put("NUVO Env", "GraphMode", "2"), 0);
    EXPECT_EQ(iniBytes(), kForeign);
}

TEST_F(ProfileFileAsUser, AWriteProtectedFileIsNotWritten) {
    putIni(kForeign);
    // The folder stays writable, so a rename could still replace the file. The write has to
    // respect the file's own bits.
    ASSERT_EQ(::chmod(ini().c_str(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(::stat(ini().c_str(), &before), 0);

    EXPECT_EQ(put("NUVO Env", "GraphMode", "2"), 0);
    EXPECT_EQ(put("NUVO Env", "GraphMode", nullptr), 0);
    ProfileEdits edits(kIni);
    // Gathering an edit succeeds, because it only changes the copy in memory; the refusal comes
    // with the commit.
    ASSERT_EQ(edits.WriteString("NUVO Env", "GraphMode", "3"), 1);
    EXPECT_EQ(edits.commit(), 0);
    // A failed commit keeps its edits, so the caller can tell that they are still unsaved.
    EXPECT_TRUE(edits.pending());

    struct stat after {};
    ASSERT_EQ(::stat(ini().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(iniBytes(), kForeign);
    // Reading it is still fine.
    EXPECT_EQ(get("NUVO Env", "GraphMode").text, "1");
}

TEST_F(ProfileFile, AWriteKeepsThePermissionBitsOfTheFile) {
    putIni("[S]\r\nK=1\r\n");
    // Differs from the 0600 a new file gets, so the bits must have been taken from the old file.
    ASSERT_EQ(::chmod(ini().c_str(), 0640), 0);
    ASSERT_EQ(put("S", "K", "2"), 1);
    struct stat info {};
    ASSERT_EQ(::stat(ini().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ProfileFile, AWriteThroughASymbolicLinkUpdatesTheLinkedFile) {
    const fs::path elsewhere = root_ / "dotfiles" / "NUVO.INI";
    fs::create_directories(elsewhere.parent_path());
    writeBytes(elsewhere, "[S]\r\nK=1\r\n");
    fs::create_directories(folder_);
    fs::create_symlink(elsewhere, ini());

    // Renaming a new file onto the link's own path would replace the link and leave the linked
    // file old. The checks below cover both.
    ASSERT_EQ(put("S", "K", "2"), 1);
    EXPECT_TRUE(fs::is_symlink(ini()));
    EXPECT_EQ(readBytes(elsewhere), "[S]\r\nK=2\r\n");
}

// A dangling link is written through: the file is made where the link points, and the link
// stays. No folder is made for it, and a loop of links is refused.
TEST_F(ProfileFile, ALinkToAFileNotMadeYetGetsTheFileAndStays) {
    const fs::path dotfiles = root_ / "dotfiles";
    fs::create_directories(dotfiles);
    fs::create_directories(folder_);
    // A relative target counts from the folder of the link, not from the working directory of the
    // program.
    fs::create_symlink("../dotfiles/NUVO.INI", ini());

    ASSERT_EQ(put("S", "K", "1"), 1);
    EXPECT_TRUE(fs::is_symlink(ini()));
    EXPECT_EQ(readBytes(dotfiles / "NUVO.INI"), "[S]\r\nK=1\r\n");
    EXPECT_EQ(get("S", "K").text, "1");

    // Removes the link itself; the file it points to stays.
    fs::remove(ini());
    fs::create_symlink(root_ / "nowhere" / "NUVO.INI", ini());
    // The file may be missing at the far end, but not its folder.
    EXPECT_EQ(put("S", "K", "2"), 0);
    EXPECT_FALSE(fs::exists(root_ / "nowhere"));
    EXPECT_TRUE(fs::is_symlink(ini()));

    fs::remove(ini());
    // The two links point at each other, so following them never ends at a file.
    fs::create_symlink(folder_ / "loop", ini());
    fs::create_symlink(ini(), folder_ / "loop");
    EXPECT_EQ(put("S", "K", "3"), 0);
    EXPECT_TRUE(fs::is_symlink(ini()));
}

// A FIFO in place of the file would block the open for ever (and a writer while holding the
// folder lock): it reads as empty and is never written, at once. The alarm ends the program
// instead of hanging, should anything wait on it.
TEST_F(ProfileFile, AFifoOrAFolderInPlaceOfTheFileIsRefusedAtOnce) {
    fs::create_directories(folder_);
    ASSERT_EQ(::mkfifo(ini().c_str(), 0600), 0);
    ::alarm(20);
    EXPECT_EQ(get("S", "K", 64, "dflt").text, "dflt");
    EXPECT_EQ(put("S", "K", "v"), 0);
    // Although the FIFO reads as empty, a deletion is not reported as done, unlike one from a
    // missing file.
    EXPECT_EQ(put("S", "K", nullptr), 0);
    ProfileEdits edits(kIni);
    // Accepted, since it is only gathered; the commit is what gets refused.
    ASSERT_EQ(edits.WriteString("S", "K", "v"), 1);
    EXPECT_EQ(edits.commit(), 0);
    ::alarm(0);
    struct stat info {};
    // Looks at the entry itself, to see that the write did not put a regular file in its place.
    ASSERT_EQ(::lstat(ini().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    fs::remove(ini());
    fs::create_directories(ini());
    EXPECT_EQ(get("S", "K", 64, "dflt").text, "dflt");
    EXPECT_EQ(put("S", "K", "v"), 0);
    EXPECT_TRUE(fs::is_directory(ini()));
}

// A set, because a directory gives its entries in no fixed order. Names with a leading dot are
// included.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A write killed between making its temporary file and renaming it leaves that file behind;
// the next write removes what such writes left, so the folder does not grow. A write cut
// short by the size limit without ignoring the signal dies the same way.
TEST_F(ProfileFile, TheNextWriteRemovesTemporaryFilesThatKilledWritesLeft) {
    putIni(kForeign);
    // The shape of a leftover: a dot, the file's name, another dot and six letters or digits.
    for (const char* name : {".NUVO.INI.a1B2c3", ".NUVO.INI.ZZZZZZ"}) {
        writeBytes(folder_ / name, std::string(4096, 'x'));
    }
    // Not leftovers of this file: another profile's, a name of another shape, a folder.
    writeBytes(folder_ / ".OTHER.INI.a1B2c3", "other");
    // Five characters at the end instead of six; the next has no leading dot, and the last has the
    // right shape but is a folder.
    writeBytes(folder_ / ".NUVO.INI.short", "keep");
    writeBytes(folder_ / "NUVO.INI.a1B2c3", "keep");
    fs::create_directories(folder_ / ".NUVO.INI.dir123");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The signal keeps its default action here, so passing 64 bytes kills the child in the
        // middle of its write.
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        put("NUVO Env", "GraphMode", "2");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the write returned, the child would exit normally and this check would fail.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was expected to die of the size limit";
    EXPECT_EQ(iniBytes(), kForeign);
    // The killed write had removed the two before making its own, which the signal took
    // with it; only SIGKILL, which cannot be caught, leaves one like the two.
    std::set<std::string> left = namesIn(folder_);
    EXPECT_EQ(left.count(".NUVO.INI.a1B2c3") + left.count(".NUVO.INI.ZZZZZZ"), 0u);
    // The settings file and the four entries that are not leftovers.
    EXPECT_EQ(left.size(), 5u) << "the killed write left its temporary file";
    // Stands in for the file a SIGKILL would leave, so that the next write has something to clear.
    writeBytes(folder_ / ".NUVO.INI.k1LLed", std::string(4096, 'x'));

    // This write runs in the parent, without the limit, and both clears the leftover and succeeds.
    ASSERT_EQ(put("NUVO Env", "GraphMode", "3"), 1);
    EXPECT_EQ(namesIn(folder_),
              (std::set<std::string>{kIni, ".OTHER.INI.a1B2c3", ".NUVO.INI.short",
                                     "NUVO.INI.a1B2c3", ".NUVO.INI.dir123"}));
    EXPECT_EQ(get("NUVO Env", "GraphMode").text, "3");
}

// Some editors save the file with a UTF-8 byte-order mark. It is not part of the first line:
// the first section is found, and every edit keeps the mark.
TEST_F(ProfileFile, ALeadingByteOrderMarkIsPassedOverAndKept) {
    const std::string bom = "\xEF\xBB\xBF";
    putIni(bom + "[NUVO Env]\r\nStartDay=15\r\n[NUVO]\r\nNumofNet=0\r\n");
    EXPECT_EQ(get("NUVO Env", "StartDay").text, "15");
    EXPECT_EQ(list(nullptr), "NUVO Env\0NUVO\0\0"s);

    ASSERT_EQ(put("NUVO Env", "StartDay", "20"), 1);
    ASSERT_EQ(put("NUVO Env", "GraphMode", "1"), 1);
    EXPECT_EQ(iniBytes(),
              bom + "[NUVO Env]\r\nStartDay=20\r\nGraphMode=1\r\n[NUVO]\r\nNumofNet=0\r\n");
    // The mark shares a line with the deleted header, so it has to be kept apart from that line.
    ASSERT_EQ(put("NUVO Env", nullptr, nullptr), 1);
    EXPECT_EQ(iniBytes(), bom + "[NUVO]\r\nNumofNet=0\r\n");

    // Here the first line is a key outside any section, and the section after it must still be
    // found.
    putIni(bom + "K=v\r\n[S]\r\nA=1\r\n");
    EXPECT_EQ(list("S"), "A\0\0"s);
    // A file of the mark alone has no line break to copy, so the new lines get CR LF, right behind
    // the mark.
    putIni(bom);
    ASSERT_EQ(put("S", "K", "v"), 1);
    EXPECT_EQ(iniBytes(), bom + "[S]\r\nK=v\r\n");
}

// Gathered edits: read through as they are made, written in one replacement that gives the
// same file as the single writes would, and nothing written when nothing changes.
TEST_F(ProfileFile, GatheredEditsAreWrittenOnceAsTheSingleWritesWouldBe) {
    struct Step {
        const char* section;
        const char* key;
        const char* value;
    };
    // The steps mix deletions, changes to a key written earlier, a deleted section and a key
    // removed and added again, so the order in which they are applied matters.
    const Step steps[] = {
        {"NUVO", "StartDay", nullptr},   {"NUVO Env", "StartDay", "15"},
        {"NUVO Env", "PhoneTxt", "\" a \""}, {"nuvo", "NetName00", "Net #00"},
        {"NUVO", "NetArea00", "0"},     {"Other", nullptr, nullptr},
        {"New", "K", "1"},              {"NUVO Env", "GraphMode", "2"},
        {"NUVO", "NetArea00", "3"},     {"New", "K", nullptr},
        {"New", "K", "2"},              {"NUVO Env", "Unknown", "x"},
    };
    // This makes a second section of the name NUVO. The first step has to find StartDay there, and
    // not only in the first one.
    const std::string before = kForeign + "[NUVO]\r\nStartDay=9\r\n";

    putIni(before);
    for (const Step& step : steps) ASSERT_EQ(put(step.section, step.key, step.value), 1);
    // The result of the single writes serves as the expected file, so no bytes need to be spelled
    // out.
    const std::string bySingleWrites = iniBytes();

    putIni(before);
    struct stat first {};
    ASSERT_EQ(::stat(ini().c_str(), &first), 0);
    ProfileEdits edits(kIni);
    for (const Step& step : steps) ASSERT_EQ(edits.WriteString(step.section, step.key, step.value), 1);
    // The refused edit must not get into the set: the file compared after the commit has no
    // section S.
    EXPECT_EQ(edits.WriteString("S", "K", "a\nb"), 0) << "the checks of single writes hold";
    char value[64];
    // Reading takes the quotes off, leaving a blank, an a and a blank: 3 bytes. writtenValue
    // further down gives the same value with its quotes.
    EXPECT_EQ(edits.GetString("NUVO Env", "PhoneTxt", "", value, sizeof value), 3);
    EXPECT_STREQ(value, " a ");
    EXPECT_EQ(edits.GetString("nuvo", "netarea00", "", value, sizeof value), 1);
    EXPECT_STREQ(value, "3");
    // The section was deleted in memory only, and already the default comes back.
    EXPECT_EQ(edits.GetString("Other", "GraphMode", "gone", value, sizeof value), 4);
    EXPECT_EQ(edits.GetString("New", "K", "", value, sizeof value), 1);
    EXPECT_EQ(edits.writtenValue("NUVO Env", "PhoneTxt"), "\" a \"");
    EXPECT_EQ(edits.writtenValue("NUVO Env", "GraphMode"), "2");
    EXPECT_EQ(edits.writtenValue("NUVO", "StartDay"), std::nullopt);
    char names[64];
    const int count = edits.GetString("New", nullptr, "", names, sizeof names);
    EXPECT_EQ(std::string(names, static_cast<std::size_t>(count) + 1), "K\0\0"s);
    EXPECT_EQ(iniBytes(), before) << "nothing is written before the commit";

    ASSERT_EQ(edits.commit(), 1);
    EXPECT_FALSE(edits.pending());
    EXPECT_EQ(iniBytes(), bySingleWrites);

    // Edits that change nothing leave the file as it is.
    struct stat second {};
    ASSERT_EQ(::stat(ini().c_str(), &second), 0);
    // StartDay is 15 already and the key of the next line does not exist, so the commit succeeds
    // without replacing the file.
    ASSERT_EQ(edits.WriteString("NUVO Env", "StartDay", "15"), 1);
    ASSERT_EQ(edits.WriteString("Missing", "K", nullptr), 1);
    ASSERT_EQ(edits.commit(), 1);
    struct stat third {};
    ASSERT_EQ(::stat(ini().c_str(), &third), 0);
    EXPECT_EQ(third.st_ino, second.st_ino);
    EXPECT_NE(second.st_ino, first.st_ino);
}

TEST_F(ProfileFile, GatheredEditsKeepWhatAnotherWriterChangedMeanwhile) {
    putIni("[S]\r\nA=1\r\n");
    ProfileEdits edits(kIni);
    ASSERT_EQ(edits.WriteString("S", "B", "2"), 1);
    // Another write reaches the file after the edit was gathered and before it is committed.
    ASSERT_EQ(put("S", "C", "3"), 1);
    ASSERT_EQ(edits.commit(), 1);
    // The commit applies its edits to the file as it is now, not to the copy it first read. C
    // survives, and B goes below it as the last key.
    EXPECT_EQ(iniBytes(), "[S]\r\nA=1\r\nC=3\r\nB=2\r\n");

    // Without edits a commit writes nothing, not even a missing file.
    configDir_.set((root_ / "unused").c_str());
    ProfileEdits none(kIni);
    EXPECT_EQ(none.commit(), 1);
    EXPECT_FALSE(fs::exists(root_ / "unused"));
}

// The lookup table a load reads through must find exactly what going through the lines finds.
TEST(ProfileTextIndex, FindsWhatTheLinesFind) {
    // Chosen to be hard on an index: a repeated section with a key already seen and a new one,
    // keys that differ only in letter case or in a trail byte, a byte-order mark in the middle and
    // a header without a name.
    const std::string text = kForeign +
                             "[\x83\x41]\r\n\x83\x41=a\r\n\x83\x61=di\r\n\x83\x41x=ax\r\n"
                             "[nuvo]\r\nNumofNet=9\r\nLater=1\r\n[S]\r\nK=1\r\nk=2\r\n"
                             "\xEF\xBB\xBF[T]\r\n[]\r\nE=empty\r\n";
    ProfileText lines(text);
    ProfileText indexed(text);
    indexed.buildIndex();
    const char* sections[] = {"NUVO Env", "nuvo env", " NUVO ENV\t", "NUVO", "Other", "\x83\x41",
                              "\x83\x61", "S", "s", "Missing", "", "\xEF\xBB\xBF[T]"};
    const char* keys[] = {"PhoneTxt", "phonetxt", "GraphMode", "Unknown", "NumofNet", "Later",
                          "\x83\x41",  "\x83\x61", "\x83\x41X", "K",  " k ", "E", "stray line", ""};
    for (const char* section : sections) {
        // All 12 * 14 = 168 pairs are tried, most of them without a match. The test shows only
        // that both ways agree; what the right value is, the tests above decide.
        for (const char* key : keys) {
            SCOPED_TRACE(std::string(section) + " / " + key);
            EXPECT_EQ(indexed.value(section, key), lines.value(section, key));
            EXPECT_EQ(indexed.writtenValue(section, key), lines.writtenValue(section, key));
        }
    }
}

TEST_F(ProfileFile, FileNamesWithAFolderAreUsedAsGivenAndShiftJisNamesBecomeUtf8) {
    const std::string explicitPath = (root_ / "elsewhere.ini").string();
    // The slash in the name makes it a path, so the settings folder is neither used nor created.
    ASSERT_EQ(put("S", "K", "v", explicitPath.c_str()), 1);
    EXPECT_EQ(readBytes(explicitPath), "[S]\r\nK=v\r\n");
    EXPECT_EQ(get("S", "K", 64, "", explicitPath.c_str()).text, "v");
    EXPECT_FALSE(fs::exists(folder_));

    ASSERT_EQ(put("S", "K", "w", "\x83\x41.INI"), 1);
    // The two bytes 0x83 0x41 are one katakana, which takes three bytes in UTF-8. The file on disk
    // carries the UTF-8 name.
    EXPECT_EQ(readBytes(folder_ / "\xE3\x82\xA2.INI"), "[S]\r\nK=w\r\n");
    EXPECT_EQ(get("S", "K", 64, "", "\x83\x41.INI").text, "w");
    EXPECT_EQ(profilePath("\x83\x41.INI"), (folder_ / "\xE3\x82\xA2.INI").string());

    // A lead byte without its second byte cannot be converted.
    EXPECT_EQ(put("S", "K", "v", "\x83"), 0) << "a name with no UTF-8 form";
    EXPECT_EQ(put("S", "K", "v", nullptr), 0);
}

// Several instances of the program write at once: every update must survive, and a reader
// that never locks must always see a whole file.
TEST_F(ProfileFile, ConcurrentWritersLoseNoUpdateAndReadersSeeWholeFiles) {
    constexpr int kWriters = 4;
    constexpr int kKeysEach = 25;
    putIni("[NUVO]\r\nStable=1\r\n");

    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int k = 0; k < kKeysEach; ++k) {
                // Each writer has keys of its own, such as W2K7=7, so a lost line can only come
                // from one writer overwriting the work of another.
                const std::string key = "W" + std::to_string(w) + "K" + std::to_string(k);
                if (put("NUVO", key.c_str(), std::to_string(k).c_str()) != 1) ++failures;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        int torn = 0;
        for (int i = 0; i < 300; ++i) {
            // Stable is there before the fork and no writer touches it. Anything but 1 means the
            // reader met a missing or half-written file.
            if (get("NUVO", "Stable").text != "1") ++torn;
        }
        ::_exit(torn == 0 ? 0 : 1);
    }
    // All children must be finished before the file is examined, or lines could still be on their
    // way.
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a reader saw a partial file";

    // The header, the stable key and 4 * 25 written keys make 102 lines.
    std::set<std::string> expected{"[NUVO]", "Stable=1"};
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeysEach; ++k) {
            expected.insert("W" + std::to_string(w) + "K" + std::to_string(k) + "=" +
                            std::to_string(k));
        }
    }
    const std::string bytes = iniBytes();
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits at each CR LF and leaves `start` behind the last one, which is the end of the file
    // only if no unfinished line follows.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    EXPECT_EQ(start, bytes.size()) << "the file does not end with a line break";
    // The count is compared before the sets, since a set would hide a line that occurs twice.
    EXPECT_EQ(lines.size(), expected.size()) << "a line is duplicated or lost";
    // The writers take turns in no fixed order, so only the set of lines is known in advance.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
    // A key above the header would belong to no section, and the sets would not show that.
    EXPECT_EQ(lines.front(), "[NUVO]");
}

// Covers all three variables, so that nothing from the user's own environment decides a case. No
// folder is made, because only paths are built here.
class SettingsFolder : public ::testing::Test {
  protected:
    EnvVar configDir_{"NUVO_CONFIG_DIR"};
    EnvVar xdg_{"XDG_CONFIG_HOME"};
    EnvVar home_{"HOME"};
};

TEST_F(SettingsFolder, ComesFromTheFirstUsableVariable) {
    struct Case {
        const char* configDir;
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // The first variable is used as it stands, while XDG_CONFIG_HOME gets "/nuvo" added and HOME
    // "/.config/nuvo". An empty value is passed over like a missing one, and so is a relative
    // XDG_CONFIG_HOME.
    const Case cases[] = {
        {"/srv/nuvo", "/x", "/home/u", "/srv/nuvo"},
        {nullptr, "/x", "/home/u", "/x/nuvo"},
        {"", "/x", "/home/u", "/x/nuvo"},
        {nullptr, "relative", "/home/u", "/home/u/.config/nuvo"},
        {nullptr, "", "/home/u", "/home/u/.config/nuvo"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/nuvo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        configDir_.set(c.configDir);
        xdg_.set(c.xdg);
        home_.set(c.home);
        EXPECT_EQ(settingsFolder(), c.folder);
        EXPECT_EQ(profilePath("NUVO.INI"), std::string(c.folder) + "/NUVO.INI");
        // Any folder in the name is enough, even a relative one, to keep the settings folder out
        // of the path.
        EXPECT_EQ(profilePath("logs/NUVO.INI"), "logs/NUVO.INI");
    }
}

}  // namespace
}  // namespace platform
