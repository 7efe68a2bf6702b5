/*
 * Shows what a training brought, taken from the reply handed over at construction: the first
 * general in ginfo, the experience gained and a skill if one was learned. onShow fills the pop-up
 * in one pass. Only the warning looks beyond the reply, comparing it with the roster, the player's
 * level and the experience the training model expected.
 */
#include "view/XunLian_getExpMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "lang/view/XunLian_getExpMediatorLang.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "model/WJXLProxy.h"
#include "rt/Assets.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "view/XunLian_ChooseHeroMediator.h"

using namespace replyfields;
using L = XunLian_getExpMediatorLang;

XunLian_getExpMediator::XunLian_getExpMediator(View layer, Json reply)
    : PopUpMediator(NAME, std::move(layer), {"vw_xunlian_getExpPanel", NAME}), reply_(std::move(reply)) {
    onPress("closeBtn", [this] { close(); });
}

void XunLian_getExpMediator::onShow() {
    const Json& ginfo = asList(reply_, "ginfo");
    // A copy, because deriveColorAndStar writes to it while reply_ stays as received. An empty
    // ginfo or a first entry that is no object gives an empty record and so the default portrait.
    Json first = !ginfo.empty() && ginfo[0].is_object() ? ginfo[0] : Json::object();
    JiangLingProxy::deriveColorAndStar(first);
    if (auto portrait = rt::need<WujiangTouxiang>(*thisMc, "touxiangMc")) {
        if (carries(first, "gid"))
            portrait->setStyle(static_cast<const Json&>(first));
        else
            portrait->setDefault();
    }
    setChildText("expTxt", std::to_string(rt::clampToInt(field(reply_, "hqjy"))));
    drawSkill();
    drawWarning(first);
    sendNotification(GameFacade::RENDER_OK);
}

void XunLian_getExpMediator::drawSkill() {
    const std::string skill = asText(reply_, "hqjn");
    // An empty hqjn hides the text, its companion and the background together.
    const bool learned = !skill.empty();
    if (learned) setChildText("skillTxt", skill);
    showChild("skillTxt", learned);
    showChild("skillTxt_", learned);
    if (auto bg = thisMc->getChildByName("skillBg")) bg->setVisible(learned);
}

// From the roster record as the start left it; the rounding of the expected
// experience can hide a lost point but never invent one.
void XunLian_getExpMediator::drawWarning(const Json& first) {
    auto generals = facade().retrieve<JiangLingProxy>();
    auto general = generals ? generals->getGenById(field(first, "gid")) : nullptr;
    if (!general) return;
    const double level = asNumber(*general, "jb");
    // The top level is tested first, so its text wins when both limits meet; for color 3 that is
    // level 50.
    if (level == static_cast<double>(XunLian_ChooseHeroMediator::topLevel(*general)))
        return setChildText("tipTxt", L::lang1);
    auto user = facade().retrieve<UserInfoProxy>();
    auto model = facade().retrieve<WJXLProxy>();
    if (!user || !model) return;
    // Expected less received: 500 against 420 gives 80 lost. The 64-bit subtraction cannot
    // overflow on 32-bit values.
    const int64_t lost = static_cast<int64_t>(model->yhqjy) - rt::clampToInt(field(reply_, "hqjy"));
    // Both must hold: a level 30 general under a level 22 player is warned about only if
    // experience was lost.
    if (level == static_cast<double>(user->level) + XunLian_ChooseHeroMediator::LEVELS_ABOVE_PLAYER &&
        lost > 0)
        setChildText("tipTxt", sprintf(L::lang2, lost));
}

void XunLian_getExpMediator::close() {
    auto self = closeSelf();
}
