#pragma once
// The generals' model: the player's generals as shared records (a record stays the
// same object while its general stays in the roster), split into the campaign team
// and the resting generals, with each general's quality colour and stars; and the
// commands of the generals' screens.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mvc/Mvc.h"

using rt::Json;

class GameProxy;
class UserInfoProxy;
class BackageProxy;
class CityInfoProxy;
class ServerConnectProxy;

class JiangLingProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "JiangLingProxy";
    using General = std::shared_ptr<Json>;
    using Generals = std::vector<General>;

    JiangLingProxy();

    // The roster: the campaign team first, then the resting generals. After
    // updateGen and updateCzGenerals it is fightGenerals followed by restGenerals.
    Generals workingGenerals;
    Generals fightGenerals;
    Generals restGenerals;
    // The tavern's hirable generals on view; never part of the roster.
    Generals worklessGenerals;
    // The selected general: an index into workingGenerals.
    int32_t curIndex = 0;
    // Copper coins per point of missing life.
    double lsdj = std::numeric_limits<double>::quiet_NaN();
    int32_t nextUpdate = 0; // seconds until the hirable list refreshes
    int32_t bhsj = 0;       // the tavern's protection time in seconds
    // The subjects of cultivation and inheritance.
    General curPeiYangGen;
    Json pydata;
    General curCcGen;
    General curJcGen;
    Json cgid = nullptr;   // the general of the last garrison, withdrawal or equipment request
    Json recGid = nullptr; // the general of the last hire request

    // Rebuilds the roster from the reply's `generals`; without them nothing changes.
    void updateGen(const Json& reply);
    // The same, taking the records out of the reply instead of copying them.
    void updateGen(Json&& reply);
    // Merges one whole record into the roster record of its `gid`.
    void updateOneGen(Json record);
    void updateGenProperty(const Json& gid, const std::string& key, const Json& value);
    void updateGenPropertys(const Json& gid, const std::vector<std::string>& keys, const Json& values);
    // `smz` and `tuid` of each `ginfo` entry onto its roster record.
    void setGenHpJyInfo(const Json& reply);
    // Puts the item into the slot of its `st` on that general.
    void setZbToGen(const Json& item, const Json& gid);

    // Lookups: the first roster record with that id, or null; its index, or -1.
    General getGenById(const Json& gid) const;
    int32_t getGenIndexById(const Json& gid) const;
    Generals getSameNameGens(const Json& gid) const;
    // Free to attack, rescue or garrison a city (`czzt` below 3).
    Generals occupyList() const;
    // Free for resource points.
    Generals occupyZydList() const;
    // Possible inheritance sources (with a cultivated part) and heirs.
    Generals getCcGens() const;
    Generals getJcGens() const;
    // The generals away at a city; a stale mark on the own city is cleared.
    Generals getOccupyGenList();

    // Swaps two generals' places, then rebuilds the team lists.
    void changeIndex(const Json& gidA, const Json& gidB);
    // Swaps the general with the last of the roster.
    void putToEnd(const Json& gid);
    // Rebuilds the team and the resting generals in roster order.
    void updateCzGenerals();

    // `color` and `star` from the talent `tf` less the seasonings `llcs` (a tavern
    // general: `tf` alone).
    static void deriveColorAndStar(Json& record, bool tavern = false);

    // Commands of the generals' screens.
    void sendSetGeneralNumber(const Json& args);
    void sendQuickAddTroops(const Json& args = nullptr);
    void sendFireGeneral(const Json& args);
    void setCZ(const Json& gid);
    void cancelCZ(const Json& gid);
    void setZB(const Json& args);
    void getUpgradeSkillInfo(const Json& args);
    void getSkillInfo(const Json& args);
    void sendForgetSkill(const Json& args);
    void getUpgradeSkill(const Json& args);
    void getOneGeneralData(const Json& args);
    // Garrison, occupation and arena line-up.
    void setOccupy(const Json& gid);
    void cancelOccupy(const Json& gid);
    // Withdraws a general from another player's city (paying for an early leave).
    void cancelZhanling(const Json& gid, const Json& tuid = nullptr, bool pay = false);
    // Collects the garrison's profit of the city of player pid.
    void getProfit(const Json& gid, const Json& pid);
    void getAllGenZLStatus();
    void getLeiTaiZhenRong(const Json& tuid);
    // Growth: the tavern, cultivation, inheritance and fusion.
    void sendGetHireGeneralInfo(const Json& args = nullptr);
    void sendRecruitGeneral(const Json& args);
    void sendQuickUpdateHireGeneral(int32_t type, const Json& djid = -1);
    void sendPeiYang(const Json& args);
    void sendSavePeiYang(const Json& args);
    void sendUpgradeJiChengBili();
    void sendUpgradeJiChengBiliAll();
    void sendJiCheng(const Json& args);
    void getHcInfo(const Json& args);
    void sendHc(const Json& args);

    // The campaign team's ids in team order, joined by ",".
    std::string teamOrder() const;

    // Reply handlers, also registered under these names.
    void receiveSetGeneralNumber(const Json& reply);
    void receiveQuickAddTroops(const Json& reply);
    void receiveFireGeneral(const Json& reply);
    void setCZHandler(const Json& reply);
    void cancelCZHandler(const Json& reply);
    void setZBHandler(const Json& reply);
    void getUpgradeSkillInfoHandler(const Json& reply);
    void getSkillInfoHandler(const Json& reply);
    void sendForgetSkillHandler(const Json& reply);
    void getUpgradeSkillHandler(const Json& reply);
    void getOneGeneralDataHandler(const Json& reply);
    void setOccupyHandler(const Json& reply);
    void cancelOccupyHandler(const Json& reply);
    void cancelZhanlingHandler(const Json& reply);
    void getProfitHandler(const Json& reply);
    void getAllGenZLStatusHandler(const Json& reply);
    void getLeiTaiZhenRongHandler(const Json& reply);
    void receiveGetHireGeneralInfo(const Json& reply);
    void receiveRecruitGeneral(const Json& reply);
    void receiveQuickUpdateHireGeneral(const Json& reply);
    void receivePeiYang(const Json& reply);
    void receiveSavePeiYang(const Json& reply);
    void receiveUpgradeJiChengBili(const Json& reply);
    void receiveJiCheng(const Json& reply);
    void getHcInfoHandler(const Json& reply);
    void sendHcHandler(const Json& reply);

    std::shared_ptr<ServerConnectProxy> serverProxy;
    std::shared_ptr<CityInfoProxy> cityProxy;
    std::shared_ptr<UserInfoProxy> userProxy;
    std::shared_ptr<GameProxy> gameProxy;
    std::shared_ptr<BackageProxy> bagProxy;

  protected:
    // The generals' overlay in place of the normal one when asked.
    void send(Json request, const std::string& handler, bool generalsOverlay = false);
    void takeBag(const Json& reply);
    void setGuideFlag(int flag);
    static bool inTeam(const Json& record);
    void registerGarrisonHandlers();
    void registerGrowthHandlers();
    // A success's other generals (another player's, a line-up) with colour and stars.
    static Json withColours(const Json& reply);

  private:
    void rebuild(Json& generals);
    std::unordered_map<double, General> indexById() const;
    // The city record's parts of the roster.
    Json cityGarrisonGid() const;
    Json ownId() const;
    void setSkillSlots(Json& record, const Json& reply, const char* nameKey);
    // The tavern's hirable generals and its timers from a reply.
    void takeHirable(const Json& reply);
    void takeProsperity(const Json& reply);
    void takeRatio(const Json& reply);
};
