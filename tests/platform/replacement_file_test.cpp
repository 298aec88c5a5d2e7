/*
 * Puts new contents in place of a file through writers that keep the target untouched until they
 * are committed. The tests fill a temporary directory with an old file, open a writer on it and
 * compare contents, permissions and directory entries before and after the commit or the writer's
 * end. Counting entries is what shows whether a working file was left behind. The last test plants
 * working files under hand-built names of target, host, process number and counter to see which of
 * them a new writer clears away.
 */
#include "platform/replacement_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "console/text_file.h"
#include "platform/failures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Names starting with a dot are counted too, which matters because the working files have such
// names; subdirectories count as one entry.
std::size_t entries(const fs::path& directory) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory), fs::directory_iterator{}));
}

// A cached file swaps names with the old one, a flushed one is renamed over
// it: either way the old contents go with nothing left beside.
TEST(ReplacementFile, TheOldFileStaysWholeUntilTheNewOneIsCommitted) {
    for (const Durability durability : {Durability::Flushed, Durability::Cached}) {
        TempDir dir;
        dir.write("list.txt", "old contents");
        // A mode that a newly created file would rarely get by itself, so finding it again
        // afterwards shows that it was taken over from the old file.
        ASSERT_EQ(::chmod(dir.file("list.txt").c_str(), 0640), 0);
        {
            // The inner block ends the writer before the checks below, so whatever its destructor
            // does is part of what they see.
            ReplacementFile file(dir.file("list.txt"));
            file.write("new");
            EXPECT_EQ(dir.read("list.txt"), "old contents");
            file.commit(durability);
        }
        EXPECT_EQ(dir.read("list.txt"), "new");
        struct stat status {};
        ASSERT_EQ(::stat(dir.file("list.txt").c_str(), &status), 0);
        // The mask drops the file type and keeps the permission bits with setuid, setgid and
        // sticky.
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        EXPECT_EQ(entries(dir.path), 1u) << "nothing left beside the file";
    }
}

TEST(ReplacementFile, NotCommittedLeavesTheOldFileAndNothingBesideIt) {
    TempDir dir;
    dir.write("list.txt", "old");
    {
        // Without a commit the destructor has to remove the working file, or the entry count below
        // would be 2.
        ReplacementFile file(dir.file("list.txt"));
        file.write("half a list");
    }
    EXPECT_EQ(dir.read("list.txt"), "old");
    EXPECT_EQ(entries(dir.path), 1u);
    // The check passes for an existing file and for one still to be created, and must leave
    // neither a trial file nor new.txt itself behind.
    checkReplaceable(dir.file("list.txt"));
    checkReplaceable(dir.file("new.txt"));
    EXPECT_EQ(entries(dir.path), 1u);
}

TEST(ReplacementFile, ALinkKeepsPointingAtTheReplacedFile) {
    TempDir dir;
    dir.write("real.txt", "old");
    // The link holds a relative name, which is resolved from the link's own directory and so stays
    // inside the temporary one.
    fs::create_symlink("real.txt", dir.file("link.txt"));
    replaceFile(dir.file("link.txt"), "new", Durability::Cached);
    // Renaming the new file over the link's own name would turn the link into a plain file and
    // leave real.txt old; these two checks catch that.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(dir.read("real.txt"), "new");
}

TEST(ReplacementFile, ATargetThatIsADirectoryOrInAMissingDirectoryFailsAtOnce) {
    TempDir dir;
    fs::create_directory(dir.file("list.txt"));
    try {
        checkReplaceable(dir.file("list.txt"));
        FAIL() << "a directory was taken for a file";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.error, EISDIR);
        EXPECT_EQ(failure.path, dir.file("list.txt").string());
    }
    try {
        // The constructor itself must throw, before anything is written.
        ReplacementFile file(dir.file("missing") / "list.txt");
        FAIL() << "created a file in a missing directory";
    } catch (const FileFailure& failure) {
        EXPECT_STREQ(failure.what(), "Pfad nicht gefunden");
        EXPECT_EQ(failure.error, ENOENT);
    }
    // The one entry is the directory list.txt made at the start.
    EXPECT_EQ(entries(dir.path), 1u);
}

// The settings are written this way: closing puts them in place, a writer
// given up on leaves the old file.
TEST(ReplacementFile, ATextFileWriterThatReplacesCommitsOnClose) {
    TempDir dir;
    dir.write("StPL32.txt", "old");
    {
        // Leaving the block without close() is what giving up means here.
        TextFileWriter file(dir.file("StPL32.txt"), Durability::Flushed);
        file.write("given up");
    }
    EXPECT_EQ(dir.read("StPL32.txt"), "old");
    TextFileWriter file(dir.file("StPL32.txt"), Durability::Flushed);
    file.write("ab\r\n");
    // The line end takes the column back to 1, so columns count from 1.
    EXPECT_EQ(file.column(), 1);
    EXPECT_EQ(dir.read("StPL32.txt"), "old");
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(dir.read("StPL32.txt"), "ab\r\n");
    EXPECT_EQ(entries(dir.path), 1u);
}

std::string hostName() {
    // The zeroed buffer and the length one short keep the name terminated even if it is cut off.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// The number of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stdio buffers copied from the parent. The parent then
    // waits for the child, since an ended process that nobody has waited for still holds its
    // number.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A directory is listed in no particular order, so both sides of a comparison are sorted.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> namesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    return sorted(std::move(names));
}

// Two writers of one target each have a file of their own; what a killed
// writer of this machine left is removed by the next writer of that target,
// what a running one or another machine writes is left alone.
TEST(ReplacementFile, WritersOfOneTargetNeverShareAFileAndLeftoversOfEndedOnesGo) {
    TempDir dir;
    const std::string host = hostName();
    const std::string ended = ".list.txt." + host + "-" + std::to_string(endedProcess()) + "-0.neu";
    // The parent process is still running while the test does, and its number differs from the
    // test's own.
    const std::string running = ".list.txt." + host + "-" + std::to_string(::getppid()) + "-0.neu";
    // The process number has ended here, but says nothing about a process on another host.
    const std::string elsewhere = ".list.txt.other" + host + "-" + std::to_string(endedProcess()) + "-0.neu";
    // This name also begins with ".list.txt.", so comparing just the beginning would take it for a
    // leftover of list.txt.
    const std::string otherTarget = ".list.txt.bak." + host + "-" + std::to_string(endedProcess()) + "-0.neu";
    for (const std::string& name : {ended, running, elsewhere, otherTarget, std::string(".list.txt.neu")})
        dir.write(name, "left");

    ReplacementFile first(dir.file("list.txt"));
    ReplacementFile second(dir.file("list.txt"));
    first.write("first");
    second.write("second");
    // The ended writer's file is gone, and so is .list.txt.neu, which names no host or process.
    // The last number tells the two writers of this process apart.
    EXPECT_EQ(namesIn(dir.path),
              sorted({".list.txt." + host + "-" + std::to_string(::getpid()) + "-0.neu",
                      ".list.txt." + host + "-" + std::to_string(::getpid()) + "-1.neu", otherTarget,
                      elsewhere, running}));
    first.commit(Durability::Cached);
    EXPECT_EQ(dir.read("list.txt"), "first");
    // The later commit wins, although its writer was opened before the first one had replaced the
    // file.
    second.commit(Durability::Cached);
    EXPECT_EQ(dir.read("list.txt"), "second");
    EXPECT_EQ(namesIn(dir.path), sorted({otherTarget, elsewhere, running, "list.txt"}));
}

}  // namespace
