/*
 * Fills the profile clip once, from the constructor, with the values the proxies hold at that
 * moment; nothing here redraws them while the screen stays open. Showing the screen just readies
 * it and reports it rendered. The seat goes a separate way through fillSeat, which picks between a
 * seat number with its star title and the texts for a player without one.
 */
#include "view/UserInfoMediator.h"

#include "GameFacade.h"
#include "lang/view/UserInfoMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "model/ZuoCiProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

namespace {
constexpr int32_t kSeats = 108;
constexpr size_t kStarTitle = 3; // the seat table's column of star titles
} // namespace

UserInfoMediator::UserInfoMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"UserInfoMc", "userinfomc"}) {
    onPress("btn_close", [] { stage::switchTo("", stage::ShowLevel::Back); });
    onPress("btn_ybcz", [] {
        if (auto game = GameFacade::getInstance().retrieve<GameProxy>()) game->topUp();
    });
    onPress("btn_ck", [] { stage::switchTo("ZhangGongRizhiMediator", stage::ShowLevel::Push); });
    // setText and fillSeat dereference thisMc without a test, so the base constructor must have
    // set it before this call.
    fill();
}

void UserInfoMediator::onShow() {
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

void UserInfoMediator::setText(const char* child, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(*thisMc, child)) field->setText(text);
}

void UserInfoMediator::fill() {
    auto& facade = GameFacade::getInstance();
    auto user = facade.retrieve<UserInfoProxy>();
    // Without a user the clip keeps the texts it was built with; without a city just txt_genInfo
    // does.
    if (!user) return;
    auto city = facade.retrieve<CityInfoProxy>();
    setText("txt_mc", user->nickname);
    setText("txt_lv", sprintf(UserInfoMediatorLang::dj, user->level));
    if (city) setText("txt_genInfo", std::to_string(city->jlsl) + "/" + std::to_string(city->kzwjsx));
    setText("txt_tq", std::to_string(user->tq));
    setText("txt_yp", std::to_string(user->yl));
    setText("txt_jl", std::to_string(user->junliang_) + "/" + std::to_string(user->jlsx));
    setText("txt_yb", std::to_string(user->yb));
    setText("txt_sw", std::to_string(user->shengwang));
    setText("txt_jw", user->juewei.value_or(""));
    setText("txt_jwsm", std::to_string(user->jwjc));
    setText("txt_id", std::to_string(user->playerId));
    setText("txt_zg", std::to_string(user->zg));
    fillSeat(user->level, user->zc);
    if (auto badge = rt::need<rt::MovieClip>(*thisMc, "mc_vip")) {
        badge->gotoAndStop(user->vipLevel());
        badge->setVisible(user->vip());
    }
    // Frames count from 1: sex 0 stops on frame 1, sex 1 on frame 2.
    if (auto portrait = rt::need<rt::MovieClip>(*thisMc, "mc_tx"))
        portrait->gotoAndStop(static_cast<int>(user->sex) + 1);
}

// A seat outside the ladder (0 included) reads as no seat: the table has no row
// for it.
void UserInfoMediator::fillSeat(uint32_t level, int32_t seat) {
    auto box = rt::need<rt::MovieClip>(*thisMc, "mc_zcch");
    if (!box) return;
    box->setVisible(level >= SEAT_LEVEL);
    if (level < SEAT_LEVEL) return;
    const bool seated = seat >= 1 && seat <= kSeats;
    // Seat 5 prints 5, while 0 or 200 prints NO_SEAT, 109.
    if (auto zc = rt::need<rt::TextField>(*box, "txt_zc"))
        zc->setText(sprintf(UserInfoMediatorLang::zc, seated ? seat : NO_SEAT));
    std::string title = UserInfoMediatorLang::wmx;
    if (seated) {
        const rt::Json& table = ZuoCiProxy::zuociInfo;
        const size_t row = static_cast<size_t>(seat - 1);
        // Seat 1 reads row 0 and seat 108 row 107. The shape is tested before the indexing, so an
        // empty table or a short row gives a seated player an empty title, not wmx.
        const bool known =
            table.is_array() && row < table.size() && table[row].is_array() && table[row].size() > kStarTitle;
        title = known ? rt::toText(table[row][kStarTitle]) : std::string();
    }
    if (auto ch = rt::need<rt::TextField>(*box, "txt_ch")) ch->setText(title);
}
