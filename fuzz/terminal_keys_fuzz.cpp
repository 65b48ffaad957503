// libFuzzer target: the keys of the terminal frontend on any bytes typed at an xterm. The bytes
// go through a pipe into curses, set up as the terminal frontend sets it up, and what
// wget_wch reads goes through terminalKey. Besides the sanitizers' findings it checks that
// every key is one a keyboard makes, that no more keys come than bytes went in, and that a
// text without escape sequences types its characters one by one, as terminalKey takes
// each on its own.
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/terminal_keys.h"
#include "host/text_input.h"

namespace {

using dji::ExtKey;
using dji::Key;

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "terminal_keys_fuzz: %s\n", what.c_str());
    std::abort();
}

// Larger inputs would not fit the pipe at once; they teach nothing more.
constexpr size_t kLongest = 4096;

// The pipe that stands in for the terminal: the bytes are typed into one end, curses reads
// the other.
int typing = -1;
int reading = -1;

// Reads as the terminal frontend does: wget_wch until it finds nothing, and again while poll()
// says there is input. What curses keeps back then (a character cut off at the end; after
// bytes that are not UTF-8, sometimes the key behind them) is dropped, so that the next
// input starts afresh.
std::vector<Key> readKeys() {
    std::vector<Key> keys;
    pollfd input{reading, POLLIN, 0};
    do {
        wint_t code = 0;
        for (int status = wget_wch(stdscr, &code); status != ERR;
             status = wget_wch(stdscr, &code)) {
            if (const std::optional<Key> key = dji::terminalKey(status, code)) keys.push_back(*key);
        }
    } while (poll(&input, 1, 0) > 0);
    flushinp();
    return keys;
}

bool madeByAKeyboard(const Key& key) {
    switch (key.ext) {
    case ExtKey::None:
        return key.ch != 0;
    case ExtKey::Up:
    case ExtKey::Down:
    case ExtKey::Left:
    case ExtKey::Right:
    case ExtKey::Home:
    case ExtKey::End:
    case ExtKey::Delete:
    case ExtKey::BackTab:
        return key.ch == 0;
    default:
        return false;
    }
}

// The keys of `text` typed one character at a time, or nullopt when it holds an escape
// sequence or is not UTF-8.
std::optional<std::vector<Key>> characterKeys(std::string_view text) {
    std::vector<Key> keys;
    for (size_t pos = 0; pos < text.size();) {
        const std::optional<char32_t> cp = dji::decodeUtf8(text, pos);
        if (!cp || *cp == dji::kEscape) return std::nullopt;
        if (const std::optional<Key> key = dji::terminalKey(OK, static_cast<wint_t>(*cp))) {
            keys.push_back(*key);
        }
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    int ends[2];
    if (pipe(ends) != 0 || fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) broken("no pipe");
    reading = ends[0];
    typing = ends[1];
    FILE* in = fdopen(ends[0], "r");
    FILE* out = std::fopen("/dev/null", "w");
    if (in == nullptr || out == nullptr || newterm("xterm", out, in) == nullptr) {
        broken("curses cannot read an xterm from a pipe");
    }
    dji::setUpKeyInput(0);  // the bytes are all there: no waiting for the rest of a sequence
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), std::min(size, kLongest));
    if (write(typing, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
        broken("the pipe took only part of the input");
    }
    const std::vector<Key> keys = readKeys();
    if (keys.size() > typed.size()) broken("more keys than bytes typed");
    for (const Key& key : keys) {
        if (!madeByAKeyboard(key)) broken("a key no keyboard makes");
    }
    if (const std::optional<std::vector<Key>> expected = characterKeys(typed);
        expected && keys != *expected) {
        broken("a text without escape sequences gives other keys than its characters");
    }
    return 0;
}
