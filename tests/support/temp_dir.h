/*
 * The constructor creates the directory, the helpers resolve names against path, and the
 * destructor removes the whole tree.
 */
#pragma once
// A fresh directory per test, removed afterwards, with small file helpers.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

struct TempDir {
    std::filesystem::path path;

    TempDir() {
        // mkdtemp writes the unique name over the six X's, so it needs a modifiable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "stueckliste-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // With an error_code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A copy would delete the directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path file(std::string_view name) const { return path / name; }

    void write(std::string_view name, std::string_view bytes) const {
        std::filesystem::create_directories((path / name).parent_path());
        std::ofstream out(path / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // A missing file reads as empty; exists tells the two apart.
    std::string read(std::string_view name) const {
        std::ifstream in(path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool exists(std::string_view name) const { return std::filesystem::exists(path / name); }
};
