// The window frontend: the screen in an SDL2 window, the speaker through SDL2 audio.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontends/window/window_keys.h"
#include "frontends/window/window_module.h"
#include "frontends/window/window_output.h"
#include "host/frontend_unavailable.h"
#include "host/pacing.h"
#include "host/page_history.h"
#include "host/passing_note.h"
#include "host/picture.h"
#include "host/screenshot.h"
#include "host/text_input.h"
#include "host/tone_length.h"
#include "pc/machine.h"

namespace dji {

namespace {

constexpr int kSignalCheck_ms = 200;  // a wait looks at the stop signals this often
// A sound device that takes no samples (a stalled or dummy one) holds a tone up no longer.
constexpr uint64_t kToneGrace_ms = 250;
constexpr int kAudioRate = 48000;
constexpr int16_t kToneAmplitude = 6000;

// SDL's milliseconds since it started, the clock of the pacing.
Pacing::Time ticks() { return std::chrono::milliseconds(SDL_GetTicks64()); }

[[noreturn]] void unavailable(const std::string& what) {
    throw FrontendUnavailable(what + ": " + SDL_GetError());
}

// Drawing failed in a window that was open.
[[noreturn]] void failed() {
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
}

// SDL itself, from the first call to the last, on a video driver `drivers` accepts.
struct SdlVideo {
    explicit SdlVideo(VideoDrivers drivers) {
        // The stop signals are the host's to handle, not SDL's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (drivers == VideoDrivers::any) {
            if (SDL_Init(SDL_INIT_VIDEO) != 0) {
                unavailable("cannot start SDL video");
            }
            return;
        }
        const DisplayNames names = environmentDisplayNames();
        const std::string tried = videoDrivers(names);
        if (tried.empty()) {
            throw FrontendUnavailable(unreachableDisplay(names));
        }
        // SDL keeps SDL_VIDEODRIVER over a hint, and that one names the same drivers.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, tried.c_str());
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            throw FrontendUnavailable(unreachableDisplay(names));
        }
        const std::string driver = SDL_GetCurrentVideoDriver();
        if (!showsWindows(driver)) {
            SDL_Quit();
            throw FrontendUnavailable("SDL's " + driver + " video driver shows the window on no " +
                                      "display (SDL_VIDEODRIVER=" + names.videoDriver + ")");
        }
    }
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

template <typename T, void (*destroy)(T*)>
struct SdlDeleter {
    void operator()(T* object) const { destroy(object); }
};
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter<SDL_Window, SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_Renderer, SDL_DestroyRenderer>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_Texture, SDL_DestroyTexture>>;

// ALSA writes its errors on stderr, such as those of the missing card of a machine without
// sound: SDL tries it for a device, and the terminal that started the window fills with them.
// Its handler is set in the library SDL uses, found by its name and not linked, so that a
// build needs no ALSA; without the library there is nothing to silence.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    using SetErrorHandler = int (*)(decltype(&ignoreAlsaError));
    // Kept loaded, so that the handler stays set whether or not SDL has loaded it yet.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    if (const auto set =
            reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(ignoreAlsaError);
    }
}

// The sound output, opened apart from video when the first tone sounds: most runs sound
// none and so never start the audio stack, nor wait for it to stop. It may be missing: then
// the tones are silent and nothing else changes.
class AudioOut {
public:
    AudioOut() = default;
    ~AudioOut() {
        if (device_ != 0) {
            SDL_CloseAudioDevice(device_);
        }
        if (started_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    void play(Tone tone) {
        if (!tried_) {
            open();
        }
        if (device_ == 0) {
            return;
        }
        const std::vector<int16_t> samples =
            squareWave(tone.hertz, tone.ticks, rate_, kToneAmplitude);
        SDL_QueueAudio(device_, samples.data(),
                       static_cast<Uint32>(samples.size() * sizeof samples[0]));
    }
    bool playing() const { return device_ != 0 && SDL_GetQueuedAudioSize(device_) > 0; }
    void stop() {
        if (device_ != 0) {
            SDL_ClearQueuedAudio(device_);
        }
    }

private:
    void open() {
        tried_ = true;
        silenceAlsa();
        started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!started_) {
            return;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = kAudioRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        SDL_AudioSpec got{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ != 0) {
            rate_ = got.freq;
            SDL_PauseAudioDevice(device_, 0);
        }
    }

    bool tried_ = false;
    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
};

}  // namespace

// The window the module opens, which its entries run (window_module.h).
class WindowHost {
public:
    WindowHost(StopCheck stop, VideoDrivers drivers);

