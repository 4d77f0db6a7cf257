/*
 * Checks the cache of decoded font faces. readFontFile takes a kept face if it fits the font
 * file's path, size and tail, and otherwise decodes the file and keeps the result. The tests
 * compare with a face decoded while no cache could be written, and work on copies of font files in
 * a folder of their own, with NUVO_CACHE_DIR pointing beside them, so they may damage, replace or
 * remove either side. The last test covers fonts read ahead in the background and taken up later
 * by realiseFont.
 */
#include "platform/gdi/font_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "tests/env_var.h"
#include "tests/test_folder.h"

namespace platform::gdi {
namespace {

namespace fs = std::filesystem;
using nuvo::test::EnvVar;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A cache folder of the test's own, and copies of font files that the test may change.
class FontCache : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only the fonts folder is made here. The cache folder is left to the code under test,
        // because tests check the mode it is given and that it stays absent when there is no face
        // to keep.
        fs::create_directories(fonts_);
        cacheDir_.set(cache_.c_str());
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string copyFont(const char* file, const char* as = nullptr) {
        const fs::path to = fonts_ / (as ? as : file);
        // The source is whatever fontDirectory() names at the time, so a test that redirects it
        // must make its copies first. Overwriting lets a test put another font at a path already
        // in use.
        fs::copy_file(fontDirectory() + "/" + file, to, fs::copy_options::overwrite_existing);
        return to.string();
    }

    // The face as FreeType decodes it, with no cache to read or write.
    std::unique_ptr<FontFace> decodedWithoutCache(const std::string& path, bool doubleByte) {
        // A regular file where a parent folder should be makes the cache folder impossible to
        // create for every user; taking away write permission would not stop root.
        std::ofstream(root_ / "not-a-folder") << "x";
        const std::string cache = (root_ / "not-a-folder" / "cache").string();
        cacheDir_.set(cache.c_str());
        auto face = readFontFile(path, doubleByte);
        // The variable goes back to the test's own cache, so the calls that follow read and write
        // there again.
        cacheDir_.set(cache_.c_str());
        return face;
    }

    // A copy of the half-width 12-pixel file, its face as decoded and its identity.
    struct Copied {
        std::string path;
        std::unique_ptr<FontFace> truth;
        FontSource source;
    };
    Copied copiedHalfWidthFont() {
        Copied c;
        c.path = copyFont("shnm6x12r.pcf.gz");
        c.truth = decodedWithoutCache(c.path, false);
        // ASSERT macros need a function that returns void, so a failure here only gets recorded
        // and the callers test truth again before they use it.
        EXPECT_NE(c.truth, nullptr);
        EXPECT_TRUE(identifyFontFile(c.path, c.source));
        return c;
    }

