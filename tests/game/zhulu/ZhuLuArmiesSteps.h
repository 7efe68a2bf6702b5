#pragma once
// The armies of a contested site for screen tests: the detail's record of 北京
// (site 4, hour 20) in place, the server clock within its hour, the two army
// screens themselves registered over the stand-ins of the detail's tests, army
// entries, and what the screens show as the player reads them.
#include <memory>
#include <string>
#include <vector>

#include "game/zhulu/ZhuLuSteps.h"
#include "model/ResProxy.h"
#include "view/AlertWindowMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/ZhuLuGjdlMediator.h"
#include "view/ZhuLuJglbMediator.h"

class ZhuLuArmiesSteps : public ZhuLuSteps {
  protected:
    void SetUp() override {
        ZhuLuSteps::SetUp();
        ScreenRegistry::addScreen<ZhuLuJglbMediator>();
        ScreenRegistry::addScreen<ZhuLuGjdlMediator>();
        standIn(Occupy_ChooseWuJiangMediator::NAME);
        log = listen({GameFacade::CAOZUO_OK, GameFacade::YB_BZ}, "ArmiesLog");
        ZhuLuInfoMediator::data = site();
        ZhuLuGjdlMediator::zydInfo = site();
        clockAt(utc8(20, 10));
    }

    // An army of general gid with that many seconds to go.
    static Json army(int gid, const Json& time, const std::string& name = "") {
        return {{"gid", gid}, {"jlmc", name.empty() ? "将" + std::to_string(gid) : name}, {"time", time}};
    }
    // Armies 71 .. of these times.
    static Json armies(const std::vector<Json>& times) {
        Json list = Json::array();
        for (size_t i = 0; i < times.size(); ++i)
            list.push_back(army(71 + static_cast<int>(i), times[i]));
        return list;
    }
    static Json listReply(const Json& list) { return {{"status", 0}, {"list", list}}; }

    std::shared_ptr<ResProxy> res() const { return facade().retrieve<ResProxy>(); }

    static std::string own(const std::string& path) { return under(ZhuLuJglbMediator::NAME, path); }
    static std::string all(const std::string& path) { return under(ZhuLuGjdlMediator::NAME, path); }
    static std::string ownRow(int k, const std::string& part = "") {
        return own("row_" + std::to_string(k)) + (part.empty() ? "" : "." + part);
    }
    static std::string allRow(int k, const std::string& part = "") {
        return all("row_" + std::to_string(k)) + (part.empty() ? "" : "." + part);
    }
    // The texts of the rows that show, "" for a hidden row.
    std::vector<std::string> ownRows() const {
        std::vector<std::string> out;
        for (int k = 0; k < ZhuLuJglbMediator::ROWS; ++k)
            out.push_back(shown(ownRow(k)) ? textOf(ownRow(k, "txt_info")) + " " + textOf(ownRow(k, "txt_time"))
                                           : "");
        return out;
    }
    std::vector<std::string> allRows() const {
        std::vector<std::string> out;
        for (int k = 0; k < ZhuLuGjdlMediator::ROWS; ++k)
            out.push_back(shown(allRow(k)) ? textOf(allRow(k, "txt_info")) + " " + textOf(allRow(k, "txt_time"))
                                           : "");
        return out;
    }
    std::string html(const std::string& path) const {
        auto* f = field(path);
        return f ? f->htmlText() : "";
    }

    std::string lastToast() const {
        const Json body = log->last(GameFacade::CAOZUO_OK);
        return body.is_string() ? body.get<std::string>() : "";
    }
    std::shared_ptr<AlertWindowMediator> openAlert() const {
        return facade().retrieveMediatorAs<AlertWindowMediator>(AlertWindowMediator::NAME);
    }
    std::string alertTag() const {
        auto alert = openAlert();
        return alert && alert->tag().is_string() ? alert->tag().get<std::string>() : "";
    }
    size_t sent() const { return http().requests().size(); }

    std::shared_ptr<NotificationLog> log;
};
