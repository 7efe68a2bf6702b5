// The window plug-in: an SDL window behind rt::Window. Its input arrives through
// the loop's poller (wait), its pictures are drawn on the painter's frame hook.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstring>
#include <tuple>
#include <utility>

#include "PainterCairo.h"
#include "WindowImpl.h"
#include "rt/TextField.h"

namespace rt {

namespace {

// Video stays up once started: shutting it down unloads the window system's
// libraries while some of their memory is still in use.
bool startVideo(std::string& why) {
    // Stays false after a failed start, so the next call tries again.
    static bool up = false;
    if (up) return true;
    // The loop owns the process's signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Long compositions (a Chinese sentence) come whole.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // The signal hint has to be set before this call, because SDL installs its handlers while it
    // starts.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display: ") + SDL_GetError();
        return false;
    }
    up = true;
    return true;
}

// What the keyboard sends for a key.
std::pair<SDL_Keycode, SDL_Scancode> keyOf(Window::Key k) {
    switch (k) {
    case Window::Key::Escape:
        return {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE};
    case Window::Key::F1:
        return {SDLK_F1, SDL_SCANCODE_F1};
    case Window::Key::Backspace:
        return {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE};
    case Window::Key::Return:
        return {SDLK_RETURN, SDL_SCANCODE_RETURN};
    case Window::Key::Left:
        return {SDLK_LEFT, SDL_SCANCODE_LEFT};
    case Window::Key::Right:
        return {SDLK_RIGHT, SDL_SCANCODE_RIGHT};
    case Window::Key::Up:
        return {SDLK_UP, SDL_SCANCODE_UP};
    case Window::Key::Down:
        return {SDLK_DOWN, SDL_SCANCODE_DOWN};
    case Window::Key::Home:
        return {SDLK_HOME, SDL_SCANCODE_HOME};
    case Window::Key::End:
        return {SDLK_END, SDL_SCANCODE_END};
    case Window::Key::Delete:
        return {SDLK_DELETE, SDL_SCANCODE_DELETE};
    case Window::Key::A:
        return {SDLK_a, SDL_SCANCODE_A};
    case Window::Key::C:
        return {SDLK_c, SDL_SCANCODE_C};
    case Window::Key::X:
        return {SDLK_x, SDL_SCANCODE_X};
    case Window::Key::V:
        return {SDLK_v, SDL_SCANCODE_V};
    }
    return {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN};
}

// Gives the left-hand key for each modifier; editKey tests masks that cover both sides, so
// Shift|Ctrl becomes KMOD_LSHIFT|KMOD_LCTRL and passes both tests.
uint16_t modifiersOf(unsigned m) {
    uint16_t out = KMOD_NONE;
    if (m & Window::Shift) out |= KMOD_LSHIFT;
    if (m & Window::Ctrl) out |= KMOD_LCTRL;
    return out;
}

// The window system's clipboard.
class SdlClipboard final : public Clipboard {
  public:
    std::string text() const override {
        // SDL hands over a heap copy that the caller must release with SDL_free, hence the copy
        // into a string first.
        char* got = SDL_GetClipboardText();
        std::string out = got ? got : "";
        SDL_free(got);
        return out;
    }
    void setText(const std::string& utf8) override { SDL_SetClipboardText(utf8.c_str()); }
};

// Edits the focused field for a key; false for a key that edits nothing.
bool editKey(TextField& f, SDL_Keycode key, uint16_t mod) {
    const bool shift = mod & KMOD_SHIFT;
    const bool ctrl = mod & KMOD_CTRL;
    using Move = TextField::CaretMove;
    // These keys act whether or not Ctrl is held: Ctrl+Left moves the caret just as Left does.
    // Only the letters further down depend on Ctrl.
    switch (key) {
    case SDLK_LEFT:
        f.moveCaret(Move::Left, shift);
        return true;
    case SDLK_RIGHT:
        f.moveCaret(Move::Right, shift);
        return true;
    case SDLK_UP:
        f.moveCaret(Move::Up, shift);
        return true;
    case SDLK_DOWN:
        f.moveCaret(Move::Down, shift);
        return true;
    case SDLK_HOME:
        f.moveCaret(Move::Home, shift);
        return true;
    case SDLK_END:
        f.moveCaret(Move::End, shift);
        return true;
    case SDLK_BACKSPACE:
        f.backspace();
        return true;
    case SDLK_DELETE:
        f.deleteForward();
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        f.typeText("\n");
        return true;
    case SDLK_COPY:
        f.copy();
        return true;
    case SDLK_CUT:
        f.cut();
        return true;
    case SDLK_PASTE:
        f.paste();
        return true;
    default:
        break;
    }
    // A letter without Ctrl is plain typing and reaches the field as a text event, so it must not
    // be treated as a command here.
    if (!ctrl) return false;
    switch (key) {
    case SDLK_a:
        f.selectAll();
        return true;
    case SDLK_c:
        f.copy();
        return true;
    case SDLK_x:
        f.cut();
        return true;
    case SDLK_v:
        f.paste();
        return true;
    default:
        return false;
    }
}

// Input and pictures take separate paths. wait() and pump() take events from SDL's queue and
// handle() turns them into calls on the stage or its focused field; nothing is painted there.
// draw() then compares the present state with the last picture and paints only on a difference.
// The queue methods push made-up events into the same SDL queue, so they take the same route as
// real input.
class SdlWindow final : public Window::Impl {
  public:
    SDL_Window* window = nullptr;
    // SDL's number for this window. Window, mouse and key events carrying another number are
    // ignored, so the queue methods stamp it on theirs.
    uint32_t id = 0;
    // Owned here; null until the first draw that gets a window surface, and replaced when the
    // window's size changes.
    cairo_surface_t* canvas = nullptr;
    Painter::Style style = Painter::defaultStyle();
    uint64_t frames = 0;
    // What the last picture showed, to draw only after a change.
    uint64_t drawnChange = 0;
    // Only compared by address, never followed, so it may outlive the field it points to.
    const TextField* drawnFocus = nullptr;
    bool drawnCaret = false;
    SDL_Rect imeRect{};
    bool stale = true;
    SdlClipboard systemClipboard;

