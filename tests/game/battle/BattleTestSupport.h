/*
 * Turns parsed battle rounds into one line of text for comparison, and makes random battle
 * records, many of them malformed. The describe overloads build on each other, from the list of
 * rounds to a round to a single action. The generator works the same way downwards: next() asks
 * for units and rounds, these ask for actions, targets, ids and numbers, and container may change
 * the form of a list on the way. All draws come from one seeded engine, so a seed gives the same
 * records again as long as the order of calls stays the same and the standard library does too.
 */
#pragma once
// What the battle tests share: a short text form of parsed rounds, so a table can
// say what a record becomes, and a generator of hostile records.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/battle/BattleRecord.h"
#include "rt/Value.h"

namespace battletest {

using rt::Json;

// "3:11@0e13s200 d21/450/2" for one action: act:hid@pos e eff s sac, then its lists
// (d, j, z), entries hid/sac/eff ("-" for no sac); actions of a round joined by
// ", ", rounds by " | ".
inline std::string describe(const battle::Action& a) {
    // A missing sac prints as "-", which keeps it apart from a sac of 0.
    auto sac = [](const std::optional<int32_t>& v) { return v ? std::to_string(*v) : std::string("-"); };
    std::string out = std::to_string(a.act) + ":" + std::to_string(a.hid) + "@" + std::to_string(a.pos) +
                      "e" + std::to_string(a.eff) + "s" + sac(a.sac);
    // An empty list leaves out its tag as well. Two targets print as " d21/450/2;22/0/1", with the
    // separator before each entry but the first.
    auto list = [&](const char* tag, const std::vector<battle::Target>& targets, bool withEff) {
        if (targets.empty()) return;
        out += std::string(" ") + tag;
        for (size_t i = 0; i < targets.size(); ++i) {
            out += (i ? ";" : "") + std::to_string(targets[i].hid) + "/" + sac(targets[i].sac);
            if (withEff) out += "/" + std::to_string(targets[i].eff);
        }
    };
    list("d", a.dfxg, true);
    // Entries of this list print without eff, as in " j12/300", so a comparison of texts says
    // nothing about an eff stored there.
    list("j", a.jfxg, false);
    list("z", a.zdfxg, true);
    return out;
}
// The actions are held through pointers and followed without a check, so a round must not contain
// a null one. An empty round gives an empty text.
inline std::string describe(const battle::Round& round) {
    std::string out;
    for (size_t i = 0; i < round.size(); ++i)
        out += (i ? ", " : "") + describe(*round[i]);
    return out;
}
// An empty round between two others shows as two separators in a row. No rounds at all and one
// empty round both give "", so a test that must tell them apart has to check the size.
inline std::string describe(const std::vector<battle::Round>& rounds) {
    std::string out;
    for (size_t i = 0; i < rounds.size(); ++i)
        out += (i ? " | " : "") + describe(rounds[i]);
    return out;
}

// Records a hostile or broken server could send: ids that are no unit ids, hit
// points of every type and size, lists far past any battle, wrong types anywhere.
class HostileRecords {
  public:
    explicit HostileRecords(uint32_t seed) : rng_(seed) {}

    // The outer object and its five keys are always there; the damage is in the values, where
    // begin and round may not even be lists.
    Json next() {
        Json record = Json::object();
        record["begin"] = container(units());
        record["round"] = container(rounds());
        record["wjxm"] = pick({Json("甲"), Json(""), Json(nullptr), Json(7), Json::array()});
        record["gwxm"] = pick({Json("乙"), Json(nullptr), Json(Json::object())});
        record["tg"] = pick({Json(0), Json(1), Json(-1), Json("x")});
        return record;
    }

  private:
    // Both ends are included: upTo(4) has five outcomes, and an index into a list needs its size
    // minus one.
    size_t upTo(size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng_); }
    // Draws 0 to 99, so chance(5) is true for the five values 0 to 4.
    bool chance(int percent) { return upTo(99) < static_cast<size_t>(percent); }
    // Returns a reference into the list it was given. With a braced list that is a temporary, gone
    // at the end of the full expression, so the caller must copy the value at once, as storing it
    // in a Json does. The list must not be empty, or the size minus one would wrap around.
    const Json& pick(const std::vector<Json>& choices) { return choices[upTo(choices.size() - 1)]; }

    const Json& hid() {
        // Static, so the returned reference stays valid after the call; the tables below are
        // static for the same reason.
        static const std::vector<Json> ids{11,   12, 19, 21,  25,  29,  "13", " 22 ",  0,
                                           10,   20, 31, -11, 1.5, 111, "ab", nullptr, Json::array({11}),
                                           1e300};
        return pick(ids);
    }
    const Json& hp() {
        // 2147483647 is the largest 32-bit signed value and 4294967296 is one past the largest
        // unsigned one. Together with 1e300 they catch a reader that converts without checking the
        // range, which C++ leaves undefined for a double that doesn't fit.
        static const std::vector<Json> values{0,     1,   500,   -5,      2147483647,     4294967296.0,
                                              1e300, "x", "300", nullptr, Json::object(), true};
        return pick(values);
    }
    const Json& number() {
        static const std::vector<Json> values{0, 1, 3, 12, 17, 18, -1, "9", 99999999, nullptr, "a.b"};
        return pick(values);
    }
    // Text of an id as a compact field holds it.
    const std::string& hidText() {
        // In a dotted action "1.5" counts as two fields and "" leaves a field empty, so these ids
        // also shift or blank the fields around them.
        static const std::vector<std::string> ids{"11", "12",  "19",  "21",  "25", "29", "0",     "10",
                                                  "31", "-11", "1.5", "111", "ab", "",   "1e300", " 22"};
        return ids[upTo(ids.size() - 1)];
    }

