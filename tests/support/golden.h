#pragma once
// Comparison with checked-in files. DJICHART_UPDATE_GOLDEN=1 rewrites them instead: the only
// way they change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace dji::test {

inline bool updatingGolden() {
    const char* update = std::getenv("DJICHART_UPDATE_GOLDEN");
    return update != nullptr && std::string_view(update) == "1";
}

// Success when `actual` is what the checked-in file `golden` holds; a failure names the first
// byte that differs and shows its line in both. While updating, the file is written with
// `actual` and the result is a success.
inline ::testing::AssertionResult matchesGolden(const std::string& actual,
                                                const std::filesystem::path& golden) {
    if (updatingGolden()) {
        writeFile(golden, actual);
        return ::testing::AssertionSuccess();
    }
    if (!std::filesystem::exists(golden)) {
        return ::testing::AssertionFailure()
               << golden << " is missing; run with DJICHART_UPDATE_GOLDEN=1 to write it";
    }
    const std::string expected = readFile(golden);
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    const auto at =
        static_cast<size_t>(std::ranges::mismatch(actual, expected).in1 - actual.begin());
    // The two agree up to `at`, so the line it falls in starts at the same place in both.
    const size_t newline = at == 0 ? std::string::npos : actual.rfind('\n', at - 1);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    const auto line =
        std::count(actual.begin(), actual.begin() + static_cast<ptrdiff_t>(start), '\n') + 1;
    const auto lineOf = [start](const std::string& text) {
        return ::testing::PrintToString(text.substr(start, text.find('\n', start) - start));
    };
    return ::testing::AssertionFailure()
           << "differs from " << golden << " from byte " << at << " on (" << actual.size()
           << " bytes against " << expected.size() << "), in line " << line << ":\n  expected "
           << lineOf(expected) << "\n    actual " << lineOf(actual);
}

}  // namespace dji::test
