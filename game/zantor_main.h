#pragma once
// The game module's root clip: learns the channel's facts from the launcher by a
// short exchange of status events, starts the game when the launcher says "run",
// and carries the game's requests back to the launcher.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rt/Display.h"
#include "rt/Event.h"

class zantor_main : public rt::MovieClip {
  public:
    // The channel's facts; each load of the module starts from these defaults.
    static inline std::optional<std::string> SID; // the channel SDK's login record
    static inline uint32_t jcid = 0;              // channel number
    static inline std::optional<std::string> qd;  // channel code
    static inline bool haslogin = true;
    static inline bool haspay = true;
    static inline bool hascenter = false;

    zantor_main();
    ~zantor_main() override;

    // The background clip `black`.
    rt::DisplayObject::Ptr bk;

    // Requests to the launcher (status events on this root).
    void askForQV();
    void askForPay();
    void askForLogin();
    void askForRun();
    void backToLogin();
    void sdkPay(std::string_view userid, uint32_t playerId);
    void goQV();

    // Plain events to the launcher on this root.
    void extNewVersionFound();
    void extReloadGame();
    void extQuit();

    // The payment order for the channel SDK: a JSON object of the server code, the
    // role's id and the fields of channels 7, 11 and 13.
    static std::string paymentOrder(std::string_view userid, uint32_t playerId);

  private:
    void init();
    void removedFromStage();
    void statusEventHandler(const rt::StatusEvent& e);
    void sendStatus(const std::string& code, const std::string& level = {});
    static void stopGlobalTimer();

    rt::Listener addedListener_;
    rt::Listener removedListener_;
    rt::Listener statusListener_;
};
