/*
 * Shows one row and reports a tap on it while it is unselected; the mark changes only when
 * setSelect is called, so the owner must answer the event.
 */
#include "plus/android/ui/SelectItem.h"

#include "rt/Assets.h"
#include "rt/TextField.h"

void SelectItem::built() {
    txt_ = rt::need<rt::TextField>(*this, "_txt");
    btn_ = rt::need<rt::MovieClip>(*this, "_btn");
    bg_ = rt::need(*this, "_bg");
    // The row takes the taps, whatever part of it is touched.
    setMouseChildren(false);
    setButtonMode(true);
    tap_ = listen(rt::ev::CLICK, [this](rt::Event&) {
        if (!selected_) dispatch(rt::Event(EVT_CLICK));
    });
    // Sets the ground and the button to the unselected state, whatever the clip was built with.
    setSelect(false);
}

void SelectItem::setTxt(std::string id, const std::string& text) {
    id_ = std::move(id);
    if (txt_) txt_->setText(text);
}

std::string SelectItem::text() const {
    return txt_ ? txt_->text() : std::string();
}

void SelectItem::setSelect(bool on) {
    selected_ = on;
    if (bg_) bg_->setVisible(on);
    if (btn_) btn_->gotoAndStop(on ? 2 : 1);
}

void SelectItem::removeClickHandler() {
    tap_.reset();
}
