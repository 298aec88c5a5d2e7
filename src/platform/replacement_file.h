#pragma once
// A file that takes the place of another only once it is complete. It is
// written under a temporary name beside its target and renamed over the
// target in one step, so that the target holds either its old contents or
// the whole new ones: a failure, a full disk or a killed program before the
// rename leave the old file as it was.

#include <filesystem>
#include <string_view>

// Whether the new contents are forced to disk before they take the target's
// place. Files that the program makes again from their sources at any time
// (lists, print files) need not wait for the disk; files whose loss loses
// the user's work (the settings) do.
enum class Durability { Cached, Flushed };

class ReplacementFile {
public:
    // Creates the temporary file beside target (a symbolic link is followed,
    // so the file it names is replaced). A directory that takes no new file
    // fails here, with target's path.
    explicit ReplacementFile(const std::filesystem::path& target);
    // A file not committed is removed; the target stays as it was.
    ~ReplacementFile();
    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void write(std::string_view bytes);
    // Gives the new file the target's permissions (when the target exists),
    // closes it and renames it over the target. On a failure the new file is
    // removed and the target is untouched.
    void commit(Durability durability);
    // Removes the new file now; the target stays as it was.
    void discard();

    const std::filesystem::path& target() const { return target_; }
    // The new file's name, for a library that writes it by name (it is
    // emptied or written over in place, so the file stays the one held here).
    const std::filesystem::path& temporary() const { return temporary_; }

private:
    std::filesystem::path target_;     // the file to be replaced (links followed)
    std::filesystem::path temporary_;  // the new file beside it
    int descriptor_ = -1;
};

// Fails as a ReplacementFile of target would fail to be created (a
// directory that takes no new file or is missing, a target that is a
// directory), without making a file: for files that are written later, once
// complete.
void checkReplaceable(const std::filesystem::path& target);

// Makes target hold exactly bytes, through a ReplacementFile.
void replaceFile(const std::filesystem::path& target, std::string_view bytes, Durability durability);
