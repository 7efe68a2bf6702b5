#include "rt/Clipboard.h"

namespace rt {

namespace {

// The clipboard of a run without a window: text stays inside the process.
class ProcessClipboard final : public Clipboard {
  public:
    std::string text() const override { return text_; }
    void setText(const std::string& utf8) override { text_ = utf8; }

  private:
    std::string text_;
};

ProcessClipboard& own() {
    static ProcessClipboard clipboard;
    return clipboard;
}

Clipboard* installed = nullptr;

} // namespace

Clipboard& Clipboard::current() {
    return installed ? *installed : own();
}

Clipboard* Clipboard::install(Clipboard* c) {
    Clipboard* before = installed;
    installed = c;
    return before;
}

} // namespace rt