    Json unit() {
        if (chance(5)) return pick({Json(5), Json("11.5.1"), Json(nullptr)});
        return {{"hid", hid()},
                {"sac", hp()},
                {"hpmax", hp()},
                {"st", number()},
                {"bj", number()},
                {"pj", number()},
                {"xx", pick({Json(3), Json(-2), Json(1e9), Json("5")})},
                {"name", pick({Json("兵"), Json(std::string(500, 'n')), Json(nullptr), Json(3)})}};
    }
    std::vector<Json> units() {
        // One list in twenty has 40 units, the others 0 to 12.
        std::vector<Json> out(chance(5) ? 40 : upTo(12));
        for (auto& u : out)
            u = unit();
        return out;
    }

    Json targets(bool withEff) {
        Json list = Json::array();
        size_t n = chance(3) ? 30 : upTo(4);
        for (size_t i = 0; i < n; ++i) {
            Json t{{"hid", hid()}, {"sac", hp()}};
            if (withEff) t["eff"] = number();
            list.push_back(chance(5) ? Json("x") : t);
        }
        // One list in ten goes through container and may come out as an object or as no list at
        // all.
        return chance(10) ? container(std::vector<Json>(list.begin(), list.end())) : list;
    }
    Json objectAction() {
        Json a{{"act", pick({Json(1), Json(2), Json(3), Json(0), Json(4), Json("1")})},
               {"hid", hid()},
               {"pos", number()},
               {"eff", number()}};
        // One action in five has no sac key, which is a different case from the null that hp() can
        // put there.
        if (!chance(20)) a["sac"] = hp();
        if (chance(50)) a["dfxg"] = targets(true);
        if (chance(30)) a["jfxg"] = targets(false);
        if (chance(20)) a["zdfxg"] = targets(true);
        return a;
    }
    // Gives -5 to 35. The cast comes before the subtraction, since an unsigned 0 minus 5 would
    // wrap to a huge number.
    std::string digits() { return std::to_string(static_cast<int64_t>(upTo(40)) - 5); }
    // Builds text such as "1.11.3.d:21_450_2": an act from 0 to 4, up to six dotted fields, then
    // up to three tagged lists joined by "_". A tag can repeat, and x is none of the three list
    // tags.
    std::string compactAction() {
        std::string s = std::to_string(upTo(4));
        for (size_t i = 0, n = upTo(6); i < n; ++i)
            s += "." + (chance(60) ? hidText() : digits());
        for (size_t i = 0, n = upTo(3); i < n; ++i) {
            s += std::string(".") + "djzx"[upTo(3)] + ":";
            for (size_t k = 0, m = chance(2) ? 60 : upTo(7); k < m; ++k)
                s += (k ? "_" : "") + (chance(50) ? hidText() : digits());
        }
        return s;
    }
    Json round() {
        // Six equally likely draws; 4 and 5 both end in the default, so a pair of object actions
        // comes up twice as often as each other form.
        switch (upTo(5)) {
        case 0: {
            std::string text;
            for (size_t i = 0, n = chance(3) ? 1200 : upTo(6); i < n; ++i)
                text += (i ? "," : "") + compactAction();
            return text;
        }
        case 1: {
            Json list = Json::array();
            for (size_t i = 0, n = upTo(4); i < n; ++i)
                list.push_back(compactAction());
            return list;
        }
        case 2: {
            Json list = Json::array();
            for (size_t i = 0, n = upTo(6); i < n; ++i)
                list.push_back(chance(10) ? Json(compactAction()) : objectAction());
            return list;
        }
        case 3:
            return pick({Json(""), Json(Json::array()), Json(nullptr), Json(12), Json(Json::object())});
        default:
            return container({objectAction(), objectAction()});
        }
    }
    std::vector<Json> rounds() {
        std::vector<Json> out(chance(3) ? 250 : upTo(8));
        for (auto& r : out)
            r = round();
        return out;
    }

    // A list, an object keyed by indexes (some of them no index), or no list.
    Json container(std::vector<Json> items) {
        // Of ten outcomes, one replaces the items by something that is no list, two turn them into
        // a keyed object and seven keep the list.
        const size_t form = upTo(9);
        if (form == 0) return pick({Json(nullptr), Json("begin"), Json(3)});
        if (form <= 2) {
            Json keyed = Json::object();
            // Counts down without going below zero, and does nothing for an empty list. Item 0
            // gets the key "0" unless it draws a "k" key, while other indexes are multiplied by 1
            // to 1001 and leave gaps. Keys can also collide: 3 times 2 and 2 times 3 are both "6",
            // and the lower index, written later, replaces the other.
            for (size_t i = items.size(); i-- > 0;)
                keyed[chance(5) ? "k" + std::to_string(i) : std::to_string(i * (1 + upTo(1000)))] = items[i];
            return keyed;
        }
        return Json(std::move(items));
    }

    std::mt19937 rng_;
};

} // namespace battletest
