#pragma once
// The server's account of one battle, as the battle screen plays it: the units at
// the start and the rounds of actions. A record comes from outside (fight replies,
// letters, hero boards, the arena), so what is kept here is already checked: every
// unit and every action names a unit id of the field (side 1 or 2, slot 1 to 9),
// hit points lie between 0 and the largest int, and every list is bounded.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace battle {

// The field has two sides of nine slots; no record needs more than this.
constexpr int32_t kSlots = 9;
constexpr size_t kMaxUnits = 2 * kSlots;
constexpr size_t kMaxRounds = 200;
constexpr size_t kMaxActions = 1000; // over all rounds
constexpr size_t kMaxTargets = kMaxUnits;
constexpr size_t kMaxNameLength = 32; // characters
constexpr int32_t kMaxStars = 5;

// A unit id: the side digit (1 attacker, 2 defender) and the slot digit (1 to 9).
constexpr bool validHid(int32_t hid) {
    return (hid / 10 == 1 || hid / 10 == 2) && hid % 10 >= 1 && hid % 10 <= kSlots;
}
constexpr int32_t sideOf(int32_t hid) {
    return hid / 10;
}
constexpr int32_t slotOf(int32_t hid) {
    return hid % 10;
}

// One unit at the start of the battle (an entry of `begin`).
struct Unit {
    int32_t hid = 0;
    int32_t sac = 0;   // hit points at the start
    int32_t hpmax = 0; // may be 0 in a broken record
    int32_t st = 0;    // troop type: the avatar clip "s" + st
    int32_t bj = 0;    // level
    int32_t pj = 0;    // quality from 0
    int32_t xx = 0;    // stars, 0 to kMaxStars
    std::string name;
};

// A unit an action reaches (an entry of `dfxg`, `jfxg` or `zdfxg`). The unit that
// plays the entry clears its hid (0), so the cleared entries are the played ones.
struct Target {
    int32_t hid = 0;
    std::optional<int32_t> sac; // hit points afterwards; none: unchanged
    int32_t eff = 0;            // 1 dodged, 2 stunned (skills 12, 13)
};

// One action of a round. The actor clears `hid` when it starts to play it.
struct Action {
    int32_t act = 0; // 1 attack, 2 move, 3 skill
    int32_t hid = 0;
    int32_t pos = 0;
    int32_t eff = 0;            // 0 plain attack, 1 to 17 the skill
    std::optional<int32_t> sac; // the actor's hit points afterwards; none: unchanged
    std::vector<Target> dfxg;   // enemies hit
    std::vector<Target> jfxg;   // own side affected
    std::vector<Target> zdfxg;  // hit by the second strike
};

using ActionPtr = std::shared_ptr<Action>;
using Round = std::vector<ActionPtr>;

} // namespace battle
