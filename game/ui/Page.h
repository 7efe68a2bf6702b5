#pragma once
// The pager of the list screens: "page/pageMax" between a back and a forward
// button. Dispatches PAGE_UP after a step back and PAGE_DOWN after a step forward
// (events on the widget, not notifications).
#include <cstdint>
#include <memory>

#include "rt/Display.h"
#include "rt/Event.h"
#include "rt/TextField.h"

class Page : public rt::MovieClip {
  public:
    static constexpr const char* PAGE_UP = "PAGE_UP";
    static constexpr const char* PAGE_DOWN = "PAGE_DOWN";

    // Finds _txt, _pre and _next and hooks the buttons (called once built).
    void built();

    uint32_t page() const { return page_; }
    void setPage(uint32_t page);
    uint32_t pageMax() const { return pageMax_; }
    void setPageMax(uint32_t pageMax);

  private:
    void showText();
    void showButtons();
    void stepBack();
    void stepForward();

    uint32_t page_ = 1;
    uint32_t pageMax_ = 0;
    std::shared_ptr<rt::TextField> txt_;
    std::shared_ptr<rt::DisplayObject> pre_;
    std::shared_ptr<rt::DisplayObject> next_;
    rt::Listeners taps_;
};