    // Shows the screen, then sleeps in SDL's event wait until a keystroke comes.
    void waitForKey(Machine& machine);
    void pollKeys(Machine& machine);
    // Shows the screen, plays the tone and returns once it has sounded, taking events all
    // the while; without sound it waits as long as the tone would have lasted.
    void tone(Machine& machine, Tone tone);
    void present(Machine& machine);

private:
    // Takes every pending event; throws ProgramExit for a closed window or a stop signal.
    void pump(Machine& machine);
    void handle(Machine& machine, const SDL_Event& event);
    // A key goes to the program, unless the window keeps it for itself.
    void handleKey(Machine& machine, const SDL_KeyboardEvent& key);
    void toggleFullScreen();
    // The window can be made no smaller than the minimum, or than it opened where that is less.
    void setMinimumSize(Size opened);
    // Once the window is shown in its frame: the window and the frame are placed in the
    // desktop's usable area, where the frame's sides are known.
    void fitFrame(const Viewport& desktop);
    // Shows the keys over the picture, or no longer.
    void showKeyHelp(bool shown);
    // Saves what the machine shows in the working directory and says so in the title.
    void saveScreenshot(const Machine& machine);
    // Puts the machine's status, or the window's own message while it lasts, in the title.
    void refreshTitle(const Machine& machine);
    // A key goes to the program.
    void type(Machine& machine, Key key);
    // Another page of the chart is shown: the picture and the title change.
    void paged();
    // The text cell under a click at (x, y) of the window.
    std::optional<TextCell> cellAt(int x, int y) const;
    void show(const Machine& machine);
    // Draws `image`, and the keys over it where they are shown, into the picture's texture,
    // and keeps it as what the texture holds.
    void upload(IndexedImage image);
    // The texture the picture is scaled up into by a whole factor, `size` large.
    SDL_Texture* prescaled(Size size);
    // Pumps and shows, each no more often than its interval.
    void keepUp(Machine& machine);

    StopCheck stop_;
    SdlVideo video_;
    AudioOut audio_;
    WindowPtr window_;
    RendererPtr renderer_;
    TexturePtr picture_;  // the screen's picture, as large as the VGA page
    TexturePtr prescaled_;
    Size prescaledSize_;
    IndexedImage pictured_;        // what picture_ holds
    bool picturedHelp_ = false;    // with the keys drawn over it
    bool prescaledDrawn_ = false;  // prescaled_ holds picture_ as it is now
    Size largestPrescale_;         // the largest prescaled_ may be
    Pacing pacing_;
    bool keyHelp_ = false;      // the keys are shown over the picture
    bool dropText_ = false;     // the next text is that of the key that closed them
    uint64_t titleStatus_ = 0;  // the status generation in the title
    bool titleStale_ = false;   // the title must be set again whatever the status
    PassingNote note_;          // the window's own message in the title
    PageHistory history_;       // the pages of the chart shown, to page back through
};

WindowHost::WindowHost(StopCheck stop, VideoDrivers drivers) : stop_(stop), video_(drivers) {
    SDL_Rect desktop{};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        desktop = {};
    }
    const Size size = openingSize({desktop.w, desktop.h});
    window_.reset(SDL_CreateWindow(
        "djichart", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!window_) {
        unavailable("cannot open a window");
    }
    // The picture is scaled up through a texture it is drawn into.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) {
        unavailable("cannot draw in the window");
    }
    picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, Vga::kWidth, Vga::kHeight));
    if (!picture_) {
        unavailable("cannot draw in the window");
    }
    SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) {
        unavailable("cannot draw in the window");
    }
    largestPrescale_ = largestPrescale({info.max_texture_width, info.max_texture_height});
    // Set and shown only now: a renderer may have had to make the window anew for its own
    // kind, which forgets the minimum.
    setMinimumSize(size);
    if (info.max_texture_width > 0 && info.max_texture_height > 0) {
        // Such a renderer draws no more of a larger window than that either.
        SDL_SetWindowMaximumSize(window_.get(), info.max_texture_width, info.max_texture_height);
    }
    SDL_ShowWindow(window_.get());
    fitFrame({desktop.x, desktop.y, desktop.w, desktop.h});
    // Only clicks are used; pointer motion would only wake the waits.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StartTextInput();
}

