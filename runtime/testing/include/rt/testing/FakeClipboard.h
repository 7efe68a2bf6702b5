#pragma once
// A clipboard for one test: installed while the scope lives, then the one before
// it is back. It records what was put on it.
#include <string>
#include <vector>

#include "rt/Clipboard.h"

namespace rt {

class FakeClipboard final : public Clipboard {
  public:
    explicit FakeClipboard(std::string text = "") : text_(std::move(text)) { before_ = install(this); }
    ~FakeClipboard() override {
        if (&current() == this) install(before_);
    }
    FakeClipboard(const FakeClipboard&) = delete;
    FakeClipboard& operator=(const FakeClipboard&) = delete;

    std::string text() const override { return text_; }
    void setText(const std::string& utf8) override {
        text_ = utf8;
        copies.push_back(utf8);
    }

    // Every text put on the clipboard, in order.
    std::vector<std::string> copies;

  private:
    std::string text_;
    Clipboard* before_ = nullptr;
};

} // namespace rt
