#pragma once
// The recharge model: the payment methods, card recharges and the recharge records,
// sent to the recharge address of the register reply rather than the game server.
#include <cstdint>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class ChongzhiProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "ChongzhiProxy";

    ChongzhiProxy();

    // The recharge address when the model was made ("" sends to the game server).
    std::string address;
    // The payment methods, each `czfsid`, `mc` and `je` (amounts joined by ",");
    // empty until the first successful reply.
    Json czInfo = Json::array();

    void getCZInfo();
    // dfid: the recipient's role id, 0 for the player.
    void chongzhi(const std::string& czfsid, const std::string& kh, const std::string& mm, int32_t je,
                  uint32_t dfid);
    void chongzhiJL(int32_t ym);

    void getCZInfoHandler(const Json& reply);
    void chongzhiHandler(const Json& reply);
    void chongzhiJLHandler(const Json& reply);

  private:
    void send(Json request, const std::string& handler);
};
