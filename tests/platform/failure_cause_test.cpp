/*
 * Checks the one-line German message shown when a file operation fails, which is a file name, a
 * colon and a reason. failureCause takes a FileFailure, shortens its path against the working
 * directory and fits the line into a given width, while germanReason gives the reason alone.
 * Expected texts with umlauts are in the code page of the screen, one byte a character, so lengths
 * in bytes are also widths.
 */
#include "platform/failure_cause.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/codepage.h"
#include "support/temp_dir.h"

namespace {

// An error of 0 means that the system gave no error number, and then the text in what is the
// reason. It is also used for ENOENT, while for EISDIR the reason from the number takes its place.
struct CauseCase {
    std::string path;
    int error;
    const char* what;
    std::string shown;
};

TEST(FailureCause, NamesTheFileAsTheUserKnowsItAndTheReasonInGerman) {
    const std::string work = "/home/werkstatt/stueckliste";
    const CauseCase cases[] = {
        {work + "/StArti32.txt", EISDIR, "Zugriff verweigert", "StArti32.txt: ist ein Verzeichnis"},
        {work + "/EAGLE/x_1.TXT", ENOSPC, "", std::string("EAGLE/x_1.TXT: Datenträger voll"_dos)},
        {work + "/EAGLE/x_1.TXT", EDQUOT, "", std::string("EAGLE/x_1.TXT: Datenträger voll"_dos)},
        {work + "/StPL32.txt", EFBIG, "", std::string("StPL32.txt: Datei zu groß"_dos)},
        {work + "/StPL32.txt", EROFS, "", std::string("StPL32.txt: Datenträger schreibgeschützt"_dos)},
        {work + "/EAGLE/x.txt", ENOENT, "Pfad nicht gefunden", "EAGLE/x.txt: Pfad nicht gefunden"},
        {work + "/EAGLE/x.txt", ENOENT, "Datei nicht gefunden", "EAGLE/x.txt: Datei nicht gefunden"},
        {work + "/EAGLE/x.txt", 0, "Eingabe nach Dateiende", "EAGLE/x.txt: Eingabe nach Dateiende"},
        {work + "/EAGLE/x.txt", EIO, "", std::string("EAGLE/x.txt: Geräte-E/A-Fehler"_dos)},
        {work + "/EAGLE/x.txt", EOVERFLOW, "", "EAGLE/x.txt: Systemfehler " + std::to_string(EOVERFLOW)},
        // Outside the program's directory the whole path; a name that is
        // not UTF-8 or holds control characters shows '?' there.
        {"/media/usb/EAGLE/x_2.TXT", ENOSPC, "", std::string("/media/usb/EAGLE/x_2.TXT: Datenträger voll"_dos)},
        {work + "/../other/a.txt", ENOSPC, "", std::string("/home/werkstatt/other/a.txt: Datenträger voll"_dos)},
        {work + "/gr\xC3\xBCn\x01\xFF.txt", EIO, "", std::string("grün??.txt: Geräte-E/A-Fehler"_dos)},
    };
    for (const CauseCase& c : cases) {
        const FileFailure failure(c.what, c.path, c.error);
        EXPECT_EQ(failureCause(failure, work, 77), c.shown) << c.path << " " << c.error;
    }
}

TEST(FailureCause, ALongNameLosesItsFrontSoThatTheFileAndTheReasonStay) {
    // The path has 118 characters and the reason with its colon 18, so 136 must shrink to 77:
    // three dots, 43 of the d's and the last 31 characters.
    const std::string deep = "/tmp/" + std::string(100, 'd') + "/PLATIN_1.TXT";
    const std::string shown = failureCause(FileFailure("", deep, ENOSPC), "/work", 77);
    EXPECT_EQ(shown.size(), 77u);
    EXPECT_EQ(shown.substr(0, 4), "...d");
    EXPECT_EQ(shown.substr(shown.size() - 31), std::string("/PLATIN_1.TXT: Datenträger voll"_dos));
}

// EACCES does not say which permission was missing, so the answer depends on the file as it is
// when the reason is asked for.
TEST(FailureCause, ARefusedAccessIsAReadOrAWritePermission) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read every file, so no file shows a missing read permission";
    TempDir dir;
    dir.write("locked.txt", "x");
    ASSERT_EQ(::chmod(dir.file("locked.txt").c_str(), 0), 0);
    EXPECT_EQ(germanReason(EACCES, dir.file("locked.txt")), "keine Leseberechtigung");
    ASSERT_EQ(::chmod(dir.file("locked.txt").c_str(), 0444), 0);
    EXPECT_EQ(germanReason(EACCES, dir.file("locked.txt")), "keine Schreibberechtigung");
    // A file that does not exist cannot have been refused for reading, so it counts as a refused
    // write.
    EXPECT_EQ(germanReason(EACCES, dir.file("new.txt")), "keine Schreibberechtigung");
}

}  // namespace
