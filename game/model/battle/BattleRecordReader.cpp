/*
 * Turns the server's battle record into checked units and rounds. units reads the line-up; rounds
 * passes each entry to round, which chooses a reader by shape: a string or a list of texts goes to
 * compactRound, a list of records to objectRound, and both build the same Action. Entries without
 * a valid unit id are dropped and numbers are held within range. The action budget is one counter
 * passed by reference through the rounds, so it bounds the whole battle and not each round.
 */
#include "model/battle/BattleRecordReader.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "utils/ReplyFields.h"

using namespace replyfields;
using namespace battle;

namespace {

int32_t number(std::string_view text) {
    return rt::clampToInt(rt::toNumber(text));
}
int32_t number(const Json& v) {
    return rt::clampToInt(v);
}

// Hit points: none when absent, else held at 0 and up.
std::optional<int32_t> hp(const Json& v) {
    // None and 0 differ: none leaves a unit's hit points unchanged, 0 empties them. A negative
    // figure becomes 0.
    if (v.is_null()) return std::nullopt;
    return std::max(0, number(v));
}
std::optional<int32_t> hp(const std::vector<std::string_view>& fields, size_t at) {
    // Only a field past the end is none; a field that is there but empty still counts as a figure.
    if (at >= fields.size()) return std::nullopt;
    return std::max(0, number(fields[at]));
}
int32_t numberAt(const std::vector<std::string_view>& fields, size_t at) {
    return at < fields.size() ? number(fields[at]) : 0;
}

// A unit id from a record's value: a whole number naming a side and a slot, else 0.
int32_t hidOf(const Json& v) {
    const double n = rt::toNumber(v);
    // Infinity equals its own floor, so it is refused separately. 27 passes; 11.5, 20 (slot 0) and
    // 31 (side 3) give 0.
    if (!std::isfinite(n) || n != std::floor(n)) return 0;
    const int32_t hid = rt::clampToInt(n);
    return validHid(hid) ? hid : 0;
}
int32_t hidOf(std::string_view text) {
    // Wrapped as a JSON text so that both record forms go through the same check.
    return hidOf(Json(std::string(text)));
}

// The pieces between separators, without copying.
std::vector<std::string_view> pieces(std::string_view text, char sep) {
    // The pieces are views into text, which must outlive them. Empty pieces are kept, so "1..3"
    // gives three and later fields hold their positions.
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

// At most max characters of a UTF-8 text, cut between characters.
std::string firstCharacters(const std::string& text, size_t max) {
    size_t at = 0;
    for (size_t count = 0; at < text.size() && count < max; ++count) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte tells how many bytes the character takes. A text that ends inside a
        // character can push the position past the end, hence the min below.
        at += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    return text.substr(0, std::min(at, text.size()));
}

// A decimal index key ("0", "12"), or nothing.
std::optional<size_t> indexKey(const std::string& key) {
    // Nine digits at most keep stoul from overflowing, as 999999999 fits in 32 bits.
    if (key.empty() || key.size() > 9) return std::nullopt;
    if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return static_cast<size_t>(std::stoul(key));
}

// A unit reacts once to a wave of an action: a second entry of it in the first
// wave (dfxg, then jfxg) or in the second (zdfxg) would wait for a report that
// never comes.
void dropRepeats(Action& action) {
    // One set serves both lists, so a unit 21 in dfxg is removed from jfxg. The second strike has
    // its own set and may name 21 again.
    std::set<int32_t> first;
    for (auto* list : {&action.dfxg, &action.jfxg})
        std::erase_if(*list, [&](const Target& t) { return !first.insert(t.hid).second; });
    std::set<int32_t> second;
    std::erase_if(action.zdfxg, [&](const Target& t) { return !second.insert(t.hid).second; });
}

bool isTextList(const Json& list) {
    // A single record makes the whole list a list of records. An empty list counts as texts and
    // reads as an empty round.
    return std::none_of(list.begin(), list.end(), [](const Json& v) { return v.is_object(); });
}

} // namespace

std::vector<const Json*> BattleRecordReader::entries(const Json& list, size_t max) {
    // The pointers lead into list, so the caller must keep it alive and unchanged while using
    // them.
    std::vector<const Json*> out;
    if (list.is_array()) {
        for (const auto& v : list) {
            if (out.size() == max) break;
            out.push_back(&v);
        }
        return out;
    }
    if (!list.is_object()) return out;
    std::vector<std::pair<size_t, const Json*>> keyed;
    for (const auto& [key, value] : list.items())
        if (auto index = indexKey(key)) keyed.emplace_back(*index, &value);
    // As text "10" comes before "2", so the keys are sorted as numbers. Equal indexes such as "7"
    // and "07" keep the order the object gave them.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, value] : keyed) {
        if (out.size() == max) break;
        out.push_back(value);
    }
    return out;
}

