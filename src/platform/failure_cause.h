#pragma once
// What the failure handler shows on the status bar under its two fixed
// lines: the file that failed and why, in German ("StArti32.txt: keine
// Schreibberechtigung", "EAGLE/x_1.TXT: Datenträger voll").

#include <filesystem>
#include <string>

#include "platform/failures.h"

// The system's reason for errno value error, in German; for a path that
// exists but cannot be read, a refused access is a missing read permission,
// otherwise a missing write permission.
std::string germanReason(int error, const std::filesystem::path& path);

// "name: reason" in CP437, at most width characters: the name relative to
// workDir when the file lies below it, shortened at its front when the line
// would be too long. A failure without errno gives its own text as reason.
std::string failureCause(const FileFailure& failure, const std::filesystem::path& workDir, std::size_t width);
