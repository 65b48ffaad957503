/*
 * Checks the parser that turns a key script, UTF-8 text with key names in braces, into a list of
 * keystrokes, or throws an error that gives line, column and reason. Two tables drive it: good
 * scripts with the exact keys they give, and bad ones with the place and words of the refusal. A
 * {Poll N} is no keystroke itself; its number goes into the keystroke that follows.
 */
#include "host/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dji {
namespace {

// A poll of 0 stands for a keystroke with no {Poll N} before it.
ScriptKey ch(uint8_t c, int poll = 0) { return ScriptKey{Key::character(c), poll}; }
ScriptKey ext(ExtKey e, int poll = 0) { return ScriptKey{Key::extended(e), poll}; }

// One key for each byte, so it suits ASCII text; characters beyond it are written as code page 437
// bytes with ch().
std::vector<ScriptKey> chars(std::string_view text) {
    std::vector<ScriptKey> keys;
    for (char c : text) {
        keys.push_back(ch(static_cast<uint8_t>(c)));
    }
    return keys;
}

struct GoodScript {
    // Becomes part of the test's name, so it must be unique within its table and made of letters
    // and digits, without spaces.
    const char* name;
    std::string script;
    std::vector<ScriptKey> keys;
};

class GoodScriptTest : public testing::TestWithParam<GoodScript> {};

TEST_P(GoodScriptTest, GivesTheKeystrokes) {
    EXPECT_EQ(parseKeyScript(GetParam().script), GetParam().keys);
}

// Line ends give no key, so a carriage return has to be written {Enter}. A '#' opens a comment
// only as the first character of a line: in "x#y\n #" both are keys. Braces pair from the left:
// "{{{{Enter}" is two literal braces and then the plain text "Enter}". A byte order mark is
// dropped before the comment check, so a '#' right after it still opens one. A poll number
// outlives line ends and comments: "{POLL  12}\n# wait\nx" gives x with 12.
INSTANTIATE_TEST_SUITE_P(
    KeyScript, GoodScriptTest,
    testing::Values(
        GoodScript{"Empty", "", {}}, GoodScript{"PlainCharacters", "a Z9", chars("a Z9")},
        GoodScript{"LineEndsIgnored", "a\nb\r\nc\rd\n", chars("abcd")},
        GoodScript{"CommentLines", "# a comment {Entr} \xE2\x82\xAC\nx\n#\n", chars("x")},
        GoodScript{"HashInsideALineIsAKey", "x#y\n #", chars("x#y #")},
        GoodScript{"ControlCharactersAsThemselves", "\t\x1b", {ch(9), ch(27)}},
        GoodScript{"NamedKeys",
                   "{Enter}{Tab}{BackTab}{Esc}{Up}{Down}{Left}{Right}{Home}{End}{Backspace}"
                   "{Delete}{Space}",
                   {ch(13), ch(9), ext(ExtKey::BackTab), ch(27), ext(ExtKey::Up), ext(ExtKey::Down),
                    ext(ExtKey::Left), ext(ExtKey::Right), ext(ExtKey::Home), ext(ExtKey::End),
                    ch(8), ext(ExtKey::Delete), ch(32)}},
        GoodScript{
            "NamesIgnoreCase", "{enter}{ESC}{bAcKtAb}", {ch(13), ch(27), ext(ExtKey::BackTab)}},
        GoodScript{"DoubleBraceIsABrace", "{{{{Enter}", chars("{{Enter}")},
        GoodScript{"LoneClosingBraceIsABrace", "}a}}", chars("}a}}")},
        GoodScript{"Cp437Characters",
                   "\xC3\xA9\xE2\x96\x91\xE2\x98\xBA\xE2\x8C\x82\xC2\xA0\xCF\x80",
                   {ch(0x82), ch(0xB0), ch(0x01), ch(0x7F), ch(0xFF), ch(0xE3)}},
        GoodScript{"ByteOrderMarkSkipped", "\xEF\xBB\xBF# comment\na", chars("a")},
        GoodScript{"PollMarksTheNextKeystroke", "a{Poll 3}b{Enter}", {ch('a'), ch('b', 3), ch(13)}},
        GoodScript{"PollOnANamedKey", "{poll 1}{Esc}", {ch(27, 1)}},
        GoodScript{"PollAcrossLineEndsAndComments", "{POLL  12}\n# wait\nx", {ch('x', 12)}},
        GoodScript{"PollLeadingZeros", "{Poll 007}{{", {ch('{', 7)}},
        GoodScript{"PollAtTheBound", "{Poll 2147483647}x", {ch('x', 2147483647)}}),
    [](const testing::TestParamInfo<GoodScript>& script) { return script.param.name; });

struct BadScript {
    const char* name;
    // A std::string, since one script holds a NUL, at which a plain C string would end.
    std::string script;
    int line;
    int column;
    std::string reason;
};

class BadScriptTest : public testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, NamesLineColumnAndReason) {
    const BadScript& bad = GetParam();
    try {
        parseKeyScript(bad.script);
        FAIL() << "no error";
    } catch (const KeyScriptError& e) {
        EXPECT_EQ(e.line(), bad.line);
        EXPECT_EQ(e.column(), bad.column);
        // The message carries the place as well, as in "3:7: unknown key name {Entr}".
        EXPECT_EQ(std::string(e.what()),
                  std::to_string(bad.line) + ":" + std::to_string(bad.column) + ": " + bad.reason);
    }
}