// ---- units ----

std::vector<Unit> BattleRecordReader::units(const Json& begin) {
    std::vector<Unit> out;
    std::set<int32_t> seen;
    // Up to 72 entries are looked at for 18 places, so broken or repeated ones do not crowd out
    // good ones, yet a huge list is not read through.
    for (const Json* entry : entries(begin, kMaxUnits * 4)) {
        const int32_t hid = hidOf(field(*entry, "hid"));
        // The first entry for a unit id stands and later ones are skipped.
        if (!hid || !seen.insert(hid).second) continue;
        Unit unit;
        unit.hid = hid;
        unit.sac = hp(field(*entry, "sac")).value_or(0);
        unit.hpmax = hp(field(*entry, "hpmax")).value_or(0);
        unit.st = asInt(*entry, "st");
        unit.bj = number(field(*entry, "bj"));
        unit.pj = number(field(*entry, "pj"));
        unit.xx = std::clamp(number(field(*entry, "xx")), 0, kMaxStars);
        unit.name = firstCharacters(asText(*entry, "name"), kMaxNameLength);
        out.push_back(std::move(unit));
        if (out.size() == kMaxUnits) break;
    }
    return out;
}

// ---- rounds ----

std::vector<Round> BattleRecordReader::rounds(const Json& round) {
    std::vector<Round> out;
    size_t budget = kMaxActions;
    // An unreadable round, or one met after the budget is spent, is still added as an empty one,
    // so the rounds after it keep their numbers.
    for (const Json* entry : entries(round, kMaxRounds))
        out.push_back(BattleRecordReader::round(*entry, budget));
    return out;
}

Round BattleRecordReader::round(const Json& value, size_t& budget) {
    if (value.is_string()) return compactRound(value.get_ref<const std::string&>(), budget);
    if (!value.is_array() && !value.is_object()) return {};
    const auto items = entries(value, kMaxActions);
    if (value.is_array() && isTextList(value)) {
        std::string joined;
        for (size_t i = 0; i < items.size(); ++i)
            joined += (i ? "," : "") + rt::toText(*items[i]);
        return compactRound(joined, budget);
    }
    return objectRound(items, budget);
}

Round BattleRecordReader::objectRound(const std::vector<const Json*>& actions, size_t& budget) {
    Round out;
    for (const Json* record : actions) {
        if (budget == 0) break;
        if (!record->is_object()) continue;
        // Only an action that is kept uses up budget; one without a valid actor costs nothing.
        if (auto action = objectAction(*record)) {
            out.push_back(std::move(action));
            --budget;
        }
    }
    return out;
}

ActionPtr BattleRecordReader::objectAction(const Json& record) {
    auto action = std::make_shared<Action>();
    action->hid = hidOf(field(record, "hid"));
    if (!action->hid) return nullptr;
    // act is taken as it stands here, while the compact form drops an action whose act is not 1, 2
    // or 3.
    action->act = number(field(record, "act"));
    action->pos = number(field(record, "pos"));
    action->eff = number(field(record, "eff"));
    action->sac = hp(field(record, "sac"));
    action->dfxg = objectTargets(field(record, "dfxg"));
    action->jfxg = objectTargets(field(record, "jfxg"));
    action->zdfxg = objectTargets(field(record, "zdfxg"));
    dropRepeats(*action);
    return action;
}

