#pragma once
// The model of resource points and contested sites: every command of the family
// "zyd" but the two intelligence lists, the four lists the point and site screens
// draw from, and every other reply passed on whole to the screen that waits for it.
// It holds no timers and draws nothing.
#include <initializer_list>
#include <memory>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class ServerConnectProxy;
class UserInfoProxy;
class StatusProxy;
class BackageProxy;

class ResProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "ResProxy";
    // The request kinds of "zydzd".
    static constexpr int OCCUPY = 1, PLUNDER = 2, ABANDON = 3, OCCUPY_SITE = 5, ABANDON_SITE = 7;
    static constexpr int FORCE_BY_INGOTS = 8, FORCE_BY_TOKENS = 9;

    ResProxy();

    // Null until the first reply that fills them; each keeps its content until the
    // next reply of its own command replaces it.
    Json zyzydList; // the free points of the player whose points are shown
    Json zlzydList; // that player's occupied points
    Json jglb;      // the player's own armies at one contested site
    Json gjdl;      // every army under way to one contested site

    // Resource points. Ids go out as the caller holds them.
    void sendGetZyZydList(const Json& tuid);
    void sendGetZlZydList(const Json& tuid);
    void sendRefreshZyd();
    void sendGetZydInfo(const Json& zydid, const Json& tuid);
    void sendOccupyZyd(const Json& zydid, const Json& gid, const Json& tuid);
    void sendPlunderZyd(const Json& zydid, const Json& gid, const Json& tuid);
    // kind: FORCE_BY_INGOTS or FORCE_BY_TOKENS.
    void sendForcePlunderZyd(const Json& zydid, const Json& gid, const Json& tuid, int kind);
    void sendAbandonZyd(const Json& gid, const Json& zydid, const Json& tuid);
    void sendLeaveZyd(const Json& zydid, const Json& gid, const Json& tuid);
    void sendHarvestZyd(const Json& zydid, const Json& tuid);
    void sendCostAbandonZyd(const Json& gid);
    void sendCostGoZyd(const Json& gid);
    // Contested sites.
    void sendGetZhuLuInfo(const Json& zydid);
    void sendOccupyZhuLu(const Json& zydid, const Json& gid);
    void sendAbandonZhuLu(const Json& gid, const Json& zydid, const Json& tuid);
    void sendGetZhuLuHeros(const Json& zydid);
    void getZhuLuJglb(const Json& zydid);
    // Silent: the screen's poll, without the loading overlay.
    void getZhuLuGjdl(const Json& zydid, bool silent = false);

    // Reply handlers, also registered under these names.
    void getZyZydListHandler(const Json& reply);
    void getZlZydListHandler(const Json& reply);
    void refreshZydHandler(const Json& reply);
    void forcePlunderZydHandler(const Json& reply);
    void getZhuLuJglbHandler(const Json& reply);
    void getZhuLuGjdlHandler(const Json& reply);

    std::shared_ptr<ServerConnectProxy> serverProxy;
    std::shared_ptr<UserInfoProxy> userProxy;
    std::shared_ptr<StatusProxy> statusProxy;
    std::shared_ptr<BackageProxy> bagProxy;

  private:
    void send(Json request, const std::string& handler, bool silent = false);
    // A handler that passes the reply on under the notification for those statuses.
    void passOn(const std::string& handler, const std::string& notification,
                std::initializer_list<int> statuses);
    // "zydzd" with its kind and fields in the order the server reads them.
    void march(int kind, const Json& zydid, const Json& gid, const Json* tuid, const std::string& handler);
    // Each free point of a re-roll unheld, in the player's own territory.
    void markUnheld(Json& list) const;
};
