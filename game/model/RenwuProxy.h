#pragma once
// The quests' model: today's activity points and boxes, the current goal, and the
// goal whose reward waits to be claimed.
#include <cstdint>
#include <memory>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class UserInfoProxy;
class JiangLingProxy;
class StatusProxy;

class RenwuProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "RenwuProxy";

    // Notifications of the quest model (value equals name).
    static inline const std::string RECEIVE_RENWU = "RECEIVE_RENWU";
    static inline const std::string RECEIVE_RENWU_LIST = "RECEIVE_RENWU_LIST";
    static inline const std::string RECEIVE_RENWU_JIANGLI = "RECEIVE_RENWU_JIANGLI";
    static inline const std::string REWU_REFRESH_USERINFO = "REWU_REFRESH_USERINFO";
    static inline const std::string RECEIVE_HUODONG_LIST = "RECEIVE_HUODONG_LIST";
    static inline const std::string RECEIVE_HUODONG = "RECEIVE_HUODONG";
    static inline const std::string RECEIVE_RENWUBOX_JIANGLI = "RECEIVE_RENWUBOX_JIANGLI";

    RenwuProxy();

    uint32_t dqhyd = 0;         // today's activity points
    Json djhyd = Json::array(); // activity needed for each box
    Json bxzt = Json::array();  // box states, "1" opened
    std::string mbTitle;        // the current goal's title
    std::string mbtx = "YX009"; // the current goal's icon class
    uint32_t dlqMbId = 0;       // the goal whose reward can be claimed, 0 none
    Json renwuObj;              // the quest or goal last shown

    // Shows a quest or goal (finished: as finished): asks the server for it, keeps
    // it in renwuObj and sends RECEIVE_RENWU.
    void getRenwu(uint32_t id, bool finished = false);
    void getRenwuHandler(const Json& reply);

    std::shared_ptr<mvc::Proxy> serverProxy;
    std::shared_ptr<UserInfoProxy> userProxy;
    std::shared_ptr<JiangLingProxy> jiangLingProxy;
    std::shared_ptr<StatusProxy> statusProxy;
};
