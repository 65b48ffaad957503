/*
 * Turns a UTF-8 key script into the list of keystrokes it types, each with the poll count written
 * before it, or 0. One Parser makes one pass over the text: parse takes plain characters itself
 * and hands braces to readBraces, which finds a named key or passes a poll mark to readPoll. The
 * mark waits in poll_ until push attaches it to the next keystroke. A mistake throws
 * KeyScriptError with line and column, so a caller never gets half a script.
 */
#include "host/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>

#include "host/text_input.h"
#include "pc/font.h"

namespace dji {

namespace {

struct NamedKey {
    std::string_view name;  // lower case
    Key key;
};

// Compared with the lower-cased name from the script, so an entry with a capital letter would
// never match.
constexpr std::array<NamedKey, 13> kNamedKeys{{
    {"enter", Key::character(kEnter)},
    {"tab", Key::character(kTab)},
    {"backtab", Key::extended(ExtKey::BackTab)},
    {"esc", Key::character(kEscape)},
    {"up", Key::extended(ExtKey::Up)},
    {"down", Key::extended(ExtKey::Down)},
    {"left", Key::extended(ExtKey::Left)},
    {"right", Key::extended(ExtKey::Right)},
    {"home", Key::extended(ExtKey::Home)},
    {"end", Key::extended(ExtKey::End)},
    {"backspace", Key::character(kBackspace)},
    {"delete", Key::extended(ExtKey::Delete)},
    {"space", Key::character(' ')},
}};

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // tolower is undefined for negative values, which bytes above 127 are where char is
        // signed; hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

class Parser {
public:
    explicit Parser(std::string_view utf8) : in_(utf8) {
        // substr stops at the end of the text, so a script shorter than three bytes is fine.
        // column_ stays 1, as the mark is not counted.
        if (in_.substr(0, 3) == "\xEF\xBB\xBF") {
            pos_ = 3;  // a byte order mark some editors write; not a keystroke
        }
    }

    std::vector<ScriptKey> parse() {
        std::vector<ScriptKey> keys;
        bool lineStart = true;
        while (pos_ < in_.size()) {
            // Line ends type nothing; Enter has to be written {Enter}. A waiting {Poll N} is kept
            // across them and across comments.
            if (atLineEnd()) {
                skipLineEnd();
                lineStart = true;
                continue;
            }
            // Only a '#' that is first on its line opens a comment; after a space or any other
            // character it is typed.
            const bool comment = lineStart && in_[pos_] == '#';
            lineStart = false;
            if (comment) {
                while (pos_ < in_.size() && !atLineEnd()) {
                    advance();
                }
                continue;
            }
            // Taken before anything is read, so that an error points at the start of the character
            // or brace, not past it.
            const int line = line_;
            const int column = column_;
            // "{{" is a literal brace, so "{{Tab}" types the five characters {Tab}. A lone '{' at
            // the very end goes to readBraces, which refuses it as unclosed.
            if (in_[pos_] == '{' && in_.substr(pos_, 2) != "{{") {
                readBraces(keys, line, column);
                continue;
            }
            const char32_t cp = advance();
            if (cp == '{') {
                advance();  // the second brace of "{{"
            }
            push(keys, Key::character(keystrokeByte(cp, line, column)));
        }
        // A mark at the end of the script has no keystroke left to go to.
        if (poll_ > 0) {
            throwPollWithoutKeystroke();
        }
        return keys;
    }

private:
    bool atLineEnd() const { return in_[pos_] == '\n' || in_[pos_] == '\r'; }

    void skipLineEnd() {
        // "\r\n" counts as one line end; a lone '\r' or '\n' counts as one too, which keeps line_
        // right for each style.
        if (in_.substr(pos_, 2) == "\r\n") {
            ++pos_;
        }
        ++pos_;
        ++line_;
        column_ = 1;
    }

    // Decodes the character at the read position and moves past it.
    char32_t advance() {
        // decodeUtf8 moves pos_ itself. Columns count characters, not bytes, and on bad input
        // column_ still names the offending one.
        const std::optional<char32_t> cp = decodeUtf8(in_, pos_);
        if (!cp) {
            throw KeyScriptError(line_, column_, "invalid UTF-8");
        }
        ++column_;
        return *cp;
    }

