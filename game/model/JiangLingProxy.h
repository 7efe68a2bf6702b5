#pragma once
// The generals' model: the player's generals as shared records (a record stays the
// same object while its general stays in the roster), split into the campaign team
// and the resting generals, with each general's quality colour and stars.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "mvc/Mvc.h"

using rt::Json;

class GameProxy;
class UserInfoProxy;
class BackageProxy;

class JiangLingProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "JiangLingProxy";
    using General = std::shared_ptr<Json>;

    JiangLingProxy();

    // The roster: the campaign team first, then the resting generals.
    std::vector<General> workingGenerals;
    std::vector<General> fightGenerals;
    std::vector<General> restGenerals;
    // Copper coins per point of missing life.
    double lsdj = std::numeric_limits<double>::quiet_NaN();

    // Rebuilds the roster from the reply's `generals`; without them nothing changes.
    void updateGen(const Json& reply);
    // Merges one whole record into the roster record of its `gid`.
    void updateOneGen(Json record);
    // The roster record with that id, or null.
    General getGenById(const Json& gid) const;

    // `color` and `star` from the talent `tf` less the seasonings `llcs`.
    static void deriveColorAndStar(Json& record);

    // Collects a garrison's profit (city "sqsy") for the general gid in the city of
    // pid (null: the player's own); the reply goes out as RECEIVE_PROFIT.
    void getProfit(const Json& gid, const Json& pid = nullptr);
    void getProfitHandler(const Json& reply);
    // Withdraws the general gid from the city of tuid (city "qxzl"); paying
    // withdraws before the half hour is over.
    void cancelZhanling(const Json& gid, const Json& tuid, bool pay = false);
    void cancelZhanlingHandler(const Json& reply);

    std::shared_ptr<mvc::Proxy> serverProxy;
    std::shared_ptr<mvc::Proxy> cityProxy;
    std::shared_ptr<UserInfoProxy> userProxy;
    std::shared_ptr<GameProxy> gameProxy;
    std::shared_ptr<BackageProxy> bagProxy;

  private:
    Json profitCity_;  // the city of the profit asked for
    Json withdrawing_; // the general being withdrawn
    // The city record's parts of the roster; until the city record is built there
    // is no garrison general and nothing to write.
    Json cityGarrisonGid() const;
    void setCityGeneralCount(size_t count);
    void setCityGarrisonLevel(const Json& level);
};
