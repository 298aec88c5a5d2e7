#pragma once
// The records of an open article file read in runs of many, so that a long
// file is neither read a record at a time nor held whole.

#include <filesystem>
#include <functional>

// Hands record 1 ... count (each articleRecordSize bytes) to take in order.
void forEachStoredRecord(int descriptor, const std::filesystem::path& path, int count,
                         const std::function<void(int recordNumber, const char* bytes)>& take);