    // Members are initialised in the order they are declared: root_ has to come before the two
    // paths built from it.
    const fs::path root_ = nuvo::test::freshTestFolder("nuvo-font-cache");
    const fs::path cache_ = root_ / "cache";
    const fs::path fonts_ = root_ / "fonts";
    const EnvVar cacheDir_{"NUVO_CACHE_DIR"};
};

TEST_F(FontCache, AFaceReadBackFromTheCacheIsTheFaceDecodedFromTheFontFile) {
    for (auto [file, doubleByte] :
         {std::pair{"shnmk12.pcf.gz", true}, std::pair{"shnm6x12r.pcf.gz", false}}) {
        SCOPED_TRACE(file);
        const std::string path = copyFont(file);
        const auto decoded = decodedWithoutCache(path, doubleByte);
        ASSERT_NE(decoded, nullptr);
        EXPECT_FALSE(fs::exists(cachedFacePath(path)))
            << "nothing is kept where the cache cannot be written";

        // The first read finds no cache, decodes and keeps the face; the second finds it kept.
        // Equal faces alone do not prove where the second came from, which is what the next test
        // settles.
        const auto first = readFontFile(path, doubleByte);
        const fs::path kept = cachedFacePath(path);
        ASSERT_TRUE(fs::is_regular_file(kept));
        EXPECT_EQ(kept.parent_path(), cache_);
        const auto second = readFontFile(path, doubleByte);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(*first, *decoded);
        EXPECT_EQ(*second, *decoded);
        EXPECT_NE(second->find(doubleByte ? 0 : '1'), nullptr);

        // The cache is the user's alone: the folder it makes is closed to others.
        struct stat info {};
        ASSERT_EQ(::stat(cache_.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0077, 0u);
    }
}

TEST_F(FontCache, AFaceThatFitsItsFontFileIsTakenFromTheCache) {
    const Copied font = copiedHalfWidthFont();
    ASSERT_NE(font.truth, nullptr);
    // Another '1', kept as the cache of this very file: what is read is the cache's.
    FontFace doctored = *font.truth;
    const Glyph& one = doctored.glyphs['1'];
    // A glyph's rows lie in masks from first to first + rows - 1, so this changes the picture of
    // '1' and leaves its place and size valid.
    for (int row = 0; row < one.rows; ++row) doctored.masks[one.first + row] = 0x8000;
    ASSERT_TRUE(writeCachedFace(font.path, font.source, doctored));
    const auto read = readFontFile(font.path, false);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, doctored);
}

TEST_F(FontCache, ACacheThatDoesNotFitItsFontFileIsIgnoredAndMadeAnew) {
    const Copied font = copiedHalfWidthFont();
    ASSERT_NE(font.truth, nullptr);
    const std::string& path = font.path;
    const FontFace& truth = *font.truth;
    const FontSource& source = font.source;
    // These bytes are also compared with the file that readFontFile writes, so the encoding must
    // depend on nothing but the face, path and source. A time stamp in it, for example, would fail
    // every round below.
    const std::string good = encodeCachedFace(truth, path, source);
    FontSource otherSource = source;
    otherSource.size += 1;
    // The size stays the same here, so this stands for a font file replaced by another of equal
    // length, which the tail alone can tell.
    FontSource otherTail = source;
    otherTail.tail[3] ^= 1;

    struct Case {
        const char* name;
        // The bytes are passed by value: each case spoils its own copy and good stays whole for
        // the next.
        std::function<std::string(std::string)> damage;
    };
    // The early cases spoil the bytes themselves. The last three are complete encodings made for
    // another path, size or tail, so they are refused only if those are compared with the font
    // file at hand.
    const Case cases[] = {
        {"cut short by a byte", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"a byte too many", [](std::string b) { return b + '\0'; }},
        {"a row of pixels changed",
         [](std::string b) {
             b[b.size() - 40] ^= 0x10;
             return b;
         }},
        {"another format",
         [](std::string b) {
             b[8] ^= 0x7F;
             return b;
         }},
        {"the checksum changed",
         [](std::string b) {
             b.back() ^= 1;
             return b;
         }},
        {"empty", [](std::string) { return std::string(); }},
        {"not a cache at all", [](std::string b) { return std::string(b.size(), 'x'); }},
        {"of another font file",
         [&](std::string) { return encodeCachedFace(truth, path + "x", source); }},
        {"of an older state of the file",
         [&](std::string) { return encodeCachedFace(truth, path, otherSource); }},
        {"of a file that ends otherwise",
         [&](std::string) { return encodeCachedFace(truth, path, otherTail); }},
    };
    const fs::path kept = cachedFacePath(path);
    // No face has been kept yet, as the true one was decoded without a cache, so the folder must
    // be made before the damaged file can be written.
    fs::create_directories(kept.parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string damaged = c.damage(good);
        // Guards against a case that changes nothing, which would be a good cache and not test a
        // refusal.
        ASSERT_NE(damaged, good);
        writeBytes(kept, damaged);
        // This has to come before readFontFile, which replaces the damaged file with a good one.
        EXPECT_EQ(readCachedFace(path, source, false), nullptr);
        const auto read = readFontFile(path, false);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(*read, truth);
        EXPECT_EQ(readBytes(kept), good) << "made anew";
    }

    // A folder in the cache file's place is no cache, and stays as it is.
    fs::remove(kept);
    fs::create_directory(kept);
    const auto read = readFontFile(path, false);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, truth);
    EXPECT_TRUE(fs::is_directory(kept));
}

