#include "view/AdSrvMediator.h"

#include "GameFacade.h"
#include "lang/view/AdAllSrvMediatorLang.h"
#include "model/LoginProxy.h"
#include "model/ServerConnectProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/AdLoginMediator.h"
#include "view/StageBodies.h"
#include "zantor_main.h"

namespace {
// The channel without a way back from the server choice.
constexpr uint32_t kChannelWithoutBack = 1;

// The marker and the badge lie over the row's button: a tap on them is the row's.
void passTapsThrough(const std::shared_ptr<rt::DisplayObject>& obj) {
    obj->setMouseEnabled(false);
    if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(obj))
        container->setMouseChildren(false);
}
} // namespace

void AdSrvMediator::Rows::rendSrv(const std::shared_ptr<rt::MovieClip>& row, const Json& entry) {
    if (!row) return;
    row->setVisible(true);
    const std::string mc = replyfields::asText(entry, "mc");
    const std::string& mark = AdAllSrvMediatorLang::s_new;
    const bool isNew = mc.compare(0, mark.size(), mark) == 0;
    if (auto marker = rt::need(*row, "mc_new")) {
        passTapsThrough(marker);
        marker->setVisible(isNew);
    }
    if (auto name = rt::need<rt::TextField>(*row, "txt_name")) {
        name->setMouseEnabled(false);
        name->setText(isNew ? mc.substr(mark.size()) : mc);
    }
    if (auto badge = rt::need<rt::MovieClip>(*row, "mc_status")) {
        passTapsThrough(badge);
        const double zt = replyfields::asNumber(entry, "zt");
        const int frame = zt == 1 ? 1 : zt == 2 ? 3 : zt == 3 ? 2 : 0;
        badge->setVisible(frame != 0);
        if (frame != 0) badge->gotoAndStop(frame);
    }
    hosts_[row.get()] = replyfields::asText(entry, "url");
}

void AdSrvMediator::Rows::hook(const std::shared_ptr<rt::MovieClip>& row, rt::Listeners& listeners) {
    if (!row) return;
    auto button = rt::need(*row, "btn_btn");
    if (!button) return;
    const rt::MovieClip* key = row.get();
    listeners += button->listen(rt::ev::CLICK, [this, key](rt::Event&) { choose(key); });
}

void AdSrvMediator::Rows::choose(const rt::MovieClip* row) {
    auto it = hosts_.find(row);
    if (it == hosts_.end()) return;
    auto& facade = GameFacade::getInstance();
    auto connection = facade.retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    if (!connection) return;
    connection->url = "http://" + it->second + "/app.php";
    auto name = row->child<rt::TextField>("txt_name");
    connection->srvName = name ? name->text() : std::string();
    if (auto login = AdLoginMediator::loginProxy()) login->registerAccount();
}

AdSrvMediator::AdSrvMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"ChooseSrvUi", "chooseSrvUi"}) {
    auto login = AdLoginMediator::loginProxy();
    const Json tjSrv = login ? login->tjSrv : Json();
    const Json js = login ? login->jsSrv : Json::array();

    if (zantor_main::jcid == kChannelWithoutBack)
        if (auto back = rt::need(*thisMc, "btn_fh")) back->setVisible(false);

    auto tj = rt::need<rt::MovieClip>(*thisMc, "mc_tj");
    if (tj) {
        if (tjSrv.is_object())
            rows_.rendSrv(tj, tjSrv);
        else
            tj->setVisible(false);
    }
    const size_t roles = js.is_array() ? js.size() : 0;
    if (auto mdr = rt::need(*thisMc, "mc_mdr")) mdr->setVisible(roles == 0);
    const char* recent[] = {"mc_zj1", "mc_zj2"};
    for (size_t i = 0; i < 2; ++i) {
        auto row = rt::need<rt::MovieClip>(*thisMc, recent[i]);
        if (!row) continue;
        if (i < roles)
            rows_.rendSrv(row, js[i]);
        else
            row->setVisible(false);
    }
    for (const char* name : {"mc_tj", "mc_zj1", "mc_zj2"})
        rows_.hook(thisMc->child<rt::MovieClip>(name), listeners());

    onTap("btn_all", &AdSrvMediator::onAll);
    onTap("btn_fh", &AdSrvMediator::onBack);
}

void AdSrvMediator::onShow() {
    ready();
}

void AdSrvMediator::onAll() {
    stage::switchTo("AdAllSrvMediator", stage::ShowLevel::Push);
}

void AdSrvMediator::onBack() {
    sendNotification(GameFacade::BACK_TO_LOGIN);
}
