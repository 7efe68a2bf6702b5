#pragma once
// The letters screen for screen tests: the home city of the level-12 player 500123
// (宋江), letter records and pages as the server sends them, the screen opened
// from the home city with its first page answered, and short readers of the tabs,
// badges and rows.
#include <memory>
#include <string>
#include <vector>

#include "game/home/HomeSteps.h"
#include "model/CityInfoProxy.h"
#include "ui/MsgItem.h"
#include "view/FriendHelperMediator.h"
#include "view/RizhiMediator.h"

class LettersSteps : public HomeSteps {
  public:
    // A letter of that kind from 林冲 (600401) about his general 关胜 (2001); fields
    // given replace these.
    static rt::Json letter(int id, int kind, const rt::Json& with = rt::Json::object()) {
        rt::Json l{{"id", id},        {"xllx", kind},    {"rq", 0},           {"time", "09:00"},
                   {"wjmc1", "林冲"}, {"wjid1", 600401}, {"wjwjmc1", "关胜"}, {"wjwjid1", 2001},
                   {"lwmc", "玉佩"},  {"status", 0}};
        l.update(with);
        return l;
    }
    // n gift letters from id first on.
    static rt::Json letters(int n, int first = 1) {
        rt::Json list = rt::Json::array();
        for (int i = 0; i < n; ++i)
            list.push_back(letter(first + i, 3));
        return list;
    }
    static rt::Json page(const rt::Json& list, int page = 1, int zys = 1,
                         const rt::Json& with = rt::Json::object()) {
        rt::Json p{{"status", 0}, {"page", page}, {"zys", zys}, {"xxlist", list}};
        p.update(with);
        return p;
    }
    // The reply to the opening request: the server's tab and the four counts.
    static rt::Json opening(int zxlx, const rt::Json& counts, const rt::Json& list = letters(2),
                            int zys = 1) {
        rt::Json p = page(list, 1, zys, counts);
        p["zxlx"] = zxlx;
        return p;
    }

  protected:
    void SetUp() override {
        HomeSteps::SetUp();
        CityInfoProxy::RZList.clear();
        RizhiMediator::initType = 4;
        RizhiMediator::initPage = 1;
    }

    // The home city, then the letters from its button with this first page.
    void openLetters(const rt::Json& first = opening(0, rt::Json::object())) {
        openHome();
        tap(at("btnRizhi"));
        ASSERT_EQ(stack().back(), RizhiMediator::NAME);
        expectRequest(
            {.option = "letters", .task = "getMessageList", .fields = {{"zt", "4"}, {"page", "1"}}});
        reply(first);
        ASSERT_TRUE(find("r.RizhiUI")) << "the clip did not come";
    }
    // A tab tapped and its page answered.
    void openTab(int n, const rt::Json& answer) {
        tap(rz("typeBtn" + std::to_string(n)));
        ASSERT_EQ(task(), "getMessageList");
        ASSERT_EQ(param("zt"), std::to_string(n - 1));
        reply(answer);
    }

    static std::shared_ptr<RizhiMediator> screen() {
        return facade().retrieveMediatorAs<RizhiMediator>(RizhiMediator::NAME);
    }
    static std::string rz(const std::string& path) { return "r.RizhiUI." + path; }
    static std::string row(int i, const std::string& part = "") {
        return rz("item" + std::to_string(i)) + (part.empty() ? "" : "." + part);
    }
    // "1" for the tab shown on, "0" for off, tabs 1 to 4.
    std::string tabs() const {
        std::string out;
        for (int n = 1; n <= 4; ++n) {
            auto* tab = dynamic_cast<rt::MovieClip*>(need(rz("typeBtn" + std::to_string(n))));
            out += tab && tab->currentFrameLabel() == "on" ? "1" : "0";
        }
        return out;
    }
    // The badges shown, as their texts ("-" for a hidden one).
    std::vector<std::string> badges() const {
        std::vector<std::string> out;
        for (int n = 1; n <= 4; ++n) {
            const std::string badge = rz("newMc" + std::to_string(n));
            out.push_back(shown(badge) ? textOf(badge + ".txt") : "-");
        }
        return out;
    }
    // The ids of the letters the shown rows hold.
    std::vector<int> shownIds() const {
        std::vector<int> out;
        for (int i = 1; i <= 2; ++i)
            if (shown(row(i))) {
                auto* item = dynamic_cast<MsgItem*>(need(row(i)));
                out.push_back(item ? item->msgInfo().value("id", 0) : 0);
            }
        return out;
    }
    std::string pageText() const { return shown(rz("page")) ? textOf(rz("page._txt")) : "hidden"; }
    size_t sent() const { return http().requests().size(); }
    std::string lastToast() const {
        const rt::Json body = pressed->last(GameFacade::CAOZUO_OK);
        return body.is_string() ? body.get<std::string>() : std::string();
    }
};
