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
#include <map>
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

    // The connection's quest marker of kind 0.
    void setRw(uint32_t id) override { rw = id; }

    // --- Commands carried for other features (CityInfoProxyCommands.cpp) ---

    // Letter pages: RZList[tab][page] is the whole reply of that page (pages from
    // 1); the letters screen empties it when it closes. Tab 4 asks the server for
    // the tab of the newest letter.
    static inline std::map<uint32_t, std::map<uint32_t, Json>> RZList;
    // The treasure hunt's state is loaded (a successful tbxx); the treasure-hunt
    // screen clears it when it is left.
    bool inTanbao = false;
    // The treasure hunt's stage values: index stage - 1, index 5 the prize of stage 5.
    static inline const std::vector<int32_t> tbjgsArr{1, 2, 5, 10, 15, 25};

    // Letters (option "letters"); xxlx and page are the tab and page shown.
    void getDailyList(uint32_t zt, uint32_t page);
    void agreePractice(const Json& lettersid, uint32_t xxlx, uint32_t page);
    void deleteLetters(const Json& lettersid, uint32_t xxlx, uint32_t page);
    void agreeGift(const Json& lettersid, uint32_t xxlx, uint32_t page);
    void takeGift(const Json& lettersid, uint32_t xxlx, uint32_t page, int32_t sltype);
    void lqxtriwp(const Json& lettersid, uint32_t xxlx, uint32_t page);
    void cljhysq(const Json& sqid, uint32_t xxlx, uint32_t page, const Json& tuid);
    void guanzhanFight(const Json& lettersid);
    // Bulk actions on the letters.
    void takeAllLQLW();
    void sendAllHZLW();
    void agreeAllSQLW();
    void agreeAllLLYQ();
    void agreeAllHYYQ();
    void refuseAll(int32_t lx);

    // A city's message board; msg goes raw, the connection encodes it.
    void getMsgList(const Json& tuid, uint32_t ym);
    void sendMsg(const Json& tuid, const std::string& msg);
    void huifuLiuYan(const Json& tuid, const std::string& msg);
    void getPingBiList(int32_t ym);
    void deleteLiuYan(int32_t lx, const Json& tuid, int32_t ym);
    void pingbiWJ(const Json& tuid);
    void cancelPBWJ(int32_t lx, const Json& tuid = 0);

    // Treasure hunt.
    void tbxx();
    void jhjs();
    void tb();

    // The declaration after a won battle: a record of mid (optional) and jsid.
    void setXY(const Json& record);

    // The VIP daily gift boxes into the player record.
    void getVipGiftInfo();

    std::shared_ptr<ServerConnectProxy> serverProxy;
    std::shared_ptr<UserInfoProxy> userProxy;

  private:
    // Where a letters reply is filed: the tab and page of its own request.
    struct LettersPage {
        uint32_t tab = 0;
        uint32_t page = 0;
    };
    void registerCarriedHandlers();
    void sendLetters(Json request, const std::string& handler, LettersPage filed);
    void letterAction(const char* task, const Json& lettersid, uint32_t xxlx, uint32_t page,
                      const std::string& handler);
    void keepLettersPage(const Json& reply);
    void applyCacheRule(const Json& reply);
    void bulkAction(const char* task, const std::string& handler, Json extra = Json::object());
    void dropTabCache();
    void sendBoard(const char* task, Json fields, const std::string& handler);
    void letterActionHandler(const Json& reply, const std::string& notification, bool onlyOnSuccess);
    void takeGiftHandler(const Json& reply);
    void lqxtriwpHandler(const Json& reply);
    void guanzhanFightHandler(const Json& reply);
    void takeAllLQLWHandler(const Json& reply);
    void tbxxHandler(const Json& reply);
    void getVipGiftInfoHandler(const Json& reply);

    uint32_t currentTab_ = 0;  // of the latest getDailyList
    uint32_t currentPage_ = 0; //
    LettersPage filed_;        // the letters request in flight

    void send(Json request, const std::string& handler, bool noLoading = false);
    void takeJzzt(const Json& reply);
    void takeCopper(const Json& reply);
    void takeBag(const Json& reply);
    void takeOccupier(const Json& reply);
    void takeGarrison(const Json& reply);

    int32_t upgrading_ = -1; // the building of the upgrade in flight
    // The strategy a refused szgfcl puts back: the city's before the change.
    struct StrategySent {
        bool own = true;
        int32_t previous = 0;
    };
    StrategySent strategySent_;
};
