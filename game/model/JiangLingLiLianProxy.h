#pragma once
// The seasoning model: asks for a general's seasoning and its cool-down, and
// clears the cool-down for silver notes. It marks a general under seasoning
// through the generals model.
#include <memory>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class JiangLingProxy;
class UserInfoProxy;
class ServerConnectProxy;

class JiangLingLiLianProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "JiangLingLiLianProxy";

    JiangLingLiLianProxy();

    void SendCultivateGeneral(const Json& gid);
    void sendGetCultivateTime(const Json& gid);
    void sendCleanCultivateTime(const Json& gid);

    void receiveCultivateGeneral(const Json& reply);
    void receiveCultivateTime(const Json& reply);
    void receiveCleanCultivateTime(const Json& reply);

    // The last seasoning reply and the level of the general it was asked for.
    Json data;
    Json level;

  private:
    void send(Json request, const std::string& handler);

    std::shared_ptr<ServerConnectProxy> serverProxy_;
    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<UserInfoProxy> user_;
    Json asked_; // the general of the last seasoning request
};
