// Cultivation and inheritance end to end against the local server on the real
// clock, as the multi account's first role (level 30) reaches them from the home
// city's general platform: a general cultivated with a green soul and the roll
// kept, then on the inheritance tab the ratio raised one step and the general's
// parts passed on to another; back to the cultivation tab and home.
#include "GameFacade.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

const std::string kPicker = "r.Occupy_ChooseWuJiangMediator.";

class CultivationRoad : public ServerRoad {
  protected:
    bool answered(const std::string& task) {
        return runUntil([&] { return !tasks().empty() && tasks().back() == task; }) && idle();
    }
    std::string param(const std::string& key) const { return server.hits().back().param(key); }
    // A row of digit clips, left to right.
    std::string digits(const std::string& path) const {
        auto* row = dynamic_cast<rt::DisplayObjectContainer*>(find(path));
        if (!row) return "";
        std::vector<std::pair<double, std::string>> glyphs;
        for (const auto& g : row->children())
            if (auto* clip = dynamic_cast<rt::MovieClip*>(g.get()))
                glyphs.emplace_back(clip->x(), clip->currentFrameLabel().substr(1));
        std::sort(glyphs.begin(), glyphs.end());
        std::string out;
        for (const auto& [x, c] : glyphs)
            out += c;
        return out;
    }
    std::vector<std::string> picked() const {
        std::vector<std::string> out;
        for (int i = 0; i < 6; ++i)
            if (auto name = textOf(kPicker + "_soldierItem" + std::to_string(i) + ".soldierMc.nameTxt");
                !name.empty())
                out.push_back(name);
        return out;
    }
    void enterAsTheHeldRole() {
        chooseServerAs("multi", "secret2");
        ASSERT_TRUE(onTop("ChooseRoleMediator"));
        tap("r.chooserole.role_0");
        ASSERT_TRUE(homeShown());
        ASSERT_TRUE(idle());
    }
};