void WindowHost::setMinimumSize(Size opened) {
    SDL_SetWindowMinimumSize(window_.get(), std::min(kMinimumWindow.width, opened.width),
                             std::min(kMinimumWindow.height, opened.height));
}

void WindowHost::fitFrame(const Viewport& desktop) {
    // The window manager tells the frame's sides in an event once the window is shown.
    SDL_PumpEvents();
    Borders borders;
    if (desktop.width <= 0 || desktop.height <= 0 ||
        SDL_GetWindowBordersSize(window_.get(), &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) != 0) {
        return;
    }
    const Viewport place = openingPlace(desktop, borders);
    Viewport now;
    SDL_GetWindowPosition(window_.get(), &now.x, &now.y);
    SDL_GetWindowSize(window_.get(), &now.width, &now.height);
    if (now != place) {
        setMinimumSize({place.width, place.height});
        SDL_SetWindowSize(window_.get(), place.width, place.height);
        SDL_SetWindowPosition(window_.get(), place.x, place.y);
    }
}

void WindowHost::waitForKey(Machine& machine) {
    history_.waitStarts(machine);
    pump(machine);
    while (!machine.inputPending()) {
        if (pacing_.needsShow(machine)) {
            show(machine);
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kSignalCheck_ms) != 0) {
            handle(machine, event);
        }
        pump(machine);
    }
}

void WindowHost::pollKeys(Machine& machine) { keepUp(machine); }

void WindowHost::tone(Machine& machine, Tone tone) {
    pump(machine);
    if (pacing_.needsShow(machine)) {
        show(machine);
    }
    audio_.play(tone);
    const auto length = std::chrono::ceil<std::chrono::milliseconds>(toneLength(tone));
    const uint64_t end_ms = SDL_GetTicks64() + static_cast<uint64_t>(length.count());
    for (;;) {
        const uint64_t now_ms = SDL_GetTicks64();
        if (now_ms >= end_ms && (!audio_.playing() || now_ms >= end_ms + kToneGrace_ms)) {
            break;
        }
        const uint64_t wait_ms = now_ms < end_ms ? end_ms - now_ms : 1;
        SDL_Event event;
        const auto timeout_ms = static_cast<int>(std::min<uint64_t>(wait_ms, kSignalCheck_ms));
        if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) {
            handle(machine, event);
        }
        pump(machine);
    }
    audio_.stop();
}

void WindowHost::present(Machine& machine) { keepUp(machine); }

void WindowHost::pump(Machine& machine) {
    pacing_.inputTaken(ticks());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle(machine, event);
    }
    if (stop_.caught(stop_.signals) != 0) {
        throw ProgramExit{};
    }
    refreshTitle(machine);
}

void WindowHost::handle(Machine& machine, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        throw ProgramExit{};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            throw ProgramExit{};
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            pacing_.expose();
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
        // The renderer lost what target textures held.
        prescaledDrawn_ = false;
        pacing_.expose();
        break;
    case SDL_KEYDOWN:
        handleKey(machine, event.key);
        break;
    case SDL_TEXTINPUT:
        if (dropText_) {
            dropText_ = false;
            break;
        }
        for (const uint8_t byte : typedBytes(event.text.text)) {
            type(machine, Key::character(byte));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Clicks work the forms, which live on the text screen; while the keys are shown, a
        // click only closes them.
        if (keyHelp_) {
            showKeyHelp(false);
        } else if (event.button.button == SDL_BUTTON_LEFT &&
                   machine.vga.mode() == VideoMode::Text80) {
            if (const std::optional<TextCell> cell = cellAt(event.button.x, event.button.y)) {
                machine.pointer.push(
                    Click{static_cast<uint8_t>(cell->row), static_cast<uint8_t>(cell->col)});
            }
        }
        break;
    default:
        break;
    }
}

