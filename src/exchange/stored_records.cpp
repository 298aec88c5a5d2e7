/*
 * Walks the records of an open file from the first to the last, reading them in runs into one
 * reused buffer and handing out a pointer into it, which holds good only during the call.
 */
#include "exchange/stored_records.h"

#include <algorithm>
#include <vector>

#include "articles/article_record.h"
#include "platform/file_io.h"

namespace {

constexpr int recordsPerRun = 4096;  // about a megabyte

}  // namespace

void forEachStoredRecord(int descriptor, const std::filesystem::path& path, int count,
                         const std::function<void(int recordNumber, const char* bytes)>& take) {
    std::vector<char> run(static_cast<std::size_t>(std::min(count, recordsPerRun)) * articleRecordSize);
    for (int first = 1; first <= count; first += recordsPerRun) {
        // The last run may be short: a count of 5000 gives runs of 4096 and 904 records.
        const int records = std::min(recordsPerRun, count - first + 1);
        readAt(descriptor, path, run.data(), static_cast<std::size_t>(records) * articleRecordSize,
               static_cast<off_t>(first - 1) * static_cast<off_t>(articleRecordSize));
        for (int i = 0; i < records; ++i) take(first + i, run.data() + static_cast<std::size_t>(i) * articleRecordSize);
    }
}
