#pragma once
// Reading a text file field by field (comma-separated lines) or line by line,
// with the DOS program's rules. The file is read whole when it is opened, and
// characters of code 0 are dropped. Its text ends at the physical end or at
// the first Ctrl-Z (code 26) outside double quotes: a file read line by line
// ends at its first Ctrl-Z, while inside a quoted text field a Ctrl-Z is a
// character of the text, as CR and LF are.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// What ends a line for readLine. CrLf: only CR (with an LF directly after it),
// so a file with LF-only line ends reads as one long line. CrLfOrLf: a lone LF
// ends a line too, for part lists exported with Unix line ends.
enum class LineEnds { CrLf, CrLfOrLf };

class FieldReader {
public:
    // path is the file's real path, already resolved (resolveDosPath). A file
    // that does not exist fails with "Datei nicht gefunden" or, when its
    // directory is missing, "Pfad nicht gefunden"; one of more than limit
    // bytes is refused (readWholeFile).
    explicit FieldReader(const std::filesystem::path& path, LineEnds lineEnds = LineEnds::CrLf,
                         std::size_t limit = SIZE_MAX);
    // A reader over text held in memory; name stands for the path in failures.
    static FieldReader fromText(std::string text, LineEnds lineEnds = LineEnds::CrLf,
                                std::filesystem::path name = "(text)");

    const std::filesystem::path& path() const { return path_; }
    LineEnds lineEnds() const { return lineEnds_; }

    friend std::string readTextField(FieldReader& reader);
    friend void readTextField(FieldReader& reader, std::string& field);
    friend std::string_view readTextFieldInPlace(FieldReader& reader);
    friend float readNumberField(FieldReader& reader);
    friend std::string readLine(FieldReader& reader);
    friend std::string_view readLineInPlace(FieldReader& reader);
    friend bool atEnd(const FieldReader& reader);

private:
    FieldReader(std::filesystem::path path, std::string text, LineEnds lineEnds);

    std::filesystem::path path_;
    std::string text_;
    std::size_t position_ = 0;
    LineEnds lineEnds_;
};

// A text field: blanks skipped; in double quotes everything up to the closing
// quote, two quotes in a row standing for one; otherwise up to a comma or CR
// with trailing blanks removed.
std::string readTextField(FieldReader& reader);
// The same into field, which keeps its room: for readers of many lines.
void readTextField(FieldReader& reader, std::string& field);
// The same as a view into the reader's text, which stays the field's value
// as long as the reader lives: for readers of many lines that copy nothing.
std::string_view readTextFieldInPlace(FieldReader& reader);
// A number field, converted with parseNumber (an empty field gives 0).
float readNumberField(FieldReader& reader);
// Everything up to the next line end; nothing trimmed.
std::string readLine(FieldReader& reader);
// The same as a view into the reader's text, valid as long as the reader lives.
std::string_view readLineInPlace(FieldReader& reader);
// No character left; consumes nothing.
bool atEnd(const FieldReader& reader);
