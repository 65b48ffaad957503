/*
 * Checks that Expected holds exactly one of a value or an error and that reading the side it does
 * not hold throws std::logic_error. The cases cover a value and an error of the same type,
 * contents that can only be moved, and void as the value type.
 */
#include "base/expected.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace dji {
namespace {

using Text = Expected<std::string, std::string>;

// A value and an error of the same type stay apart: which one is held decides.
TEST(Expected, HoldsAValueOrAnError) {
    struct Row {
        const char* what;
        Text result;
        bool hasValue;
        std::string held;
    };
    // Both sides are std::string, so a bare string becomes the value and only the Unexpected
    // wrapper makes an error. The empty string still counts as a value.
    const Row rows[] = {
        {"a value", std::string("chart"), true, "chart"},
        {"an empty value", std::string(), true, ""},
        {"an error", Unexpected(std::string("cannot open")), false, "cannot open"},
        {"an error from a literal", Unexpected("no HOME"), false, "no HOME"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.result.has_value(), row.hasValue) << row.what;
        EXPECT_EQ(static_cast<bool>(row.result), row.hasValue) << row.what;
        // Only the side that is held may be read here, as the other one would throw; hence the
        // choice by hasValue.
        EXPECT_EQ(row.hasValue ? *row.result : row.result.error(), row.held) << row.what;
        if (row.hasValue) {
            EXPECT_EQ(row.result.value(), row.held) << row.what;
            EXPECT_EQ(row.result->size(), row.held.size()) << row.what;
            EXPECT_THROW((void)row.result.error(), std::logic_error) << row.what;
        } else {
            EXPECT_THROW((void)row.result.value(), std::logic_error) << row.what;
            EXPECT_THROW((void)*row.result, std::logic_error) << row.what;
        }
    }
}

TEST(Expected, ValuesAndErrorsMoveOut) {
    // A unique_ptr cannot be copied, so this compiles only if an expiring Expected gives up its
    // contents by move. The 7 is raised to 8 in place before it is taken.
    Expected<std::unique_ptr<int>, std::string> made = std::make_unique<int>(7);
    *made.value() += 1;
    const std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 8);

    Expected<int, std::unique_ptr<std::string>> refused =
        Unexpected(std::make_unique<std::string>("refused"));
    EXPECT_EQ(*std::move(refused).error(), "refused");
}

// With no value to store, a default-made Expected is the success, and value() serves only to throw
// when an error is held.
TEST(Expected, VoidIsDoneOrAnError) {
    const Expected<void, int> done;
    EXPECT_TRUE(done.has_value());
    EXPECT_TRUE(done);
    EXPECT_NO_THROW(done.value());
    EXPECT_THROW((void)done.error(), std::logic_error);

    const Expected<void, int> failed = Unexpected(2);
    EXPECT_FALSE(failed.has_value());
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), 2);
    EXPECT_THROW(failed.value(), std::logic_error);
}

}  // namespace
}  // namespace dji
