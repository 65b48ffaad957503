/*
 * Runs a private Xvfb server with openbox on it and works on the windows there over one Xlib
 * connection. The constructor's steps build on each other: server, display number read from a
 * pipe, connection, window manager. A step that fails leaves display_ null, and the methods that
 * use Xlib pass it on without a check, so callers ask connected() first. Lookups answer a vanished
 * window with an empty title, 0 or nullopt. Key input goes through an xdotool process instead,
 * which finds the display by name_.
 */
#include "e2e/window/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace dji::test {

namespace {

Display* x(void* display) { return static_cast<Display*>(display); }

// A window that vanished between two requests is no failure of the test: the request just
// finds nothing. (Xlib's own handler would end the process.)
int ignoreError(Display*, XErrorEvent*) { return 0; }

// IsViewable also needs every ancestor to be mapped, so a window inside an unmapped frame counts
// as not viewable.
bool viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// The window's title; empty when it has none or has gone.
std::string nameOf(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// The window manager has started once it names itself on the root window.
bool windowManagerRunning(Display* display) {
    // False creates the atom if nobody has yet, so the name is valid even before the window
    // manager starts.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // A missing property still returns Success, with a count of 0; only the count tells that the
    // one window id is there.
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &left, &data) == Success &&
        count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

// The first window at or under `window` whose title starts with `title` and that is viewable.
// With a window manager a program's window is a child of the manager's frame, not of the root.
Window findUnder(Display* display, Window window, const std::string& title) {
    // Depth first, a window before its children. An empty `title` matches the first viewable
    // window that has a name.
    const std::string name = nameOf(display, window);
    if (!name.empty() && name.starts_with(title) && viewable(display, window)) {
        return window;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    // Fails for a window that has just gone, which leaves `found` at 0 and lets the search go on
    // with its siblings.
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            found = findUnder(display, children[i], title);
        }
        XFree(children);
    }
    return found;
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) : screen_{width, height} {
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0) {
        return;
    }
    // The depth of 24 is what capture() relies on when it splits a pixel into bytes. 1920 by 1080
    // gives "1920x1080x24".
    server_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24",
                                 "-nolisten", "tcp"},
        std::vector<std::string>{}, "/dev/null", fds[1]);
    ::close(fds[1]);
    // Xvfb writes the display number once it takes connections.
    std::string number;
    char c = 0;
    // Ends at the newline, or at end of file when the server exits without a number; this is why
    // our own write end is closed first. "99\n" gives the name ":99".
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(fds[0]);
    name_ = ":" + number;
    display_ = number.empty() ? nullptr : XOpenDisplay(name_.c_str());
    // The handler holds for the whole process, not for this connection, and must be set before the
    // first request on a window that may vanish.
    XSetErrorHandler(ignoreError);
    if (display_ == nullptr) {
        return;
    }
    windowManager_ = std::make_unique<Child>(std::vector<std::string>{"openbox", "--sm-disable"},
                                             std::vector<std::string>{"DISPLAY=" + name_});
    // On a timeout the connection is given up, so connected() is false; the server process is
    // still ended by the destructor.
    if (!waitUntil([&] { return windowManagerRunning(x(display_)); })) {
        XCloseDisplay(x(display_));
        display_ = nullptr;
    }
}

VirtualDisplay::~VirtualDisplay() {
    // Clients go before the server: closing a connection whose server has died would run Xlib's
    // I/O error handler, which ends the process.
    if (display_ != nullptr) {
        XCloseDisplay(x(display_));
    }
    windowManager_.reset();  // killed
    // Null when the pipe could not be made.
    if (server_) {
        kill(server_->pid(), SIGTERM);
        server_->wait();
    }
}

VirtualDisplay::WindowId VirtualDisplay::findWindow(const std::string& title) const {
    return findUnder(x(display_), DefaultRootWindow(x(display_)), title);
}

