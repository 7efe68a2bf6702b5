/*
 * Fills the board clip's rows from the model's huodongArr and redraws each time RenwuProxy
 * announces the list. A paging tap moves curPage on the proxy and asks it for the list; drawing
 * follows from RECEIVE_HUODONG_LIST, not from the tap. A row press passes the row index and the
 * same clip to HuodongMediator, which then fetches its own event.
 */
#include "view/HuodongListMediator.h"

#include "GameFacade.h"
#include "lang/view/RenwuListMediatorLang.h"
#include "model/RenwuProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/HuodongMediator.h"

using namespace replyfields;

namespace {

constexpr double kExchange = 2;

std::string pageText(double page, double pages) {
    return rt::toText(page) + "/" + rt::toText(pages);
}

} // namespace

HuodongListMediator::HuodongListMediator(View boardLayer)
    : PopUpMediator(NAME, std::move(boardLayer), PartOf{"rwlist"}) {
    onTap("btnLeft", [this] { page(-1); });
    onTap("btnRight", [this] { page(1); });
    for (size_t i = 0; i < ROWS; ++i)
        onPress(row(i), [this, i] { openEvent(i); });
}

std::vector<std::string> HuodongListMediator::listNotificationInterests() const {
    return {RenwuProxy::RECEIVE_HUODONG_LIST};
}

void HuodongListMediator::handleNotification(const mvc::Notification&) {
    if (thisMc) drawPage();
}

void HuodongListMediator::onShow() {
    myProxy = facade().retrieve<RenwuProxy>();
    // Rows stay hidden until the first list is drawn, so a press cannot open a detail before there
    // are events.
    for (size_t i = 0; i < ROWS; ++i)
        if (auto r = row(i)) r->setVisible(false);
}

// An open detail goes with the panel.
void HuodongListMediator::onHide() {
    facade().removeMediator(HuodongMediator::NAME);
}

std::shared_ptr<rt::MovieClip> HuodongListMediator::row(size_t i) const {
    return thisMc ? rt::need<rt::MovieClip>(*thisMc, "mcHDI" + std::to_string(i)) : nullptr;
}

void HuodongListMediator::page(int step) {
    if (!myProxy) return;
    // The step is not range-checked here: drawPage hides the arrow that would lead below page 1 or
    // past totalPage.
    myProxy->curPage += step;
    myProxy->getHuodongList();
}

void HuodongListMediator::openEvent(size_t i) {
    facade().registerMediator(std::make_shared<HuodongMediator>(thisMc, i));
}

void HuodongListMediator::drawPage() {
    if (!myProxy) return;
    const auto& events = myProxy->huodongArr;
    if (auto panel = rt::need<rt::MovieClip>(*thisMc, "mcSM")) {
        panel->setVisible(events.empty());
        if (auto text = rt::need<rt::TextField>(*panel, "txtSM"); text && events.empty())
            text->setText(RenwuListMediatorLang::lang4);
    }
    showChild("btnLeft", myProxy->curPage > 1);
    showChild("btnRight", myProxy->curPage < myProxy->totalPage);
    setChildText("txtCp", pageText(myProxy->curPage, myProxy->totalPage));
    for (size_t i = 0; i < ROWS; ++i) {
        auto r = row(i);
        if (!r) continue;
        // A null entry hides its row just as an index past the end does; with three events, rows 3
        // and 4 are hidden.
        r->setVisible(i < events.size() && events[i]);
        if (!r->visible()) continue;
        const Json& event = *events[i];
        if (auto text = rt::need<rt::TextField>(*r, "txt")) text->setText(asText(event, "js"));
        const bool open = asNumber(event, "lq") == 1;
        // The two marks exclude each other: lq 1 with type 2 shows mcDuihuan, lq 1 with another
        // type shows mcLingqu, and another lq shows neither.
        const bool exchange = asNumber(event, "type") == kExchange;
        if (auto mark = rt::need(*r, "mcLingqu")) mark->setVisible(open && !exchange);
        if (auto mark = rt::need(*r, "mcDuihuan")) mark->setVisible(open && exchange);
    }
    sendNotification(GameFacade::RENDER_OK);
}
