#pragma once
// Memory that large pieces of a file are read into, starting on a page.
//
// On some x86 processors (AMD's Zen cores among them) the kernel's copy out
// of the page cache runs five to eight times slower when the destination
// lies 1 to 31 bytes after the source's place in its page, and malloc puts
// every block of 128 KiB or more 16 bytes into a page: a megabyte piece
// read from the start of a file took 17 ms instead of 2.5. A buffer on a
// page meets a read from a page boundary exactly and every other read
// except those starting in a page's last 31 bytes.

#include <cstddef>
#include <cstdint>
#include <memory>

// The block comes from malloc with a page to spare rather than from an
// aligned allocation: glibc maps and unmaps those afresh each time, so every
// piece read into one would fault its pages in again.
class ReadBuffer {
public:
    ReadBuffer() = default;
    explicit ReadBuffer(std::size_t size) : block_(std::make_unique_for_overwrite<char[]>(size + pageSize)) {
        const auto address = reinterpret_cast<std::uintptr_t>(block_.get());
        start_ = block_.get() + (pageSize - address % pageSize) % pageSize;
    }
    char* get() const { return start_; }  // not initialised
    explicit operator bool() const { return start_ != nullptr; }

private:
    static constexpr std::size_t pageSize = 4096;
    std::unique_ptr<char[]> block_;
    char* start_ = nullptr;
};

inline ReadBuffer makeReadBuffer(std::size_t size) { return ReadBuffer(size); }

// Asks the kernel to back the whole huge pages (2 MiB) within the first size
// bytes of a large buffer with huge pages: a buffer of tens of megabytes is
// then faulted in a few dozen times instead of thousands.
void preferHugePages(const ReadBuffer& buffer, std::size_t size);
