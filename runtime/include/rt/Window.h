#pragma once
// The desktop window that stands in for the phone's display: it shows the stage
// scaled uniformly and centred, turns the mouse into touches and the keyboard
// into typing, editing (arrows, home, end, backspace, delete, shift to select,
// ctrl with a, c, x, v), the input method's composition and the phone's keys.
// While it is open the window system's clipboard is the runtime's. It runs inside the loop: its input is read by
// a loop poller and it draws on the painter's frame hook, only when something
// changed. One window at a time. The window system is loaded with the first
// window (see rt/Plugins.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rt/Clipboard.h"
#include "rt/Painter.h"

namespace rt {

// Key codes of the phone's keys, as keyboard events carry them.
namespace key {
inline constexpr int BACK = 16777238; // the hardware back key (Escape)
inline constexpr int MENU = 16777234; // the menu key (F1)
} // namespace key

class Window {
  public:
    // Opens a window of width by height pixels showing the stage and switches text
    // to the fonts drawn with. Null (with a reason) when there is no display or the
    // window system cannot be loaded.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height,
                                        std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the input that is waiting, without waiting for more.
    void pump();
    // Draws when something changed since the last picture (or always, forced).
    void draw(bool force = false);
    // Pictures drawn so far, and the last one (what the window shows).
    uint64_t framesDrawn() const;
    Image picture() const;
    // How the stage fits the window now.
    ViewFit fit() const;
    // Size of the drawing area in pixels.
    int width() const;
    int height() const;

    void setStyle(const Painter::Style& style);

    // The player closed the window. The default quits the loop with code 0.
    std::function<void()> onClose;

    // Queues input as the devices would, through the window system's event queue
    // (for tests and tools); it is handled by the next pump(). Points are in
    // window pixels.
    enum class Button { Press, Release };
    enum class Key { Escape, F1, Backspace, Return, Left, Right, Up, Down, Home, End, Delete, A, C, X, V };
    // Modifiers held with a key, or-ed.
    enum Modifier : unsigned { NoModifier = 0, Shift = 1, Ctrl = 2 };
    void queueMouseMove(int x, int y, bool pressed);
    void queueMouseButton(Button what, int x, int y);
    void queueText(const std::string& utf8);
    void queueKey(Key k, unsigned modifiers = NoModifier);
    // The input method composing: the text so far with its cursor (characters
    // into it); "" when the composition ends.
    void queueComposition(const std::string& utf8, int cursor);
    void queueClose();

    struct Impl;

  private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    int poller_ = -1;
    Clipboard* clipboardBefore_ = nullptr;
};

} // namespace rt
