/*
 * Shows two boards of a site's players and leads from a row to that player's city. onShow hides
 * the rows and sends one request for zydid, which therefore has to be set beforehand. The answer
 * fills boards_, and from then on the tabs only redraw from there. drawRow keeps a copy of each
 * drawn entry in shown_, so a tap acts on what the row displays.
 */
#include "view/HeroListMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/ResProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;

namespace {

const ClipOf kBoard{"YxbMc", HeroListMediator::NAME};
// Where the visit of a city comes from: a single player reached from a board.
constexpr uint32_t kFromBoard = 7;

std::string rowName(int32_t k) {
    return "row_" + std::to_string(k);
}

} // namespace

HeroListMediator::HeroListMediator(View view) : FullScreenMediator(NAME, std::move(view), kBoard) {}

std::vector<std::string> HeroListMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_GET_ZHULU_HEROS};
}

void HeroListMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_GET_ZHULU_HEROS) onBoards(n.json());
}

// The detail registered the model; without it nothing is asked.
void HeroListMediator::onShow() {
    res_ = GameFacade::getInstance().retrieve<ResProxy>();
    showChild("mc_none", false);
    for (int32_t k = 0; k < ROWS; ++k) {
        // Rows stay hidden until drawRow gets an entry for them.
        showChild(rowName(k), false);
        onTap(rowName(k), [this, k] { onRow(k); });
    }
    if (res_) res_->sendGetZhuLuHeros(zydid);
    ready();
    onTap("btnfh", [] { stage::switchTo("", stage::ShowLevel::Back); });
    // A tab tapped before the answer finds its board still null and shows mc_none.
    onTap("btnYXB", [this] { showTab(1); });
    onTap("btnDFW", [this] { showTab(2); });
}

void HeroListMediator::onBoards(const Json& reply) {
    boards_[0] = field(reply, "list");
    boards_[1] = field(reply, "dfwlist");
    // The answer opens the first board, even if the second tab was tapped while waiting.
    showTab(1);
}

void HeroListMediator::showTab(int32_t tab) {
    if (auto first = rt::need<rt::MovieClip>(*thisMc, "btnYXB")) first->gotoAndStop(tab == 1 ? 2 : 1);
    if (auto second = rt::need<rt::MovieClip>(*thisMc, "btnDFW")) second->gotoAndStop(tab == 2 ? 2 : 1);
    showBoard(boards_[tab == 1 ? 0 : 1]);
}

// A missing board counts as empty; past the sixth entry nothing shows.
void HeroListMediator::showBoard(const Json& board) {
    // The pointers serve this call only; drawRow copies what has to last until a tap.
    std::vector<const Json*> entries;
    for (const Json& entry : records(board))
        entries.push_back(&entry);
    showChild("mc_none", entries.empty());
    setChildText("txt_mc", zlmc);
    // Every row is passed on, with null past the end: four entries give null to rows 4 and 5,
    // which hides what another board left there.
    for (int32_t k = 0; k < ROWS; ++k)
        drawRow(k, static_cast<size_t>(k) < entries.size() ? entries[static_cast<size_t>(k)] : nullptr);
    sendNotification(GameFacade::RENDER_OK);
}

void HeroListMediator::drawRow(int32_t k, const Json* entry) {
    // Stored before the clip is looked up, and emptied for a null entry, so shown_ cannot keep a
    // player of the previous board.
    shown_[static_cast<size_t>(k)] = entry ? *entry : Json();
    auto row = rt::need<rt::MovieClip>(*thisMc, rowName(k));
    if (!row) return;
    row->setVisible(entry != nullptr);
    if (!entry) return;
    if (auto level = rt::need<rt::TextField>(*row, "txt_LV")) level->setText("LV" + asText(*entry, "dj"));
    if (auto name = rt::need<rt::TextField>(*row, "txt_mc")) name->setText(asText(*entry, "mc"));
    if (auto vip = rt::need<rt::MovieClip>(*row, "mc_vip")) {
        const int32_t level = asInt(*entry, "vip");
        vip->setVisible(level > 0);
        // The level doubles as the frame number: level 3 shows frame 3. Level 0 has no frame, as
        // frames count from 1, so the badge is hidden instead.
        if (level > 0) vip->gotoAndStop(level);
    }
}

// The player's own row leads home; any other visits that player's city.
void HeroListMediator::onRow(int32_t k) {
    const Json& entry = shown_[static_cast<size_t>(k)];
    // A row without an entry holds a null value and leads nowhere.
    if (!entry.is_object()) return;
    auto user = GameFacade::getInstance().retrieve<UserInfoProxy>();
    // If the user model is absent, the own row cannot be recognised and is visited like any other.
    if (user && sameId(field(entry, "jsid"), Json(user->playerId))) {
        sendNotification(GameFacade::SWITCH_TO_ROOT);
        return;
    }
    // The target is written to the city screen's statics before the push, so it is in place when
    // that screen opens.
    UserMapOtherMediator::tuid = asUint(entry, "jsid");
    UserMapOtherMediator::tuname = asText(entry, "mc");
    UserMapOtherMediator::type = kFromBoard;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
}
