#pragma once
// The player and city records after start-up, with a log of what their carried
// commands tell the screens and short readers of the request sent.
#include <string>
#include <utility>
#include <vector>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/UserInfoProxy.h"
#include "support/GameHarness.h"

using rt::Json;
using Fields = std::vector<std::pair<std::string, std::string>>;

class CarriedCommands : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        user = facade().retrieve<UserInfoProxy>();
        city = facade().retrieve<CityInfoProxy>();
        bag = facade().retrieve<BackageProxy>();
        ASSERT_TRUE(user && city && bag);
        user->playerId = 500123;
    }

    // Starts hearing these names (the alerts, toasts and overlays always).
    void hear(std::vector<std::string> names) {
        for (const std::string& name : {ReceiveServerEvent::RECEIVE_ERROR_TIP, GameFacade::CAOZUO_OK,
                                        GameFacade::SHOW_LOADING, GameFacade::SWITCH_WINDOW})
            names.push_back(name);
        heard = listen(std::move(names), "CarriedLog");
    }

    // The pending request's own fields in order: what the connection adds left out.
    Fields sent() const {
        Fields out;
        if (!pending()) return out;
        for (const auto& [key, value] : pending()->query)
            if (key != "ssn" && key != "userId" && key != "loginKey" && key != "r")
                out.emplace_back(key, value);
        return out;
    }

    // The bodies heard under a name, in order.
    std::vector<Json> bodies(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& h : heard->log)
            if (h.name == name) out.push_back(h.body);
        return out;
    }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const Json& body : bodies(ReceiveServerEvent::RECEIVE_ERROR_TIP))
            out.push_back(body.value("msg", ""));
        return out;
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const Json& body : bodies(GameFacade::CAOZUO_OK))
            out.push_back(body.get<std::string>());
        return out;
    }

    std::shared_ptr<NotificationLog> heard;
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<CityInfoProxy> city;
    std::shared_ptr<BackageProxy> bag;
};
