#pragma once
// What the window plug-in (WindowSdl.cpp) provides behind rt::Window: the window
// system's window, its input and its pictures.
#include <cstdint>
#include <functional>
#include <string>

#include "rt/Window.h"

namespace rt {

struct Window::Impl {
    virtual ~Impl() = default;
    // Waits up to maxWaitMs for input, then handles what is waiting.
    virtual void wait(int maxWaitMs) = 0;
    virtual void pump() = 0;
    virtual void draw(bool force) = 0;
    virtual uint64_t framesDrawn() const = 0;
    virtual Image picture() const = 0;
    virtual ViewFit fit() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void setStyle(const Painter::Style& style) = 0;
    virtual void queueMouseMove(int x, int y, bool pressed) = 0;
    virtual void queueMouseButton(Button what, int x, int y) = 0;
    virtual void queueText(const std::string& utf8) = 0;
    virtual void queueKey(Key k, unsigned modifiers) = 0;
    virtual void queueComposition(const std::string& utf8, int cursor) = 0;
    // The window system's clipboard.
    virtual Clipboard& clipboard() = 0;
    virtual void queueClose() = 0;

    // What the player closing the window runs (the Window's onClose).
    std::function<void()>* onClose = nullptr;
};

// The plug-in's entry: a shown window of width by height pixels, or null with the
// reason in `error`.
using OpenWindowEntry = Window::Impl*(const char* title, int width, int height, std::string* error);
inline constexpr const char* OPEN_WINDOW_ENTRY = "zantor_open_window";

} // namespace rt
