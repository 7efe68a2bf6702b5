#pragma once
// The equipment screens for tests: the player's screens' steps with a roster and a
// bag of pieces, and readers of what the strip and the alerts show.
#include <string>
#include <vector>

#include "game/player/PlayerScreens.h"
#include "model/BackageProxy.h"
#include "model/JiangLingProxy.h"
#include "view/instance/GridViewMediator.h"

class EquipmentSteps : public PlayerScreens {
  protected:
    void SetUp() override {
        PlayerScreens::SetUp();
        bag = facade().retrieve<BackageProxy>();
        generals = facade().retrieve<JiangLingProxy>();
        ASSERT_TRUE(bag && generals);
        user->level = 30;
        user->tq = 5000;
        user->yb = 100;
        bag->gs = 40;
        blacksmith(6);
        heard = listen({GridViewMediator::UPDATE_TOOL_INFO, GameFacade::ON_PRESS, GameFacade::RENDER_OK,
                        ReceiveServerEvent::RECEIVE_ERROR_TIP, GameFacade::CAOZUO_OK, GameFacade::YB_BZ},
                       "EquipLog");
    }

    // A piece of equipment for slot st; fields given replace the defaults.
    static Json piece(int wid, int st, Json extra = Json::object()) {
        static const char* attrs[] = {"", "tl", "fy", "gj", "mj"};
        Json p{{"wid", wid},   {"djid", 600 + wid},     {"num", 1}, {"lx", 4}, {"st", st},
               {"mc", "铁盔"}, {"iconid", "tb_tiekui"}, {"jb", 10}, {"zy", 6}, {"xyd", 2},
               {"qhcs", 0},    {attrs[st], 10 * st}};
        p.update(extra);
        return p;
    }
    // A material of subtype st and count num.
    static Json material(int wid, int st, int num) {
        return {{"wid", wid},     {"djid", 40 + st},          {"num", num}, {"lx", 1}, {"st", st},
                {"mc", "金刚石"}, {"iconid", "tb_jingangshi"}};
    }
    // A general; fields given replace the defaults (slots empty).
    static Json general(int gid, const std::string& xm, Json extra = Json::object()) {
        Json g{{"gid", gid}, {"px", gid}, {"xm", xm}, {"tf", 18},  {"llcs", 0}, {"czzt2", 1},
               {"czzt", 0},  {"jb", 20},  {"zy", 1},  {"wjxb", 0}, {"tl", 100}, {"fy", 80},
               {"gj", 120},  {"mj", 60},  {"zb1", 0}, {"zb2", 0},  {"zb3", 0},  {"zb4", 0}};
        g.update(extra);
        return g;
    }
    void roster(Json list) { generals->updateGen({{"generals", std::move(list)}}); }
    void blacksmith(int level) {
        city->binfo = Json::array();
        for (int id = 0; id < 6; ++id)
            city->binfo.push_back({{"jzid", id}, {"jzdj", id == 3 ? level : 1}});
    }

    bool selected(std::string_view cell) const {
        auto* glow = find(std::string(cell) + ".s_frame");
        return glow && glow->visible();
    }
    // The icon class a grid cell shows ("" for none).
    std::string cellIcon(std::string_view cell) const {
        auto* icon = find(std::string(cell) + ".icon");
        return icon ? icon->className() : "";
    }
    // Bodies heard under a name, in order.
    std::vector<Json> bodies(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& h : heard->log)
            if (h.name == name) out.push_back(h.body);
        return out;
    }
    std::string lastAlert() const {
        auto all = notices();
        return all.empty() ? "" : all.back();
    }
    // The last announcement of the grid: the record chosen, or null for none.
    Json lastChoice() const {
        auto choices = bodies(GridViewMediator::UPDATE_TOOL_INFO);
        return choices.empty() ? Json("(none heard)") : choices.back();
    }
    std::vector<std::string> wids(const Json& list) const {
        std::vector<std::string> out;
        for (const auto& item : list)
            out.push_back(rt::toText(item.value("wid", Json())));
        return out;
    }
    size_t requests() const { return http().requests().size(); }

    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<JiangLingProxy> generals;
    std::shared_ptr<NotificationLog> heard;
};
