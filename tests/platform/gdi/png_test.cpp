/*
 * Writes pictures as PNG files, reads them back and compares the pixels, then makes writing and
 * reading fail in several ways. Each test works in a private folder that the fixture creates and
 * clears, so counting the folder's entries shows whether a write left more than its target. Writer
 * and reader return 1 for success and 0 for failure, with the reason in the error string.
 */
#include "platform/gdi/png.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/gdi/gdi.h"
#include "surface.h"
#include "tests/test_folder.h"

namespace platform {
namespace {

using testing::Surface;

class PngFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = nuvo::test::privateShortFolder("nuvo-png");
    }
    // The files go first because rmdir removes only an empty folder. Skipping names with a leading
    // dot keeps "." and ".." out of it.
    void TearDown() override {
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') unlink((dir_ + "/" + e->d_name).c_str());
            closedir(d);
        }
        rmdir(dir_.c_str());
    }
    // Folders count as well as files; names that begin with a dot do not.
    int entries() const {
        int n = 0;
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
            closedir(d);
        }
        return n;
    }
    std::string dir_;
};

TEST_F(PngFolder, ARectangleOfASurfaceIsWrittenAndReadBackPixelForPixel) {
    Surface s(7, 5);
    SetPixel(s.dc, 2, 1, RGB(255, 0, 0));
    SetPixel(s.dc, 5, 3, RGB(0, 119, 0));
    SetPixel(s.dc, 0, 0, RGB(1, 2, 3));
    const std::string path = dir_ + "/part.png";
    std::string error;
    // Right and bottom are exclusive, so the picture is 4 by 3. The red pixel at (2, 1) lands at
    // (0, 0) and the green one at (5, 3) lands at (3, 2), which marks two opposite corners of the
    // area.
    const RECT area{2, 1, 6, 4};
    ASSERT_EQ(writePng(s.dc, &area, path.c_str(), error), 1) << error;
    PngPixels png;
    ASSERT_EQ(readPng(path.c_str(), png, error), 1) << error;
    ASSERT_EQ(png.width, 4);
    ASSERT_EQ(png.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(png.at(x, y), GetPixel(s.dc, x + 2, y + 1));

    ASSERT_EQ(writePng(s.dc, nullptr, path.c_str(), error), 1) << error;  // replaces the file
    ASSERT_EQ(readPng(path.c_str(), png, error), 1) << error;
    EXPECT_EQ(png.width, 7);
    EXPECT_EQ(png.at(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(entries(), 1);  // no temporary file left behind

    // Readable by others as any new file is, not private like a temporary one.
    const mode_t mask = umask(022);
    ASSERT_EQ(writePng(s.dc, nullptr, path.c_str(), error), 1) << error;
    // The mask belongs to the whole process, so the earlier one is put back. Under 022 an ordinary
    // new file, created with 0666, ends up as 0644.
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Rows given as they lie in a picture of another kind (the window's), with room after each.
TEST_F(PngFolder, RgbRowsWithRoomAfterEachAreWrittenAndReadBackPixelForPixel) {
    // Each row has 15 bytes of pixels and 4 bytes that must not reach the picture, 19 in all.
    constexpr int kWidth = 5, kHeight = 3, kStride = kWidth * 3 + 4;
    std::uint8_t rows[kHeight * kStride];
    // All 57 bytes differ, so a slip in channel, column or row shows. Row 1 starts at byte 19 with
    // the value 133; a writer that ignored the spare bytes would take byte 15, which is 105.
    for (int i = 0; i < kHeight * kStride; ++i) rows[i] = static_cast<std::uint8_t>(i * 7);
    const std::string path = dir_ + "/rows.png";
    std::string error;
    ASSERT_EQ(writeRgbPng(rows, kWidth, kHeight, kStride, path.c_str(), error), 1) << error;
    PngPixels png;
    ASSERT_EQ(readPng(path.c_str(), png, error), 1) << error;
    ASSERT_EQ(png.width, kWidth);
    ASSERT_EQ(png.height, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = rows + y * kStride + x * 3;
            EXPECT_EQ(png.at(x, y), RGB(p[0], p[1], p[2])) << x << "," << y;
        }
    }
    EXPECT_EQ(writeRgbPng(rows, 0, kHeight, kStride, path.c_str(), error), 0);
    EXPECT_EQ(error, "the area is empty");
    EXPECT_EQ(writeRgbPng(rows, kWidth, kHeight, kStride, (dir_ + "/absent/x.png").c_str(), error),
              0);
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

TEST_F(PngFolder, AFailedWriteIsReportedAndLeavesNoFile) {
    Surface s(3, 3);
    std::string error;
    const std::string missingFolder = dir_ + "/absent/out.png";
    EXPECT_EQ(writePng(s.dc, nullptr, missingFolder.c_str(), error), 0);
    EXPECT_NE(error.find("out.png"), std::string::npos) << error;

    // The area lies wholly beyond the 3 by 3 surface, so nothing is left of it after clipping.
    const RECT outside{10, 10, 20, 20};
    const std::string path = dir_ + "/empty.png";
    // Emptied so that the message of the previous failure cannot pass for a new one.
    error.clear();
    EXPECT_EQ(writePng(s.dc, &outside, path.c_str(), error), 0);
    EXPECT_FALSE(error.empty());

    // A target that is a folder cannot be replaced; the temporary file goes away.
    const std::string folder = dir_ + "/taken.png";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_EQ(writePng(s.dc, nullptr, folder.c_str(), error), 0);
    // The one entry is the folder taken.png itself.
    EXPECT_EQ(entries(), 1);
    // TearDown unlinks files and would not remove this folder, which would then keep the private
    // folder from going.
    rmdir(folder.c_str());
}

// A signal that ends the program while the picture is being written (here SIGXFSZ, of a
// file-size limit) takes the writer's temporary file with it.
TEST_F(PngFolder, AWriteEndedByASignalLeavesNoTemporaryFile) {
    // The write happens in a child process, so the signal ends the child and the test program
    // lives on to look at the folder.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Surface s(200, 200);
        // Gives 200 pixels of different colours, one in each row since 37 and 200 share no factor,
        // so the file outgrows the 64 bytes allowed below.
        for (int i = 0; i < 200; ++i) SetPixel(s.dc, i, (i * 37) % 200, RGB(i, 255 - i, i / 2));
        const rlimit limit{64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        std::string error;
        writePng(s.dc, nullptr, (dir_ + "/big.png").c_str(), error);
        // Reached only if the write survived the limit; the parent then fails at WIFSIGNALED.
        // _exit keeps the child from returning into the test runner and clearing the folder
        // through TearDown.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was expected to die of the size limit";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(entries(), 0);
}

TEST_F(PngFolder, ReadingSomethingThatIsNoPngIsReported) {
    PngPixels png;
    std::string error;
    EXPECT_EQ(readPng((dir_ + "/none.png").c_str(), png, error), 0);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
