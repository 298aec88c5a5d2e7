// The I/O floor of a whole run as a process of its own: what any program
// doing the run must at least do, with plain system calls and nothing else.
//
//   io_floor [-r FILE]... [-w FILE SIZE]...
//
// Each -r reads FILE once from start to end, a megabyte at a time; each -w
// creates FILE, or empties the one that is there, and writes SIZE bytes to
// it, a megabyte at a time. The steps run in the order given. The benchmarks
// keep the floor's files from one start to the next, as the program's are
// kept, so that both replace the files of their last run. It uses no part of
// the C++ library, so that it starts as fast as a process can.

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

constexpr unsigned long pieceSize = 1ul << 20;
alignas(4096) char piece[pieceSize];

void fail(const char* what, const char* path) {
    const char* parts[] = {"io_floor: ", what, " ", path, "\n"};
    for (const char* part : parts)
        if (write(2, part, strlen(part)) < 0) break;
    _exit(1);
}

void readOnce(const char* path) {
    const int fd = open(path, O_RDONLY);
    if (fd < 0) fail("cannot read", path);
    for (ssize_t got; (got = read(fd, piece, pieceSize)) != 0;)
        if (got < 0) fail("cannot read", path);
    close(fd);
}

void writeOnce(const char* path, unsigned long long size) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) fail("cannot write", path);
    for (unsigned long long left = size; left > 0;) {
        const unsigned long count = left < pieceSize ? static_cast<unsigned long>(left) : pieceSize;
        const ssize_t put = write(fd, piece, count);
        if (put <= 0) fail("cannot write", path);
        left -= static_cast<unsigned long long>(put);
    }
    close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    memset(piece, 'x', sizeof piece);
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-r") == 0 && i + 1 < argc) {
            readOnce(argv[++i]);
        } else if (strcmp(argv[i], "-w") == 0 && i + 2 < argc) {
            writeOnce(argv[i + 1], strtoull(argv[i + 2], nullptr, 10));
            i += 2;
        } else {
            fail("bad argument", argv[i]);
        }
    }
    return 0;
}
