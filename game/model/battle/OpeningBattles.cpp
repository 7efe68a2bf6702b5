/*
 * Builds two fixed battles as JSON from small helpers, one for units and one for each kind of
 * action. A record pairs a "begin" list of units with a "round" list, where each round is itself a
 * list of action records. Nothing is computed: the sac values are written by hand, so a change to
 * one hit must be carried through the later actions and into the second battle.
 */
#include "model/battle/OpeningBattles.h"

#include "lang/model/AttackMonsterProxyLang.h"

using rt::Json;
using L = AttackMonsterProxyLang;

namespace {

Json unit(int hid, const std::string& name, int sac, int hpmax, int st, int bj, int pj, int xx) {
    return {{"hid", hid}, {"sac", sac}, {"hpmax", hpmax}, {"st", st},
            {"bj", bj},   {"pj", pj},   {"xx", xx},       {"name", name}};
}
Json soldier(int hid, int sac) {
    // The hid picks the name, so it must be 21 to 25: 21 takes entry 0 and 25 entry 4, and nothing
    // checks the range.
    static const std::string* names[] = {&L::bing1, &L::bing2, &L::bing3, &L::bing4, &L::bing5};
    return unit(hid, *names[hid - 21], sac, 500, 2, 10, 2, 3);
}
Json hit(int hid, int sac, int eff) {
    return {{"hid", hid}, {"sac", sac}, {"eff", eff}};
}
Json skill(int hid, int eff, int sac, const char* list, Json targets) {
    // The caller names the key of the target list, "dfxg" or "jfxg", so one helper serves both
    // kinds.
    return {{"act", 3}, {"hid", hid}, {"pos", 0}, {"eff", eff}, {"sac", sac}, {list, std::move(targets)}};
}
Json attack(int hid, int eff, int sac, Json targets) {
    return {{"act", 1}, {"hid", hid}, {"pos", 0}, {"eff", eff}, {"sac", sac}, {"dfxg", std::move(targets)}};
}
Json move(int hid, int pos, int sac) {
    return {{"act", 2}, {"hid", hid}, {"pos", pos}, {"sac", sac}};
}

Json first(const std::string& nickname) {
    Json begin = Json::array({unit(11, nickname, 200, 200, 3, 1, 0, 1)});
    for (int hid = 21; hid <= 25; ++hid)
        begin.push_back(soldier(hid, 500));
    Json round1 =
        Json::array({skill(11, 13, 200, "dfxg", Json::array({hit(21, 450, 2)})), move(22, 5, 500),
                     move(23, 5, 500), attack(24, 1, 500, Json::array({hit(11, 60, 0)})), move(25, 5, 500)});
    // Each sac is the value left after the action: unit 21 goes from 500 to 450 in round 1 and to
    // 300 here.
    Json round2 = Json::array({skill(11, 3, 10, "dfxg", Json::array({hit(21, 300, 3)}))});
    return {{"begin", std::move(begin)}, {"round", Json::array({std::move(round1), std::move(round2)})}};
}

Json second(const std::string& nickname) {
    // Unit 11 starts with sac 10 and unit 21 with 300, the values the first battle ends on; keep
    // the two in step. That is why 21 stands outside the loop below.
    Json begin =
        Json::array({unit(11, nickname, 10, 200, 3, 1, 0, 1), unit(12, L::xm1, 3000, 3000, 1, 70, 1, 5),
                     unit(13, L::xm2, 3000, 3000, 4, 70, 1, 5), unit(14, L::xm3, 3000, 3000, 2, 70, 1, 5),
                     soldier(21, 300)});
    for (int hid = 22; hid <= 25; ++hid)
        begin.push_back(soldier(hid, 500));
    Json round1 = Json::array({
        skill(12, 8, 3000, "jfxg", Json::array({{{"hid", 11}, {"sac", 10}}})),
        move(13, 10, 3000),
        skill(14, 7, 3000, "dfxg", Json::array({hit(22, 0, 0), hit(23, 0, 0), hit(24, 0, 0)})),
        skill(21, 1, 300, "dfxg", Json::array({hit(11, 9, 1)})),
        attack(25, 0, 500, Json::array({hit(13, 3000, 1)})),
    });
    Json round2 = Json::array({skill(12, 7, 3000, "dfxg", Json::array({hit(21, 0, 0), hit(25, 0, 0)}))});
    return {{"begin", std::move(begin)}, {"round", Json::array({std::move(round1), std::move(round2)})}};
}

} // namespace

Json OpeningBattles::record(int number, const std::string& nickname) {
    return number == 1 ? first(nickname) : second(nickname);
}
