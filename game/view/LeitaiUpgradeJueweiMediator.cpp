/*
 * Fills a small window once from the player record when it is shown, then answers just two taps,
 * close and upgrade. onShow writes the titles and bonuses and hands the entries of jwclList to
 * fillRow, while upgrade walks the same list again and either reports the first unmet entry or
 * sends the request. Both judge an entry through met, so the marks on screen and the decision on
 * the tap follow one rule.
 */
#include "view/LeitaiUpgradeJueweiMediator.h"

#include "lang/view/LeitaiUpgradeJueweiMediatorLang.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = LeitaiUpgradeJueweiMediatorLang;

namespace {

constexpr uint32_t kMet = 0x00FF00;
constexpr uint32_t kUnmet = 0xFF0000;
constexpr uint32_t kNeed = 0x9C0000;
// The kinds of the requirement rows, by place.
constexpr size_t kLevelRow = 0;
constexpr size_t kPrestigeRow = 1;

// Entry i of the requirements, when it is a record.
const Json* requirement(const Json& list, size_t i) {
    // Answers null for a list that is no array, an index past its end or an entry that is no
    // object, so callers test one pointer.
    if (!list.is_array() || i >= list.size() || !list[i].is_object()) return nullptr;
    return &list[i];
}

bool met(const Json& entry) {
    // Equal is enough: 5 of 5 is met, 4 of 5 is not.
    return asNumber(entry, "dqsl") >= asNumber(entry, "djsl");
}

std::string unmetMessage(size_t row, const Json& entry) {
    if (row == kLevelRow) return ClipMediator::sprintf(L::lang4, asText(entry, "djsl"));
    if (row == kPrestigeRow) return L::lang5;
    return ClipMediator::sprintf(L::lang6, asText(entry, "djmc"));
}

} // namespace

LeitaiUpgradeJueweiMediator::LeitaiUpgradeJueweiMediator(View view)
    : PopUpMediator(NAME, view ? std::move(view) : popUpLayer(), {"vw_leitai_tishengjuewei", NAME}) {
    onTap("closeBtn", [this] { close(); });
    onTap("funBtn", [this] { upgrade(); });
}

void LeitaiUpgradeJueweiMediator::onShow() {
    auto user = facade().retrieve<UserInfoProxy>();
    if (!user) return;
    const std::string next = user->jueweiNext.value_or("");
    setChildText("jwTxt", user->juewei.value_or(""));
    setChildText("jwNextTxt", next);
    setChildText("jcTxt", sprintf(L::lang1, user->jwjc));
    setChildText("jcNextTxt", "+" + std::to_string(user->jwjcNext) + "%");
    // The highest title is recognised by comparing the next title's text with lang2, so the two
    // strings have to match exactly; the parts for the next title and the upgrade button are then
    // hidden.
    const bool highest = next == L::lang2;
    for (const char* child : {"jtMc1", "jtMc2", "jwNextTxt", "jcNextTxt", "funBtn"})
        showChild(child, !highest);
    for (size_t i = 0; i < ROWS; ++i)
        fillRow(i, requirement(user->jwclList, i));
}

void LeitaiUpgradeJueweiMediator::fillRow(size_t i, const Json* entry) {
    auto row = rt::need<rt::MovieClip>(*thisMc, "reqMc" + std::to_string(i));
    if (!row) return;
    row->setVisible(entry != nullptr);
    if (!entry) return;
    auto name = rt::need<rt::TextField>(*row, "nameTxt");
    auto num = rt::need<rt::TextField>(*row, "numTxt");
    const bool ok = met(*entry);
    if (name) name->setText(asText(*entry, "djmc"));
    if (num) {
        TimeFormater::showCombinText(
            *num, {Lang::ColorRun{asText(*entry, "dqsl"), ok ? kMet : kUnmet},
                   Lang::ColorRun{"/" + asText(*entry, "djsl"), kNeed}});
        // Measured after the name is set above, since the width depends on the text: a name at 10
        // that is 40 wide puts the numbers at 52.
        if (name) num->setX(name->x() + name->textWidth() + NUM_GAP);
    }
    if (auto mark = rt::need<rt::MovieClip>(*row, "statusMc")) mark->gotoAndStop(ok ? 1 : 2);
}

// The pop-up goes first; the first unmet requirement is told instead of asking.
void LeitaiUpgradeJueweiMediator::upgrade() {
    // Held to the end of the method, which goes on using this mediator after closing it.
    auto keep = closeSelf();
    auto user = facade().retrieve<UserInfoProxy>();
    if (!user) return;
    for (size_t i = 0; i < ROWS; ++i) {
        const Json* entry = requirement(user->jwclList, i);
        if (entry && !met(*entry)) return stage::showAlert({.msg = unmetMessage(i, *entry)});
    }
    user->upgradeJueWeiS();
}

void LeitaiUpgradeJueweiMediator::close() {
    auto keep = closeSelf();
}