    // Reads "{...}" at the read position: a named key or a {Poll N} mark.
    void readBraces(std::vector<ScriptKey>& keys, int line, int column) {
        advance();
        const size_t first = pos_;
        // The name may not run over a line end, so a forgotten '}' is reported on its own line
        // instead of swallowing the script.
        while (pos_ < in_.size() && !atLineEnd() && in_[pos_] != '}') {
            advance();
        }
        if (pos_ == in_.size() || in_[pos_] != '}') {
            throw KeyScriptError(line, column,
                                 "'{' is not closed by '}' on its line (a literal '{' is {{)");
        }
        const std::string_view name = in_.substr(first, pos_ - first);
        advance();
        const std::string written = "{" + std::string(name) + "}";
        const std::string lower = lowerAscii(name);
        // The space matters: "{Polling}" is looked up as a key name and refused. "{Poll 3}" passes
        // on " 3", and "{Poll}" an empty count.
        if (lower == "poll" || lower.starts_with("poll ")) {
            readPoll(lower.substr(4), written, line, column);
            return;
        }
        const auto it = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                     [&](const NamedKey& k) { return k.name == lower; });
        if (it == kNamedKeys.end()) {
            throw KeyScriptError(line, column, "unknown key name " + written);
        }
        push(keys, it->key);
    }

    void readPoll(std::string_view count, const std::string& written, int line, int column) {
        // Checked before the fields are overwritten, so the error names the earlier mark and its
        // place.
        if (poll_ > 0) {
            throwPollWithoutKeystroke();
        }
        // With nothing but spaces, find_first_not_of gives npos; min cuts that to the size,
        // leaving an empty count that from_chars refuses.
        count.remove_prefix(std::min(count.find_first_not_of(' '), count.size()));
        int value = 0;
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
        // The number must reach the end of the count: "3x" and "3 " fail on `end`, a value too
        // large for int on `error`.
        if (error != std::errc() || end != count.data() + count.size() || value <= 0) {
            throw KeyScriptError(line, column,
                                 "{Poll N} needs a whole number N from 1 to " +
                                     std::to_string(std::numeric_limits<int>::max()) + ", not " +
                                     written);
        }
        poll_ = value;
        pollLine_ = line;
        pollColumn_ = column;
    }

    // The code page 437 byte typed for character `cp`. A NUL is refused: it is no key a
    // keyboard sends on its own.
    static uint8_t keystrokeByte(char32_t cp, int line, int column) {
        const int byte = cp437ByteOf(cp);
        // Zero and negative results part below: zero is NUL, negative a character the code page
        // lacks, such as U+20AC.
        if (byte > 0) {
            return static_cast<uint8_t>(byte);
        }
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        if (byte == 0) {
            throw KeyScriptError(line, column,
                                 std::string("character ") + code + " is not a keystroke");
        }
        std::string shown;
        appendUtf8(shown, cp);
        throw KeyScriptError(
            line, column,
            std::string("character ") + code + " '" + shown + "' is not in code page 437");
    }

    [[noreturn]] void throwPollWithoutKeystroke() const {
        throw KeyScriptError(pollLine_, pollColumn_,
                             "{Poll " + std::to_string(poll_) + "} is not followed by a keystroke");
    }

    void push(std::vector<ScriptKey>& keys, Key key) {
        // Clearing poll_ here gives the count to one keystroke: "{Poll 3}ab" yields a with 3 and b
        // with 0.
        keys.push_back(ScriptKey{key, poll_});
        poll_ = 0;
    }

    // A view of the caller's text, which must outlive the parser.
    std::string_view in_;
    size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    int poll_ = 0;  // > 0: a {Poll N} waits for its keystroke
    int pollLine_ = 0;
    int pollColumn_ = 0;
};

}  // namespace

// The message starts with the place, as in "3:7: unknown key name {Foo}"; the numbers are also
// kept apart in the object.
KeyScriptError::KeyScriptError(int line, int column, const std::string& reason)
    : std::runtime_error(std::to_string(line) + ":" + std::to_string(column) + ": " + reason),
      line_(line),
      column_(column) {}

std::vector<ScriptKey> parseKeyScript(std::string_view utf8) { return Parser(utf8).parse(); }

}  // namespace dji
