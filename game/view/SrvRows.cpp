/*
 * Fills server rows and turns a tap on one into a login at its host. rendSrv stores the host under
 * the row's address, and the listener from hook looks it up at tap time. A row can therefore be
 * hooked once and refilled for other entries. Listeners hold a plain pointer to this object, so it
 * must outlive them.
 */
#include "view/SrvRows.h"

#include "GameFacade.h"
#include "lang/view/AdAllSrvMediatorLang.h"
#include "model/LoginProxy.h"
#include "model/ServerConnectProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/AdLoginMediator.h"

namespace {

// The marker and the badge lie over the row's button: a tap on them is the row's.
void passTapsThrough(const std::shared_ptr<rt::DisplayObject>& obj) {
    obj->setMouseEnabled(false);
    if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(obj))
        container->setMouseChildren(false);
}

} // namespace

void SrvRows::rendSrv(const std::shared_ptr<rt::MovieClip>& row, const Json& entry) {
    if (!row) return;
    row->setVisible(true);
    const std::string mc = replyfields::asText(entry, "mc");
    const std::string& mark = AdAllSrvMediatorLang::s_new;
    // A prefix test; a name shorter than the mark simply does not match.
    const bool isNew = mc.compare(0, mark.size(), mark) == 0;
    if (auto marker = rt::need(*row, "mc_new")) {
        passTapsThrough(marker);
        marker->setVisible(isNew);
    }
    if (auto name = rt::need<rt::TextField>(*row, "txt_name")) {
        name->setMouseEnabled(false);
        // The prefix is cut from the shown text, and choose reads the server name back from this
        // field, so the connection gets it without the mark too.
        name->setText(isNew ? mc.substr(mark.size()) : mc);
    }
    if (auto badge = rt::need<rt::MovieClip>(*row, "mc_status")) {
        passTapsThrough(badge);
        const double zt = replyfields::asNumber(entry, "zt");
        // Status and frame numbers differ: 2 shows frame 3 and 3 shows frame 2. Any other value
        // gives 0, which hides the badge.
        const int frame = zt == 1 ? 1 : zt == 2 ? 3 : zt == 3 ? 2 : 0;
        badge->setVisible(frame != 0);
        if (frame != 0) badge->gotoAndStop(frame);
    }
    hosts_[row.get()] = replyfields::asText(entry, "url");
}

void SrvRows::hook(const std::shared_ptr<rt::MovieClip>& row, rt::Listeners& listeners) {
    if (!row) return;
    auto button = rt::need(*row, "btn_btn");
    if (!button) return;
    const rt::MovieClip* key = row.get();
    listeners += button->listen(rt::ev::CLICK, [this, key](rt::Event&) { choose(key); });
}

void SrvRows::choose(const rt::MovieClip* row) {
    auto it = hosts_.find(row);
    // A row hooked but not yet filled has no host, so its tap does nothing.
    if (it == hosts_.end()) return;
    auto& facade = GameFacade::getInstance();
    auto connection = facade.retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    if (!connection) return;
    connection->url = "http://" + it->second + "/app.php";
    auto name = row->child<rt::TextField>("txt_name");
    connection->srvName = name ? name->text() : std::string();
    // Comes last, so that the address and server name are already set when the account is
    // announced.
    if (auto login = AdLoginMediator::loginProxy()) login->registerAccount();
}
