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
    // An info reply brought a server time that the arena screen has not yet set back.
    bool fwqsjNew = false;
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
    Json wjjqList = Json::array(); // own intelligence entries
    Json djjqList = Json::array(); // enemy intelligence entries

    // Filled by the records that own these effects (empty until they are built):
    // the stage clears its army-food count, the city record asks for the VIP gift
    // boxes. An empty one does nothing.
    static inline std::function<void()> clearFoodCount;
    static inline std::function<void()> askVipGiftBoxes;

    // --- Commands carried for other features (UserInfoProxyCommands.cpp) ---
    // Ids (players, news entries, letters) go out in the form the caller holds
    // them, as the server sent them.

    // Arena (option "dalei").
    void getLeitaiInfoS();
    void getPaiHangS();
    void getTop100S(); // the page paihang100Page
    void upgradeJueWeiS();
    void zjdlcsS();
    void lthfS(const Json& msgid);
    void lqclS();
    void mLeiTaiCDS(const Json& tuid);
    void updateLeiTaiDs(int32_t type = 0); // 0 the automatic draw, 1 a paid one
    // Forgets the arena lists when the player leaves the arena (sends nothing).
    void clearLeiTai();

    // Chat (option "city"): texts and names go raw; the connection encodes them.
    void getWorldMsg(int32_t page = 1, int32_t lx = 0);
    void circleWorldMsg(int32_t page = 1, int32_t lx = 0); // the silent poll
    void sendWorldMsg(const std::string& text, int32_t page = 1);
    void sendPrivateMsg(const std::string& text, const Json& pid, int32_t page = 1);
    void sendPrivateMsg2(const std::string& text, const std::string& name, int32_t page = 1);
    void GetChatChongMingList(const std::string& name, int32_t page = 1);
    void GetChatFriendList(int32_t page = 1);
    void PingBiChatMsg(const Json& tuid, int32_t page, int32_t lx = 0);
    void JuBaoChatMsg(const Json& pid, int32_t page, const std::string& text, int32_t lx = 0);
    void StartVipChatMsg(const Json& pid);
    void GetPingBiList(int32_t page);
    void CancelPingBi(int32_t lx, int32_t page = 1, const Json& tuid = 0);

    // Card lottery (option "tools"). xxid 0: a draw won in a stage battle; qpbh: the
    // cards already chosen, sorted and joined by ",".
    void getCJInfo(const Json& xxid = 0);
    void lateCJ();
    void chouJiang(const Json& xxid, const std::string& qpbh);

    // VIP (option "city").
    void sendGetVipInfo();
    void sendLQLB(int32_t lblx); // claims the daily gift box of that number

    // Military intelligence (option "zyd"): kind 0 the player's own armies.
    void getJunQing(int32_t kind);

    // Market exchange (option "city"): a record of rId, tId and tAm.
    void exchange(const Json& record);

    // Reply handlers, also registered under these names.
    void getLeitaiInfoH(const Json& reply);
    void getPaiHangH(const Json& reply);
    void getTop100H(const Json& reply);
    void upgradeJueWeiH(const Json& reply);
    void zjdlcsH(const Json& reply);
    void lthfH(const Json& reply);
    void dhclH(const Json& reply);
    void mLeiTaiCDH(const Json& reply);
    void updateLeiTaiDsHandle(const Json& reply);
    void getCJInfoHandler(const Json& reply);
    void lateCJInfoHandler(const Json& reply);
    void chouJiangHandler(const Json& reply);
    void receiveGetVipInfo(const Json& reply);
    void receiveLQLB(const Json& reply);
    void JunQingHandler(const Json& reply);
    void exchange_Handler(const Json& reply);

  private:
    void registerCommandHandlers();
    void send(Json request, const std::string& handler, bool noLoading = false);
    void takeBag(const Json& reply) const;
    void notice(const std::string& text);

    Json cdTuid_; // the opponent of the cool-down purchase in flight

    int32_t vipLevel_ = 0;
    bool vipLevelWritten_ = false;
};
