// The window on the loop. The window system itself is a plug-in (WindowSdl.cpp),
// loaded with the first window: a run without one never loads SDL and the
// window system's libraries.
#include "rt/Window.h"

#include "WindowImpl.h"
#include "rt/Loop.h"
#include "rt/Plugins.h"

namespace rt {

namespace {

// Set once a window has opened and cleared at the end of its destructor, so a second open() is
// refused while the first window lives. A window takes frame hook 2 on the loop and installs its
// own clipboard, and two at once would fight over both.
bool windowOpen = false;

OpenWindowEntry* windowPlugin(std::string& why) {
    return reinterpret_cast<OpenWindowEntry*>(plugins::entry(plugins::WINDOW, OPEN_WINDOW_ENTRY, why));
}

} // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (windowOpen) return fail("a window is already open");
    std::string why;
    OpenWindowEntry* openWindow = windowPlugin(why);
    if (!openWindow) return fail("cannot load the window library: " + why);
    std::unique_ptr<Impl> impl(openWindow(title.c_str(), width, height, &why));
    if (!impl) return fail(why);
    // Set only after the plug-in has returned a window, so a failed open leaves the way free for
    // another try.
    windowOpen = true;
    Painter::useRealText();
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    onClose = [] { Loop::instance().quit(0); };
    // The plug-in keeps the address of this member, not a copy, so a handler assigned to onClose
    // later is the one that runs. The Window must therefore stay at one address.
    impl_->onClose = &onClose;
    Impl* i = impl_.get();
    poller_ = Loop::instance().addPoller([i](int maxWaitMs) { i->wait(maxWaitMs); });
    Loop::instance().setFrameHook(2, [i] { i->draw(false); });
    clipboardBefore_ = Clipboard::install(&impl_->clipboard());
    impl_->draw(true);
}

Window::~Window() {
    // Puts the earlier clipboard back only if this window's is still installed; one installed
    // since then stays.
    if (&Clipboard::current() == &impl_->clipboard()) Clipboard::install(clipboardBefore_);
    // The poller and the hook hold a bare pointer to the Impl, so both go before the reset below
    // frees it.
    Loop::instance().removePoller(poller_);
    Loop::instance().setFrameHook(2, nullptr);
    impl_.reset();
    windowOpen = false;
}

void Window::pump() {
    impl_->pump();
}

void Window::draw(bool force) {
    impl_->draw(force);
}

uint64_t Window::framesDrawn() const {
    return impl_->framesDrawn();
}

Image Window::picture() const {
    return impl_->picture();
}

ViewFit Window::fit() const {
    return impl_->fit();
}

int Window::width() const {
    return impl_->width();
}

int Window::height() const {
    return impl_->height();
}

void Window::setStyle(const Painter::Style& style) {
    impl_->setStyle(style);
}

void Window::queueMouseMove(int x, int y, bool pressed) {
    impl_->queueMouseMove(x, y, pressed);
}

void Window::queueMouseButton(Button what, int x, int y) {
    impl_->queueMouseButton(what, x, y);
}

void Window::queueText(const std::string& utf8) {
    impl_->queueText(utf8);
}

void Window::queueKey(Key k, unsigned modifiers) {
    impl_->queueKey(k, modifiers);
}

void Window::queueComposition(const std::string& utf8, int cursor) {
    impl_->queueComposition(utf8, cursor);
}

void Window::queueClose() {
    impl_->queueClose();
}

} // namespace rt
