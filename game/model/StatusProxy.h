#pragma once
// The new-player guide's model: the progress flags (35 counters, one per first-time
// event, filled from the login reply and marked in memory as the player goes), the
// guide scripts keyed by goal, and the rules that start them.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mvc/Mvc.h"

using rt::Json;

class GameProxy;
class CityInfoProxy;
class UserInfoProxy;
class BackageProxy;

// A script body ({"d": [{"m": screen, "data": [cell...]}...]}) as it travels with
// START_TISHI: the runner gets the script itself, not a copy, and what it writes
// into the cells stays there.
using GuideScript = std::shared_ptr<Json>;

class StatusProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "StatusProxy";
    static constexpr int FLAG_COUNT = 35;
    // Flags from here up are the client's own and never come from the server.
    static constexpr int FIRST_LOCAL_FLAG = 1000;

    // One entry of the script table.
    struct Script {
        std::string rwid; // the goal it belongs to, as digits
        int32_t lv = 0;   // the lowest level at which the goals screen offers it
        GuideScript data; // the body sent to the runner
    };

    StatusProxy();

    // ---- progress flags ----

    // Takes the login reply's `xwzt` (a text of digits, or null): flag i becomes the
    // digit at position i; characters past the flags are ignored.
    void init(const Json& xwzt);
    // Sets a flag to 1 (on) or 0, in memory only.
    void setStatus(int flag, bool on);
    int32_t getStatus(int flag) const;
    // A quest's details arrived: sets the flags tied to that quest.
    void showQuest(const Json& questId);
    // A goal's reward was claimed: sets its flag; the main goal also starts its guide.
    void finishQuest(const Json& goalId);
    // Reports the flags to the server unless every one is set already; the reply
    // sets them.
    void setRemoteStatus(const std::vector<int>& flags);
    void setRemoteStatusHandle(const Json& reply);

    // ---- scripts and triggers ----

    const std::vector<Script>& scripts() const { return scripts_; }
    bool isGuiding = false;

    // Starts the next introductory guide that is due, or the claim prompt for the
    // current goal, unless a guide runs already.
    virtual void tryGuideOrTip();
    // Starts the scripts of a goal (a help button, the main goal's claim); the
    // introductory goals start only through the chain.
    void startTishi(const Json& goalId);
    // Whether the goals screen offers a guide for the goal at the player's level.
    bool hasTishi(const Json& goalId) const;
    // The runner passed a script's last cell.
    void end();
    void endGuide();

    // The built-in claim scripts, made anew at each start.
    static GuideScript firstGoalClaim();
    static GuideScript shortClaim();
    static GuideScript claimAndClose();
    static GuideScript claimPrompt();

    // Looked up by init, for the guide's triggers.
    std::shared_ptr<GameProxy> gameProxy;
    std::shared_ptr<CityInfoProxy> cityProxy;
    std::shared_ptr<UserInfoProxy> userProxy;
    std::shared_ptr<BackageProxy> bagProxy;

  private:
    static std::vector<Script> buildScripts();
    // Marks a guide as running and hands the script to the runner.
    void start(const GuideScript& script);
    // One step of the introductory chain: flag unset, so set it and start either
    // the claim (the goal already finished) or the table's script.
    bool chain(int flag, uint32_t goal, size_t script, GuideScript (*claim)());
    bool claimPromptDue() const;
    uint32_t claimable() const;

    std::array<int32_t, FLAG_COUNT> flags_{};
    std::map<int, int32_t> localFlags_;
    std::vector<int> reported_; // the flags of the last report sent
    std::vector<Script> scripts_;
};
