/*
 * Keeps the page number, its text and the two step buttons in agreement. Taps go through
 * stepBack() and stepForward(), which call setPage() and then dispatch; calling the setters
 * directly raises no event.
 */
#include "ui/Page.h"

#include <string>

#include "rt/Assets.h"

void Page::built() {
    txt_ = rt::need<rt::TextField>(*this, "_txt");
    pre_ = rt::need(*this, "_pre");
    next_ = rt::need(*this, "_next");
    if (pre_) taps_ += pre_->listen(rt::ev::CLICK, [this](rt::Event&) { stepBack(); });
    if (next_) taps_ += next_->listen(rt::ev::CLICK, [this](rt::Event&) { stepForward(); });
}

void Page::setPage(uint32_t page) {
    page_ = page;
    showText();
    showButtons();
}

void Page::setPageMax(uint32_t pageMax) {
    pageMax_ = pageMax;
    // A single page or none needs no pager, so the whole widget hides.
    if (pageMax_ <= 1) {
        setVisible(false);
    } else {
        setVisible(true);
        showText();
    }
    showButtons();
}

void Page::showText() {
    if (txt_) txt_->setText(std::to_string(page_) + "/" + std::to_string(pageMax_));
}

void Page::showButtons() {
    if (pre_) pre_->setVisible(page_ != 1);
    if (next_) next_->setVisible(page_ != pageMax_);
}

void Page::stepBack() {
    // Stops at the first page, and keeps the unsigned page number from wrapping below zero.
    if (page_ <= 1) return;
    setPage(page_ - 1);
    dispatch(rt::Event(PAGE_UP));
}

void Page::stepForward() {
    if (page_ >= pageMax_) return;
    setPage(page_ + 1);
    dispatch(rt::Event(PAGE_DOWN));
}
