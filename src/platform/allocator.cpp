#include "platform/allocator.h"

#include <malloc.h>

void reuseFreedMemory() {
    // Large enough for the read buffers and lists of a run, small enough
    // that the big tables of a long article file still go back when freed.
    constexpr int kept = 4 << 20;
    ::mallopt(M_MMAP_THRESHOLD, kept);
    ::mallopt(M_TRIM_THRESHOLD, kept);
}
