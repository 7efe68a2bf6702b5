#pragma once
// The recharge screen reached from another screen: its methods answered, and short
// ways to choose, type and read what the player sees.
#include <string>
#include <vector>

#include "../player/PlayerScreens.h"
#include "plus/android/ChongzhiMediator.h"
#include "plus/android/ChongzhiProxy.h"

class RechargeSteps : public PlayerScreens {
  protected:
    static constexpr const char* ADDRESS = "http://pay.example.net/chongzhi.php";

    void SetUp() override {
        PlayerScreens::SetUp();
        GameProxy::topUpURL = ADDRESS;
        GameProxy::zfbdz = "http://pay.example.net/zfb.php";
        GameProxy::FWQDM = "s1";
        user->playerId = 500123;
        user->nickname = "宋江";
        user->level = 12;
        standIn("HomeStandIn");
        open("HomeStandIn");
    }
    void TearDown() override {
        GameProxy::topUpURL.clear();
        GameProxy::zfbdz.reset();
        GameProxy::FWQDM.reset();
        PlayerScreens::TearDown();
    }

    static Json method(const char* id, const char* name, const char* amounts) {
        return {{"czfsid", id}, {"mc", name}, {"je", amounts}};
    }
    static Json methods() {
        return Json::array({method("SZX", "神州行充值卡", "10,20,30,50,100"),
                            method("UNICOM", "联通充值卡", "20,30,50"),
                            method("TELECOM", "电信充值卡", "50,100"), method("QQCARD", "Q币卡", "10,20"),
                            method("JUNNET", "骏网一卡通", "10,30"), method("ZFB", "在线支付", "10,50,100")});
    }
    // Opens the recharge screen and answers the methods.
    void openRecharge(const Json& list = methods()) {
        open(ChongzhiMediator::NAME);
        ASSERT_EQ(task(), "dyczfs");
        reply({{"status", 0}, {"czfs", list}});
    }

    static constexpr const char* UI = "r.ChongzhiUI.";
    std::string at(const std::string& child) const { return UI + child; }

    // Chooses the method of that index in the method picker.
    void chooseMethod(int index) {
        tap(at("fangshiMc.fsbBtn.bg_btn"));
        tap(at("picker.item" + std::to_string(index)));
        tap(at("picker.okBtn"));
    }
    void chooseAmount(int index) {
        tap(at("kahaoMc.jeBtn.bg_btn"));
        tap(at("picker.item" + std::to_string(index)));
        tap(at("picker.okBtn"));
    }
    // On the card page with the method and amount chosen, types a card in.
    void typeCard(const std::string& number, const std::string& password) {
        setText(at("kahaoMc.kahao"), number);
        setText(at("kahaoMc.mima"), password);
    }
    void toCardPage(int methodIndex = 0, int amountIndex = 0) {
        if (methodIndex != 0) chooseMethod(methodIndex);
        tap(at("nextBtn"));
        chooseAmount(amountIndex);
    }
    // Recharges sent so far.
    std::vector<const rt::FakeHttpTransport::Request*> recharges() const {
        std::vector<const rt::FakeHttpTransport::Request*> out;
        for (const auto& r : http().requests())
            if (r.param("task") == "dycz") out.push_back(&r);
        return out;
    }
    // Picks another player through the search pop-up.
    void chooseRecipient(int jsid, const std::string& name, int level) {
        tap(at("fangshiMc.gtcz_btn"));
        tap("a.search1.btn0");
        setText("a.search2.inputTxt", std::to_string(jsid));
        tap("a.search2.ok_btn");
        reply({{"status", 0},
               {"lj", {{{"jsid", jsid}, {"mc", name}, {"dj", level}, {"vip", 0}, {"sex", 0}}}},
               {"curpage", 1},
               {"totalPage", 1}});
        tap("a.searchresult.item0");
        tap("a.searchresult.ok_btn");
    }
};
