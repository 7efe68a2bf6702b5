#pragma once
// The tavern for screen tests: hirable generals and fetch replies, the own tavern
// opened from the home city's building, another player's from a visit, and the
// prosperity digits as the player reads them.
#include <algorithm>
#include <string>
#include <vector>

#include "game/home/OtherCitySteps.h"
#include "model/BackageProxy.h"
#include "view/JiangLingJiuGuanMediator.h"

class TavernSteps : public OtherCitySteps {
  public:
    // A hirable general: its colour and stars come from the talent tf alone (11 to
    // 15 white, 16 to 20 green, 21 to 25 blue, 26 to 30 purple, 31 to 35 orange).
    static rt::Json hirable(int gid, int tf, const rt::Json& with = rt::Json::object()) {
        rt::Json g{{"gid", gid},
                   {"xm", "将" + std::to_string(gid)},
                   {"tx", "WJ_linchong"},
                   {"tf", tf},
                   {"zy", 2},
                   {"gj", 100},
                   {"fy", 90},
                   {"tl", 80},
                   {"mj", 70},
                   {"hf", 500}};
        g.update(with);
        return g;
    }
    // A fetch reply offering the generals; fields given replace the defaults.
    static rt::Json offer(const rt::Json& list, const rt::Json& with = rt::Json::object()) {
        rt::Json out{
            {"status", 0}, {"frd", 100}, {"nextUpdate", 3600}, {"tjbhsj", 0}, {"hirableGeneral", list}};
        out.update(with);
        return out;
    }
    static rt::Json three() { return rt::Json::array({hirable(1, 12), hirable(2, 18), hirable(3, 24)}); }

  protected:
    // The player's purse and places as the login leaves them: 2 of 8 generals, the
    // platform at level 9 of 10, the tax list.
    void stock() {
        user->tq = 45210;
        user->yl = 1380;
        user->yb = 260;
        cityRecord->jlsl = 2;
        cityRecord->kzwjsx = 8;
        game->djtdjsx = 10;
        game->tjhf = "10,20,50,80,150,200";
    }
    static std::shared_ptr<JiangLingJiuGuanMediator> tavern() {
        return facade().retrieveMediatorAs<JiangLingJiuGuanMediator>(JiangLingJiuGuanMediator::NAME);
    }
    static std::string jg(const std::string& path) { return "r.jiuGuanMc." + path; }

    // The own tavern from the home city's building, answered with the reply.
    void openOwn(const rt::Json& answer = offer(three())) {
        openHome();
        stock();
        enterOwn(answer);
    }
    void enterOwn(const rt::Json& answer = offer(three())) {
        tap(at("btnZM"));
        tap(at("btnZMm.btnZM"));
        expectRequest({.option = "city", .task = "getHireGeneralInfo", .absent = {"tuid", "gx"}});
        reply(answer);
    }
    // Another player's tavern (player 600123 at that level), reached from the visit.
    void openOther(const rt::Json& answer = offer(three()), int ownerLevel = 20) {
        openVisit(visited({{"level", ownerLevel}, {"jzzt", "1,0,0,0,4,0"}}));
        stock();
        tap(in("btnZM"));
        expectRequest(
            {.option = "city", .task = "getHireGeneralInfo", .fields = {{"tuid", "600123"}, {"gx", "1"}}});
        reply(answer);
    }
    // Pushes the tavern of the statics from wherever the player is, and answers.
    void push(int32_t owner, int32_t ownerLevel, const rt::Json& answer, int32_t gx = 1) {
        JiangLingJiuGuanMediator::tuid = owner;
        JiangLingJiuGuanMediator::tulv = ownerLevel;
        JiangLingJiuGuanMediator::tugx = gx;
        stage::switchTo(JiangLingJiuGuanMediator::NAME, stage::ShowLevel::Push);
        ASSERT_EQ(task(), "getHireGeneralInfo");
        reply(answer);
        ASSERT_TRUE(tavern() && tavern()->built());
    }
    // Back to the screen below, answering its reload.
    void leave() {
        tap(jg("btn_fh"));
        answerReload();
    }
    void answerReload() {
        if (!pending()) return;
        if (task() == "getCityInfo")
            reply(city());
        else if (task() == "qqwjccxx")
            reply(visited({{"jzzt", "1,0,0,0,4,0"}}));
    }

    // The prosperity digits over the bar: the value in white, "/" and the top in
    // orange ("?" when a glyph has another colour).
    std::string prosperityDigits() const {
        auto* row = dynamic_cast<rt::DisplayObjectContainer*>(need(jg("mc_frd")));
        if (!row) return "";
        std::string out;
        bool top = false;
        for (const auto& g : row->children()) {
            auto* glyph = dynamic_cast<const rt::MovieClip*>(g.get());
            if (!glyph) continue;
            const std::string c = glyph->currentFrameLabel().substr(1);
            top = top || c == "/";
            out += glyph->className() == (top ? "cheng_number" : "bai_number") ? c : "?";
        }
        return out;
    }
    double barFill() const { return need(jg("bar_mc"))->scaleX(); }
    // Which rows show.
    std::string rows() const {
        std::string out;
        for (int r = 0; r < 3; ++r)
            out += shown(jg("row_" + std::to_string(r))) ? "x" : ".";
        return out;
    }
    void hireRow(int r) { tap(jg("row_" + std::to_string(r) + ".btn_zm")); }
    bool heardToast(const std::string& text) const {
        return std::any_of(pressed->log.begin(), pressed->log.end(), [&](const auto& h) {
            return h.name == GameFacade::CAOZUO_OK && h.body == rt::Json(text);
        });
    }
};