// The case adds the braces as the script has them, case and spaces kept. The bound is 2^31 - 1,
// the largest 32-bit int.
const std::string kNotInRange = "{Poll N} needs a whole number N from 1 to 2147483647, not ";
const std::string kUnclosed = "'{' is not closed by '}' on its line (a literal '{' is {{)";

// Lines and columns count from 1, and columns count characters, not bytes: in
// "\xC3\xA9\xC3\xA9{x}" the brace is the fifth byte but column 3. An error points to where the
// faulty piece begins: an unclosed brace at its '{', a poll with no keystroke after it at the
// poll, not at the end of the script. Comments are skipped as keys but still have to be valid
// UTF-8. Overlong forms, surrogates and values past U+10FFFF are refused like broken sequences.
INSTANTIATE_TEST_SUITE_P(
    KeyScript, BadScriptTest,
    testing::Values(
        BadScript{"UnknownName", "x\ny\nabcdef{Entr}", 3, 7, "unknown key name {Entr}"},
        BadScript{"EmptyName", "{}", 1, 1, "unknown key name {}"},
        BadScript{"NameWithSpaces", "{ Enter }", 1, 1, "unknown key name { Enter }"},
        BadScript{"ColumnsCountCharacters", "\xC3\xA9\xC3\xA9{x}", 1, 3, "unknown key name {x}"},
        BadScript{"CrLfCountsOneLine", "a\r\n\r\nb{Entr}", 3, 2, "unknown key name {Entr}"},
        BadScript{"UnterminatedAtEnd", "abc{Enter", 1, 4, kUnclosed},
        BadScript{"UnterminatedAtLineEnd", "{Ent\ner}", 1, 1, kUnclosed},
        BadScript{"PollZero", "{Poll 0}x", 1, 1, kNotInRange + "{Poll 0}"},
        BadScript{"PollNegative", "{Poll -2}x", 1, 1, kNotInRange + "{Poll -2}"},
        BadScript{"PollPlusSign", "{Poll +2}x", 1, 1, kNotInRange + "{Poll +2}"},
        BadScript{"PollWithoutNumber", "{Poll}x", 1, 1, kNotInRange + "{Poll}"},
        BadScript{"PollNotANumber", "a{poll x}x", 1, 2, kNotInRange + "{poll x}"},
        BadScript{"PollFraction", "{Poll 1.5}x", 1, 1, kNotInRange + "{Poll 1.5}"},
        BadScript{"PollTrailingSpace", "{Poll 2 }x", 1, 1, kNotInRange + "{Poll 2 }"},
        BadScript{"PollTooLarge", "{Poll 99999999999}x", 1, 1, kNotInRange + "{Poll 99999999999}"},
        BadScript{"PollPastTheBound", "{Poll 2147483648}x", 1, 1,
                  kNotInRange + "{Poll 2147483648}"},
        BadScript{"PollAtTheEnd", "ab\n{Poll 2}\n# nothing follows\n", 2, 1,
                  "{Poll 2} is not followed by a keystroke"},
        BadScript{"PollBeforePoll", "a{Poll 2}{Poll 3}b", 1, 2,
                  "{Poll 2} is not followed by a keystroke"},
        BadScript{"NotInCodePage437", "ab\xE2\x82\xAC", 1, 3,
                  "character U+20AC '\xE2\x82\xAC' is not in code page 437"},
        BadScript{"NulIsNoKeystroke", std::string("a\0b", 3), 1, 2,
                  "character U+0000 is not a keystroke"},
        BadScript{"InvalidLeadByte", "a\xFF", 1, 2, "invalid UTF-8"},
        BadScript{"StrayContinuationByte", "\x80", 1, 1, "invalid UTF-8"},
        BadScript{"TruncatedSequence", "ab\xC3", 1, 3, "invalid UTF-8"},
        BadScript{"BadContinuation", "\xE2\x96x", 1, 1, "invalid UTF-8"},
        BadScript{"OverlongForm", "\xC0\xAF", 1, 1, "invalid UTF-8"},
        BadScript{"OverlongThreeBytes", "\xE0\x80\xAF", 1, 1, "invalid UTF-8"},
        BadScript{"Surrogate", "\xED\xA0\x80", 1, 1, "invalid UTF-8"},
        BadScript{"BeyondUnicode", "\xF4\x90\x80\x80", 1, 1, "invalid UTF-8"},
        BadScript{"InvalidInAComment", "x\n# \xFF\n", 2, 3, "invalid UTF-8"}),
    [](const testing::TestParamInfo<BadScript>& script) { return script.param.name; });

}  // namespace
}  // namespace dji
