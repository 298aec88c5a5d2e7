#pragma once
// How the C library's allocator gives memory back to the system.

// Keeps blocks of up to 4 MiB on the heap and the heap's freed top up to
// 4 MiB, instead of mapping each large block afresh and unmapping it when
// it is freed: a buffer made again after one was freed then reuses pages
// that are already there rather than faulting every page in once more.
void reuseFreedMemory();
