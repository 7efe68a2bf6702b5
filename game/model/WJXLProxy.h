#pragma once
// The training grounds' model: the nine training slots, the two training offers
// and the gold bonus last fetched for a general, the experience the last started
// training was expected to give, and the five commands of the feature.
#include <cstdint>
#include <memory>
#include <string>

#include "model/JiangLingProxy.h"
#include "mvc/Mvc.h"

class UserInfoProxy;
class ServerConnectProxy;

class WJXLProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "WJXLProxy";
    static constexpr int32_t SLOTS = 9;

    WJXLProxy();

    // Null until the first slot list; then ten entries: an empty record at 0 and at
    // 1 to 9 each slot's record as the server sent it, or null for a slot the list
    // left out.
    Json positionList;
    // The two offers {sc hours, tq copper, jy experience} and the gold bonus {jy
    // percent, yb price} of the last offer reply.
    Json xlhf = Json::array();
    Json ybjjy;
    // The experience the last started training was expected to give.
    int32_t yhqjy = 0;
    // The slot of the last freeing request.
    int32_t xlCompleteBh = 0;

    // The slot's record, or null (no list yet, no such slot, a slot left out).
    Json* slot(int32_t bh);
    // The player's generals, in roster order, that are in no slot.
    JiangLingProxy::Generals restHeroList() const;
    // The index of the first slot entry holding that general, or -1.
    int32_t getTileIdByGid(const Json& gid) const;

    void sendWJXLInfo();
    void sendNowTile(const Json& gid);
    // offer: the index in xlhf of the offer chosen, whose experience is expected.
    void sendXLWJ(const Json& gid, int32_t slot, const Json& hours, bool bonus, size_t offer);
    void sendXLWJcomplete(int32_t slot, int32_t pay = 0);
    void sendKaiQi_XunLianWei(int32_t slot);

    void getWJXLInfo(const Json& reply);
    void receiveNowTile(const Json& reply);
    void receiveXLWJ(const Json& reply);
    void receiveXLWJcomplete(const Json& reply);
    void receiveKaiQi(const Json& reply);

  private:
    void send(Json request, const std::string& handler, bool generalsOverlay = false);
    void freeSlot();
    void learnSkill(const Json& reply);

    std::shared_ptr<ServerConnectProxy> serverProxy_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<JiangLingProxy> generals_;
};
