#include "platform/allocator.h"

#include <malloc.h>

void reuseFreedMemory() {
    constexpr int kept = 32 << 20;  // the largest mapping threshold glibc takes on 64-bit systems
    ::mallopt(M_MMAP_THRESHOLD, kept);
    ::mallopt(M_TRIM_THRESHOLD, kept);
}
