/*
 * Loads the system's maths library, calls a function found by name, and checks that a missing
 * function and a missing library each raise a FileFailure with the library's name as its path.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/failures.h"

namespace {

TEST(SharedLibrary, CallsAFunctionByItsNameAndNamesWhatIsMissing) {
    const SharedLibrary maths("libm.so.6");
    // The cosine of 0 is exactly 1, so no tolerance is needed.
    EXPECT_EQ(maths.function<double(double)>("cos")(0.0), 1.0);
    try {
        maths.function<void()>("no_such_function");
        FAIL() << "a missing function was found";
    } catch (const FileFailure& failure) {
        EXPECT_STREQ(failure.what(), "Bibliothek ohne no_such_function");
        EXPECT_EQ(failure.path, "libm.so.6");
    }
    try {
        const SharedLibrary missing("libnot-installed.so.9");
        FAIL() << "a missing library was loaded";
    } catch (const FileFailure& failure) {
        EXPECT_STREQ(failure.what(), "Bibliothek nicht installiert");
        EXPECT_EQ(failure.path, "libnot-installed.so.9");
    }
}

}  // namespace
