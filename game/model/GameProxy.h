#pragma once
// The game's global state: the display layers on the game root, the screen stack,
// the server-wide settings and login tuning values, the client version, fixed
// lookup tables and the one global timer that gives every screen whole seconds.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/model/GameProxyLang.h"
#include "mvc/Mvc.h"

using rt::Json;
#include "rt/Display.h"
#include "rt/Loop.h"

// One entry of the screen stack: the screen's class name and its saved state
// (null until a state is saved).
struct StackEntry {
    std::string mediator;
    Json status;
};

class GameProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "GameProxy";

    explicit GameProxy(std::shared_ptr<rt::MovieClip> root);
    ~GameProxy() override;

    // The game root and its seven layers, bottom to top when created.
    std::shared_ptr<rt::MovieClip> theStage;
    std::shared_ptr<rt::DisplayObjectContainer> rootMC;       // "r" screens
    std::shared_ptr<rt::DisplayObjectContainer> popUpMc;      // "p" pop-ups
    std::shared_ptr<rt::DisplayObjectContainer> rwMc;         // "rw" quest pop-ups
    std::shared_ptr<rt::DisplayObjectContainer> alertMc;      // "a" alerts
    std::shared_ptr<rt::DisplayObjectContainer> newGauidMc;   // "n" guide tips
    std::shared_ptr<rt::DisplayObjectContainer> loadingMc;    // "l" loading, VIP daily gift
    std::shared_ptr<rt::DisplayObjectContainer> errorAlertMc; // "e" alerts on top
    std::vector<std::shared_ptr<rt::DisplayObjectContainer>> mcArr;
    static inline const std::vector<std::string> mcNameArr{"r", "p", "rw", "a", "n", "l", "e"};

    // The screen stack.
    std::vector<StackEntry> MODEL_STACK;
    void inStack(StackEntry entry);
    void outStack();
    // The top entry, or null when the stack is empty.
    const StackEntry* currentSkin() const;

    // Server-wide settings from the register reply (none or empty until given).
    static inline std::optional<std::string> FWQDM;    // fwqdm: server code
    static inline uint32_t kfcz = 0;                   // kfcz: recharge open
    static inline std::optional<std::string> TomPay;   // tompay: channel 7's payment parameter
    static inline std::optional<std::string> sgpayurl; // sgpayurl: channel 13's payment address
    static inline std::optional<std::string> brpayurl; // brzf: channel 11's payment address
    static inline std::optional<std::string> zfbdz;    // zfbdz: online payment page
    static inline uint32_t vipMode = 0;                // vipmode
    static inline std::string topUpURL;                // czdz: recharge address
    static inline std::string feedBackURL;             // fkdz: empty means no feedback
    static inline std::string helpDocumentUrl;         // helpdocumenturl
    static inline std::string payCardURL;              // paycardurl
    static inline std::string email;                   // email: feedback mail of channels 8 and 13
    // The rating page and its rewards (each `sl` and `mc`), from the login reply.
    static inline std::optional<std::string> pfdz;
    static inline Json pfjl = Json::array();

    static inline const std::string LOCAL_VERSION = "1.34";
    // The default game server (scheme and host); the connection appends "/app.php".
    static inline std::string domain = "http://127.0.0.1:8080";
    static constexpr int gameWidth = 320;

    // Tuning values of the login reply.
    uint32_t srvsj = 0; // server time in seconds
    int32_t jlhf = 0;   // minutes per point of army food
    int32_t djtdjsx = 0;
    int32_t lddjsx = 0;
    int32_t zljbxz = 0;
    uint32_t hydyp = 5;
    Json sjclhl = Json::array();
    Json jltqhyp = Json::array();
    std::string tjhf;
    double jcbl = std::numeric_limits<double>::quiet_NaN();
    double jcblyb = std::numeric_limits<double>::quiet_NaN();
    double yjblyb = std::numeric_limits<double>::quiet_NaN();
    double jctqhf = std::numeric_limits<double>::quiet_NaN();
    Json pyybhf = Json::array();
    Json zllist = Json::array();

    // Text colour by quality 1 to 5 (0xRRGGBB).
    static inline const std::vector<uint32_t> color{0, 0xDDDDDD, 0x65FF00, 0x0286FD, 0x9D3EFD, 0xFF6600};
    // Troop type names by type id.
    static inline const std::vector<std::string>& zy = GameProxyLang::zy;
    // Rank names: entry rank - 1.
    static inline const std::vector<std::string>& jj = GameProxyLang::jj;
    // Equipment slot by number: its name, the attribute it raises, that attribute's key.
    struct Slot {
        std::string mc, sx, sxm;
    };
    static inline const std::vector<Slot> zbsx{
        {"", "", ""},
        {GameProxyLang::zbmc[1], GameProxyLang::zbsx[1], "tl"},
        {GameProxyLang::zbmc[2], GameProxyLang::zbsx[2], "fy"},
        {GameProxyLang::zbmc[3], GameProxyLang::zbsx[3], "gj"},
        {GameProxyLang::zbmc[4], GameProxyLang::zbsx[4], "mj"},
    };
    // The next plunder's cost in tokens and gold ingots, by plunders already made.
    struct PlunderCost {
        int32_t lp, yb;
    };
    static inline const std::vector<PlunderCost> qlhf{{1, 10}, {2, 20}, {4, 40}, {8, 80}};
    // Counts above the table use its last row.
    static const PlunderCost& plunderCost(int32_t count);

    // Story scenes skipped, sent with the next request.
    std::vector<int32_t> tghistory;

    // The global timer: 500-ms ticks reporting whole seconds as SECOND_TIMER.
    void startTimer();
    void stopTimer();
    bool timerRunning() const;

    void topUp(int showLevel = 2);
    void feedBack();
    void gotoHelp();
    void openIndexURL();
    // Claims the rating reward (city "sdkpf" with the channel number).
    void pingFen();
    // Reply of the rating reward ("pingFenHandler").
    void pingFenHandler(const Json& reply);
    // The rating rewards as text: count and name, joined by commas.
    static std::string getPfjl();

    void onRemove() override;

  private:
    void makeLayers();
    void tick();
    static uint32_t clockMs();

    std::unique_ptr<rt::Timer> globalTimer;
    uint32_t lastRunTime = 0;
    uint32_t t = 0; // milliseconds not yet reported
};
