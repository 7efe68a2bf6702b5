#pragma once
// The battle model: it sends every fight request of the game, takes in the records
// other features fetch (replays, seat-ladder challenges) and the two scripted
// opening battles, and for each reply decides whether there is a battle to play
// and whether it was won (`result`), raises the prompts a refusal needs, parses the
// battle record and updates the generals, the bag and the player record. The
// battle screen registers a fresh one for every battle.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/battle/BattleRecord.h"
#include "mvc/Mvc.h"

using rt::Json;

class ServerConnectProxy;
class JiangLingProxy;
class UserInfoProxy;
class BackageProxy;

class AttackMonsterProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "AttackMonsterProxy";

    AttackMonsterProxy();

    // 0 won, 1 lost, 2 no battle (a prompt or notice instead), 3 no battle with an
    // outcome of its own (a city taken without a fight, an arena challenge decided).
    uint32_t result = 0;

    // The record: the units at the start and the rounds of actions.
    std::vector<battle::Unit> beginArray;
    std::vector<battle::Round> roundArray;

    // Header fields. A field taken only when not zero keeps its start value
    // otherwise.
    uint32_t tg = 1; // non-zero: the playback may be ended early
    uint32_t attackerLevel = 0;
    uint32_t defenderLevel = 0;
    uint32_t aSex = 0;
    uint32_t dSex = 0;
    std::string wjxm; // attacker's name; "": no record
    std::string gwxm; // defender's name
    // The sides' hit points in a campaign quick fight: at the start, left at the
    // end, and the attackers' full.
    uint32_t aMaxHp = 0;
    uint32_t dMaxHp = 0;
    uint32_t aTotalHp = 0;
    uint32_t dTotalHp = 0;
    uint32_t aFullHp = 0;
    // Ratings: the opponent's or stage's, the player's combat power, the
    // recommended or opponent's power, and the two sides' sub-scores.
    int32_t gkpf = 0;
    int32_t wjzdlpf = 0;
    int32_t tgsxpf = 0;
    int32_t djpf = 0, zbpf = 0, tfpf = 0, jnpf = 0, jwpf = 0;
    int32_t djpfzb = 0, zbpfzb = 0, tfpfzb = 0, jnpfzb = 0, jwpfzb = 0;
    uint32_t gfcl = 0; // attacker's strategy 1 to 3
    uint32_t sfcl = 0; // defender's strategy 1 to 3
    uint32_t lshf = 0; // copper coins healing costs
    int32_t ywm = 0;   // above 0: a boss kill counts as perfect
    int32_t zgz = 0;   // war merit won, or lost
    uint32_t upgrade = 0;

    // Outcome fields.
    uint32_t cs = 0;           // fights the boss took
    uint32_t huoQuJingYan = 0; // experience gained
    uint32_t cj = 0;           // 1: a card draw follows the won stage
    std::string dlmc;          // dropped item's name, count and icon class
    uint32_t dlsl = 0;
    std::string dliid;
    bool bbym = false; // won, but the reward did not fit in the full bag
    uint32_t hqjl = 0; // army food a rescue gained
    uint32_t jcjf = 0; // arena base points and extra points
    uint32_t ewjf = 0;
    uint32_t gid = 0; // the general of a city fight
    std::optional<std::string> dhnr1, dhnr2;
    std::string npcIcon; // the defender's portrait in the opening battles
    uint32_t xybx = 0;   // written by the battle screen
    std::string dfsxbi;  // written by the battle screen

    // The opening record the next opening battle plays: 1, then 0 for the rest of
    // the module's life.
    static inline uint32_t kpzd = 1;
    // Loads the next opening record into the model, as a reply would.
    void initFirstFight();

    // Requests, by fight mode: 1 and 2 a campaign stage (type is the mode), 4 an
    // attack on a city, 5 the counter-attack on the own city's occupier, 6 the
    // rescue of a friend's city, 8 an arena challenge.
    void attackMonster(int32_t type, int32_t nd, int32_t dgbh, int32_t fast = 0);
    void occupyCity(const Json& target);
    void ziJiu(const Json& target);
    void jiuBR(const Json& target);
    void daLeiTai(const Json& tuid);

    // Reply handlers, also registered under these names. attack_MonsterHandler
    // also takes a stored record (fight modes 3 and 10), attack_ZuociHandler the
    // whole reply of a seat-ladder challenge.
    void attack_MonsterHandler(const Json& reply);
    void occupyCityHandler(const Json& reply);
    void ziJiuHandler(const Json& reply);
    void jiuBRHandler(const Json& reply);
    void daLeiTaiHandler(const Json& reply);
    void attack_ZuociHandler(const Json& reply);

    std::shared_ptr<ServerConnectProxy> serverProxy;
    std::shared_ptr<JiangLingProxy> jiangLingProxy;
    std::shared_ptr<UserInfoProxy> userProxy;
    std::shared_ptr<BackageProxy> bagProxy;

    // The two opening records, made with the player's name when the model is made.
    Json kpzdBegin = Json::array(); // by record number
    Json kpzdRound = Json::array();

  private:
    void updateData(const Json& record);
    void takeHeader(const Json& record);
    void takePlayer(const Json& record);
    void takeDrops(const Json& reply);
    void takeGenerals(const Json& reply);
    // The prompts of a refusal; each one also tells the screen, except "fail".
    void healPrompt(const Json& reply, const std::string& tag, const std::string& notification);
    void failNotice(const Json& reply);
    // What the three city fights share: 0 and 1004 won, `lost` lost, 1048 the heal
    // prompt, any other a notice. True when a record follows.
    bool cityFightStatus(const Json& reply, double lost, const std::string& notification);
    void send(Json request, const std::string& handler, bool screenHandlesStatuses,
              bool battleOverlay = true);
};
