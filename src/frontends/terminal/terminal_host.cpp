// The terminal frontend: the screen in the terminal through ncursesw. Graphics pages are sixel
// images where the terminal takes them, block or braille characters elsewhere.
#include <curses.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/terminal/sixel_image.h"
#include "frontends/terminal/terminal_description.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/terminal/terminal_keys.h"
#include "frontends/terminal/terminal_picture.h"
#include "frontends/terminal/terminal_rescue.h"
#include "frontends/terminal/terminal_title.h"
#include "host/frontend_unavailable.h"
#include "host/key_help.h"
#include "host/pacing.h"
#include "host/page_history.h"
#include "host/passing_note.h"
#include "host/screenshot.h"
#include "host/tone_length.h"
#include "pc/font.h"
#include "pc/machine.h"

namespace dji {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kSixelInterval{200};  // a whole sixel page costs far more to send
// How long the terminal's answers may take. The last of them ends the wait, so only a terminal
// that answers nothing waits this out.
constexpr milliseconds kReplyWait{400};
constexpr int kEscapeDelay_ms = 25;
constexpr char32_t kLightShade = U'\u2591';
constexpr uint8_t kHelpAttr = 0x1F;  // white on blue
constexpr uint8_t kNoteAttr = 0x70;  // black on light grey

using ColourTable = std::array<TerminalColour, 16>;

// The steady clock's time, the clock of the pacing.
Pacing::Time clockTime() { return SteadyClock::now().time_since_epoch(); }

// Standard input and output must be the terminal, one that can show the screen. Code page 437
// is shown as Unicode, which takes a UTF-8 character type; only LC_CTYPE is set, so that no
// number the program formats changes with the user's locale. Returns what gives the terminal
// back.
std::string takeTerminal() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        throw FrontendUnavailable("standard input and output are not a terminal");
    }
    std::string giveBack = terminalGiveBack(STDOUT_FILENO);
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    return giveBack;
}

// What the terminal says of itself before curses starts.
struct TerminalAnswers {
    bool sixel = false;                // it lists sixel graphics among its device attributes
    std::optional<CellSize> cellSize;  // its answer to the window-size queries
};

