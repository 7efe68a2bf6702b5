#pragma once
// The stage campaign's model: 6 difficulties of 8 chapters of 4 stages (stage 4
// the chapter's boss). It keeps what the last replies said, the counters the
// campaign and battle screens advance between replies, and the cache of stage
// opponents; the screens read and write its fields directly.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class ServerConnectProxy;

class ChuangGuanProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "ChuangGuanProxy";

    ChuangGuanProxy();

    int32_t nd = 0;     // difficulty of the run, or the chosen one, 1 to 6
    int32_t dqdgk = 0;  // chapter of the run in progress, 1 to 8; 0 no run
    uint32_t xgkjd = 0; // stage to fight next, 1 to 4
    uint32_t kqnd = 1;  // highest open difficulty
    uint32_t kqdgk = 0; // highest open chapter there; 9 once the campaign is done
    uint32_t hpmax = 0; // the next stage's opponents' total strength
    int32_t cgsx = 0;   // today's run limit
    int32_t cgcs = 0;   // runs used today
    int32_t t = 0;      // today's runs: 1 free, 2 bought, 3 none left and none to buy
    int32_t buytimes = 0;
    bool re = false;  // the campaign tab asks the server again next time
    int32_t mode = 0; // 0 the chapter map, 1 a run in progress on the stage map
    // The run's boss drop: item name, icon class, quality from 0.
    struct BossDrop {
        std::string zbmc;
        std::string zbiid;
        int32_t pj = 0;
    };
    std::optional<BossDrop> bossDJ;
    // Stage opponents' replies by "nd_dgbh_xgbh"; never emptied.
    std::map<std::string, Json> xgList;

    // Fast-fight and skip permission from the login reply; non-zero offers both for
    // every campaign stage.
    static inline int32_t tgzd = 0;
    // Stages fought, by "nd_dg_xg".
    static inline std::map<std::string, bool> doneLIst;
    // Highest stage fought in the frontier chapter, by "nd_dg"; missing counts 0.
    static inline std::map<std::string, int32_t> xgMax;
    // The story scene to play when the chapter map is next shown; 0 none.
    static inline int32_t hasWM = 0;
    // The stage keys: row c - 1 for chapter c, [key name, icon class].
    static const Json& KQList;
    // The pre-battle dialogue: row c - 1, entry s - 1, [opponent, line, answer, flag].
    static const Json& ReadyMsgs;

    // The dialogue entry of chapter dg, stage xg, or three empty texts.
    static Json getCGMsg(int32_t dg, int32_t xg);
    // Keys of the tables: the numbers in decimal joined with "_".
    static std::string key(int32_t a, int32_t b);
    static std::string key(int32_t a, int32_t b, int32_t c);

    // Commands ("fight"): the campaign's state, entering a chapter, a stage's
    // opponents (answered from the cache when it holds them), leaving a run,
    // buying runs.
    void getCGInfo();
    void getXGInfo(int32_t nd, int32_t dgbh);
    void getXGGWInfo(int32_t nd, int32_t dgbh, int32_t xgbh);
    void exitCG();
    void zjcgcs(int32_t nd, int32_t dgbh, int32_t type);

    // Reply handlers, also registered under these names.
    void getCGInfoHandler(const Json& reply);
    void getXGInfoHandler(const Json& reply);
    void getXGGWInfoHandler(const Json& reply);
    void exitCGHandler(const Json& reply);
    void zjcgcsHandler(const Json& reply);

    std::shared_ptr<ServerConnectProxy> serverProxy;

  private:
    void send(Json request, const std::string& handler);
    void takeBossDrop(const Json& reply);
};