    ~SdlWindow() override {
        if (canvas) cairo_surface_destroy(canvas);
        // Null when SDL_CreateWindow failed; text input was not started then either, so there is
        // nothing to stop.
        if (window) {
            SDL_StopTextInput();
            SDL_DestroyWindow(window);
        }
    }

    Stage& stage() const { return Stage::instance(); }

    ViewFit fit() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // Worked out afresh on each call, so a resize counts from the next mouse event on without
        // any cached scale to refresh.
        return fitView(stage().stageWidth(), stage().stageHeight(), w, h);
    }

    void wait(int maxWaitMs) override {
        SDL_Event e;
        // Sleeps in SDL until an event comes or the time is up. The first event is taken out of
        // the queue here, so it must be handled before pump() empties the rest, or input would run
        // out of order.
        if (SDL_WaitEventTimeout(&e, maxWaitMs) == 0) return;
        handle(e);
        pump();
    }

    void pump() override {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.windowID == id) windowEvent(e.window.event);
            return;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) press(e.button.x, e.button.y);
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT)
                release(e.button.x, e.button.y);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID == id) move(e.motion.x, e.motion.y);
            return;
        case SDL_TEXTINPUT:
            if (TextField* f = stage().focus()) f->typeText(e.text.text);
            return;
        case SDL_TEXTEDITING:
            if (TextField* f = stage().focus()) f->setComposition(e.edit.text, e.edit.start);
            return;
        case SDL_TEXTEDITING_EXT:
            if (TextField* f = stage().focus()) f->setComposition(e.editExt.text ? e.editExt.text : "", e.editExt.start);
            // The long form's text is on the heap and belongs to whoever takes the event, so it is
            // freed even when no field has the focus.
            SDL_free(e.editExt.text);
            return;
        case SDL_KEYDOWN:
            keyDown(e.key);
            return;
        default:
            return;
        }
    }

    void windowEvent(uint8_t what) {
        if (what == SDL_WINDOWEVENT_CLOSE) {
            if (onClose && *onClose) (*onClose)();
            return;
        }
        // The window's contents may be lost or have the wrong size now, though nothing on the
        // stage changed. The flag gets the next draw() past its comparison.
        if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_EXPOSED ||
            what == SDL_WINDOWEVENT_RESTORED)
            stale = true;
    }

    // A window point in stage coordinates, or false outside the stage.
    bool toStage(int x, int y, Point& out) const {
        // The point is written even when the answer is false. The far edges are outside: on a
        // stage 480 wide, x = 479.9 is in and x = 480 is out.
        out = fit().toView({double(x), double(y)});
        return out.x >= 0 && out.y >= 0 && out.x < stage().stageWidth() && out.y < stage().stageHeight();
    }

    // The mouse is the finger: the stage takes its press, moves and release.
    void press(int x, int y) {
        Point p;
        if (toStage(x, y, p)) stage().press(p.x, p.y);
    }

    // A phone sees the pointer only while it is touching.
    void move(int x, int y) {
        Point p;
        if (toStage(x, y, p)) stage().move(p.x, p.y);
    }

    void release(int x, int y) {
        Point p;
        // Unlike a press or a move, a release beside the stage is still reported, so that a press
        // begun on the stage gets its end.
        if (toStage(x, y, p))
            stage().release(p.x, p.y);
        else
            stage().releaseOutside();
    }

    void keyDown(const SDL_KeyboardEvent& k) {
        if (k.windowID != id) return;
        switch (k.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            // Holding the key down sends repeats; only the first press counts.
            if (!k.repeat) phoneKey(key::BACK);
            return;
        case SDLK_F1:
        case SDLK_MENU:
            if (!k.repeat) phoneKey(key::MENU);
            return;
        default:
            // Escape, F1 and their phone counterparts were taken above, so a focused field never
            // gets them.
            if (TextField* f = stage().focus()) editKey(*f, k.keysym.sym, k.keysym.mod);
            return;
        }
    }

    void phoneKey(int code) {
        KeyboardEvent e(ev::KEY_DOWN, code);
        Stage::shared()->dispatch(e);
    }

    void draw(bool force) override {
        // Read before painting: if painting itself raises the count, the recorded value is already
        // behind and the next call draws again.
        const uint64_t change = DisplayObject::changeCount();
        const TextField* focus = stage().focus();
        const bool caret = focus && focus->caretShown();
        // The caret is compared as well as the change count, so its blinking alone brings a new
        // picture.
        if (!force && !stale && change == drawnChange && focus == drawnFocus && caret == drawnCaret) return;
        // Asked for on every draw, since SDL invalidates the old surface when the window is
        // resized. Without one nothing is recorded, so a pending change is still pending at the
        // next call.
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        if (!screen) return;
        if (!canvas || cairo_image_surface_get_width(canvas) != screen->w ||
            cairo_image_surface_get_height(canvas) != screen->h) {
            if (canvas) cairo_surface_destroy(canvas);
            canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, screen->w, screen->h);
        }
        cairo_t* cr = cairo_create(canvas);
        painter::paintView(cr, stage(),
                           fitView(stage().stageWidth(), stage().stageHeight(), screen->w, screen->h),
                           {0, 0, stage().stageWidth(), stage().stageHeight()}, style);
        cairo_destroy(cr);
        // Cairo may hold back drawing; the pixels can be read directly only after a flush.
        cairo_surface_flush(canvas);
        // Wraps the canvas's pixels without copying them, so the canvas must outlive this surface.
        // Both formats are 32-bit words with alpha on top, and the row length comes from cairo:
        // 2560 bytes for a width of 640.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
            cairo_image_surface_get_data(canvas), screen->w, screen->h, 32,
            cairo_image_surface_get_stride(canvas), SDL_PIXELFORMAT_ARGB8888);
        if (picture) {
            SDL_BlitSurface(picture, nullptr, screen, nullptr);
            SDL_FreeSurface(picture);
            SDL_UpdateWindowSurface(window);
        }
        drawnChange = change;
        drawnFocus = focus;
        drawnCaret = caret;
        stale = false;
        ++frames;
        if (focus) placeComposition(*focus);
    }

    // The input method shows its candidates by the caret.
    void placeComposition(const TextField& f) {
        const Rect c = f.caretBounds();
        const ViewFit fitted = fit();
        // The caret goes from the field's coordinates to the stage's and then to the window's. At
        // a scale of 2, a caret 12 high gives a rectangle 24 high; the height is kept at 1 or
        // more.
        const Point top = fitted.toArea(f.localToGlobal({c.x, c.y}));
        const Point bottom = fitted.toArea(f.localToGlobal({c.x, c.y + c.height}));
        const SDL_Rect r{int(top.x), int(top.y), 1, std::max(1, int(bottom.y - top.y))};
        // Tells SDL only about a real move. The width is fixed at 1 and needs no comparison, and
        // since imeRect starts with height 0 the first rectangle always goes through.
        if (r.x == imeRect.x && r.y == imeRect.y && r.h == imeRect.h) return;
        imeRect = r;
        SDL_SetTextInputRect(&imeRect);
    }

    // Part of this object, so the reference is good only as long as the window is.
    Clipboard& clipboard() override { return systemClipboard; }

    uint64_t framesDrawn() const override { return frames; }

    Image picture() const override {
        // Before the first picture there is no canvas, and the result is an empty Image.
        if (!canvas) return {};
        return painter::toImage(canvas);
    }

    int width() const override {
        int w = 0;
        SDL_GetWindowSize(window, &w, nullptr);
        return w;
    }

    int height() const override {
        int h = 0;
        SDL_GetWindowSize(window, nullptr, &h);
        return h;
    }

    void setStyle(const Painter::Style& s) override {
        style = s;
        // Nothing else that draw() compares changes with the style, so without this the old look
        // would stay until something moved.
        stale = true;
    }

    void queueMouseMove(int x, int y, bool down) override {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.state = down ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }

    void queueMouseButton(Window::Button what, int x, int y) override {
        SDL_Event e{};
        e.type = what == Window::Button::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = what == Window::Button::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    void queueText(const std::string& utf8) override {
        // An event carries a few bytes; longer text goes in pieces, whole characters each.
        size_t at = 0;
        while (at < utf8.size()) {
            // One byte is left for the closing zero, so a piece has at most 31 bytes. If the byte
            // after it continues a character, the loop below backs up to that character's start:
            // for twelve 3-byte characters, 36 bytes, 31 shrinks to 30 and the pieces are 30 and 6
            // bytes.
            size_t n = std::min(utf8.size() - at, size_t(SDL_TEXTINPUTEVENT_TEXT_SIZE - 1));
            while (at + n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80)
                --n;
            // Reached only when the text is not valid UTF-8 and offers no character start to cut
            // at; going on would loop forever on the same spot.
            if (n == 0) return;
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            e.text.windowID = id;
            // The event was zeroed, so the text is already terminated after n bytes.
            std::memcpy(e.text.text, utf8.data() + at, n);
            SDL_PushEvent(&e);
            at += n;
        }
    }

    void queueKey(Window::Key k, unsigned modifiers) override {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = id;
        e.key.state = SDL_PRESSED;
        std::tie(e.key.keysym.sym, e.key.keysym.scancode) = keyOf(k);
        e.key.keysym.mod = modifiersOf(modifiers);
        SDL_PushEvent(&e);
    }

    void queueComposition(const std::string& utf8, int cursor) override {
        SDL_Event e{};
        e.edit.windowID = id;
        e.edit.start = cursor;
        // As the window system sends it: short texts inline, long ones on the heap.
        if (utf8.size() < SDL_TEXTEDITINGEVENT_TEXT_SIZE) {
            // At most SDL_TEXTEDITINGEVENT_TEXT_SIZE - 1 bytes come here, which leaves the zero at
            // the end of the buffer in place.
            e.type = SDL_TEXTEDITING;
            std::memcpy(e.edit.text, utf8.data(), utf8.size());
        } else {
            e.type = SDL_TEXTEDITING_EXT;
            // The two event forms share memory but keep the cursor at different offsets, so the
            // fields are set again through editExt.
            e.editExt.windowID = id;
            e.editExt.start = cursor;
            // handle() frees this copy once the event has been taken.
            e.editExt.text = SDL_strdup(utf8.c_str());
        }
        SDL_PushEvent(&e);
    }

    void queueClose() override {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        // Takes the same way as the player's own close: handle() runs onClose, and the SDL window
        // itself stays until this object is destroyed.
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&e);
    }
};

