#pragma once
// The blacksmith's two tabs for tests: a general wearing a weapon, a bag weapon and
// a material, the information replies, and the rate as the digits show it.
#include <algorithm>

#include "EquipmentSteps.h"
#include "view/instance/EquipListMediator.h"

class BlacksmithSteps : public EquipmentSteps {
  protected:
    void SetUp() override {
        EquipmentSteps::SetUp();
        // Lin Chong wears a weapon at enhancement 2; the bag holds another weapon and
        // three of the material of subtype 6.
        roster(Json::array(
            {general(1, "林冲", {{"zb3", piece(93, 3, {{"mc", "朴刀"}, {"gj", 30}, {"qhcs", 2}})}}),
             general(2, "武松")}));
        bag->setList(Json::array(
            {piece(21, 3, {{"mc", "镔铁刀"}, {"gj", 50}}), material(50, 6, 3), material(51, 7, 1)}));
    }
    // The enhance information; fields given replace the defaults.
    static Json qhInfo(Json extra = Json::object()) {
        Json r{{"status", 0},   {"xjsx", 36},   {"cgl", 80},
               {"xyyb", 20},    {"xytq", 1000}, {"clmc1", "金刚石"},
               {"clzlbid1", 6}, {"clsl1", 2},   {"tbid1", "tb_jingangshi"}};
        r.update(extra);
        return r;
    }
    // The forge information: two materials (subtypes 6 and 7), copper, the guarantee.
    static Json dzInfo(Json extra = Json::object()) {
        Json r{{"status", 0}, {"cgl", 40},       {"hyb", 50},  {"xz", 0},       {"tbid1", "tb_xuantie"},
               {"xyd1", 2},   {"clmc1", "玄铁"}, {"clsl1", 3}, {"clzlbid1", 6}, {"tbid2", "tb_tuzhi"},
               {"xyd2", 3},   {"clmc2", "图纸"}, {"clsl2", 1}, {"clzlbid2", 7}, {"xytq", 2000}};
        r.update(extra);
        return r;
    }
    // As the strip's grid would announce a choice.
    void choose(const Json& piece) {
        facade().sendNotification(GridViewMediator::UPDATE_TOOL_INFO, piece);
        settle();
    }
    // The digits drawn beside a rate bar, left to right.
    std::string rateDigits(std::string_view bar) const {
        auto* box = dynamic_cast<rt::DisplayObjectContainer*>(find(std::string(bar) + ".rate"));
        if (!box) return "";
        std::vector<std::pair<double, std::string>> glyphs;
        for (const auto& g : box->children())
            if (auto* clip = dynamic_cast<rt::MovieClip*>(g.get()))
                glyphs.emplace_back(clip->x(), clip->currentLabel().substr(1));
        std::sort(glyphs.begin(), glyphs.end());
        std::string out;
        for (const auto& [x, c] : glyphs)
            out += c;
        return out;
    }
    double fill(std::string_view bar) const { return need(std::string(bar) + ".mc_smz")->scaleX(); }
    std::shared_ptr<EquipListMediator> strip() const {
        return facade().retrieveMediatorAs<EquipListMediator>(EquipListMediator::NAME);
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& b : bodies(GameFacade::CAOZUO_OK))
            out.push_back(b.get<std::string>());
        return out;
    }
};
