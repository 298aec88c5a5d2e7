/*
 * TextFileWriter is run against real files in a temporary directory, and the bytes on disk are
 * compared with what was written. Output is buffered, so the tests close or destroy the writer
 * before they read the content back. Failures are provoked with a missing directory and with
 * /dev/full, a Linux device that refuses writes for lack of space.
 */
#include "console/text_file.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/failures.h"
#include "support/temp_dir.h"

namespace {

TEST(TextFileWriter, ReplacesAnExistingFileAndAddsNothingOnClose) {
    TempDir dir;
    dir.write("out.txt", "old content that is longer");
    TextFileWriter file(dir.file("out.txt"));
    // Opening alone already empties the file, before anything is written.
    EXPECT_EQ(dir.read("out.txt"), "");
    file.write("ab\r\n");
    file.close();
    EXPECT_EQ(dir.read("out.txt"), "ab\r\n");
}

TEST(TextFileWriter, DestructorWritesWhatIsBuffered) {
    TempDir dir;
    { TextFileWriter(dir.file("out.txt")).write("x"); }
    EXPECT_EQ(dir.read("out.txt"), "x");
}

TEST(TextFileWriter, LargeOutputArrivesWhole) {
    TempDir dir;
    std::string expected;
    {
        // The inner block destroys the writer before the file is read. The lines add up to 128890
        // bytes.
        TextFileWriter file(dir.file("big.txt"));
        for (int line = 0; line < 20000; ++line) {
            const std::string text = std::to_string(line) + "\r\n";
            file.write(text);
            expected += text;
        }
    }
    EXPECT_EQ(dir.read("big.txt"), expected);
}

TEST(TextFileWriter, ColumnCountsPrintableCharactersSinceTheLastCr) {
    TempDir dir;
    TextFileWriter file(dir.file("out.txt"));
    EXPECT_EQ(file.column(), 1);
    file.write("abc");
    EXPECT_EQ(file.column(), 4);
    file.write("\x0c\t\n\x1a");  // control characters do not move it, LF included
    EXPECT_EQ(file.column(), 4);
    file.write("\x81\xe1 ");  // ü, ß and the blank are characters like any other
    EXPECT_EQ(file.column(), 7);
    file.write("x\ry");
    // The x moves to 8, CR returns to 1 and y moves to 2.
    EXPECT_EQ(file.column(), 2);
}

TEST(TextFileWriter, FailuresCarryTheGermanReason) {
    TempDir dir;
    try {
        TextFileWriter file(dir.file("missing") / "out.txt");
        FAIL() << "opened a file in a missing directory";
    } catch (const FileFailure& failure) {
        EXPECT_STREQ(failure.what(), "Pfad nicht gefunden");
        EXPECT_EQ(failure.path, (dir.file("missing") / "out.txt").string());
    }
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available";
    TextFileWriter full("/dev/full");
    // Stands outside the try block because a single byte stays in the buffer; the device refuses
    // it at close.
    full.write("x");
    try {
        full.close();
        FAIL() << "a write to a full device succeeded";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.what(), std::string("Datenträger voll"_dos));
    }
    // A failed close still leaves the writer closed.
    EXPECT_FALSE(full.isOpen());
}

TEST(TextFileWriter, DestructorSwallowsAFailingClose) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available";
    // An exception leaving a destructor would end the program, so a caller who needs to know about
    // the failure has to call close.
    EXPECT_NO_THROW({ TextFileWriter("/dev/full").write("x"); });
}

}  // namespace