TEST_F(FontCache, AFontFileReplacedByAnotherIsDecodedAgain) {
    const std::string path = copyFont("shnm6x12r.pcf.gz", "font.pcf.gz");
    const auto twelve = readFontFile(path, false);
    ASSERT_NE(twelve, nullptr);
    // The second font takes the same path, and so the same place in the cache. Only the size and
    // tail recorded with the kept face show that it belongs to the font before.
    copyFont("shnm8x16r.pcf.gz", "font.pcf.gz");
    const auto sixteen = readFontFile(path, false);
    ASSERT_NE(sixteen, nullptr);
    EXPECT_NE(*sixteen, *twelve);
    EXPECT_EQ(*sixteen, *decodedWithoutCache(path, false));
    // By now the 16-pixel face should have taken the old one's place in the cache; this read must
    // not bring the 12-pixel face back.
    EXPECT_EQ(*readFontFile(path, false), *sixteen);
}

TEST_F(FontCache, AFileThatIsNoFontIsNotReadAndLeavesNoCache) {
    writeBytes(fonts_ / "broken.pcf.gz", "not a font");
    EXPECT_EQ(readFontFile((fonts_ / "broken.pcf.gz").string(), false), nullptr);
    EXPECT_EQ(readFontFile((fonts_ / "missing.pcf.gz").string(), false), nullptr);
    fs::create_directory(fonts_ / "folder.pcf.gz");
    EXPECT_EQ(readFontFile((fonts_ / "folder.pcf.gz").string(), false), nullptr);
    // A failed read does not even make the cache folder.
    EXPECT_FALSE(fs::exists(cache_));
}

