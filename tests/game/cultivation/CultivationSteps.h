#pragma once
// Cultivation and inheritance for screen tests: a booted game with the player's
// record, a roster with cultivated parts, soul items in the bag and the ratio
// settings of the login; the two tabs opened above a stand-in screen, the general
// picker reached from them, and the digits and stars as the player reads them.
#include <algorithm>
#include <string>
#include <vector>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "support/LoginSteps.h"
#include "view/JiangLingJiChengMediator.h"
#include "view/JiangLingPeiYangMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/StageBodies.h"

using rt::Json;
using PeiYang = JiangLingPeiYangMediator;
using JiCheng = JiangLingJiChengMediator;

class CultivationSteps : public LoginSteps {
  protected:
    void SetUp() override {
        LoginSteps::SetUp();
        // The screen below both tabs, and the screens the shortage panel leads to.
        for (const char* name : {"Opener", "JiangLingMediator", "StoreMediator"})
            standIn(name);
        bootToLogin();
        user = userInfo();
        user->playerId = 500123;
        user->level = 30;
        user->zc = 40;
        user->tq = 20000;
        generals = facade().retrieve<JiangLingProxy>();
        bag = facade().retrieve<BackageProxy>();
        bag->gs = 40;
        game = facade().retrieve<GameProxy>();
        game->pyybhf = Json::array({10, 20, 50, 100});
        game->jcbl = 58;
        game->jcblyb = 20;
        game->yjblyb = 200;
        game->jctqhf = 5000;
        heard = listen({GameFacade::ON_PRESS, GameFacade::RENDER_OK, GameFacade::CAOZUO_OK}, "CultivationLog");
        heard->onHear = [this](const mvc::Notification& n) {
            if (n.getName() == GameFacade::ON_PRESS) presses.push_back(n.object() ? n.object()->name() : "");
        };
    }

    // A general of the roster with its cultivated parts and cap.
    static Json general(int gid, const std::string& xm, Json extra = Json::object()) {
        Json g{{"gid", gid}, {"px", gid}, {"xm", xm}, {"tx", "WJ_linchong"}, {"zy", 2},  {"jb", 30},
               {"tf", 23},   {"llcs", 2}, {"gj", 120}, {"fy", 110},         {"tl", 100}, {"mj", 90},
               {"gjp", 0},   {"fyp", 0},  {"tlp", 0},  {"mjp", 0},          {"pysx", 40}};
        g.update(extra);
        return g;
    }
    void roster(Json list) { generals->updateGen(Json{{"generals", std::move(list)}}); }
    // 甲 with parts 10/5/8/0, 乙 with none, 丙 with an agility part.
    void threeGenerals() {
        roster(Json::array({general(1, "甲", {{"gjp", 10}, {"fyp", 5}, {"tlp", 8}}), general(2, "乙"),
                            general(3, "丙", {{"mjp", 7}, {"jb", 25}})}));
    }
    // num soul items of kind 1 to 4 (item type 2, subtype 102 + kind).
    static Json soul(int wid, int kind, int num) {
        static const char* const names[] = {"", "绿武魂", "蓝武魂", "紫武魂", "橙武魂"};
        return {{"wid", wid}, {"djid", 700 + kind}, {"mc", names[kind]}, {"num", num},
                {"lx", 2},    {"st", 102 + kind},   {"iconid", "tb_wuhun"}};
    }
    // Five green souls in two stacks and one purple one, beside an item of no kind.
    void stockSouls() {
        bag->setList(Json::array({soul(9501, 1, 2), Json{{"wid", 9001}, {"djid", 31}, {"num", 4}, {"lx", 1}},
                                  soul(9502, 1, 3), soul(9503, 3, 1)}));
    }

    // The cultivation tab pushed above a stand-in, as the home menu does.
    void openCultivation() {
        stage::switchTo("Opener", stage::ShowLevel::Push);
        stage::switchTo(PeiYang::NAME, stage::ShowLevel::Push);
    }
    // The inheritance tab, through the cultivation tab.
    void openInheritance() {
        openCultivation();
        tap(py("tab_jc"));
    }
    // Picks the general in that cell of the picker opened from the portrait.
    void pickForCultivation(int cell) {
        tap(py("mc_tx"));
        ASSERT_EQ(stack().back(), Occupy_ChooseWuJiangMediator::NAME);
        tap(pickerCell(cell));
    }
    // A roll reply with these rolled parts.
    static Json rolled(int gj, int fy, int tl, int mj, Json extra = Json::object()) {
        Json r{{"status", 0}, {"gj", gj}, {"fy", fy}, {"tl", tl}, {"mj", mj}};
        r.update(extra);
        return r;
    }

