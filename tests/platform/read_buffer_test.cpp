#include "platform/read_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// Sizes on both sides of malloc's switch to mapped blocks, whose start is 16
// bytes into a page: every one must start on a page and hold all its bytes.
TEST(ReadBuffer, StartsOnAPageAndHoldsItsSize) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{258}, std::size_t{4096}, std::size_t{128 * 1024},
                                   std::size_t{4096 * 258}, std::size_t{3u << 20}}) {
        const ReadBuffer buffer = makeReadBuffer(size);
        ASSERT_TRUE(buffer);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.get()) % 4096, 0u) << size;
        std::memset(buffer.get(), 'x', size);  // the sanitizers see a write past the block
        EXPECT_EQ(buffer.get()[size - 1], 'x');
    }
    EXPECT_FALSE(ReadBuffer());
}