void WindowHost::handleKey(Machine& machine, const SDL_KeyboardEvent& key) {
    dropText_ = false;
    if (keyHelp_) {
        // Any key closes the keys and does nothing else, nor does the text it types, which
        // SDL reports after it.
        if (!isModifierKey(key.keysym.sym)) {
            showKeyHelp(false);
            dropText_ = true;
        }
        return;
    }
    if (const std::optional<WindowCommand> command =
            windowCommand(key.keysym.sym, key.keysym.mod)) {
        // A command held down is done once.
        if (key.repeat == 0) {
            switch (*command) {
            case WindowCommand::FullScreen:
                toggleFullScreen();
                break;
            case WindowCommand::Screenshot:
                saveScreenshot(machine);
                break;
            case WindowCommand::KeyHelp:
                showKeyHelp(true);
                break;
            case WindowCommand::OlderPage:
                if (history_.older()) {
                    paged();
                }
                break;
            case WindowCommand::NewerPage:
                if (history_.newer()) {
                    paged();
                }
                break;
            }
        }
        return;
    }
    if (const std::optional<Key> typed = windowKey(key.keysym.sym, key.keysym.mod)) {
        type(machine, *typed);
    }
}

void WindowHost::type(Machine& machine, Key key) {
    // The user has gone on: the title says what the program does next, on the newest page.
    titleStale_ = note_.clear() || titleStale_;
    if (history_.keyPassedOn()) {
        paged();
    }
    machine.keyboard.push(key);
}

void WindowHost::paged() {
    note_.clear();  // the title says which page is shown
    pacing_.expose();
    titleStale_ = true;
}

void WindowHost::showKeyHelp(bool shown) {
    keyHelp_ = shown;
    pacing_.expose();
}

void WindowHost::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    pacing_.expose();
}

void WindowHost::saveScreenshot(const Machine& machine) {
    note_.say(takeScreenshot(history_.shownImage(machine), std::time(nullptr)), ticks());
    titleStale_ = true;
}

void WindowHost::refreshTitle(const Machine& machine) {
    titleStale_ = note_.lapse(ticks()) || titleStale_;
    if (titleStale_ || machine.statusGeneration() != titleStatus_) {
        const std::string own = note_.words().empty() ? history_.words() : note_.words();
        SDL_SetWindowTitle(window_.get(), windowTitle(machine.status(), own).c_str());
        titleStatus_ = machine.statusGeneration();
        titleStale_ = false;
    }
}

std::optional<TextCell> WindowHost::cellAt(int x, int y) const {
    // Clicks come in the window's coordinates, which a high-density display has fewer of
    // than pixels.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    int pixelsWide = 0;
    int pixelsHigh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &pixelsWide, &pixelsHigh);
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return textCellAt(letterbox(pixelsWide, pixelsHigh), x * pixelsWide / width,
                      y * pixelsHigh / height);
}

void WindowHost::show(const Machine& machine) {
    IndexedImage image = history_.shownImage(machine);
    if (machine.vga.mode() == VideoMode::Text80) {
        drawTextCursor(image, machine.text);
    }
    const SDL_Rect source{0, 0, image.width, image.height};
    // A picture already in the texture (the window only uncovered or resized) is not drawn
    // into it again, nor scaled again into the same size.
    if (image != pictured_ || keyHelp_ != picturedHelp_) {
        upload(std::move(image));
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    const Viewport box = letterbox(width, height);
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    // Sharp and even: each picture pixel made a block of whole pixels, then the blocks
    // smoothed to the box, which stretches every one alike by less than twice (or more, past
    // the largest enlargement the renderer or the memory allows). Where the blocks fill the
    // box, they are the picture copied pixel by pixel into it, and nothing is smoothed.
    const Size blocks = integerPrescale({source.w, source.h}, box, largestPrescale_);
    SDL_Texture* shown = picture_.get();
    const SDL_Rect* from = &source;
    if (blocks != Size{box.width, box.height}) {
        shown = prescaled(blocks);
        from = nullptr;
        if (!prescaledDrawn_) {
            if (SDL_SetRenderTarget(renderer_.get(), shown) != 0 ||
                SDL_RenderCopy(renderer_.get(), picture_.get(), &source, nullptr) != 0 ||
                SDL_SetRenderTarget(renderer_.get(), nullptr) != 0) {
                failed();
            }
            prescaledDrawn_ = true;
        }
    }
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), shown, from, &target);
    SDL_RenderPresent(renderer_.get());
    pacing_.shown(machine, ticks());
}

