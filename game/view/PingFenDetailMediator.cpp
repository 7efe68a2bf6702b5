/*
 * Shows the scores held by AttackMonsterProxy as pairs of numbers and leads on to another pop-up
 * at a tap. Opening fills one pair of totals and five pairs of sub-scores, all through `compare`.
 * Both tap handlers keep one order: announce the press, note the holding view, leave the registry,
 * register the next pop-up on that same view, then send RENDER_OK.
 */
#include "view/PingFenDetailMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "lang/view/PingFenDetailMediatorLang.h"
#include "model/AttackMonsterProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "view/ScreenRegistry.h"
#include "view/ZhanDouMediator.h"

using L = PingFenDetailMediatorLang;

// The index does three jobs: it is the type handed to the instruction pop-up, and it pairs each
// row with the `own` and `compared` arrays in onShow. Reordering one means reordering all of them.
const PingFenDetailMediator::Row PingFenDetailMediator::rows[5] = {{"btn_dj", "djpfTxt", "djbjTxt"},
                                                                   {"btn_zb", "zbpfTxt", "zbbjTxt"},
                                                                   {"btn_tf", "tfpfTxt", "tfbjTxt"},
                                                                   {"btn_jn", "jnpfTxt", "jnbjTxt"},
                                                                   {"btn_jw", "jwpfTxt", "jwbjTxt"}};

PingFenDetailMediator::PingFenDetailMediator(View view)
    : PopUpMediator(NAME, std::move(view), {"CGPF", NAME}) {
    onTap("btn_ok", &PingFenDetailMediator::onOk);
    // `type` is captured by value because the tap comes long after the loop has ended.
    for (int type = 0; type < 5; ++type)
        onTap(rows[type].button, [this, type] { onInstruction(type); });
}

void PingFenDetailMediator::compare(const char* ownField, int32_t own, const char* comparedField,
                                    int32_t compared) {
    if (auto field = rt::need<rt::TextField>(*thisMc, ownField)) {
        field->setText(std::to_string(own));
        // Only the player's own number is coloured, and a tie counts as ahead: 500 against 500
        // gives kAhead, 499 against 500 gives kBehind.
        field->setTextColor(own >= compared ? kAhead : kBehind);
        field->setMouseEnabled(false);
    }
    if (auto field = rt::need<rt::TextField>(*thisMc, comparedField)) {
        field->setText(std::to_string(compared));
        field->setMouseEnabled(false);
    }
}

void PingFenDetailMediator::onShow() {
    auto am = ModelTable::ensure<AttackMonsterProxy>();
    if (!am) return;
    const int mode = ZhanDouMediator::fightMode;
    if (auto type = rt::need<rt::TextField>(*thisMc, "typeTxt"))
        type->setText(mode == 1 || mode == 2 ? L::tj : L::ds);
    compare("mypfTxt", am->wjzdlpf, "tgpfTxt", am->tgsxpf);
    const int32_t own[] = {am->djpf, am->zbpf, am->tfpf, am->jnpf, am->jwpf};
    const int32_t compared[] = {am->djpfzb, am->zbpfzb, am->tfpfzb, am->jnpfzb, am->jwpfzb};
    for (int i = 0; i < 5; ++i)
        compare(rows[i].own, own[i], rows[i].compared, compared[i]);
    sendNotification(GameFacade::RENDER_OK);
}

void PingFenDetailMediator::onOk() {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("btn_ok"));
    const View on = view();
    // `keep` must live to the end of the handler, since the registry may hold the last other
    // reference and `this` is still used below.
    auto keep = closeSelf();
    // The result pop-up needs the battle's `resultType`, so with no battle mediator registered
    // this one closes and nothing replaces it.
    if (auto battle = facade().retrieveMediatorAs<ZhanDouMediator>(ZhanDouMediator::NAME))
        if (auto result = ScreenRegistry::makePopUp("ZhanDouResultMediator",
                                                    {on, rt::Json{{"resultType", battle->resultType}}}))
            facade().registerMediator(result);
    sendNotification(GameFacade::RENDER_OK);
}

void PingFenDetailMediator::onInstruction(int type) {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName(rows[type].button));
    const View on = view();
    auto keep = closeSelf();
    if (auto instruction =
            ScreenRegistry::makePopUp("PingFenInstructionMediator", {on, rt::Json{{"type", type}}}))
        facade().registerMediator(instruction);
    sendNotification(GameFacade::RENDER_OK);
}
