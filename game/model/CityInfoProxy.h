#pragma once
// The city record: the player's home city with its six buildings and their state
// codes, the levy and the treasury, the mine, the garrison or occupation, the home
// screen's counters and texts, and the throttle of its own reload. The login and
// role-creation replies fill part of it; its own commands fill the rest. Fields are
// public and read and written directly by the screens and models.
//
// Reading replies: a whole number that the reply lacks becomes 0, a text "", a real
// number NaN (unset); the handlers say where a missing key keeps the old value.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/ServerConnectProxy.h"
#include "mvc/Mvc.h"

using rt::Json;

class UserInfoProxy;

class CityInfoProxy : public mvc::Proxy, public CityQuestMarker {
  public:
    static inline const std::string NAME = "CityInfoProxy";
    // Building ids beyond this are not kept (the city has six).
    static constexpr int32_t MAX_BUILDING_ID = 63;

    CityInfoProxy();

    // Buildings: records by building id (0 mine, 1 market, 2 territory, 3 blacksmith,
    // 4 tavern, 5 general platform), null where none is known yet.
    Json binfo = Json::array();
    std::vector<std::string> jzzt; // one state code per building id
    int32_t jlsl = 0;              // generals the player has
    int32_t kzwjsx = 0;            // most generals the player may have

    // Levy and treasury.
    int32_t sccd = 0; // seconds until the next levy
    double scljtq = std::numeric_limits<double>::quiet_NaN();
    uint32_t ykjbrl = 0;       // base capacity
    uint32_t ykjc = 0;         // capacity bonus in percent
    uint32_t xjykjc = 0;       // the next raise's bonus, 0 when none is left
    uint32_t ykrl = 0;         // capacity: ykjbrl + ykjbrl * ykjc / 100, fraction cut
    Json tstj = Json::array(); // the next raise needs [VIP level, silver notes]
    uint32_t dwsszl = 0;       // growth per minute
    int32_t qzcs = 0;          // forced levies left today; -1 without limit
    uint32_t qzyb = 0;         // gold ingots a forced levy costs
    uint32_t qztq = 0;         // copper a forced levy gives

    // Mine.
    int32_t kscd = 0; // seconds until the mine can be worked; -1 none given
    uint32_t ykccs = 0;
    uint32_t kczcs = 0;

    // Garrison and occupation: 0 own general, 1 occupied by another player, 2 nobody.
    int32_t occupyType = 0;
    int32_t occupyTime = 0;
    int32_t occupyGId = 0;
    int32_t occupyUId = 0;
    std::string occupyUName;
    int32_t occupyULevel = 0;
    std::string gname;
    std::string giid;
    std::string glevel;
    uint32_t gxyd = 0;
    uint32_t gzy = 0;
    std::string gxj;
    std::string zlxy = "...";
    double dzljtq = std::numeric_limits<double>::quiet_NaN();
    int32_t zscl = 0; // defence strategy 1 to 3, 0 none, -1 no garrison
    uint32_t tcl = 0; // the visited city's strategy

    // Counters, texts and flags of the home screen.
    std::string gbnr;
    std::vector<std::string> ltjl; // chat lines for the ticker
    int32_t xrzsl = 0;
    uint32_t xlysl = 0;
    uint32_t jq = 0;
    bool tk = false;
    uint32_t rw = 0;
    std::vector<std::string> xYMsgArr; // battle declaration lines

    // Reload throttle: epoch milliseconds of the last getCityInfo sent (0: the next
    // call asks the server) and the least interval between two.
    double getCityInfoTimeInterval = 0;
    uint32_t ct = 60000;

    // Recomputes ykrl from ykjbrl and ykjc.
    void updateYkrl();
    // The building record of an id, made empty when absent; null for a bad id.
    Json* building(int32_t id);

    // Commands.
    void getCityInfo(int32_t more = 0);
    void upgradeBuild(int32_t buildId);
    void getOccupyInfo(double tuid, uint32_t type = 0);
    void levyMyTax(bool forced = false);
    void levyOTax(int32_t tuid);
    void caiKuang();
    void zLCaiKuang(int32_t tuid);
    void szgfcl(int32_t st, int32_t tuid = -1);
    void getTSYKRL();
    // The battle declaration: `mid` (a line 0 to 5) when given, `msg` when not
    // empty, and `jsid` (the city's owner).
    void setXY(const Json& declaration);

    // Reply handlers, also registered under these names.
    void getCityInfoHandler(const Json& reply);
    void upgradeBuildHandler(const Json& reply);
    void occupyInfoHandler(const Json& reply);
    void levyMyTaxHandler(const Json& reply);
    void levyOTaxHandler(const Json& reply);
    void caiKuangHandler(const Json& reply);
    void zLCaiKuangHandler(const Json& reply);
    void szgfclHandler(const Json& reply);
    void getTSYKRLHandler(const Json& reply);
    // Every reply that reaches it: RECEIVE_SET_XY with the reply.
    void setXYHandler(const Json& reply);

    // The connection's quest marker of kind 0.
    void setRw(uint32_t id) override { rw = id; }

    std::shared_ptr<ServerConnectProxy> serverProxy;
    std::shared_ptr<UserInfoProxy> userProxy;

  private:
    void send(Json request, const std::string& handler, bool noLoading = false);
    void takeJzzt(const Json& reply);
    void takeCopper(const Json& reply);
    void takeBag(const Json& reply);
    void takeOccupier(const Json& reply);
    void takeGarrison(const Json& reply);

    int32_t upgrading_ = -1; // the building of the upgrade in flight
};