    static std::string py(const std::string& path) { return "r.peiYangMc." + path; }
    static std::string jc(const std::string& path) { return "r.jiChengMc." + path; }
    static std::string pickerCell(int i) {
        return "r." + Occupy_ChooseWuJiangMediator::NAME + "._soldierItem" + std::to_string(i);
    }
    // The names the picker lists ("" for an empty cell left out).
    std::vector<std::string> pickerNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < Occupy_ChooseWuJiangMediator::CELLS; ++i)
            if (auto name = textOf(pickerCell(i) + ".soldierMc.nameTxt"); !name.empty()) out.push_back(name);
        return out;
    }

    // The glyphs of a row of digit clips, left to right: each character and its class.
    struct Glyph {
        std::string character, digitClass;
        double x;
    };
    std::vector<Glyph> glyphs(const std::string& path) const {
        std::vector<Glyph> out;
        auto* row = dynamic_cast<rt::DisplayObjectContainer*>(find(path));
        if (!row) return out;
        for (const auto& g : row->children())
            if (auto* clip = dynamic_cast<const rt::MovieClip*>(g.get()))
                out.push_back({clip->currentFrameLabel().substr(1), clip->className(), clip->x()});
        std::sort(out.begin(), out.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
        return out;
    }
    // The characters, each followed by the first letter of its class (b white, l
    // green, h red): "+l5l".
    std::string digits(const std::string& path) const {
        std::string out;
        for (const auto& g : glyphs(path))
            out += g.character + g.digitClass.substr(0, 1);
        return out;
    }
    // The soul counts on the four buttons, as read in white digits ("?" when not white).
    std::string counts() const {
        std::string out;
        for (int kind = 1; kind <= 4; ++kind) {
            if (kind > 1) out += ",";
            for (const auto& g : glyphs(py("btn_wh" + std::to_string(kind) + ".icon.num")))
                out += g.digitClass == "bai_number" ? g.character : "?";
        }
        return out;
    }
    // The kinds whose selection mark shows.
    std::string marks() const {
        std::string out;
        for (int kind = 1; kind <= 4; ++kind)
            if (shown(py("btn_wh" + std::to_string(kind) + ".mc_frame"))) out += std::to_string(kind);
        return out;
    }
    // The state the screen shows: 1 the placeholder, 2 a general, 3 a roll to keep.
    int drawnState() const {
        if (shown(py("mc_none"))) return 1;
        return shown(py("btn_bc")) ? 3 : 2;
    }
    // The lit stars of the ratio, as "x" and ".".
    std::string stars() const {
        std::string out;
        for (int k = 1; k <= 5; ++k)
            out += frameOf(jc("star_" + std::to_string(k))) == 2 ? "x" : ".";
        return out;
    }
    double scaleOf(const std::string& path) const { return need(path)->scaleX(); }
    // The star effects in the inheritance tab's clip, by their places.
    std::vector<rt::Point> starEffects() const {
        std::vector<rt::Point> out;
        if (auto* clip = dynamic_cast<rt::DisplayObjectContainer*>(find("r.jiChengMc")))
            for (const auto& c : clip->children())
                if (c->className() == "StarMovie") out.push_back({c->x(), c->y()});
        return out;
    }
    std::string lastToast() const {
        const Json body = heard->last(GameFacade::CAOZUO_OK);
        return body.is_string() ? body.get<std::string>() : "";
    }
    bool tabShown(const std::string& clip) const { return layer("r") == std::vector<std::string>{clip}; }

    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<JiangLingProxy> generals;
    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<GameProxy> game;
    std::shared_ptr<NotificationLog> heard;
    // The instance names of the controls sent with ON_PRESS, in order.
    std::vector<std::string> presses;
};
