// libFuzzer target: the key script parser on any bytes. Besides the sanitizers' findings it
// checks the parser's promises: it gives keystrokes or throws KeyScriptError, nothing else;
// an error names a line of the script and a column on that line, and what() starts with
// them; every keystroke is one a keyboard makes, no more of them than the script has
// characters, and the script written back from them gives them again; CRLF line ends
// change nothing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "host/key_script.h"
#include "pc/font.h"

namespace {

using dji::ExtKey;
using dji::Key;
using dji::KeyScriptError;
using dji::ScriptKey;

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "key_script_fuzz: %s\n", what.c_str());
    std::abort();
}

struct Failure {
    int line;
    int column;
    std::string what;
    bool operator==(const Failure&) const = default;
};
using Outcome = std::variant<std::vector<ScriptKey>, Failure>;

Outcome parse(std::string_view script) {
    try {
        return dji::parseKeyScript(script);
    } catch (const KeyScriptError& e) {
        return Failure{e.line(), e.column(), e.what()};
    } catch (...) {
        broken("an exception other than KeyScriptError");
    }
}

// The bytes of each line: line ends are \n, \r\n and a lone \r; a byte order mark at the
// start takes no column.
std::vector<size_t> lineLengths(std::string_view script) {
    std::vector<size_t> lengths{0};
    for (size_t i = script.starts_with("\xEF\xBB\xBF") ? 3 : 0; i < script.size(); ++i) {
        if (script[i] == '\r' || script[i] == '\n') {
            if (script.substr(i, 2) == "\r\n") ++i;
            lengths.push_back(0);
        } else {
            ++lengths.back();
        }
    }
    return lengths;
}

void checkFailure(std::string_view script, const Failure& failure) {
    const std::vector<size_t> lengths = lineLengths(script);
    if (failure.line < 1 || static_cast<size_t>(failure.line) > lengths.size()) {
        broken("an error on line " + std::to_string(failure.line) + " of " +
               std::to_string(lengths.size()));
    }
    // A column counts characters, each at least one byte; one past the last is the end.
    const size_t columns = lengths[static_cast<size_t>(failure.line) - 1] + 1;
    if (failure.column < 1 || static_cast<size_t>(failure.column) > columns) {
        broken("an error in column " + std::to_string(failure.column) + " of a line of " +
               std::to_string(columns - 1) + " bytes");
    }
    const std::string place =
        std::to_string(failure.line) + ":" + std::to_string(failure.column) + ": ";
    if (!failure.what.starts_with(place) || failure.what.size() == place.size()) {
        broken("an error whose text is not LINE:COLUMN: reason: " + failure.what);
    }
}

// The names of the extended keys a keyboard makes.
constexpr std::array<std::pair<ExtKey, std::string_view>, 8> kNames{{
    {ExtKey::Up, "Up"},
    {ExtKey::Down, "Down"},
    {ExtKey::Left, "Left"},
    {ExtKey::Right, "Right"},
    {ExtKey::Home, "Home"},
    {ExtKey::End, "End"},
    {ExtKey::Delete, "Delete"},
    {ExtKey::BackTab, "BackTab"},
}};

// The script of `keys` on one line: each character byte as its code page 437 character
// ("{{" for a brace), each extended key by name, a {Poll N} before the keystroke it marks.
std::string written(const std::vector<ScriptKey>& keys) {
    std::string script;
    for (const ScriptKey& key : keys) {
        if (key.poll < 0) broken("a keystroke with a negative poll");
        if (key.poll > 0) script += "{Poll " + std::to_string(key.poll) + "}";
        if (key.key.ext == ExtKey::None) {
            if (key.key.ch == 0) {
                broken("a character keystroke no keyboard makes");
            }
            if (key.key.ch == '{') script += '{';
            dji::appendUtf8(script, dji::cp437ToUnicode(key.key.ch));
            continue;
        }
        const auto name =
            std::ranges::find(kNames, key.key.ext, &std::pair<ExtKey, std::string_view>::first);
        if (name == kNames.end() || key.key != Key::extended(key.key.ext)) {
            broken("an extended keystroke no keyboard makes");
        }
        script += "{" + std::string(name->second) + "}";
    }
    return script;
}

void checkKeys(std::string_view script, const std::vector<ScriptKey>& keys) {
    // A script that reads is UTF-8: its characters are the bytes that are no continuation.
    const auto characters = std::ranges::count_if(
        script, [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; });
    if (std::cmp_greater(keys.size(), characters)) {
        broken("more keystrokes than the script has characters");
    }
    const std::string again = written(keys);
    const Outcome reread = parse(again);
    if (reread != Outcome(keys)) broken("the keystrokes written back do not read back: " + again);
}

// The script with every lone \n made \r\n: the same lines, the same columns.
std::string withCrLf(std::string_view script) {
    std::string out;
    for (size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '\n' && (i == 0 || script[i - 1] != '\r')) out += '\r';
        out += script[i];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const Outcome outcome = parse(script);
    if (const auto* failure = std::get_if<Failure>(&outcome)) {
        checkFailure(script, *failure);
    } else {
        checkKeys(script, std::get<std::vector<ScriptKey>>(outcome));
    }
    if (parse(withCrLf(script)) != outcome) broken("CRLF line ends change what the script gives");
    return 0;
}
