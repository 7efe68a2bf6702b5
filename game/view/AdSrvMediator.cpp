/*
 * Puts the login proxy's server data on the choice screen once, in the constructor: the
 * recommendation goes to one row, the visited servers to two more, and a row with nothing to show
 * is hidden. The three rows then share one set of listeners, while the two buttons either push the
 * full list or send the player back to the login. Without a login proxy the screen still builds,
 * with its rows hidden.
 */
#include "view/AdSrvMediator.h"

#include "GameFacade.h"
#include "model/LoginProxy.h"
#include "rt/Assets.h"
#include "view/AdLoginMediator.h"
#include "view/StageBodies.h"
#include "zantor_main.h"

namespace {
// The channel without a way back from the server choice.
constexpr uint32_t kChannelWithoutBack = 1;
} // namespace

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
    // With one visited server, mc_mdr and the second row are hidden; with three, the third is left
    // out, since there are only two rows.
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
