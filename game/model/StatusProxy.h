#pragma once
// The new-player guide's model: the progress flags (35 counters, one per first-time
// event, filled from the login reply and marked in memory as the player goes).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mvc/Mvc.h"

using rt::Json;

class GameProxy;
class UserInfoProxy;
class BackageProxy;

class StatusProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "StatusProxy";
    static constexpr int FLAG_COUNT = 35;
    // Flags from here up are the client's own and never come from the server.
    static constexpr int FIRST_LOCAL_FLAG = 1000;

    StatusProxy();

    // Takes the login reply's `xwzt` (a text of digits, or null): flag i becomes the
    // digit at position i; characters past the flags are ignored.
    void init(const Json& xwzt);
    // Sets a flag to 1 (on) or 0, in memory only.
    void setStatus(int flag, bool on);
    int32_t getStatus(int flag) const;
    // Reports the flags to the server unless every one is set already; its reply
    // marks the flags of the latest call.
    void setRemoteStatus(const std::vector<int>& flags);
    void setRemoteStatusHandle(const Json& reply);
    // Starts the next guide script that is due, or a claim tip for the current goal,
    // unless a script runs already. The guide's scripts come with the guide; until
    // then nothing is due.
    virtual void tryGuideOrTip() {}

    // Looked up by init, for the guide's triggers.
    std::shared_ptr<GameProxy> gameProxy;
    std::shared_ptr<mvc::Proxy> cityProxy;
    std::shared_ptr<UserInfoProxy> userProxy;
    std::shared_ptr<BackageProxy> bagProxy;

  private:
    std::array<int32_t, FLAG_COUNT> flags_{};
    std::map<int, int32_t> localFlags_;
    std::vector<int> reported_;
};
