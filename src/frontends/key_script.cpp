/*
 * Turns the UTF-8 text of a key script into a list of keystrokes, each with the poll count set
 * before it. Parser goes through the text once with a single read position: parse() tells line
 * ends, comments, brace marks and typed characters apart, and advance() decodes and checks the
 * characters. A {Poll N} mark adds no keystroke; it waits in poll_ until push() attaches it to the
 * next key and sets poll_ back to 0. An error throws KeyScriptError with the position of the
 * faulty item, so a partial list is not returned.
 */
#include "frontends/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

#include "pc/font.h"

namespace dji {

namespace {

struct NamedKey {
    std::string_view name;  // lower case
    Key key;
};

// Names must be lower case here, since readBraces() lowers only the script's spelling before it
// compares. The array size has to grow with the list.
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

// The code page 437 byte that shows code point `cp`, or -1. ASCII stands for itself; the
// other characters are found in the reverse of the glyph table's Unicode mapping.
int cp437ByteOf(char32_t cp) {
    // Returned before the table is searched, so a control character such as U+0009 gives byte 9
    // whatever glyph that byte has.
    if (cp < 0x80) {
        return static_cast<int>(cp);
    }
    // Built on the first call and kept. The pairs sort by code point and then by byte, so the
    // search below, with byte 0, lands on the lowest byte if several share a code point.
    static const auto reverse = [] {
        std::array<std::pair<char32_t, uint8_t>, 256> table{};
        for (int b = 0; b < 256; ++b) {
            table[b] = {cp437ToUnicode(static_cast<uint8_t>(b)), static_cast<uint8_t>(b)};
        }
        std::sort(table.begin(), table.end());
        return table;
    }();
    auto it = std::lower_bound(reverse.begin(), reverse.end(), std::pair<char32_t, uint8_t>{cp, 0});
    return it != reverse.end() && it->first == cp ? it->second : -1;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, and a byte of a UTF-8 sequence can be negative as a plain char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

class Parser {
public:
    explicit Parser(std::string_view utf8) : in_(utf8) {
        if (in_.substr(0, 3) == "\xEF\xBB\xBF") {
            pos_ = 3;  // a byte order mark some editors write; not a keystroke
        }
    }

    std::vector<ScriptKey> parse() {
        std::vector<ScriptKey> keys;
        bool lineStart = true;
        while (pos_ < in_.size()) {
            // A line end types nothing, so a script has to write {Enter} for the Enter key.
            if (atLineEnd()) {
                skipLineEnd();
                lineStart = true;
                continue;
            }
            // Only a # in the first column starts a comment: "a#b" gives three keystrokes.
            const bool comment = lineStart && in_[pos_] == '#';
            lineStart = false;
            if (comment) {
                while (pos_ < in_.size() && !atLineEnd()) {
                    // Comment text is decoded too, so invalid UTF-8 inside a comment is also an
                    // error.
                    advance();
                }
                continue;
            }
            // Kept before anything is read, because advance() moves column_ and an error should
            // point at the start of the item.
            const int line = line_;
            const int column = column_;
            // A doubled brace falls through to the typed characters: "{{up}" gives the four
            // keystrokes {, u, p and }. A closing brace outside a mark needs no doubling.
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
        // Line ends and comments leave poll_ alone, so a mark may stand on a line before its key;
        // only the end of the script shows that no key follows.
        if (poll_ > 0) {
            throwPollWithoutKeystroke();
        }
        return keys;
    }

private:
    bool atLineEnd() const { return in_[pos_] == '\n' || in_[pos_] == '\r'; }

    void skipLineEnd() {
        // A "\r\n" pair counts as one line end; a single '\r' or '\n' counts as one too.
        if (in_.substr(pos_, 2) == "\r\n") {
            ++pos_;
        }
        ++pos_;
        ++line_;
        column_ = 1;
    }

    // Decodes the character at the read position and moves past it.
    char32_t advance() {
        const auto byte = [&](size_t i) { return static_cast<uint8_t>(in_[pos_ + i]); };
        const uint8_t lead = byte(0);
        int length = 0;
        char32_t cp = 0;
        // These bounds apply to the second byte only; later bytes may be anything from 0x80 to
        // 0xBF.
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        } else {
            // Reached by a continuation byte without a lead, by 0xC0 and 0xC1, which could only
            // spell values below 0x80, and by 0xF5 and above.
            throw KeyScriptError(line_, column_, "invalid UTF-8");
        }
        for (int i = 1; i < length; ++i) {
            // The length test comes first, so a sequence cut off by the end of the text is refused
            // without reading past it.
            if (pos_ + i >= in_.size() || byte(i) < (i == 1 ? low : 0x80) ||
                byte(i) > (i == 1 ? high : 0xBF)) {
                throw KeyScriptError(line_, column_, "invalid UTF-8");
            }
            // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82 and ends
            // as 0x20AC.
            cp = (cp << 6) | (byte(i) & 0x3F);
        }
        pos_ += length;
        // Columns count characters, not bytes, so a three-byte character moves the column by one.
        ++column_;
        return cp;
    }

    // Reads "{...}" at the read position: a named key or a {Poll N} mark.
    void readBraces(std::vector<ScriptKey>& keys, int line, int column) {
        advance();
        const size_t first = pos_;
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
        if (lower == "poll" || lower.starts_with("poll ")) {
            // What is left after "poll" is empty or starts with a space, as in " 12". The
            // temporary string lives until the call returns, so the view that readPoll() takes
            // stays valid.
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
        if (poll_ > 0) {
            throwPollWithoutKeystroke();
        }
        // With no digits at all, find_first_not_of gives npos; min cuts that to the length, since
        // remove_prefix must not go beyond the view. from_chars then fails on the empty text.
        count.remove_prefix(std::min(count.find_first_not_of(' '), count.size()));
        int value = 0;
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
        // The test of end refuses trailing text, as in "12x" or "12 "; a number too large for int
        // is reported in error.
        if (error != std::errc() || end != count.data() + count.size() || value <= 0) {
            throw KeyScriptError(line, column,
                                 "{Poll N} needs a positive whole number N, not " + written);
        }
        poll_ = value;
        pollLine_ = line;
        pollColumn_ = column;
    }

    // The code page 437 byte typed for character `cp`. A NUL is refused: it is no key a
    // keyboard sends on its own.
    static uint8_t keystrokeByte(char32_t cp, int line, int column) {
        const int byte = cp437ByteOf(cp);
        if (byte > 0) {
            return static_cast<uint8_t>(byte);
        }
        char code[16];
        // Pads to four digits but lets longer values through: the longest, U+10FFFF, takes 9 of
        // the 16 bytes with its NUL.
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        if (byte == 0) {
            throw KeyScriptError(line, column, std::string("character ") + code +
                                                   " is not a keystroke");
        }
        std::string shown;
        appendUtf8(shown, cp);
        throw KeyScriptError(line, column, std::string("character ") + code + " '" + shown +
                                               "' is not in code page 437");
    }

    [[noreturn]] void throwPollWithoutKeystroke() const {
        throw KeyScriptError(pollLine_, pollColumn_,
                             "{Poll " + std::to_string(poll_) + "} is not followed by a keystroke");
    }

    void push(std::vector<ScriptKey>& keys, Key key) {
        keys.push_back(ScriptKey{key, poll_});
        poll_ = 0;
    }

    std::string_view in_;
    size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    int poll_ = 0;  // > 0: a {Poll N} waits for its keystroke
    int pollLine_ = 0;
    int pollColumn_ = 0;
};

}  // namespace

KeyScriptError::KeyScriptError(int line, int column, const std::string& reason)
    : std::runtime_error(std::to_string(line) + ":" + std::to_string(column) + ": " + reason),
      line_(line),
      column_(column) {}

std::vector<ScriptKey> parseKeyScript(std::string_view utf8) {
    return Parser(utf8).parse();
}

}  // namespace dji
