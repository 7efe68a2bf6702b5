#pragma once
// The player record: who the player is, level and experience, the resources, VIP,
// title and arena state, seat and war merit, and counters other features keep here.
// Fields are public and written directly by the models and screens; army food and
// the VIP level are properties with side effects.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class UserInfoProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "UserInfoProxy";

    UserInfoProxy();

    // Takes the registered connection as the channel of the record's own commands.
    void initServerProxy();
    std::shared_ptr<mvc::Proxy> serverProxy;

    // Identity and login.
    std::optional<std::string> userid;     // the role's game-server id
    std::optional<std::string> authUserid; // the account-server id
    std::string loginKey;
    std::string token;
    std::optional<std::string> userName;
    std::optional<std::string> passWord; // memory only, for the silent relogin
    Json multiRoleData = Json::array();
    uint32_t playerId = 0;
    std::string nickname;
    uint32_t sex = 0;

    // Level and experience.
    uint32_t level = 0;
    uint32_t jingyan = 0;
    uint32_t xjjy = 0;

    // Resources.
    uint32_t yb = 0; // gold ingots
    uint32_t yl = 0; // silver notes (wire key yp)
    uint32_t tq = 0; // copper coins
    uint32_t junliang() const { return junliang_; }
    // Every setting restarts the stage's army-food count.
    void setJunliang(uint32_t value);
    uint32_t junliang_ = 0; // army food; written directly only where the count must keep running
    uint32_t jlsx = 0;      // army-food cap
    double tqzzl = std::numeric_limits<double>::quiet_NaN();

    // VIP.
    int32_t vipLevel() const { return vipLevel_; }
    // A rise after the first setting asks the city record for the VIP gift boxes.
    void setVipLevel(int32_t value);
    bool vip() const { return vipLevel_ != 0; }
    std::string vipLeftTime;
    int32_t vipNextLvYB = 0;
    Json bxlist = Json::array();
    int32_t lbIndex = 0;

    // Title, prestige and arena.
    std::optional<std::string> juewei;
    std::optional<std::string> jueweiNext;
    int32_t jwjc = 0;
    int32_t jwjcNext = 0;
    int32_t shengwang = 0;
    Json jwclList;
    int32_t ltjf = 0;
    int32_t lscc = 0;
    bool inLeitai = false;
    int32_t fwqsj = 0;
    Json ltdt;
    int32_t sycs = 0;
    int32_t ytzcs = 0;
    int32_t yzjcs = 0;
    int32_t zjccyb = 0;
    int32_t klxt = 0;
    int32_t klsw = 0;
    int32_t xcsxsj = 0;
    Json dsList;
    Json paihangArr = Json::array();
    Json paihang100Arr = Json::array();
    int32_t paihang100Page = 0;
    int32_t paihang100PageTotal = 0;
    int32_t paihangType = 0;

    // Seat ladder, war merit and other features' counters.
    int32_t zc = 109; // 109: no seat
    int32_t zg = 0;
    int32_t qlcs = 0;
    int32_t frd = 0;
    int32_t tbycs = 0;
    int32_t kgcs = 0;
    int32_t gk = 1;
    Json cjjg;
    Json wjjqList = Json::array();

    // Filled by the records that own these effects (empty until they are built):
    // the stage clears its army-food count, the city record asks for the VIP gift
    // boxes. An empty one does nothing.
    static inline std::function<void()> clearFoodCount;
    static inline std::function<void()> askVipGiftBoxes;

  private:
    int32_t vipLevel_ = 0;
    bool vipLevelWritten_ = false;
};
