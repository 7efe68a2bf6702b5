#pragma once
// The quest model after start-up with the records it writes into, a log of what it
// tells the screens and short readers of the request sent.
#include <string>
#include <utility>
#include <vector>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/JiangLingProxy.h"
#include "model/RenwuProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "support/GameHarness.h"

using rt::Json;
using Names = std::vector<std::string>;

class QuestSteps : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        quests = facade().retrieve<RenwuProxy>();
        user = facade().retrieve<UserInfoProxy>();
        city = facade().retrieve<CityInfoProxy>();
        bag = facade().retrieve<BackageProxy>();
        generals = facade().retrieve<JiangLingProxy>();
        guide = facade().retrieve<StatusProxy>();
        ASSERT_TRUE(quests && user && city && bag && generals && guide);
        heard = listen({RenwuProxy::RECEIVE_RENWU, RenwuProxy::RECEIVE_RENWU_LIST,
                        RenwuProxy::RECEIVE_RENWU_JIANGLI, RenwuProxy::REWU_REFRESH_USERINFO,
                        RenwuProxy::RECEIVE_HUODONG_LIST, RenwuProxy::RECEIVE_HUODONG,
                        RenwuProxy::RECEIVE_RENWUBOX_JIANGLI, ReceiveServerEvent::RECEIVE_MUBIAO_INFO,
                        ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI, ReceiveServerEvent::RECEIVE_ZIMUBIAO_JIANGLI,
                        ReceiveServerEvent::RECEIVE_ERROR_TIP, GameFacade::CAOZUO_OK, GameFacade::ROLE_UPGRADE,
                        GameFacade::RENDER_OK},
                       "QuestLog");
    }

    // The bodies heard under a name, in order.
    std::vector<Json> bodies(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& h : heard->log)
            if (h.name == name) out.push_back(h.body);
        return out;
    }
    // The alerts raised: their text and tag.
    std::vector<std::pair<std::string, std::string>> alerts() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const Json& body : bodies(ReceiveServerEvent::RECEIVE_ERROR_TIP))
            out.emplace_back(body.value("msg", ""), body.value("tag", ""));
        return out;
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const Json& body : bodies(GameFacade::CAOZUO_OK))
            out.push_back(body.get<std::string>());
        return out;
    }
    // The names heard since the log was last cleared, alerts and toasts included.
    Names names() const { return heard->names(); }
    void forget() { heard->log.clear(); }
    // The requests the game has sent so far.
    size_t sentCount() const { return http().requests().size(); }

    // A quest row as the list gives it.
    static Json row(const Json& id, const std::string& name, const std::string& progress, int state,
                    const Json& rewards = Json::array()) {
        return {{"id", id}, {"name", name}, {"rwjd", progress}, {"status", state}, {"rwjl", rewards}};
    }

    std::shared_ptr<NotificationLog> heard;
    std::shared_ptr<RenwuProxy> quests;
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<CityInfoProxy> city;
    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<JiangLingProxy> generals;
    std::shared_ptr<StatusProxy> guide;
};
