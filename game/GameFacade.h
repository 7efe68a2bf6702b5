#pragma once
// The game's one registry of proxies and mediators, its notification dispatcher and
// the holder of the application-level notification names. Routing is by value, and
// many values differ from their names ("b t l"), so every value is interface.
#include <memory>
#include <string>
#include <vector>

#include "mvc/Mvc.h"
#include "rt/Display.h"

class GameFacade : public mvc::Facade {
  public:
    // The one facade of the loaded module, created on the first call.
    static GameFacade& getInstance();
    ~GameFacade() override;

    // Registers the core objects of the model table (ModelTable.cpp) in their order,
    // each only when nothing of its name is registered yet, then sends STARTUP.
    void startup(const std::shared_ptr<rt::MovieClip>& root);

    // The core objects that startup registers, by NAME, in order.
    static const std::vector<std::string>& coreOrder();
    // The values of the application names below, in their order.
    static const std::vector<std::string>& applicationNames();

    // Start-up, leaving, screens and focus
    static inline const std::string STARTUP = "startup and prepare model and view";
    static inline const std::string EXIT = "exit game";
    static inline const std::string SWITCH_WINDOW = "switch window";
    static inline const std::string UPDATE_CLIP = "update clip";
    static inline const std::string SWITCH_TO_ROOT = "SWITCH_TO_ROOT";
    static inline const std::string DISABLE_ALL_FOCUS = "disable all focus";
    static inline const std::string ENABLE_ALL_FOCUS = "enable all focus";
    // Alerts, announcement links and player events
    static inline const std::string ALERT_OK = "alert ok";
    static inline const std::string ALERT_CANCEL = "alert cancel";
    static inline const std::string CREATE_ROLE_OK = "create role ok";
    static inline const std::string ROLE_UPGRADE = "ROLE_UPGRADE";
    static inline const std::string ADD_TXT_LINK = "add txt link";
    // Stage services: toasts, loading, guide, timer, shortages
    static inline const std::string CAOZUO_OK = "CAOZUO_OK";
    static inline const std::string SHOW_LOADING = "SHOW_LOADING";
    // Body {"silent": true} when the request that ended was a silent one.
    static inline const std::string HIDE_LOADING = "HIDE_LOADING";
    static inline const std::string RENDER_OK = "render ok";
    static inline const std::string ON_PRESS = "on press";
    static inline const std::string START_TISHI = "start tishi";
    static inline const std::string SHOW_TIP = "show tip";
    static inline const std::string SECOND_TIMER = "TIMER";
    static inline const std::string YP_BZ = "YP_BZ";
    static inline const std::string YB_BZ = "YB_BZ";
    static inline const std::string TQ_BZ = "TQ_BZ";
    static inline const std::string REMOVE_ALL_TWEEN = "REMOVE_ALL_TWEEN";
    // The launcher: login, payment, user centre
    static inline const std::string GO_QV_CENTER = "go qv c";
    static inline const std::string BACK_TO_LOGIN = "b t l";
    static inline const std::string SDK_PAY = "sdk pay";
    // Garrison pop-up to the city screens
    static inline const std::string JIE_JIE = "cheng chi jie jiu";
    static inline const std::string ZHAN_LING = "cheng chi zhan ling";
    static inline const std::string CHE_FANG = "cheng chi che  fang";
    static inline const std::string CHANGE_FANGHOU_WJ = "change wujiang";
    static inline const std::string FAN_JI = "fan ji";
    // Chat replies of the player record
    static inline const std::string RECEIVE_WORLD_MSG = "load world chat message";
    static inline const std::string SEND_MSG_SUCCESS = "send message success";
    static inline const std::string FERESH_WORLD_MSG = "fresh world chat message";
    static inline const std::string PING_BI_CHAT = "ping bi chat message";
    static inline const std::string JUBAO_CHAT = "ju bao chat message";
    static inline const std::string START_PRIVATE_CHAT = "start private chat";
    static inline const std::string CHAT_PINGBI_LIST = "get ping bi list";
    static inline const std::string CANCEL_PINGBI_CHAT = "cancel ping bi chat";
    static inline const std::string CHAT_CHONGMING = "chat chong ming message";
    static inline const std::string CHAT_FRIEND = "chat friends message";

  private:
    GameFacade();
};
