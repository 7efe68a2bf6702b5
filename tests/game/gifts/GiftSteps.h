#pragma once
// The gift screen and the ask list for screen tests: the gift screen pushed from
// a friend's city (林冲, 600123) with its permission flags, the ask list opened
// from a building's upgrade that lacks its material, friend rows with ask flags,
// and what the two show.
#include <string>
#include <vector>

#include "game/home/OtherCitySteps.h"
#include "model/FriendAndEnemyListProxy.h"
#include "view/AskforGiftMediator.h"
#include "view/GiftOperationMediator.h"
#include "view/UpgradeMediator.h"

class GiftSteps : public OtherCitySteps {
  public:
    static rt::Json friendRow(uint32_t jsid, const std::string& mc, int isSy,
                              const rt::Json& with = rt::Json::object()) {
        rt::Json row{{"jsid", jsid}, {"mc", mc}, {"dj", 20}, {"vip", 1}, {"jiu", 0}, {"box", 0}, {"feel", 10},
                     {"is_sy", isSy}};
        row.update(with);
        return row;
    }
    // Friends 600201 .. of names "友1", "友2" ..., with these ask flags in order.
    static rt::Json friends(const std::vector<int>& flags, uint32_t first = 600201) {
        rt::Json list = rt::Json::array();
        for (size_t i = 0; i < flags.size(); ++i)
            list.push_back(friendRow(first + static_cast<uint32_t>(i), "友" + std::to_string(first - 600200 + i),
                                     flags[i]));
        return list;
    }
    static rt::Json page(const rt::Json& list, int cur, int total) {
        return {{"status", 0}, {"list", list}, {"curPage", cur}, {"totalPage", total}};
    }

  protected:
    void SetUp() override {
        OtherCitySteps::SetUp();
        GiftOperationMediator::role = rt::Json();
    }

    // The friend's city with these flags, then its gift button.
    void openGift(int isSl, int isSy) {
        city_ = visited({{"gx", 1}, {"is_sl", isSl}, {"is_sy", isSy}});
        openVisit(city_);
        tap(in("btnGift"));
        ASSERT_EQ(stack().back(), GiftOperationMediator::NAME);
        social = facade().retrieve<FriendAndEnemyListProxy>();
        ASSERT_TRUE(social);
    }
    // The city asks for its record again on the way back; the gift screen goes
    // once it has drawn.
    void cityRedraws() {
        ASSERT_EQ(task(), "qqwjccxx");
        reply(city_);
        ASSERT_EQ(stack().back(), UserMapOtherMediator::NAME);
    }
    static std::string gift(const std::string& path) { return "r.GiftOperationMediator." + path; }
    static std::shared_ptr<GiftOperationMediator> giftScreen() {
        return facade().retrieveMediatorAs<GiftOperationMediator>(GiftOperationMediator::NAME);
    }
    // The two tab buttons' frames and the title's, as "send ask / title".
    std::string tabs() const {
        return std::to_string(frameOf(gift("topBtn0"))) + std::to_string(frameOf(gift("topBtn1"))) + "/" +
               std::to_string(frameOf(gift("songli")));
    }
    // The slots' marks: "x" chosen, "." not.
    std::string marks() const {
        std::string out;
        for (int k = 0; k < GiftOperationMediator::SLOTS; ++k) {
            auto* mark = dynamic_cast<rt::MovieClip*>(need(gift("chooseBtn" + std::to_string(k))));
            out += mark && mark->currentLabel() == "on" ? "x" : ".";
        }
        return out;
    }

    // The home city whose tavern (building 4, material 2) lacks its stone, its
    // upgrade pop-up, and the ask list from its ask button, the first friend page
    // answered with this reply.
    void openAsk(const rt::Json& answer) {
        bootHome();
        rt::Json buildings = HomeSteps::buildings();
        buildings[4]["zysl"] = 9;
        enterHome(city({{"binfo", buildings}}));
        facade().registerMediator(std::make_shared<UpgradeMediator>(4));
        tap("p.UpgradeMediator.askforBtn");
        ASSERT_TRUE(askList()) << "no ask list";
        social = facade().retrieve<FriendAndEnemyListProxy>();
        ASSERT_TRUE(social);
        expectRequest({.option = "social", .task = "getfriendlist", .fields = {{"page", "1"}, {"ycfjwj", "1"}}});
        reply(answer);
    }
    static std::string ask(const std::string& path) { return "p.AskforGiftMediator." + path; }
    static std::shared_ptr<AskforGiftMediator> askList() {
        return facade().retrieveMediatorAs<AskforGiftMediator>(AskforGiftMediator::NAME);
    }
    // A row as the player reads it: "-" empty, else "<name> <level>" with "V<n>"
    // for the badge's frame, "+" for its ask button and "new" for its mark.
    std::string rowText(int k) const {
        const std::string n = std::to_string(k);
        const std::string name = textOf(ask("nameTxt" + n));
        if (name.empty() && !shown(ask("lvIcon" + n))) return "-";
        std::string out = name + " " + textOf(ask("lvTxt" + n)) + " V" + std::to_string(frameOf(ask("vipTxt" + n)));
        if (shown(ask("askBtn" + n))) out += " +";
        if (shown(ask("sTxt" + n))) out += " new";
        return out;
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int k = 0; k < AskforGiftMediator::ROWS; ++k)
            out.push_back(rowText(k));
        return out;
    }
    size_t requestsOf(const std::string& taskName) const {
        size_t n = 0;
        for (const auto& r : http().requests())
            if (r.param("task") == taskName) ++n;
        return n;
    }
    // The pending request's fields of these keys, in the order sent.
    std::vector<std::string> fieldOrder(const std::vector<std::string>& keys) const {
        std::vector<std::string> out;
        if (!pending()) return out;
        for (const auto& [key, value] : pending()->query)
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) out.push_back(key + "=" + value);
        return out;
    }

    std::shared_ptr<FriendAndEnemyListProxy> social;

  private:
    rt::Json city_;
};