// The caller owns the returned pointer. On failure it gets null, and a half-made SdlWindow is
// destroyed on the way out.
Window::Impl* openWindow(const char* title, int width, int height, std::string* error) {
    auto fail = [&](std::string why) -> Window::Impl* {
        if (error) *error = std::move(why);
        return nullptr;
    };
    std::string why;
    if (!startVideo(why)) return fail(why);
    auto impl = std::make_unique<SdlWindow>();
    impl->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!impl->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    impl->id = SDL_GetWindowID(impl->window);
    // Text input stays on for the window's whole life, whatever has the focus; text that comes
    // while no field has it is dropped in handle().
    SDL_StartTextInput();
    return impl.release();
}

} // namespace

} // namespace rt

// C linkage keeps the name unmangled and default visibility exports it, so the entry can be looked
// up by the string in OPEN_WINDOW_ENTRY.
extern "C" __attribute__((visibility("default"))) rt::Window::Impl*
zantor_open_window(const char* title, int width, int height, std::string* error) {
    // The loading side casts the address it finds to OpenWindowEntry, which checks nothing; a
    // signature that drifts apart stops the build here instead.
    static_assert(std::is_same_v<decltype(zantor_open_window), rt::OpenWindowEntry>);
    return rt::openWindow(title, width, height, error);
}