std::string VirtualDisplay::title(WindowId window) const { return nameOf(x(display_), window); }

std::optional<IndexedImage> VirtualDisplay::capture(WindowId window) const {
    const std::optional<Placement> placed = placement(window);
    return placed ? capture(window, 0, 0, placed->window.width, placed->window.height)
                  : std::nullopt;
}

std::optional<VirtualDisplay::Placement> VirtualDisplay::placement(WindowId window) const {
    XWindowAttributes attributes{};
    int left = 0;
    int top = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, here mostly the manager's frame, so
    // the window's (0, 0) is translated to the root instead.
    if (XGetWindowAttributes(x(display_), window, &attributes) == 0 ||
        !XTranslateCoordinates(x(display_), window, DefaultRootWindow(x(display_)), 0, 0, &left,
                               &top, &child)) {
        return std::nullopt;
    }
    const Viewport placed{left, top, attributes.width, attributes.height};
    // Left, right, top and bottom, as the window manager sets them.
    const Atom extents = XInternAtom(x(display_), "_NET_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    // Stays zero when the property is not set, and the frame then equals the window.
    long border[4] = {};
    if (XGetWindowProperty(x(display_), window, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &rest, &data) == Success &&
        count == 4) {
        // Xlib hands out items of format 32 as long, even where a long has 64 bits.
        std::copy_n(reinterpret_cast<const long*>(data), 4, border);
    }
    if (data != nullptr) {
        XFree(data);
    }
    const auto side = [&](int i) { return static_cast<int>(border[i]); };
    // A window at (101, 121) of 800 x 600 with borders 1, 1, 20, 1 gives a frame at (100, 101) of
    // 802 x 621.
    return Placement{placed,
                     {left - side(0), top - side(2), placed.width + side(0) + side(1),
                      placed.height + side(2) + side(3)}};
}

std::optional<IndexedImage> VirtualDisplay::capture(WindowId window, int left, int top, int width,
                                                    int height) const {
    // XGetImage raises an error on an unmapped window. The window can still go after this check,
    // or the rectangle reach outside it, so the image is tested for null too.
    if (!viewable(x(display_), window)) {
        return std::nullopt;
    }
    XImage* image = XGetImage(x(display_), window, left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    IndexedImage out;
    out.width = width;
    out.height = height;
    for (int y = 0; y < out.height; ++y) {
        for (int col = 0; col < out.width; ++col) {
            // The 24-bit TrueColor visual of the server started above.
            const unsigned long pixel = XGetPixel(image, col, y);
            // Entries go in row by row, so pixel (x, y) is at y * width + x, as rgbAt reads it.
            // The casts keep the low byte: 0xFFFF55 becomes 255, 255, 85.
            out.palette.push_back({static_cast<uint8_t>(pixel >> 16),
                                   static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)});
        }
    }
    XDestroyImage(image);
    return out;
}

void VirtualDisplay::close(WindowId window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x(display_), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    const Atom deleteWindow = XInternAtom(x(display_), "WM_DELETE_WINDOW", False);
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the message goes to the client that created the window, which closes it
    // in its own time.
    XSendEvent(x(display_), window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the request could stay in Xlib's buffer.
    XFlush(x(display_));
}

void VirtualDisplay::resize(WindowId window, int width, int height) const {
    // The window manager may grant another size; placement() tells the real one.
    XResizeWindow(x(display_), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(x(display_));
}

bool VirtualDisplay::type(WindowId window, const std::vector<std::string>& commands) const {
    // --sync waits until the window has the focus, so the first key cannot go to another window.
    std::vector<std::string> argv{"xdotool", "windowfocus", "--sync", std::to_string(window)};
    argv.insert(argv.end(), commands.begin(), commands.end());
    Child xdotool(argv, {"DISPLAY=" + name_});
    const std::optional<int> status = xdotool.wait();
    // False also when there is no status or a signal ended xdotool.
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace dji::test