TEST_F(CultivationRoad, AGeneralIsCultivatedAndItsPartsInherited) {
    enterAsTheHeldRole();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap("r.userHome.btnJL");
    tap("r.userHome.btnJLm.btnPY");
    ASSERT_TRUE(onTop("JiangLingPeiYangMediator"));
    ASSERT_TRUE(showing("peiYangMc"));
    EXPECT_TRUE(shown("r.peiYangMc.mc_none"));
    EXPECT_EQ(digits("r.peiYangMc.btn_wh1.icon.num"), "3");
    EXPECT_EQ(digits("r.peiYangMc.btn_wh3.icon.num"), "1");

    // The portrait opens the picker; 花荣 is picked.
    tap("r.peiYangMc.mc_tx");
    ASSERT_TRUE(runUntil([&] { return find(kPicker + "_soldierItem0") != nullptr; }));
    EXPECT_EQ(picked(), (Names{"花荣", "燕青", "武松"}));
    tap(kPicker + "_soldierItem0");
    ASSERT_TRUE(showing("peiYangMc"));
    EXPECT_EQ(textOf("r.peiYangMc.mc_tx.nameTxt"), "花荣");
    EXPECT_EQ(textOf("r.peiYangMc.mc_pysx.txt_gjs"), "12/60");
    EXPECT_EQ(textOf("r.peiYangMc.mc_zcsm.txt_zc"), "第40位");
    EXPECT_EQ(textOf("r.peiYangMc.mc_zcsm.txt_jb"), "33级");

    // A roll with a green soul, and the roll kept.
    tap("r.peiYangMc.btn_py");
    ASSERT_TRUE(answered("pywj"));
    EXPECT_EQ(param("gid"), "72");
    EXPECT_EQ(param("type"), "1");
    EXPECT_EQ(digits("r.peiYangMc.mc_pysx.cz_gj"), "+3");
    EXPECT_EQ(digits("r.peiYangMc.mc_pysx.cz_fy"), "-2");
    EXPECT_EQ(digits("r.peiYangMc.mc_pysx.cz_tl"), "0");
    EXPECT_EQ(digits("r.peiYangMc.mc_pysx.cz_mj"), "+5");
    EXPECT_EQ(digits("r.peiYangMc.btn_wh1.icon.num"), "2");
    ASSERT_TRUE(shown("r.peiYangMc.btn_bc"));
    tap("r.peiYangMc.btn_bc");
    ASSERT_TRUE(answered("bcpy"));
    EXPECT_EQ(param("gid"), "72");
    ASSERT_TRUE(toasts->heard(GameFacade::CAOZUO_OK));
    EXPECT_EQ(toasts->log.back().body, "属性已生效");
    EXPECT_FALSE(shown("r.peiYangMc.btn_bc"));
    EXPECT_EQ(textOf("r.peiYangMc.mc_pysx.txt_gjs"), "15/60");
    auto generals = facade().retrieve<JiangLingProxy>();
    EXPECT_EQ(generals->getGenById(72)->at("gj"), 153);

    // The inheritance tab in the cultivation tab's place.
    tap("r.peiYangMc.tab_jc");
    ASSERT_TRUE(showing("jiChengMc"));
    EXPECT_EQ(stack().back(), "JiangLingJiChengMediator");
    EXPECT_EQ(stack()[stack().size() - 2], "UserMapMediator");
    EXPECT_EQ(textOf("r.jiChengMc.txt_jcbl"), "58%");
    EXPECT_EQ(textOf("r.jiChengMc.txt_tqhf"), "5000");

    // One step up: the second star lights.
    tap("r.jiChengMc.btn_ts");
    EXPECT_EQ(textOf("r.jiChengMc.jiChengTsqrMc.txt_infoa"), "花费20元宝可提升2%,确认提升?");
    tap("r.jiChengMc.jiChengTsqrMc.btn_ts");
    ASSERT_TRUE(answered("tsjcbl"));
    EXPECT_EQ(param("yjjc"), "0");
    EXPECT_EQ(textOf("r.jiChengMc.txt_jcbl"), "60%");
    EXPECT_EQ(frameOf("r.jiChengMc.star_2"), 2);
    EXPECT_EQ(userInfo()->yb, 480u);

    // 花荣 gives, 燕青 inherits.
    tap("r.jiChengMc.btn_ccwj");
    ASSERT_TRUE(runUntil([&] { return find(kPicker + "_soldierItem0") != nullptr; }));
    EXPECT_EQ(picked(), (Names{"花荣", "武松"}));
    tap(kPicker + "_soldierItem0");
    ASSERT_TRUE(showing("jiChengMc"));
    tap("r.jiChengMc.btn_jcwj");
    ASSERT_TRUE(runUntil([&] { return find(kPicker + "_soldierItem0") != nullptr; }));
    EXPECT_EQ(picked(), (Names{"燕青", "武松"}));
    tap(kPicker + "_soldierItem0");
    ASSERT_TRUE(showing("jiChengMc"));
    EXPECT_EQ(textOf("r.jiChengMc.mc_cctx.nameTxt"), "花荣");
    EXPECT_EQ(textOf("r.jiChengMc.mc_jctx.nameTxt"), "燕青");
    ASSERT_TRUE(shown("r.jiChengMc.btn_jc"));

    tap("r.jiChengMc.btn_jc");
    ASSERT_TRUE(find("r.jiChengMc.jiChengOvMc"));
    EXPECT_EQ(textOf("r.jiChengMc.jiChengOvMc.txt_gjp"), "+9");
    EXPECT_EQ(textOf("r.jiChengMc.jiChengOvMc.txt_fyp"), "+2");
    EXPECT_EQ(textOf("r.jiChengMc.jiChengOvMc.txt_tlp"), "+5");
    EXPECT_EQ(textOf("r.jiChengMc.jiChengOvMc.txt_mjp"), "+4");
    tap("r.jiChengMc.jiChengOvMc.btn_ok");
    ASSERT_TRUE(answered("wjjc"));
    EXPECT_EQ(param("ccgid"), "72");
    EXPECT_EQ(param("jcgid"), "73");
    EXPECT_EQ(toasts->log.back().body, "继承成功");
    EXPECT_FALSE(find("r.jiChengMc.jiChengOvMc"));
    EXPECT_TRUE(shown("r.jiChengMc.mc_xzcctxt"));
    EXPECT_TRUE(shown("r.jiChengMc.btn_jc_d"));
    EXPECT_EQ(textOf("r.jiChengMc.txt_jcbl"), "50%");
    EXPECT_EQ(userInfo()->tq, 83000u);
    EXPECT_EQ(generals->getGenById(73)->at("gjp"), 9);
    EXPECT_EQ(generals->getGenById(72)->at("gjp"), 0);

    // The cultivated general gave: back on its tab without a roll, its parts gone.
    tap("r.jiChengMc.tab_py");
    ASSERT_TRUE(showing("peiYangMc"));
    EXPECT_EQ(textOf("r.peiYangMc.mc_tx.nameTxt"), "花荣");
    EXPECT_EQ(textOf("r.peiYangMc.mc_pysx.txt_gjs"), "0/60");
    EXPECT_FALSE(shown("r.peiYangMc.btn_bc"));
    tap("r.peiYangMc.btn_fh");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"userHome"}; }));
}

} // namespace
