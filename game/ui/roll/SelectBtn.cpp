/*
 * Passes each change of the selected flag through setSelected, taps included, so flag and frame
 * stay in step.
 */
#include "ui/roll/SelectBtn.h"

void SelectBtn::built() {
    setMouseChildren(false);
    setButtonMode(true);
    setSelected(false);
    flip_ = listen(rt::ev::CLICK, [this](rt::Event&) {
        if (autoSelect) setSelected(!selected_);
    });
}

void SelectBtn::setSelected(bool selected) {
    selected_ = selected;
    gotoAndStop(selected ? "on" : "off");
}
