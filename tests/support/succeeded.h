#pragma once
#include <gtest/gtest.h>

#include "base/expected.h"

namespace dji::test {

// An Expected as a test sees it: success, or a failure that shows its error.
template <class T, class E>
::testing::AssertionResult succeeded(const Expected<T, E>& result) {
    if (result) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error();
}

}  // namespace dji::test
