#pragma once
// The territory list and the siege targets for screen tests: the home city of a
// level-12 player (500123, 宋江), territory slots and enemy and neighbour rows,
// the territory opened as the resource points' third tab with its list answered,
// the siege targets opened from it, and what the rows show.
#include <string>
#include <vector>

#include "game/home/OtherCitySteps.h"
#include "model/FriendAndEnemyListProxy.h"
#include "view/GongChengMediator.h"
#include "view/LingdiListMediator.h"
#include "view/ResListMediator.h"

class TerritorySteps : public OtherCitySteps {
  public:
    static rt::Json cityRow(uint32_t jsid, const std::string& mc, const rt::Json& with = rt::Json::object()) {
        rt::Json row{{"zt", 0}, {"jsid", jsid}, {"mc", mc}, {"dj", 30}, {"sex", 0},
                     {"tj", 0}, {"zs", 0},      {"is_dj", 0}};
        row.update(with);
        return row;
    }
    static rt::Json emptyRow() { return {{"zt", 1}}; }
    static rt::Json lockedRow() { return {{"zt", 2}}; }
    // n slots: two cities (高俅 600777, 扈三娘 600888), then empty slots to index 3,
    // then locked ones.
    static rt::Json slots(int n) {
        rt::Json list = rt::Json::array();
        for (int i = 0; i < n; ++i) {
            if (i == 0)
                list.push_back(cityRow(600777, "高俅"));
            else if (i == 1)
                list.push_back(cityRow(600888, "扈三娘", {{"sex", 1}}));
            else if (i < 4)
                list.push_back(emptyRow());
            else
                list.push_back(lockedRow());
        }
        return list;
    }
    static rt::Json territory(const rt::Json& list) { return {{"status", 0}, {"list", list}}; }
    static rt::Json player(uint32_t jsid, const std::string& mc, const rt::Json& with = rt::Json::object()) {
        rt::Json row{{"jsid", jsid}, {"mc", mc}, {"dj", 25}, {"vip", 0}, {"sex", 0}, {"is_dj", 0}};
        row.update(with);
        return row;
    }
    // n players 600301 .. of names "甲1", "甲2" ...
    static rt::Json players(int n, const rt::Json& with = rt::Json::object()) {
        rt::Json list = rt::Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back(player(600300 + i, "甲" + std::to_string(i), with));
        return list;
    }
    static rt::Json page(const rt::Json& list, const rt::Json& cur, const rt::Json& total) {
        return {{"status", 0}, {"list", list}, {"curPage", cur}, {"totalPage", total}};
    }

  protected:
    void SetUp() override {
        OtherCitySteps::SetUp();
        LingdiListMediator::tuid = 0;
        GongChengMediator::nowTab = 0;
        GongChengMediator::firstOccupy = true;
        GongChengMediator::firstEnemy = true;
        ResListMediator::userInfo = rt::Json();
    }

    // The territory of that owner, as the resource points' territory tab opens it,
    // its list answered.
    void openTerritory(const rt::Json& answer, int32_t owner = 0) {
        openHome();
        UserMapOtherMediator::depth = 0;
        LingdiListMediator::tuid = owner;
        stage::switchTo(LingdiListMediator::NAME, stage::ShowLevel::Push);
        ASSERT_EQ(task(), "getBlacklist");
        reply(answer);
        ASSERT_EQ(stack().back(), LingdiListMediator::NAME);
        social = facade().retrieve<FriendAndEnemyListProxy>();
    }
    // The siege targets from the own territory, their neighbours answered.
    void openSiege(const rt::Json& neighbours = page(players(3), 1, 1)) {
        openTerritory(territory(slots(4)));
        tap(ld("btnZhan"));
        ASSERT_EQ(task(), "getRandFriend");
        reply(neighbours);
        ASSERT_EQ(stack().back(), GongChengMediator::NAME);
    }

    static std::string ld(const std::string& path) { return "r.lindi." + path; }
    static std::string gc(const std::string& path) { return "r.GongChengMediator." + path; }
    static std::shared_ptr<LingdiListMediator> territoryList() {
        return facade().retrieveMediatorAs<LingdiListMediator>(LingdiListMediator::NAME);
    }

    // A territory row as the player reads it: "-" hidden, "C <name> <level>" a
    // city (with "*" for its marker and "F" for the second portrait), "E" an
    // empty slot, "L <caption>" a locked one.
    std::string rowText(int k) const {
        const std::string r = ld("mcItem" + std::to_string(k));
        if (!shown(r)) return "-";
        auto* clip = dynamic_cast<rt::MovieClip*>(need(r));
        const std::string label = clip ? clip->currentLabel() : "";
        if (label == "空") return "E";
        if (label == "锁") return "L " + textOf(r + ".txtStatus");
        std::string out = "C " + textOf(r + ".txtMingzi") + " " + textOf(r + ".txtJibie");
        if (shown(r + ".mcTJ")) out += " *";
        if (frameOf(r + ".mcTX") == 2) out += " F";
        return out;
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int k = 0; k < LingdiListMediator::ROWS; ++k)
            out.push_back(rowText(k));
        return out;
    }
    // A siege row as the player reads it: "-" an empty portrait, else the name
    // and level, with "!" for the robbing mark.
    std::string playerText(int k) const {
        const std::string r = gc("playerItem" + std::to_string(k) + ".soldierMc");
        std::string out = textOf(r + ".nameTxt");
        if (out.empty()) out = "-";
        else out += " " + textOf(r + ".lvTxt");
        if (shown(gc("djIcon" + std::to_string(k)))) out += " !";
        return out;
    }
    std::vector<std::string> playerRows() const {
        std::vector<std::string> out;
        for (int k = 0; k < GongChengMediator::ROWS; ++k)
            out.push_back(playerText(k));
        return out;
    }
    size_t requestsOf(const std::string& taskName) const {
        size_t n = 0;
        for (const auto& r : http().requests())
            if (r.param("task") == taskName) ++n;
        return n;
    }

    std::shared_ptr<FriendAndEnemyListProxy> social;
};
