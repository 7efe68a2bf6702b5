/*
 * Fills the child clips of a list row from a general's record, read field by field. The two row
 * drawers share the portrait step; the general row adds digit fractions, bars, talent text and
 * frame-coded marks, while the equipment row fills four item slots. Nothing is kept between calls,
 * so a row can be drawn again for another general, and each drawing has to replace what the last
 * one left.
 */
#include "view/roster/RosterRows.h"

#include <cmath>

#include "Lang.h"
#include "lang/view/JiangLingMediatorLang.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/BaseEquipItem.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "view/roster/DigitFraction.h"

using namespace replyfields;

namespace roster {

namespace {

void frameOf(rt::MovieClip& row, const char* child, int frame) {
    if (auto clip = rt::need<rt::MovieClip>(row, child)) clip->gotoAndStop(frame);
}

// A bar scaled to part of whole; no whole shows an empty bar.
void bar(rt::MovieClip& row, const char* holder, const char* fill, double part, double whole) {
    auto box = rt::need<rt::MovieClip>(row, holder);
    auto inner = box ? rt::need(*box, fill) : nullptr;
    if (!inner) return;
    // 30 of 120 scales the fill to 0.25. The finite check below keeps a NaN or infinite input from
    // reaching the scale.
    double ratio = whole != 0 ? part / whole : 0;
    inner->setScaleX(std::isfinite(ratio) ? ratio : 0);
}

void fraction(rt::MovieClip& row, const char* name, const Json& a, const Json& b, double y,
              const FractionDigits& digits) {
    // The digits of the last drawing are found by name and removed first; otherwise a redrawn row
    // would pile up fractions.
    if (auto old = row.getChildByName(name)) row.removeChild(old);
    auto box = digitFraction(a, b, digits);
    box->setName(name);
    box->moveTo(160, y);
    row.addChild(box);
}

void portrait(rt::MovieClip& row, const Json& general) {
    if (auto tx = rt::need<WujiangTouxiang>(row, "mc_tx")) tx->setStyle(general);
}

} // namespace

// The order of the tests matters. With czzt 3 and tuid 7, playerId 7 gives 2 and any other player
// gives 3. With czzt 3 and tuid 0, neither of these nor the resource-point test holds, so czzt2
// decides between 4 and 1.
int stateFrame(const Json& g, uint32_t playerId) {
    double czzt = asNumber(g, "czzt");
    double tuid = asNumber(g, "tuid");
    if (czzt == 3 && tuid != 0 && tuid == playerId) return 2;
    if (czzt == 3 && tuid != 0) return 3;
    if (czzt > 3) return 5;
    if (asNumber(g, "czzt2") == 1) return 4;
    return 1;
}

// The tf field includes llcs, so the base is the difference: tf 80 with llcs 5 passes 75 and 5 to
// the text.
std::string talentHtml(const Json& g) {
    double llcs = asNumber(g, "llcs");
    if (llcs > 0)
        return Lang::sprintf(JiangLingMediatorLang::msg17, rt::clampToInt(asNumber(g, "tf") - llcs),
                             rt::clampToInt(llcs));
    return Lang::sprintf(JiangLingMediatorLang::msg18, field(g, "tf"));
}

void drawGeneralRow(rt::MovieClip& row, const Json& g, uint32_t playerId, const FractionDigits& digits) {
    portrait(row, g);
    fraction(row, "smFraction", field(g, "smz"), field(g, "smsx"), 50, digits);
    fraction(row, "jyFraction", field(g, "jy"), field(g, "xjjy"), 78, digits);
    frameOf(row, "mc_zy", rt::clampToInt(asNumber(g, "zy")));
    if (auto talent = rt::need<rt::TextField>(row, "txt_llinfo")) talent->setHtmlText(talentHtml(g));
    if (auto mark = rt::need(row, "mc_scg")) mark->setVisible(asNumber(g, "scg") == 1);
    frameOf(row, "mc_zt", stateFrame(g, playerId));
    bar(row, "mc_sm", "mc_smz", asNumber(g, "smz"), asNumber(g, "smsx"));
    bar(row, "mc_jy", "mc_jyz", asNumber(g, "jy"), asNumber(g, "xjjy"));
}

void drawEquipmentRow(rt::MovieClip& row, const Json& g) {
    portrait(row, g);
    for (int n = 1; n <= 4; ++n) {
        auto slot = rt::need<BaseEquipItem>(row, "mc_zb" + std::to_string(n));
        if (!slot) continue;
        const Json& item = field(g, "zb" + std::to_string(n));
        // A slot without an item record is emptied, so a reused row does not keep the previous
        // general's item.
        if (item.is_object())
            slot->setItem(item);
        else
            slot->clean();
    }
}

} // namespace roster