// Asks the terminal for the size of its cells (CSI 16 t and CSI 14 t, which many terminals
// do not answer) and for its primary device attributes, then for the cursor position, which
// every terminal answers: a terminal answers in order, so once that answer is in, no other
// is still to come. A terminal that answers nothing costs kReplyWait at start.
TerminalAnswers askTerminal() {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {
        return {};
    }
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    constexpr std::string_view kQueries = "\x1b[16t\x1b[14t\x1b[c\x1b[6n";
    std::string reply;
    if (write(STDOUT_FILENO, kQueries.data(), kQueries.size()) ==
        static_cast<ssize_t>(kQueries.size())) {
        const auto deadline = SteadyClock::now() + kReplyWait;
        // A byte at a time, so that nothing past the last answer is read: a key typed after
        // it is left to curses, and no answer reaches curses as keys.
        while (!endsWithPositionReport(reply)) {
            const auto left =
                std::chrono::duration_cast<milliseconds>(deadline - SteadyClock::now());
            pollfd in{STDIN_FILENO, POLLIN, 0};
            char byte = 0;
            if (left.count() <= 0 || poll(&in, 1, static_cast<int>(left.count())) <= 0 ||
                read(STDIN_FILENO, &byte, 1) != 1) {
                break;
            }
            reply.push_back(byte);
        }
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    winsize size{};
    const bool sized = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0;
    return {offersSixel(reply),
            repliedCellSize(reply, sized ? size.ws_row : 0, sized ? size.ws_col : 0)};
}

// The curses screen, from newterm to endwin: the terminal is given back on every way out.
class CursesScreen {
public:
    CursesScreen() : screen_(newterm(nullptr, stdout, stdin)) {
        if (screen_ == nullptr) {
            throw FrontendUnavailable("curses cannot use this terminal (" + termNamed() + ")");
        }
    }
    ~CursesScreen() {
        endwin();
        delscreen(screen_);
    }
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

private:
    SCREEN* screen_ = nullptr;
};

class TerminalHost final : public Host {
public:
    explicit TerminalHost(const StopSignals& signals);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    // Shows the screen, then sleeps in poll() on the terminal and the stop signals until a
    // keystroke or a click comes. Throws ProgramExit when the terminal has gone.
    void waitForKey(Machine& machine) override;
    void pollKeys(Machine& machine) override;
    // Rings the terminal's bell and waits as long as the tone lasts.
    void tone(Machine& machine, Tone tone) override;
    void present(Machine& machine) override;

private:
    // Takes what was typed; throws ProgramExit for a stop signal. While the terminal is too
    // small to show the screen, keystrokes are dropped: they were typed blind. F1 and F12 are
    // the frontend's; while the keys are shown, what is typed or clicked only closes them.
    void readInput(Machine& machine);
    // The press of a mouse button: on the text screen with the left one, a click of its cell.
    void takeClick(Machine& machine);
    void takeFrontendKey(FrontendKey key, const Machine& machine);
    void closeHelp();
    bool tooSmall() const { return LINES < kLeastLines || COLS < TextScreen::kCols; }
    // Draws the screen, the keys over it where they are shown and the screenshot's note.
    void show(const Machine& machine);
    void drawTooSmall();
    void drawText(const TextScreen& text, ScreenOrigin origin);
    void drawPage(const IndexedImage& image, const PageArea& area);
    void sendSixel(const IndexedImage& image, const SixelPlace& place);
    void drawHelp(ScreenOrigin origin);
    // Where the terminal takes no title: on line `below`, under what is shown from column
    // `col`, or on the terminal's last line.
    void drawNote(int below, int col);
    // The pixels of the terminal's cells: TIOCGWINSZ, else its answer; nullopt when neither
    // tells.
    std::optional<CellSize> cellPixels() const;
    ColourTable colourTable(const std::vector<Rgb>& palette) const;
    // Writes a character in this look at (line, col).
    void put(int line, int col, char32_t ch, const CellLook& look);
    // Writes `text`, code page 437, in the look of text attribute `attr` from (line, col).
    void putText(int line, int col, std::string_view text, uint8_t attr);
    // Reads the input and shows the screen, each no more often than its interval.
    void keepUp(Machine& machine);
    // The machine's status words as the terminal's title, where it takes one.
    void showTitle(const Machine& machine);
    // Writes straight to the terminal, past curses.
    void send(std::string_view text);
    // What the frontend says itself in place of the status words, if anything.
    std::string ownWords() const {
        return note_.words().empty() ? history_.words() : note_.words();
    }

    const StopSignals& signals_;
    PixelCells pixels_;
    // From before the terminal is asked anything to after curses gave it back: a signal that
    // ends the program at once gives the terminal back first.
    TerminalRescue rescue_;
    TerminalAnswers answers_;
    CursesScreen screen_;
    int colours_ = 0;  // what terminalColour is asked for; 0: the terminal has no colours
    Pacing pacing_;
    bool imageOnScreen_ = false;        // a sixel image covers what curses believes is there
    bool titled_ = false;               // the terminal takes a title
    std::optional<std::string> title_;  // the title set, once one is
    int titleContinued_ = 0;            // the continues after a stop before it was set
    bool help_ = false;                 // the keys are shown over the screen
    ScreenOrigin textShown_;            // where the text screen was last shown, for clicks
    PassingNote note_;                  // what became of a screenshot
    PageHistory history_;               // the pages of the chart shown, to page back through
};

// The characters of the Linux console's font, where standard output is that console;
// nullopt elsewhere.
std::optional<std::vector<char32_t>> consoleFontCharacters() {
    unimapdesc map{};
    // Asked with no room for them, the console says how many characters it has.
    if (ioctl(STDOUT_FILENO, GIO_UNIMAP, &map) != 0 && errno != ENOMEM) {
        return std::nullopt;
    }
    std::vector<unipair> pairs(map.entry_ct);
    map.entries = pairs.data();
    if (ioctl(STDOUT_FILENO, GIO_UNIMAP, &map) != 0) {
        return std::nullopt;
    }
    std::vector<char32_t> characters;
    for (size_t i = 0; i < pairs.size() && i < map.entry_ct; ++i) {
        characters.push_back(pairs[i].unicode);
    }
    return characters;
}

// The cells graphics pages are shown in without sixel, as DJICHART_TERMINAL_PIXELS chooses,
// else the clearest that the terminal's font shows.
PixelCells chosenPixelCells() {
    const char* name = std::getenv("DJICHART_TERMINAL_PIXELS");
    if (name == nullptr || *name == '\0') {
        const char* term = std::getenv("TERM");
        return bestPixelCells(consoleFontCharacters(), term == nullptr ? "" : term);
    }
    if (const std::optional<PixelCells> pixels = pixelCellsNamed(name)) {
        return *pixels;
    }
    throw FrontendUnavailable(std::string("DJICHART_TERMINAL_PIXELS is '") + name +
                              "'; it takes half, quadrant or braille");
}

TerminalHost::TerminalHost(const StopSignals& signals)
    : signals_(signals),
      pixels_(chosenPixelCells()),
      rescue_(STDOUT_FILENO, takeTerminal()),
      answers_(askTerminal()) {
    setUpKeyInput(kEscapeDelay_ms);
    setUpMouse();
    if (has_colors()) {
        start_color();
        colours_ = COLORS >= 256 ? 256 : COLORS >= 16 ? 16 : 8;
    }
    const char* term = std::getenv("TERM");
    titled_ = term != nullptr && takesTitle(term);
}

TerminalHost::~TerminalHost() {
    if (title_) {
        send(restoreTitleSequence());
    }
}

void TerminalHost::send(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void TerminalHost::showTitle(const Machine& machine) {
    if (!titled_) {
        return;
    }
    const std::string own = ownWords();
    std::string title = titleFor(own.empty() ? machine.status() : own);
    // After a stop the shell may have set a title of its own.
    if (title != title_ || signals_.continued() != titleContinued_) {
        send(setTitleSequence(title, !title_));
        title_ = std::move(title);
        titleContinued_ = signals_.continued();
    }
}

void TerminalHost::waitForKey(Machine& machine) {
    history_.waitStarts(machine);
    readInput(machine);
    while (!machine.inputPending()) {
        if (pacing_.needsShow(machine)) {
            show(machine);
        }
        showTitle(machine);
        std::array<pollfd, 2> waits{{{STDIN_FILENO, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}}};
        // A resize interrupts the wait (EINTR); the input then holds KEY_RESIZE. A note wakes
        // it when it is to go.
        const std::optional<Pacing::Time> noteLeft = note_.left(clockTime());
        poll(waits.data(), waits.size(),
             noteLeft ? static_cast<int>(std::chrono::ceil<milliseconds>(*noteLeft).count()) : -1);
        readInput(machine);
        if (!machine.inputPending() && (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            throw ProgramExit{};
        }
    }
}

void TerminalHost::pollKeys(Machine& machine) { keepUp(machine); }

void TerminalHost::tone(Machine& machine, Tone tone) {
    readInput(machine);
    if (pacing_.needsShow(machine)) {
        show(machine);
    }
    beep();
    const auto end = SteadyClock::now() + toneLength(tone);
    for (auto now = SteadyClock::now(); now < end; now = SteadyClock::now()) {
        pollfd wake{signals_.wakeFd(), POLLIN, 0};
        const auto left = std::chrono::ceil<milliseconds>(end - now);
        poll(&wake, 1, static_cast<int>(left.count()));
        if (signals_.caught() != 0) {
            throw ProgramExit{};
        }
    }
}

void TerminalHost::present(Machine& machine) { keepUp(machine); }

void TerminalHost::readInput(Machine& machine) {
    pacing_.inputTaken(clockTime());
    if (note_.lapse(clockTime())) {
        pacing_.expose();  // the line that said it goes
    }
    wint_t code = 0;
    for (int status = wget_wch(stdscr, &code); status != ERR; status = wget_wch(stdscr, &code)) {
        if (status == KEY_CODE_YES && code == KEY_RESIZE) {
            pacing_.expose();
        } else if (status == KEY_CODE_YES && code == KEY_MOUSE) {
            takeClick(machine);
        } else if (tooSmall()) {
            continue;
        } else if (help_) {
            closeHelp();
        } else if (const std::optional<FrontendKey> own = frontendKey(status, code)) {
            takeFrontendKey(*own, machine);
        } else if (const std::optional<Key> key = terminalKey(status, code)) {
            // The newest page again, and what the program does next.
            const bool noted = note_.clear();
            if (history_.keyPassedOn() || noted) {
                pacing_.expose();
            }
            machine.keyboard.push(*key);
        }
    }
    if (signals_.caught() != 0) {
        throw ProgramExit{};
    }
}

void TerminalHost::takeClick(Machine& machine) {
    MEVENT event{};
    if (getmouse(&event) != OK || tooSmall()) {
        return;
    }
    if (help_) {
        closeHelp();
        return;
    }
    // Clicks work the forms, which live on the text screen.
    if ((event.bstate & BUTTON1_PRESSED) == 0 || machine.vga.mode() != VideoMode::Text80) {
        return;
    }
    if (const std::optional<Click> click = screenCellAt(textShown_, event.y, event.x)) {
        machine.pointer.push(*click);
    }
}

void TerminalHost::takeFrontendKey(FrontendKey key, const Machine& machine) {
    switch (key) {
    case FrontendKey::help:
        help_ = true;
        break;
    case FrontendKey::screenshot:
        note_.say(takeScreenshot(history_.shownImage(machine), std::time(nullptr)), clockTime());
        break;
    case FrontendKey::olderPage:
    case FrontendKey::newerPage:
        if (!(key == FrontendKey::olderPage ? history_.older() : history_.newer())) {
            return;
        }
        note_.clear();  // the title says which page is shown
        break;
    }
    pacing_.expose();
}

void TerminalHost::closeHelp() {
    help_ = false;
    pacing_.expose();
    if (imageOnScreen_) {
        clearok(curscr, TRUE);  // the next refresh clears the keys and the image away
        imageOnScreen_ = false;
    }
}

void TerminalHost::show(const Machine& machine) {
    showTitle(machine);
    const bool graphics = machine.vga.mode() == VideoMode::Graphics12h;
    const bool sixelPage = graphics && answers_.sixel && !tooSmall();
    if (imageOnScreen_ && !sixelPage) {
        clearok(curscr, TRUE);  // the next refresh clears the image away
        imageOnScreen_ = false;
    }
    const ScreenOrigin origin = textOrigin(machine.text, LINES, COLS);
    erase();  // after a resize the screen stands elsewhere
    curs_set(0);
    // For the screenshot's note: the line below what is shown, and its first column.
    int below = origin.row + origin.lines();
    int left = origin.col;
    if (tooSmall()) {
        drawTooSmall();
    } else if (!graphics) {
        drawText(machine.text, origin);
        textShown_ = origin;
    } else if (!sixelPage) {
        const PageArea area = pageCells(LINES, COLS, cellPixels());
        drawPage(history_.shownImage(machine), area);
        below = area.row + area.rows;
        left = area.col;
    } else {
        const SixelPlace place = sixelPlace(LINES, COLS, cellPixels());
        below = LINES - 1;
        left = place.col;
        if (!help_ || !imageOnScreen_) {
            // Under the keys the image stays as it is; curses' cells under it are blank.
            refresh();
            sendSixel(history_.shownImage(machine), place);
        }
    }
    if (!tooSmall()) {
        if (help_) {
            drawHelp(origin);
        }
        drawNote(below, left);
        const std::optional<int> cursorLine = origin.lineOf(machine.text.cursorRow());
        if (!graphics && !help_ && cursorLine) {
            move(*cursorLine, origin.col + machine.text.cursorCol());
            curs_set(1);
        }
    }
    refresh();
    pacing_.shown(machine, clockTime());
}

void TerminalHost::drawTooSmall() {
    mvprintw(0, 0, "djichart needs a terminal of %d x %d;", TextScreen::kCols, kLeastLines);
    mvprintw(1, 0, "this one is %d x %d.", COLS, LINES);
    mvprintw(2, 0, "Make it larger to go on.");
}

ColourTable TerminalHost::colourTable(const std::vector<Rgb>& palette) const {
    ColourTable table{};
    for (size_t i = 0; i < table.size() && i < palette.size(); ++i) {
        // Without colours the 8-colour answer still tells dark from light.
        table[i] = terminalColour(palette[i], colours_ == 0 ? 8 : colours_);
    }
    return table;
}

void TerminalHost::put(int line, int col, char32_t ch, const CellLook& look) {
    const wchar_t shown[2] = {static_cast<wchar_t>(look.shaded ? kLightShade : ch), L'\0'};
    attr_t attributes = A_NORMAL;
    attributes |= look.bold ? A_BOLD : A_NORMAL;
    attributes |= look.dim ? A_DIM : A_NORMAL;
    attributes |= look.reverse ? A_REVERSE : A_NORMAL;
    const int pair = colours_ == 0 ? 0 : std::max(0, alloc_pair(look.foreground, look.background));
    cchar_t out{};
    setcchar(&out, shown, attributes, 0, &pair);
    // The lower right cell cannot move the cursor on; curses still writes it.
    mvadd_wch(line, col, &out);
}

void TerminalHost::putText(int line, int col, std::string_view text, uint8_t attr) {
    const ColourTable colours = colourTable(paletteTo8Bit(Vga::defaultPalette()));
    const CellLook look = textLook(colours[attr & 15], colours[attr >> 4], colours_);
    for (size_t i = 0; i < text.size(); ++i) {
        put(line, col + static_cast<int>(i), cp437ToUnicode(static_cast<uint8_t>(text[i])), look);
    }
}

void TerminalHost::drawText(const TextScreen& text, ScreenOrigin origin) {
    const ColourTable colours = colourTable(paletteTo8Bit(Vga::defaultPalette()));
    for (int row = 0; row < TextScreen::kRows; ++row) {
        const std::optional<int> line = origin.lineOf(row);
        for (int col = 0; line && col < TextScreen::kCols; ++col) {
            const Cell& cell = text.at(row, col);
            put(*line, origin.col + col, cp437ToUnicode(cell.ch),
                textLook(colours[cell.attr & 15], colours[cell.attr >> 4], colours_));
        }
    }
}

void TerminalHost::drawPage(const IndexedImage& image, const PageArea& area) {
    const PagePicture picture = renderPage(image, area.cols, area.rows, pixels_);
    const ColourTable colours = colourTable(image.palette);
    for (int row = 0; row < picture.rows; ++row) {
        for (int col = 0; col < picture.cols; ++col) {
            const PageCell& cell = picture.at(row, col);
            CellLook look =
                pageLook(colours[cell.foreground & 15], colours[cell.background & 15], colours_);
            look.dim = look.dim || cell.dim;
            put(area.row + row, area.col + col, cell.ch, look);
        }
    }
}

std::optional<CellSize> TerminalHost::cellPixels() const {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
        return answers_.cellSize;
    }
    return cellSize(size.ws_row, size.ws_col, size.ws_xpixel, size.ws_ypixel, answers_.cellSize);
}

void TerminalHost::sendSixel(const IndexedImage& image, const SixelPlace& place) {
    const IndexedImage shown = scaleImage(image, place.width, place.height);
    // Sixel terminals are VT terminals: the cursor to the image's corner, then the image;
    // around it the cursor is saved and put back where curses believes it is.
    send(
        "\x1b"
        "7\x1b[" +
        std::to_string(place.row + 1) + ";" + std::to_string(place.col + 1) + "H" +
        encodeSixel(shown) +
        "\x1b"
        "8");
    imageOnScreen_ = true;
}

void TerminalHost::drawHelp(ScreenOrigin origin) {
    const std::span<const std::string_view> lines = keyHelpLines();
    size_t longest = 0;
    for (const std::string_view line : lines) {
        longest = std::max(longest, line.size());
    }
    const int width = static_cast<int>(longest) + 4;
    const int height = static_cast<int>(lines.size()) + 2;
    const int top = origin.row + (TextScreen::kRows - height) / 2;
    const int left = origin.col + (TextScreen::kCols - width) / 2;
    const std::string rule(static_cast<size_t>(width) - 2, '\xC4');
    putText(top, left, "\xDA" + rule + "\xBF", kHelpAttr);
    putText(top, left + 2, " Keys ", kHelpAttr);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string text = "\xB3 " + std::string(lines[i]);
        text.resize(static_cast<size_t>(width) - 1, ' ');
        putText(top + 1 + static_cast<int>(i), left, text + "\xB3", kHelpAttr);
    }
    putText(top + height - 1, left, "\xC0" + rule + "\xD9", kHelpAttr);
}

void TerminalHost::drawNote(int below, int col) {
    std::string line = ownWords();
    if (line.empty() || titled_) {
        return;
    }
    line.resize(TextScreen::kCols, ' ');
    putText(std::min(below, LINES - 1), col, line, kNoteAttr);
}

void TerminalHost::keepUp(Machine& machine) {
    const Pacing::Time now = clockTime();
    if (pacing_.inputDue(now)) {
        readInput(machine);
        // The status words may change while the screen does not (a wait for the printer).
        showTitle(machine);
    }
    const bool sixelPage = answers_.sixel && machine.vga.mode() == VideoMode::Graphics12h;
    if (pacing_.showDue(machine, now, sixelPage ? kSixelInterval : Pacing::kShowInterval)) {
        show(machine);
    }
}

}  // namespace

std::unique_ptr<Host> openTerminalHost(const StopSignals& signals) {
    return std::make_unique<TerminalHost>(signals);
}

}  // namespace dji
