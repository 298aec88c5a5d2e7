#include "platform/read_buffer.h"

#include <sys/mman.h>

void preferHugePages(const ReadBuffer& buffer, std::size_t size) {
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(buffer.get());
    const std::uintptr_t first = (start + hugePage - 1) / hugePage * hugePage;
    const std::uintptr_t last = (start + size) / hugePage * hugePage;
    // A kernel without them, or that refuses, faults the pages in one by one as before.
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
