/*
 * Holds the whole source in memory before replaceFile is called, so a failed read never reaches
 * the target.
 */
#include "platform/file_copy.h"

#include <string>

#include "platform/file_io.h"
#include "platform/replacement_file.h"

void copyFileOver(const std::filesystem::path& source, const std::filesystem::path& target) {
    const std::string content = readWholeFile(source);
    replaceFile(target, content, Durability::Cached);
}
