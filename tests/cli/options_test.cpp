/*
 * Runs parseArguments over tables of command lines and compares the outcome with what each row
 * expects. Good lines are checked for the options and operands they give, bad lines for the exact
 * message of their first fault. A further test looks options up by name in a parsed line. The
 * tables share one list of option specs, and each row says through Operands whether plain
 * arguments are allowed or the test fixes it for them all. A result is tested for success or
 * failure before its value or error is read.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dji::cli {
namespace {

// A program with both kinds of option, one named as the start of another.
constexpr OptionSpec kSpecs[] = {
    {"help", Takes::flag},
    {"csv", Takes::flag},
    {"keys", Takes::value},
    {"key", Takes::value},
};

// Joins the arguments with spaces inside brackets to name the row in a failure message, so b and
// --csv show as [b --csv]. A leading empty argument leaves no trace: "" and x=1 show as [x=1].
std::string shown(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
    return "[" + text + "]";
}

TEST(ParseArguments, GoodCommandLines) {
    struct Row {
        std::vector<std::string> args;
        // A flag that was given is stored with an empty value, and an option that was not given
        // has no entry.
        OptionValues options;
        std::vector<std::string> operands;
    };
    const Row rows[] = {
        {{}, {}, {}},
        {{"--help"}, {{"help", ""}}, {}},
        {{"--keys=a.txt", "--csv"}, {{"keys", "a.txt"}, {"csv", ""}}, {}},
        // The value is all after the first "=", and a prefix is an option of its own.
        {{"--keys=a=b", "--key=x"}, {{"keys", "a=b"}, {"key", "x"}}, {}},
        {{"--keys=--csv"}, {{"keys", "--csv"}}, {}},
        // Operands keep their order, with the options anywhere among them; "-" is one.
        {{"b", "--csv", "a", "-", "--keys=k", "c"},
         {{"csv", ""}, {"keys", "k"}},
         {"b", "a", "-", "c"}},
        {{"", "x=1"}, {}, {"", "x=1"}},
    };
    for (const Row& row : rows) {
        const Expected<Parsed, std::string> parsed =
            parseArguments(row.args, kSpecs, Operands::any);
        // Stops the test here on a failed parse, because the lines below read the parsed value.
        ASSERT_TRUE(parsed) << shown(row.args) << ": " << parsed.error();
        EXPECT_EQ(parsed->options, row.options) << shown(row.args);
        EXPECT_EQ(parsed->operands, row.operands) << shown(row.args);
    }
}

TEST(ParseArguments, BadCommandLinesGiveTheFirstFault) {
    struct Row {
        std::vector<std::string> args;
        // With none, a plain argument is itself a fault; with any, only the options can be wrong.
        Operands operands;
        std::string error;
    };
    // An unknown option is quoted whole, with its "=" part, and names must match in full and in
    // case: --ke does not stand for --key. An empty value after "=" counts as a missing one, while
    // a flag refuses even an empty value.
    const Row rows[] = {
        {{"--bogus"}, Operands::any, "unknown option '--bogus'"},
        {{"--bogus=3"}, Operands::any, "unknown option '--bogus=3'"},
        {{"--HELP"}, Operands::any, "unknown option '--HELP'"},
        {{"--ke=x"}, Operands::any, "unknown option '--ke=x'"},
        {{"-h"}, Operands::any, "unknown option '-h'"},
        {{"-keys=x"}, Operands::any, "unknown option '-keys=x'"},
        {{"--"}, Operands::any, "unknown option '--'"},
        {{"--=x"}, Operands::any, "unknown option '--=x'"},
        {{"--keys"}, Operands::any, "option --keys needs a value (--keys=...)"},
        {{"--keys="}, Operands::any, "option --keys needs a value (--keys=...)"},
        {{"--help=me"}, Operands::any, "option --help takes no value"},
        {{"--csv="}, Operands::any, "option --csv takes no value"},
        {{"--csv", "--csv"}, Operands::any, "option --csv given twice"},
        {{"--keys=a", "x", "--keys=a"}, Operands::any, "option --keys given twice"},
        {{"foo"}, Operands::none, "unexpected argument 'foo'"},
        {{"--csv", "-"}, Operands::none, "unexpected argument '-'"},
        // Read from the left: the first fault is the one reported.
        {{"--keys", "--bogus"}, Operands::any, "option --keys needs a value (--keys=...)"},
        {{"--bogus", "--keys"}, Operands::any, "unknown option '--bogus'"},
        {{"foo", "--bogus"}, Operands::none, "unexpected argument 'foo'"},
    };
    for (const Row& row : rows) {
        const Expected<Parsed, std::string> parsed = parseArguments(row.args, kSpecs, row.operands);
        ASSERT_FALSE(parsed) << shown(row.args);
        EXPECT_EQ(parsed.error(), row.error) << shown(row.args);
    }
}

// An absent option gives nullopt and a given flag gives "", so callers can tell them apart. The
// last lookup also shows that key is not found through the longer name keys.
TEST(ParseArguments, ValueOfAnOption) {
    const std::vector<std::string> args{"--keys=k", "--csv"};
    const Expected<Parsed, std::string> parsed = parseArguments(args, kSpecs, Operands::none);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->value("keys"), "k");
    EXPECT_EQ(parsed->value("csv"), "");
    EXPECT_EQ(parsed->value("key"), std::nullopt);
}

}  // namespace
}  // namespace dji::cli