// Bytes that pass the checksum yet would send the drawing outside the face are refused: the
// checksum tells damage, not a cache made by something else.
TEST_F(FontCache, ACachedFaceWhoseGlyphsLeaveTheirRowsIsRefused) {
    const Copied font = copiedHalfWidthFont();
    ASSERT_NE(font.truth, nullptr);
    const std::string& path = font.path;
    const FontSource& source = font.source;
    // The unchanged face is accepted first, so that a refusal below is due to the change and not
    // to the path, the source or the encoding.
    ASSERT_NE(decodeCachedFace(encodeCachedFace(*font.truth, path, source), path, source, false),
              nullptr);

    struct Case {
        const char* name;
        std::function<void(FontFace&)> change;
        bool doubleByte = false;
    };
    // A glyph starting at the last mask runs past the end as soon as it has a second row, and a
    // width of kMaxGlyphWidth + 1 is the smallest one too wide. The last case changes nothing in
    // the face and asks for the other kind instead.
    const Case cases[] = {
        {"rows past the last", [](FontFace& f) { f.glyphs['1'].first = f.masks.size() - 1; }},
        {"too wide", [](FontFace& f) { f.glyphs['1'].width = kMaxGlyphWidth + 1; }},
        {"a glyph too many", [](FontFace& f) { f.glyphs.emplace_back(); }},
        {"double-byte when single-byte is asked", [](FontFace& f) { f.doubleByte = true; }},
        {"single-byte when double-byte is asked", [](FontFace&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontFace changed = *font.truth;
        c.change(changed);
        EXPECT_EQ(
            decodeCachedFace(encodeCachedFace(changed, path, source), path, source, c.doubleByte),
            nullptr);
    }
}

// Writing a face tidies the cache: a face of another format, one too short to be any and one
// whose font file is gone are removed; the faces of font files in use stay.
TEST_F(FontCache, AFaceWrittenRemovesTheFacesThatNoLongerFitAnyFontFile) {
    const Copied font = copiedHalfWidthFont();
    ASSERT_NE(font.truth, nullptr);
    ASSERT_TRUE(writeCachedFace(font.path, font.source, *font.truth));
    const std::string current = cachedFacePath(font.path);

    const std::string other = copyFont("shnm6x12r.pcf.gz", "other.pcf.gz");
    const std::string gone = copyFont("shnm6x12r.pcf.gz", "gone.pcf.gz");
    // Both files are copies of the same font, so the one decoded face is right for each; what
    // differs is the path it is kept under.
    for (const std::string& path : {other, gone}) {
        FontSource source;
        ASSERT_TRUE(identifyFontFile(path, source));
        ASSERT_TRUE(writeCachedFace(path, source, *font.truth));
    }
    // The font file goes only after its face is kept, since identifyFontFile and the write come
    // first. Its face is now an orphan in the cache.
    fs::remove(gone);
    std::string bytes = readBytes(current);
    bytes[8] = static_cast<char>(bytes[8] + 1);  // the format number after the magic
    writeBytes(cache_ / "font-older-0123456789abcdef", bytes);
    // These eight characters are the magic alone: the file ends before the format number that
    // would start at byte 8.
    writeBytes(cache_ / "font-short-0123456789abcdef", "NUVOFONT");

    // Writing the same face again is what sets off the tidying, as the stale files were not there
    // at the earlier writes.
    ASSERT_TRUE(writeCachedFace(font.path, font.source, *font.truth));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(cache_))
        names.push_back(entry.path().string());
    // A folder is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {current, cachedFacePath(other)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(FontCache, FontsReadAheadAreTheFacesRealisedLaterEachFileReadOnce) {
    const std::string half = copyFont("shnm6x12r.pcf.gz");
    const std::string full = copyFont("shnmk12.pcf.gz");
    const auto halfFace = decodedWithoutCache(half, false);
    const auto fullFace = decodedWithoutCache(full, true);
    // Fonts are looked up by file name in this folder, so it must be set before the reading ahead
    // starts.
    setFontDirectory(fonts_.c_str());
    // The 12-pixel gothic twice and the bold 12-pixel, whose files are not in the folder.
    const FontRequest requests[] = {
        {12, FW_NORMAL, nullptr}, {-12, 400, "x"}, {12, FW_BOLD, nullptr}};
    readFontsAhead(requests, 3);
    EXPECT_TRUE(fontsReadAheadPending());
    readFontsAhead(requests, 1);  // nothing more while one is pending

    // Once the reading has kept both faces in the cache, the font files go: what is realised
    // then is what was read ahead.
    for (int waited = 0; waited < 10'000; ++waited) {
        if (fs::exists(cachedFacePath(half)) && fs::exists(cachedFacePath(full))) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The kept faces go along with the font files, so that neither can serve realiseFont and only
    // the faces held in memory are left.
    for (const std::string& path : {half, full}) {
        fs::remove(cachedFacePath(path));
        fs::remove(path);
    }
    // Capturing starts before the first realiseFont, because that call takes the reading and with
    // it prints the messages about missing files.
    testing::internal::CaptureStderr();
    // This flag starts false and boldRealised starts true, each the opposite of what is expected,
    // so a call that never wrote to it would be noticed.
    bool realised = false;
    const RealisedFont twelve = realiseFont(12, FW_NORMAL, nullptr, realised);
    EXPECT_FALSE(fontsReadAheadPending());
    EXPECT_TRUE(realised);
    ASSERT_NE(twelve.half, nullptr);
    ASSERT_NE(twelve.full, nullptr);
    EXPECT_EQ(*twelve.half, *halfFace);
    EXPECT_EQ(*twelve.full, *fullFace);

    // A file that could not be read is named once, when the reading is taken.
    bool boldRealised = true;
    realiseFont(12, FW_BOLD, nullptr, boldRealised);
    EXPECT_FALSE(boldRealised);
    const std::string said = testing::internal::GetCapturedStderr();
    for (const char* missing : {"shnm6x12rb.pcf.gz", "shnmk12b.pcf.gz"}) {
        const std::string line =
            "nuvo: cannot read the font file " + (fonts_ / missing).string() + "\n";
        EXPECT_NE(said.find(line), std::string::npos) << said;
    }
    // One line for each of the two missing files, although the bold font was asked for ahead and
    // then again by realiseFont.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;

    // Files read once are not read again.
    readFontsAhead(requests, 3);
    // The bold files that could not be read count as done too; otherwise this call would start
    // another reading for them.
    EXPECT_FALSE(fontsReadAheadPending());
    // The font folder is a setting shared by the whole program, and TearDown is about to remove
    // the one set above.
    setFontDirectory(nullptr);
}

}  // namespace
}  // namespace platform::gdi
