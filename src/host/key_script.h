#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace dji {

// One keystroke of a key script. A keystroke with poll N > 0 is typed while the program
// works: the N-th non-waiting keyboard read after the previous keystroke was taken gets it.
// With poll 0 only a waiting read gets it.
struct ScriptKey {
    Key key;
    int poll = 0;
    bool operator==(const ScriptKey&) const = default;
};

// A script that cannot be read. what() is "LINE:COLUMN: reason"; the caller puts the file
// name in front. Lines and columns count from 1, columns in characters.
class KeyScriptError : public std::runtime_error {
public:
    KeyScriptError(int line, int column, const std::string& reason);
    int line() const { return line_; }
    int column() const { return column_; }

private:
    int line_ = 0;
    int column_ = 0;
};

// Parses a key script (UTF-8). Every character is one keystroke of its code page 437 byte,
// except:
// - line ends (\n, \r\n, a lone \r) are ignored; a line whose first character is '#' is a
//   comment;
// - {Name} is a named key, case-insensitive: Enter, Tab, BackTab, Esc, Up, Down, Left, Right,
//   Home, End, Backspace, Delete, Space; "{{" is a literal '{'; a '}' on its own is a literal
//   '}';
// - {Poll N}, N a whole number from 1 to 2147483647 (the largest int), marks the keystroke
//   that follows it (line ends and comments may come between).
// Throws KeyScriptError for an unknown name, an unterminated '{', a bad {Poll N} or one that
// no keystroke follows, a character outside code page 437, and invalid UTF-8.
std::vector<ScriptKey> parseKeyScript(std::string_view utf8);

}  // namespace dji
