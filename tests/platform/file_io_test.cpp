/*
 * Checks reading and writing of files against real ones in a temporary directory: whole, from the
 * start up to a limit, or a given range. Contents are compared byte for byte, and a missing or too
 * short file has to arrive as a FileFailure.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/failures.h"
#include "support/temp_dir.h"

namespace {

TEST(ReadWholeFile, GivesEveryByteWhateverTheSize) {
    TempDir dir;
    std::string big;
    // 251 does not divide the usual buffer sizes, so a lost or doubled block shows: 4096 bytes
    // shift the pattern by 80.
    for (int i = 0; i < 200'000; ++i) big += static_cast<char>(i % 251);  // NUL and Ctrl-Z included
    for (const std::string& content : {std::string(), std::string("x"), big}) {
        dir.write("f.bin", content);
        EXPECT_EQ(readWholeFile(dir.file("f.bin")), content) << content.size() << " bytes";
    }
}

TEST(ReadWholeFile, ReadsFilesThatHaveNoSize) {
    // Files under /proc report a size of 0 but have contents, so a reader that trusts the size
    // would return nothing.
    const std::filesystem::path version = "/proc/version";
    if (!std::filesystem::exists(version)) GTEST_SKIP() << version << " is not there";
    EXPECT_FALSE(readWholeFile(version).empty());
}

TEST(ReadWholeFile, MissingFileIsAFileFailure) {
    TempDir dir;
    try {
        readWholeFile(dir.file("none.txt"));
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_STREQ(failure.what(), "Datei nicht gefunden");
    }
}

TEST(ReadFileStart, GivesAtMostTheBytesAskedFor) {
    TempDir dir;
    dir.write("f.bin", std::string("PK\x03\x04rest", 8));
    EXPECT_EQ(readFileStart(dir.file("f.bin"), 4), std::string("PK\x03\x04", 4));
    // Asking for more than the file holds is no failure here, unlike with readAt.
    EXPECT_EQ(readFileStart(dir.file("f.bin"), 100), std::string("PK\x03\x04rest", 8));
    dir.write("empty.bin", "");
    EXPECT_EQ(readFileStart(dir.file("empty.bin"), 4), "");
    EXPECT_THROW(readFileStart(dir.file("none.bin"), 4), FileFailure);
}

TEST(WriteWholeFile, CreatesOrWritesOverAndCutsToLength) {
    TempDir dir;
    writeWholeFile(dir.file("a.txt"), "first version, long");
    EXPECT_EQ(dir.read("a.txt"), "first version, long");
    // Without the cut the file would read "secondversion, long".
    writeWholeFile(dir.file("a.txt"), "second");
    EXPECT_EQ(dir.read("a.txt"), "second");
    writeWholeFile(dir.file("a.txt"), "");
    EXPECT_EQ(dir.read("a.txt"), "");
}

TEST(WriteWholeFile, KeepsTheFileItsPermissionsAndLinks) {
    TempDir dir;
    dir.write("real.txt", "old contents");
    ASSERT_EQ(::chmod(dir.file("real.txt").c_str(), 0640), 0);
    std::filesystem::create_symlink("real.txt", dir.file("link.txt"));
    // Writing a new file and renaming it over the name would replace the link and lose the mode
    // 0640; writing goes through to the target.
    writeWholeFile(dir.file("link.txt"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(dir.read("real.txt"), "new");
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("real.txt").c_str(), &status), 0);
    // The mask removes the file type bits from the mode.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(ReadAt, AFileThatEndsEarlyIsAFileFailure) {
    TempDir dir;
    dir.write("short.bin", "12345");
    const int descriptor = ::open(dir.file("short.bin").c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    char out[8];
    // Three bytes from offset 2 end exactly at the end of the file; four would need a sixth byte.
    readAt(descriptor, dir.file("short.bin"), out, 3, 2);
    EXPECT_EQ(std::string(out, 3), "345");
    EXPECT_THROW(readAt(descriptor, dir.file("short.bin"), out, 4, 2), FileFailure);
    ::close(descriptor);
}

}  // namespace
