/*
 * Shows one event inside the board's clip and sends its claim or exchange request. onShow asks the
 * model for the event at index_, RECEIVE_HUODONG triggers build, and the buttons wired there act
 * on the event kept in shown_. Each button ends by closing the detail without waiting for a reply.
 */
#include "view/HuodongMediator.h"

#include "GameFacade.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"

using namespace replyfields;

namespace {

const ClipOf kDetail{"ovra_rw_hd", "ovra_rw_hd"};
constexpr double kExchange = 2;

} // namespace

HuodongMediator::HuodongMediator(View board, size_t index) : PopUpMediator(NAME, std::move(board)), index_(index) {}

std::vector<std::string> HuodongMediator::listNotificationInterests() const {
    return {RenwuProxy::RECEIVE_HUODONG};
}

void HuodongMediator::handleNotification(const mvc::Notification&) {
    build();
}

// The model names the event while this registration still runs.
void HuodongMediator::onShow() {
    myProxy = facade().retrieve<RenwuProxy>();
    if (myProxy) myProxy->getHuodong(index_);
}

void HuodongMediator::build() {
    // The event is held here so that claim and exchange send the id of what was drawn, even if the
    // model's huodongObj changes later.
    shown_ = myProxy ? myProxy->huodongObj : nullptr;
    if (!shown_) return;
    const Json& event = *shown_;
    showClip(kDetail);
    onPress("btnBack", [this] { close(); });
    onPress("btnLQ", [this] { claim(); });
    onPress("btnDH", [this] { exchange(); });
    const bool open = asNumber(event, "lq") == 1;
    const bool isExchange = asNumber(event, "type") == kExchange;
    showChild("btnBack", true);
    // With lq 1, type 2 offers btnDH and another type btnLQ; otherwise both are hidden.
    showChild("btnDH", open && isExchange);
    showChild("btnLQ", open && !isExchange);
    setChildText("txtJS", asText(event, "js"));
    setChildText("txtKSSJ", TimeFormater::seconds2DateString(asNumber(event, "kssj"), DATE_FORM));
    setChildText("txtJSSJ", TimeFormater::seconds2DateString(asNumber(event, "jssj"), DATE_FORM));
    setChildText("txtDX", asText(event, "dx"));
    setChildText("txtNR", asText(event, "nr"));
    sendNotification(GameFacade::RENDER_OK);
}

void HuodongMediator::claim() {
    // Closing unregisters this mediator, so the local reference keeps it alive until the handler
    // returns.
    auto keep = keepAlive();
    if (myProxy && shown_) myProxy->getHuodongJL(field(*shown_, "id"));
    closeSelf();
}

void HuodongMediator::exchange() {
    auto keep = keepAlive();
    if (myProxy && shown_) myProxy->getHuodongDH(field(*shown_, "id"));
    closeSelf();
}

void HuodongMediator::close() {
    auto keep = keepAlive();
    closeSelf();
}
