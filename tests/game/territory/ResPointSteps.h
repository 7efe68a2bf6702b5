#pragma once
// The resource points for screen tests: the home city of a level-12 player
// (500123, 宋江), points in their list and detail forms, the list opened from the
// home city with its first list answered, a point's detail opened from the list,
// and what the tiles show as the player reads them.
#include <string>
#include <vector>

#include "game/home/OtherCitySteps.h"
#include "model/BackageProxy.h"
#include "model/ResProxy.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/ResListMediator.h"
#include "view/ZydInfoMediator.h"

class ResPointSteps : public OtherCitySteps {
  public:
    // A point in the list form: unheld in the player's own territory.
    static rt::Json point(int zydid, int kind, int level, const rt::Json& with = rt::Json::object()) {
        rt::Json p{{"zydid", zydid}, {"tuid", 500123}, {"zydj", level}, {"zydlx", kind}, {"lx", 2},
                   {"wjmc1", ""},    {"wjid1", 0},     {"zssj", 0},     {"sh", 0},       {"xm", ""}};
        p.update(with);
        return p;
    }
    // n points 1 .. n of kinds 1 to 5 in turn and levels 1 .. n.
    static rt::Json points(int n, const rt::Json& with = rt::Json::object()) {
        rt::Json list = rt::Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back(point(i, (i - 1) % 5 + 1, i, with));
        return list;
    }
    static rt::Json listReply(const rt::Json& list) { return {{"status", 0}, {"zydlist", list}}; }
    // A point's detail: another player's (高俅, 600777) point 302 held for 9 hours
    // by his general 88, with products and no march; fields given replace these.
    static rt::Json detail(const rt::Json& with = rt::Json::object()) {
        rt::Json d{{"status", 0},     {"zydid", 302},      {"tuid", 500123},   {"zydj", 5},
                   {"zydlx", 2},      {"lx", 1},           {"wjmc1", "高俅"},  {"wjid1", 600777},
                   {"zssj", 32400},   {"twjmc", "宋江"},   {"ldcs", 0},        {"jlid", 88},
                   {"jlmc", "史文恭"}, {"jldj", 40},        {"jltf", 23},       {"jlicon", "TX064"},
                   {"jqwjmc", 0},     {"cc", rt::Json::array({{{"mc", "粮食"}, {"icon", "zyd_liangshi"}}})}};
        d.update(with);
        return d;
    }
    // A march under way: by the player himself, or another player when his id is given.
    static rt::Json march(uint32_t who = 500123, const rt::Json& with = rt::Json::object()) {
        rt::Json m{{"jqwjmc", who == 500123 ? "宋江" : "扈三娘"},
                   {"jqwjid", who},
                   {"jqjlid", 71},
                   {"jqjlmc", "林冲"},
                   {"jqdj", 30},
                   {"jqtf", 23},
                   {"jqicon", "WJ_linchong"},
                   {"jqddsj", 90},
                   {"jqcz", 1}};
        m.update(with);
        return m;
    }

  protected:
    void SetUp() override {
        OtherCitySteps::SetUp();
        for (const char* name : {"StoreMediator", Occupy_ChooseWuJiangMediator::NAME.c_str()})
            standIn(name);
        popUpStandIn("WuJiangInfo_messageBox_Mediator");
    }

    // The home city with a territory building of that level and the slot limit.
    void openHomeWith(int territory = 5, int32_t limit = 10) {
        rt::Json buildings = HomeSteps::buildings();
        buildings[2]["jzdj"] = territory;
        openHome(city({{"binfo", buildings}}));
        game->lddjsx = limit;
        res = facade().retrieve<ResProxy>();
    }
    void setTerritory(int level) { (*cityRecord->building(2))["jzdj"] = level; }
    // Back from the list to the home city, its reload answered.
    void leaveList() {
        tap(zy("btn_fh"));
        if (pending() && task() == "getCityInfo") reply(city());
        ASSERT_EQ(stack().back(), "UserMapMediator");
    }
    // Pushes the list of the statics and answers its first list.
    void openList(int32_t tab, const rt::Json& answer) {
        ResListMediator::tab = tab;
        stage::switchTo(ResListMediator::NAME, stage::ShowLevel::Push);
        ASSERT_EQ(task(), "zydlb");
        reply(answer);
        res = facade().retrieve<ResProxy>();
    }
    // The own free points from the home city.
    void openFree(const rt::Json& list = points(9)) {
        openHomeWith();
        openList(1, listReply(list));
    }
    // A point's detail as the list opens it for the first free tile.
    void openDetail(const rt::Json& answer = detail(), const rt::Json& list = points(9)) {
        openFree(list);
        tap(zy("mc_zy0"));
        ASSERT_EQ(task(), "zydxq");
        reply(answer);
        ASSERT_EQ(stack().back(), ZydInfoMediator::NAME);
    }
    // Back from the detail, the list's request answered.
    void answerList(const rt::Json& list = points(9)) {
        ASSERT_EQ(task(), "zydlb");
        reply(listReply(list));
    }

    static std::shared_ptr<ResListMediator> list() {
        return facade().retrieveMediatorAs<ResListMediator>(ResListMediator::NAME);
    }
    static std::string zy(const std::string& path) { return "r.ResListMc." + path; }
    static std::string info(const std::string& path) { return "r.PlunderInfoMc." + path; }

    // What a tile shows: "-" hidden, "P<kind> Lv<level> <name>" a point (with "+"
    // for the harvest mark and "#" for the shield), "O" an open slot, "L <caption>"
    // a locked one.
    std::string tileText(int i) const {
        const std::string t = zy("mc_zy" + std::to_string(i));
        if (!shown(t)) return "-";
        if (shown(t + ".mc_lock")) return "L " + textOf(t + ".txt_gname");
        if (shown(t + ".mc_kd")) return "O" + textOf(t + ".txt_gname");
        std::string out = "P" + std::to_string(frameOf(t + ".mc_pic")) + " Lv" + textOf(t + ".mc_lv.txt_lv");
        if (!textOf(t + ".txt_gname").empty()) out += " " + textOf(t + ".txt_gname");
        if (shown(t + ".mc_sh")) out += " +";
        if (shown(t + ".mc_bh")) out += " #";
        return out;
    }
    std::vector<std::string> tiles() const {
        std::vector<std::string> out;
        for (int i = 0; i < ResListMediator::TILES; ++i)
            out.push_back(tileText(i));
        return out;
    }
    // The buttons of the detail that show, in the table's order.
    std::string buttons() const {
        std::string out;
        for (const char* b : {"btn_ql", "btn_ld", "btn_zl", "btn_cl", "btn_fh", "btn_sh", "btn_wj", "btn_jl",
                              "btn_wj2", "btn_jl2"})
            out += shown(info(b)) ? "1" : "0";
        return out;
    }
    std::string lastToast() const {
        const rt::Json body = pressed->last(GameFacade::CAOZUO_OK);
        return body.is_string() ? body.get<std::string>() : "";
    }

    std::shared_ptr<ResProxy> res;
};