void WindowHost::upload(IndexedImage image) {
    const SDL_Rect source{0, 0, image.width, image.height};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_.get(), &source, &pixels, &pitch) != 0) {
        failed();
    }
    const int pitchPixels = pitch / static_cast<int>(sizeof(uint32_t));
    convertToArgb(image, argbColours(image.palette), static_cast<uint32_t*>(pixels), pitchPixels);
    if (keyHelp_) {
        drawKeyHelp(static_cast<uint32_t*>(pixels), pitchPixels, image.width, image.height);
    }
    SDL_UnlockTexture(picture_.get());
    pictured_ = std::move(image);
    picturedHelp_ = keyHelp_;
    prescaledDrawn_ = false;
}

SDL_Texture* WindowHost::prescaled(Size size) {
    if (!prescaled_ || size != prescaledSize_) {
        prescaled_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, size.width, size.height));
        if (!prescaled_) {
            failed();
        }
        SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
        prescaledSize_ = size;
        prescaledDrawn_ = false;
    }
    return prescaled_.get();
}

void WindowHost::keepUp(Machine& machine) {
    const Pacing::Time now = ticks();
    if (pacing_.inputDue(now)) {
        pump(machine);
    }
    if (pacing_.showDue(machine, now)) {
        show(machine);
    }
}

namespace {

// Keeps `message` as the reason a call ended as `end`; no room for it is a failure too.
WindowCall failedWith(WindowCall end, const char* message, std::string& failure) noexcept {
    try {
        failure = message;
        return end;
    } catch (const std::exception&) {
        return WindowCall::noMemory;
    }
}

// Runs `call` and says how it ended: nothing it throws leaves the module.
template <typename Call>
WindowCall guarded(std::string& failure, const Call& call) noexcept {
    try {
        call();
        return WindowCall::done;
    } catch (const ProgramExit&) {
        return WindowCall::exit;
    } catch (const FrontendUnavailable& e) {
        return failedWith(WindowCall::unavailable, e.what(), failure);
    } catch (const std::bad_alloc&) {
        return WindowCall::noMemory;
    } catch (const std::exception& e) {
        return failedWith(WindowCall::failed, e.what(), failure);
    }
}

constexpr WindowModule kModule{
    .version = kWindowModuleVersion,
    .build = kWindowModuleBuild,
    .open =
        [](StopCheck stop, VideoDrivers drivers, WindowHost*& opened,
           std::string& failure) noexcept {
            return guarded(failure, [&] { opened = new WindowHost(stop, drivers); });
        },
    .close = [](WindowHost* window) noexcept { delete window; },
    .waitForKey =
        [](WindowHost& window, Machine& machine, std::string& failure) noexcept {
            return guarded(failure, [&] { window.waitForKey(machine); });
        },
    .pollKeys =
        [](WindowHost& window, Machine& machine, std::string& failure) noexcept {
            return guarded(failure, [&] { window.pollKeys(machine); });
        },
    .tone =
        [](WindowHost& window, Machine& machine, Tone tone, std::string& failure) noexcept {
            return guarded(failure, [&] { window.tone(machine, tone); });
        },
    .present =
        [](WindowHost& window, Machine& machine, std::string& failure) noexcept {
            return guarded(failure, [&] { window.present(machine); });
        },
};

}  // namespace

}  // namespace dji

extern "C" const dji::WindowModule* djichart_window_module() { return &dji::kModule; }