std::vector<Target> BattleRecordReader::objectTargets(const Json& list) {
    std::vector<Target> out;
    // Reads ahead like units. Repeats still count towards the bound, since dropRepeats runs only
    // after the lists are filled.
    for (const Json* entry : entries(list, kMaxTargets * 4)) {
        const int32_t hid = hidOf(field(*entry, "hid"));
        if (!hid) continue;
        out.push_back({hid, hp(field(*entry, "sac")), number(field(*entry, "eff"))});
        if (out.size() == kMaxTargets) break;
    }
    return out;
}

// ---- the compact form ----

Round BattleRecordReader::compactRound(std::string_view text, size_t& budget) {
    Round out;
    if (text.find('.') == std::string_view::npos) return out;
    size_t start = 0;
    // After the last action start is one past the size, which ends the loop. A trailing comma
    // yields one more empty piece, which compactAction refuses.
    while (start <= text.size() && budget > 0) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        if (auto action = compactAction(text.substr(start, end - start))) {
            out.push_back(std::move(action));
            --budget;
        }
        start = end + 1;
    }
    return out;
}

ActionPtr BattleRecordReader::compactAction(std::string_view text) {
    const auto fields = pieces(text, '.');
    auto action = std::make_shared<Action>();
    action->act = numberAt(fields, 0);
    // "1.11.21.0.350.d:21_80_0" reads as an attack by 11 with pos 21, eff 0 and 350 hit points
    // left, then a list that leaves 21 with 80.
    if (action->act == 1 || action->act == 3) {
        action->hid = fields.size() > 1 ? hidOf(fields[1]) : 0;
        action->pos = numberAt(fields, 2);
        action->eff = numberAt(fields, 3);
        action->sac = hp(fields, 4);
    } else if (action->act == 2) {
        action->hid = fields.size() > 1 ? hidOf(fields[1]) : 0;
        action->pos = numberAt(fields, 2);
        action->sac = hp(fields, 3);
    }
    // Any other act has left hid at 0, so it is refused here together with an invalid actor.
    if (!action->hid) return nullptr;
    for (size_t i = 5; i < fields.size(); ++i)
        compactList(*action, fields[i]);
    dropRepeats(*action);
    return action;
}

void BattleRecordReader::compactList(Action& action, std::string_view field) {
    struct Tag {
        std::string_view text;
        std::vector<Target> Action::*list;
        bool withEff;
    };
    static constexpr Tag tags[] = {
        {"d:", &Action::dfxg, true}, {"j:", &Action::jfxg, false}, {"z:", &Action::zdfxg, true}};
    for (const auto& tag : tags) {
        // The tags are tried in the order d, j, z and the first one found decides, so a field
        // fills one list at most.
        const size_t at = field.find(tag.text);
        if (at == std::string_view::npos) continue;
        auto targets = compactTargets(field.substr(at + tag.text.size()), tag.withEff);
        // A later field with the same tag replaces the earlier list, but one that yields no target
        // leaves it alone.
        if (!targets.empty()) action.*tag.list = std::move(targets);
        return;
    }
}

std::vector<Target> BattleRecordReader::compactTargets(std::string_view numbers, bool withEff) {
    std::vector<Target> out;
    if (numbers.empty()) return out;
    // d and z entries are id, hit points and eff; j entries have no eff. "21_80_0_22_0_1" gives 21
    // with 80 left and 22 with 0 and eff 1.
    const size_t group = withEff ? 3 : 2;
    // Read group by group, so a list past the bound is never split whole.
    std::vector<std::string_view> values;
    size_t start = 0;
    while (start <= numbers.size() && out.size() < kMaxTargets) {
        size_t end = numbers.find('_', start);
        if (end == std::string_view::npos) end = numbers.size();
        values.push_back(numbers.substr(start, end - start));
        start = end + 1;
        // A group still short when the text ends is never added, so "21_80_0_22" gives 21 alone.
        if (values.size() < group) continue;
        if (const int32_t hid = hidOf(values[0]))
            out.push_back({hid, std::max(0, number(values[1])), withEff ? number(values[2]) : 0});
        // Cleared even when the id was refused, so the next group starts at its own id.
        values.clear();
    }
    return out;
}
