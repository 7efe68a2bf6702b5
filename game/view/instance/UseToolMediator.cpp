/*
 * Lets the player pick one entry from a paged list of cards or books, three slots to a page.
 * onShow fetches the list once and counts the pages; turn moves page_ and draw refills all three
 * slots. drawSlot first clears a slot and its listeners, then binds it to an absolute list index.
 * A click passes that index to choose, which announces the pick through ALERT_OK and closes the
 * picker.
 */
#include "view/instance/UseToolMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "lang/view/instance/UseToolMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"

using namespace replyfields;

UseToolMediator::UseToolMediator(uint32_t kind)
    : PopUpMediator(NAME, popUpLayer(), {"dJPanel", "usetool"}), kind_(kind) {
    onTap("cancel_btn", [this] {
        sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("cancel_btn"));
        close();
    });
    onTap("left_btn", [this] { turn(-1, "left_btn"); });
    onTap("right_btn", [this] { turn(1, "right_btn"); });
}

void UseToolMediator::onShow() {
    if (auto bag = facade().retrieve<BackageProxy>())
        list_ = kind_ == GENERAL_CARDS ? bag->getWJKList() : bag->getToolsByType(1, 15);
    // Rounds up to whole pages: 7 entries give 9 / 3 = 3 pages, 6 give 2, and an empty list gives
    // 0.
    pages_ = static_cast<int32_t>((list_.size() + 2) / 3);
    if (auto title = rt::need<rt::MovieClip>(*thisMc, "title"))
        title->gotoAndStop(kind_ == GENERAL_CARDS ? 1 : 2);
    page_ = 1;
    draw();
    sendNotification(GameFacade::RENDER_OK);
}

void UseToolMediator::draw() {
    if (auto text = rt::need<rt::TextField>(*thisMc, "_txt"))
        text->setText(std::to_string(page_) + "/" + std::to_string(pages_));
    auto left = rt::need(*thisMc, "left_btn");
    auto right = rt::need(*thisMc, "right_btn");
    // Each arrow shows only where there is a page to turn to, so a list of one page has neither.
    if (left) left->setVisible(pages_ > 1 && page_ > 1);
    if (right) right->setVisible(pages_ > 1 && page_ < pages_);
    for (int k = 0; k < 3; ++k)
        drawSlot(k);
}

// Slots are reused from page to page, so everything the previous entry left is undone before the
// new one is drawn. An entry beyond the end of the list leaves the slot blank and dead to the
// mouse.
void UseToolMediator::drawSlot(int k) {
    auto slot = rt::need<rt::MovieClip>(*thisMc, "slot" + std::to_string(k));
    auto tip = rt::need<rt::TextField>(*thisMc, "tip" + std::to_string(k));
    if (!slot) return;
    auto frame = rt::need<rt::MovieClip>(*slot, "frame");
    auto bg = rt::need<rt::MovieClip>(*slot, "bg");
    auto name = rt::need<rt::TextField>(*slot, "name_txt");
    for (const char* child : {"icon", "zljb"})
        while (auto old = slot->getChildByName(child))
            slot->removeChild(old);
    if (name) {
        name->setText("");
        name->setMouseEnabled(false);
    }
    if (frame) {
        frame->gotoAndStop(1);
        frame->setMouseEnabled(false);
    }
    if (bg) bg->gotoAndStop(1);
    if (tip) tip->setText("");
    // Without this, a slot would keep the click handlers of earlier pages and one tap would choose
    // several entries.
    slotListeners_[static_cast<size_t>(k)].clear();

    // On page 2, slot 1 shows entry (2 - 1) * 3 + 1 = 4, counting from 0.
    const size_t i = static_cast<size_t>((page_ - 1) * 3 + k);
    if (i >= list_.size()) {
        slot->setMouseEnabled(false);
        return;
    }
    const Json& item = list_[i];
    if (auto icon = catalogueClip(asText(item, "iconid"))) {
        icon->setName("icon");
        icon->setMouseEnabled(false);
        icon->setMouseChildren(false);
        if (frame)
            icon->moveTo(frame->x() + std::floor((frame->width() - icon->width()) / 2),
                         frame->y() + std::floor((frame->height() - icon->height()) / 2));
        slot->addChild(icon);
    }
    TimeFormater::addNumberByMc(field(item, "num"), "bai_number", *slot, {.x = 65, .y = 50, .width = 12}, 2,
                                true, "zljb");
    int32_t xyd = rt::clampToInt(asNumber(item, "xyd"));
    if (frame) frame->gotoAndStop(rt::addSat(xyd, 1));
    // A quality outside the colour table falls back to 0 instead of reading past its end.
    uint32_t colour = xyd >= 0 && xyd < static_cast<int32_t>(GameProxy::color.size())
                          ? GameProxy::color[static_cast<size_t>(xyd)]
                          : 0;
    if (name) name->setHtmlText(Lang::getColorHtml({{field(item, "mc"), colour}}));
    // The bonus table starts at quality 2: quality 2 shows +5, quality 5 shows +30, and lower or
    // higher values leave the tip empty.
    if (tip && xyd > 1 && xyd - 2 < static_cast<int32_t>(FRD.size()))
        tip->setText(UseToolMediatorLang::sxfrd + "+" + std::to_string(FRD[static_cast<size_t>(xyd - 2)]));
    slot->setMouseEnabled(true);
    slot->setButtonMode(true);
    auto& ls = slotListeners_[static_cast<size_t>(k)];
    ls += slot->listen(rt::ev::MOUSE_DOWN, [bg](rt::Event&) {
        if (bg) bg->gotoAndStop(2);
    });
    ls += slot->listen(rt::ev::MOUSE_UP, [bg](rt::Event&) {
        if (bg) bg->gotoAndStop(1);
    });
    // Captures the absolute index, so choose needs no knowledge of the page or slot.
    ls += slot->listen(rt::ev::CLICK, [this, i, slot](rt::Event&) { choose(i, slot); });
}

void UseToolMediator::turn(int32_t step, const char* button) {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName(button));
    int32_t next = page_ + step;
    // Refuses to leave the range 1 to pages_, so a press on an arrow at either end, or with an
    // empty list, changes nothing.
    if (next >= 1 && next <= pages_) {
        page_ = next;
        draw();
    }
    sendNotification(GameFacade::RENDER_OK);
}

void UseToolMediator::choose(size_t index, const std::shared_ptr<rt::DisplayObject>& slot) {
    sendNotification(GameFacade::ON_PRESS, slot);
    // The entry is copied and the mediator held before ALERT_OK goes out, because its receivers
    // run their own code before close is reached.
    const Json item = list_[index];
    auto self = keepAlive();
    if (kind_ == GENERAL_CARDS)
        sendNotification(GameFacade::ALERT_OK, Json("sywjk"), asText(item, "wid"));
    else
        sendNotification(GameFacade::ALERT_OK, Json{{"tag", "syjns"}, {"djid", field(item, "djid")}});
    close();
}

void UseToolMediator::close() {
    auto self = keepAlive();
    facade().removeMediator(self);
}
