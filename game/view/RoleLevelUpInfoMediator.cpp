/*
 * Fills the level-up pop-up from one fixed table of levels at which something opens. The player's
 * level is looked up twice: an exact match gives the picture of what has just opened, and the
 * first higher entry gives the text and number of what comes next. Either half is hidden when the
 * table has nothing for it. Everything is drawn once, when the pop-up is shown.
 */
#include "view/RoleLevelUpInfoMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "lang/view/RoleLevelUpInfoMediatorLang.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/GlyphText.h"
#include "utils/TimeFormater.h"

namespace {

// A single digit stands this far right, where the two would be centred.
constexpr double kSingleDigitShift = 8;

} // namespace

const std::vector<RoleLevelUpInfoMediator::Opening>& RoleLevelUpInfoMediator::openings() {
    using L = RoleLevelUpInfoMediatorLang;
    // Must stay in ascending order of level, since nextOpening takes the first higher entry it
    // meets. The last number is the frame of funMc and need not follow on: level 32 uses frame 9.
    static const std::vector<Opening> table{{2, &L::lv2, 1},   {3, &L::lv3, 2},  {4, &L::lv4, 3},
                                            {5, &L::lv5, 4},   {6, &L::lv6, 5},  {7, &L::lv7, 6},
                                            {18, &L::lv18, 7}, {32, &L::lv32, 9}};
    return table;
}

// Null for a level between entries, such as 8. The pointer leads into the static table and so
// stays valid.
const RoleLevelUpInfoMediator::Opening* RoleLevelUpInfoMediator::openingAt(uint32_t level) {
    for (const auto& o : openings())
        if (o.level == level) return &o;
    return nullptr;
}

// Level 7 gives the entry for 18; from 32 on there is none and the result is null.
const RoleLevelUpInfoMediator::Opening* RoleLevelUpInfoMediator::nextOpening(uint32_t level) {
    for (const auto& o : openings())
        if (o.level > level) return &o;
    return nullptr;
}

// Cuts the text into runs that, joined again, give the same text. With the words at 5 to 11 and 14
// to 20 of a 20-byte text, the runs are 0 to 5 red, 5 to 11 black, 11 to 14 red and 14 to 20
// black. The offsets are bytes, but the cuts fall only at word edges.
std::vector<Lang::ColorRun> RoleLevelUpInfoMediator::colouredRuns(const std::string& text) {
    // The two black words, by where they first stand.
    std::vector<std::pair<size_t, size_t>> black;
    for (const std::string* word : {&RoleLevelUpInfoMediatorLang::kq, &RoleLevelUpInfoMediatorLang::sj})
        if (size_t at = text.find(*word); at != std::string::npos) black.emplace_back(at, word->size());
    // The words are searched in a fixed order, which need not be their order in the text; the loop
    // below needs them from left to right.
    std::sort(black.begin(), black.end());
    std::vector<Lang::ColorRun> runs;
    size_t from = 0;
    for (const auto& [at, length] : black) {
        // A word that begins inside the one before is dropped, or its letters would appear twice.
        if (at < from) continue;
        if (at > from) runs.emplace_back(text.substr(from, at - from), kDarkRed);
        runs.emplace_back(text.substr(at, length), kBlack);
        from = at + length;
    }
    if (from < text.size()) runs.emplace_back(text.substr(from), kDarkRed);
    return runs;
}

RoleLevelUpInfoMediator::RoleLevelUpInfoMediator()
    : PopUpMediator(NAME, popUpLayer(), {"vw_roleUpdateInfo", NAME}) {}

void RoleLevelUpInfoMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    auto user = facade.retrieve<UserInfoProxy>();
    // Without a user record the level is 0: nothing has just opened, and level 2 is shown as the
    // next.
    const uint32_t level = user ? user->level : 0;
    onTap("closeBtn", &RoleLevelUpInfoMediator::closeH);

    if (const Opening* now = openingAt(level)) {
        if (auto picture = rt::need<rt::MovieClip>(*thisMc, "funMc")) picture->gotoAndStop(now->frame);
    } else {
        for (const char* name : {"funMc", "upBg"})
            if (auto part = rt::need(*thisMc, name)) part->setVisible(false);
    }
    const Opening* next = nextOpening(level);
    // Tested again below before the next level is drawn, as the pointer is null past the last
    // entry.
    if (next) {
        if (auto text = rt::need<rt::TextField>(*thisMc, "downTxt")) {
            TimeFormater::showCombinText(*text, colouredRuns(*next->text));
            text->setAlign(rt::TextAlign::Center);
        }
    } else {
        for (const char* name : {"nextLv0", "nextLv1", "lockIcon", "lvIcon"})
            if (auto part = rt::need(*thisMc, name)) part->setVisible(false);
    }
    showLevel("nowLv0", "nowLv1", level, "lu_number");
    if (next) showLevel("nextLv0", "nextLv1", next->level, "bai_number");
    sendNotification(GameFacade::RENDER_OK);
}

// Tens and units in the two fields; a single digit in the first, moved right.
void RoleLevelUpInfoMediator::showLevel(const char* tens, const char* units, uint32_t level,
                                        const std::string& font) {
    auto first = rt::need<GlyphText>(*thisMc, tens);
    auto second = rt::need<GlyphText>(*thisMc, units);
    if (!first || !second) return;
    first->setFontClass(font);
    second->setFontClass(font);
    // 32 is split into 3 and 2; 7 stands alone in the first field.
    if (level >= 10) {
        first->setText(std::to_string(level / 10));
        second->setText(std::to_string(level % 10));
        return;
    }
    first->setText(std::to_string(level));
    // The shift is added to the present x, so a second call on the same field would move it by
    // another 8.
    first->setX(first->x() + kSingleDigitShift);
    second->setVisible(false);
}

void RoleLevelUpInfoMediator::closeH() {
    auto& facade = GameFacade::getInstance();
    // The shared handle keeps this object alive while the facade lets go of it. The comparison
    // leaves alone another pop-up registered under the same name, and makes a second tap after the
    // removal do nothing.
    auto keep = facade.retrieveMediator(NAME);
    if (keep.get() == this) facade.removeMediator(NAME);
}
