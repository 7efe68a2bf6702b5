#pragma once
// The training grounds for screen tests: slot records and slot lists, a roster of
// generals, and the grounds opened from the home city's general platform.
#include <string>

#include "ModelTable.h"
#include "game/home/HomeSteps.h"
#include "model/WJXLProxy.h"
#include "utils/ReplyFields.h"
#include "view/XunLianWuJiangMediator.h"

class TrainingSteps : public HomeSteps {
  public:
    // A slot record; fields given replace the defaults (open and empty).
    static rt::Json slotRecord(int bh, const rt::Json& with = rt::Json::object()) {
        rt::Json s{{"bh", bh}, {"gid", 0}, {"xlsysj", 0}, {"sfky", 0}, {"mcdyp", 0}};
        s.update(with);
        return s;
    }
    // The nine slots: general 71 running for an hour in 1 (20 silver notes to
    // finish), 64 done in 2, 3 open and empty, 4 to 9 locked at 100 to 600.
    static rt::Json nine() {
        rt::Json list = rt::Json::array();
        list.push_back(slotRecord(1, {{"gid", 71}, {"xlsysj", 3600}, {"mcdyp", 20}}));
        list.push_back(slotRecord(2, {{"gid", 64}}));
        list.push_back(slotRecord(3));
        for (int bh = 4; bh <= 9; ++bh)
            list.push_back(slotRecord(bh, {{"sfky", (bh - 3) * 100}}));
        return list;
    }
    static rt::Json slotList(const rt::Json& list = nine()) { return {{"status", 0}, {"list", list}}; }
    // A roster general: its colour and stars come from tf less llcs (11 to 15 white,
    // 16 to 20 green, 21 to 25 blue...).
    static rt::Json general(int gid, const rt::Json& with = rt::Json::object()) {
        rt::Json g{{"gid", gid},
                   {"px", gid},
                   {"xm", "将" + std::to_string(gid)},
                   {"tx", "WJ_linchong"},
                   {"tf", 12},
                   {"llcs", 0},
                   {"jb", 10},
                   {"jy", 50},
                   {"xjjy", 200},
                   {"zy", 2},
                   {"czzt", 0},
                   {"czzt2", 0},
                   {"jniid1", ""},
                   {"jniid2", ""}};
        g.update(with);
        return g;
    }

  protected:
    // Generals 71 and 64, as the slots hold them, and an idle 80.
    void roster() {
        generals->updateGen(rt::Json{
            {"generals", rt::Json::array({general(71, {{"xm", "林冲"}, {"jniid1", "jn_huogong"}}),
                                          general(64, {{"xm", "鲁智深"}}), general(80, {{"xm", "时迁"}})})}});
    }
    // The player's purse and level as the login leaves them.
    void stock() {
        user->level = 12;
        user->yl = 1380;
        user->yb = 260;
        user->tq = 45210;
        user->setVipLevel(2);
    }
    // From the home city through the general platform's menu, answered with the list.
    void openGrounds(const rt::Json& answer = slotList()) {
        openHome();
        stock();
        roster();
        enterGrounds(answer);
    }
    void enterGrounds(const rt::Json& answer = slotList()) {
        tap(at("btnJL"));
        tap(at("btnJLm.btnXL"));
        expectRequest({.option = "city", .task = "wjxlxx"});
        reply(answer);
    }
    static std::shared_ptr<XunLianWuJiangMediator> grounds() {
        return facade().retrieveMediatorAs<XunLianWuJiangMediator>(XunLianWuJiangMediator::NAME);
    }
    static std::shared_ptr<WJXLProxy> model() { return facade().retrieve<WJXLProxy>(); }
    static std::string xl(const std::string& path) { return "r.XunLianWuJiangMediator." + path; }
    static std::string item(int bh) { return xl("_soldierItem" + std::to_string(bh)); }
    std::string label(int bh) const { return textOf(item(bh) + "._txt"); }
    std::string name(int bh) const { return textOf(item(bh) + ".soldierMc.nameTxt"); }
    double timeOf(int bh) const { return replyfields::asNumber(*model()->slot(bh), "xlsysj"); }
};
