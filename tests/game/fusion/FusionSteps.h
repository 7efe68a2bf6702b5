#pragma once
// The fusion screen on the test stage: a roster whose first general is the main one,
// the screen reached from that general's detail screen (or pushed at once with the
// terms the detail screen would hand it), and the presses and draws it announces.
#include "game/generals/RosterFixture.h"
#include "model/BackageProxy.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "view/JiangLingHeChengMediator.h"
#include "view/JiangLingInfoMediator.h"

class FusionSteps : public RosterFixture {
  protected:
    using Screen = JiangLingHeChengMediator;

    void SetUp() override {
        RosterFixture::SetUp();
        JiangLingMediator::needSyn = false;
        userInfo()->level = 32;
        userInfo()->tq = 30000;
        bag = facade().retrieve<BackageProxy>();
        bag->gs = 20;
        heard = listen({GameFacade::ON_PRESS, GameFacade::RENDER_OK, GameFacade::UPDATE_CLIP}, "PressLog");
    }

    // A blue general (colour 3) of rank 1 at level 40 with its 10 seasonings: it may
    // be fused.
    static Json mainGeneral(Json extra = Json::object()) {
        Json g = general(1, {{"xm", "卢俊义"},
                             {"tx", "WJ_lujunyi"},
                             {"tf", 33},
                             {"llcs", 10},
                             {"jj", 1},
                             {"jb", 40},
                             {"czzt2", 1},
                             {"czzt", 1}});
        if (extra.is_object()) g.update(extra);
        return g;
    }
    // A green general (colour 2) at level 40: the secondary a rank-1 general needs.
    static Json fit(int gid, Json extra = Json::object()) {
        Json g = general(gid, {{"tf", 18}, {"jb", 40}, {"jj", 1}});
        if (extra.is_object()) g.update(extra);
        return g;
    }
    static Json terms() { return {{"status", 0}, {"hctq", 20000}, {"xyyb", 50}, {"cgl", 60}}; }

    // The roster, its first general's detail screen and its fusion button, the
    // terms answered.
    void throughDetail(Json generals, const Json& answer = terms()) {
        roster(std::move(generals));
        open();
        model->curIndex = 0;
        stage::switchTo(JiangLingInfoMediator::NAME, stage::ShowLevel::Push);
        tap("r.infoMc.btn_hc");
        ASSERT_EQ(task(), "wjhcxx");
        reply(answer);
        ASSERT_EQ(stack().back(), Screen::NAME);
    }
    // The screen pushed at once for the general of that id, with the terms the
    // detail screen would hand it.
    void push(const Json& gid, Json with = terms()) {
        auto g = model->getGenById(gid);
        ASSERT_TRUE(g);
        with["gid"] = (*g)["gid"];
        with["mc"] = (*g)["xm"];
        for (const char* key : {"jb", "jj", "tx", "color", "llcs", "star"})
            if (g->contains(key)) with[key] = (*g)[key];
        Screen::renderData = std::move(with);
        stage::switchTo(Screen::NAME, stage::ShowLevel::Push);
        ASSERT_EQ(stack().back(), Screen::NAME);
    }
    std::shared_ptr<Screen> screen() const { return facade().retrieveMediatorAs<Screen>(Screen::NAME); }

    // The glyphs of the chance number, as their frame labels name them.
    std::string chanceDigits() const {
        auto* row = dynamic_cast<rt::DisplayObjectContainer*>(find("r.hcjlmc.mc_ctr.mc_cglsz"));
        if (!row) return "(none)";
        std::string out;
        for (const auto& g : row->children())
            if (auto* glyph = dynamic_cast<rt::MovieClip*>(g.get()))
                out = glyph->currentFrameLabel().substr(1) + out;
        return out;
    }
    double barScale() const { return need("r.hcjlmc.mc_ctr.mc_cgl.mc_smz")->scaleX(); }
    bool highlighted(int slot) const {
        return need("r.hcjlmc.mc_ctr.wj_" + std::to_string(slot) + ".mc_frame")->visible();
    }
    // The level a portrait shows.
    std::string levelOf(std::string_view portrait) const { return textOf(std::string(portrait) + ".lvTxt"); }
    // The bag holding n items.
    void bagOf(int gs, int n) {
        bag->gs = gs;
        Json items = Json::array();
        for (int i = 0; i < n; ++i)
            items.push_back(
                {{"wid", 7000 + i}, {"djid", 31}, {"mc", "小还丹"}, {"num", 1}, {"lx", 1}, {"st", 5}});
        bag->setList(items);
    }

    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<NotificationLog> heard;
};
