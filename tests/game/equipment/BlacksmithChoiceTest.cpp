// Both blacksmith tabs name the piece their panel shows: a choice whose information
// is refused puts the strip back on the piece shown, and the command goes for it.
#include "BlacksmithSteps.h"
#include "model/StatusProxy.h"
#include "view/DuanZhaoMediator.h"
#include "view/TieJiangPuMediator.h"

namespace {

struct Tab {
    const char* screen;
    const char* clip;    // the screen's clip under the screens layer
    const char* info;    // the information request's task
    const char* command; // the command's task
    const char* button;  // the command's button, under the clip
};

const Tab kTabs[] = {
    {TieJiangPuMediator::NAME.c_str(), "tjpmc", "qqqhxx", "qhzb", "mc_ctr.btn_qh"},
    {DuanZhaoMediator::NAME.c_str(), "duanzhaomc", "qqdzxx", "dzzb", "mc_ctr.btn_dz"},
};

} // namespace

class BlacksmithChoice : public BlacksmithSteps {
  protected:
    void SetUp() override {
        BlacksmithSteps::SetUp();
        facade().retrieve<StatusProxy>()->setStatus(DuanZhaoMediator::GUIDE_FLAG, true);
    }
};

TEST_F(BlacksmithChoice, ARefusedChoiceLeavesThePanelAndTheCommandOnThePieceShown) {
    for (const Tab& tab : kTabs) {
        SCOPED_TRACE(tab.screen);
        const std::string at = std::string("r.") + tab.clip + ".";
        const std::string cells = at + "zhuangBeiListMc.grid.grid";
        const bool enhance = std::string(tab.info) == "qqqhxx";
        open(tab.screen);
        ASSERT_EQ(stack().back(), tab.screen);

        // The worn weapon is shown.
        tap(at + "zhuangBeiListMc.tab_weapon");
        tap(cells + "0");
        expectRequest({"tools", tab.info, {{"djid", "93"}}});
        reply(enhance ? qhInfo() : dzInfo());
        ASSERT_TRUE(shown(at + tab.button));

        // The bag weapon's information is refused: the server says why, and the
        // panel and the strip stay on the worn weapon.
        tap(cells + "1");
        expectRequest({"tools", tab.info, {{"djid", "21"}}});
        reply({{"status", 1005}, {"message", "装备信息暂不可用"}});
        EXPECT_EQ(lastAlert(), "装备信息暂不可用");
        closeAlert();
        EXPECT_TRUE(selected(cells + "0")) << "the highlight is back on the piece shown";
        EXPECT_FALSE(selected(cells + "1"));
        EXPECT_EQ(text(at + "txt_info"), "");
        EXPECT_EQ(text(at + (enhance ? "mc_ctr.mc_info.txt_zbz" : "mc_ctr.txt_zbzb")), "林冲装备");

        tap(at + tab.button);
        expectRequest({"tools", tab.command, {{"djid", "93"}}});
        reply({{"status", 1}, {"message", "done"}});
        closeAlert();

        // A refusal without a message shows nothing, and goes back all the same.
        const size_t alerts = notices().size();
        tap(cells + "1");
        reply({{"status", 1005}});
        EXPECT_EQ(notices().size(), alerts);
        EXPECT_TRUE(selected(cells + "0"));
        tap(at + "btn_fh");
        ASSERT_NE(stack().back(), tab.screen);
    }
}
