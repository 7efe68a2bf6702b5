// The letter row on its own: every letter kind's message, colours and buttons, the
// places of the buttons, the visit record, the day line, and the row events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lang.h"
#include "game/ui/LocalStage.h"
#include "lang/ui/MsgItemLang.h"
#include "mvc/Mvc.h"
#include "rt/TextField.h"
#include "support/Legibility.h"
#include "ui/MsgItem.h"

namespace {

using rt::Json;

// The colours are compared as text inside the row's markup, so each has to match character for
// character, the short value colour included.
constexpr const char* P = "#586fa";  // player
constexpr const char* W = "#c11f0d"; // general
constexpr const char* V = "#9966";   // value
// An empty colour makes expectedMessage put the value in without a font tag.
constexpr const char* N = "";        // no colour

// Which visit buttons a letter has and whose ids they lead to. City has one button and the player
// of wjid1; the other three have two buttons and a general as well: Both takes wjid1 with wjwjid1,
// Second takes wjid2 with wjwjid2, Other takes ZID with AID.
enum class Visit { None, City, Both, Second, Other };

// One value of a message: the record field it is read from and the colour around it. The colour
// may be empty but not null, as expectedMessage reads its first character.
struct Arg {
    const char* field;
    const char* colour;
};

// One letter and what the row must show for it. extra is laid over the base record by recordOf,
// key and args give the message through expectedMessage, and actions followed by the visit buttons
// give the row's whole button list in order.
struct Case {
    Json extra;      // xllx and what the variant needs, over the base record
    const char* key; // "" : the letter's own text (xjnr); nullptr: an empty message
    std::vector<Arg> args;
    // True where values must appear as typed characters, markup included; false where the message
    // is compared as markup with its colours.
    bool plain;
    // Listed from top to bottom, the order in which the row stacks them.
    std::vector<std::string> actions;
    Visit visit;
};

// Every field a kind reads, each with its own value; the plain kinds' fields carry
// markup, so a plain text set as markup would lose it.
Json baseRecord() {
    // There is no xllx, G, cj, status, type, request or pm here, so a case that leaves one of them
    // out tests the row with the field missing, not with a zero.
    return {{"id", 901},
            {"rq", 0},
            {"time", "10:20"},
            {"wjmc1", "甲方"},
            {"wjid1", 1001},
            {"wjwjmc1", "关羽"},
            {"wjwjid1", 2001},
            {"wjmc2", "乙方"},
            {"wjid2", 1002},
            {"wjwjmc2", "张飞"},
            {"wjwjid2", 2002},
            {"lwmc", "玉佩"},
            {"gkmc", "<b>虎牢关</b>"},
            {"gknd", "困难"},
            {"bossmc", "吕布"},
            {"tqsl", 120},
            {"tqmc", "铁矿"},
            {"ss", 300},
            {"sj", "<i>本周</i>"},
            {"hdsw", 50},
            {"xjnr", "<b>系统</b>来信"},
            {"X", "赵云"},
            {"L", 3},
            {"R", "铜矿"},
            {"Z", "丙方"},
            {"ZID", 1003},
            {"A", "马超"},
            {"AID", 2003},
            {"Y", "丁方"},
            {"E", "粮草100"},
            {"B", "铁200"},
            {"J", "金锭"}};
}

// Fields in extra win over the base: {"B", 800} replaces the base text of B and leaves the rest
// alone. Each call starts from a new base record, so no case sees the changes of another.
Json recordOf(const Json& extra) {
    Json record = baseRecord();
    for (const auto& [k, v] : extra.items())
        record[k] = v;
    return record;
}

// The record has to hold the field. G is not in the base record, so a case that lists kMerit must
// also set G.
std::string valueText(const Json& record, const char* f) {
    return rt::toText(record.at(f));
}

// Builds the text from the same record the row is given. With wjmc1 and the player colour the
// value becomes <font color="#586fa">甲方</font>. Values go in unescaped, so a case compared as
// markup may only name fields whose base value has no markup; gkmc, sj and xjnr are therefore left
// to the plain cases. The wording itself comes out of MsgItemLang's table, so a changed text does
// not fail here; SomeLettersWordForWord pins a few.
std::string expectedMessage(const Case& c, const Json& record) {
    // The null key has to be ruled out first, as the next test reads the key's first character.
    if (!c.key) return "";
    if (!*c.key) return valueText(record, "xjnr");
    Json values = Json::array();
    for (const Arg& a : c.args) {
        std::string text = valueText(record, a.field);
        if (*a.colour) text = std::string("<font color=\"") + a.colour + "\">" + text + "</font>";
        values.push_back(text);
    }
    // The values fill the template by position, so the order of args is part of what a case
    // states.
    return Lang::getLangList(&MsgItemLang::table(), c.key, values);
}

const std::vector<std::string> kCity{"ChengciBtn"};
// The order is also the order of the places: ChengciBtn at the text's left edge, WujiangBtn 115 to
// its right.
const std::vector<std::string> kBoth{"ChengciBtn", "WujiangBtn"};
const std::vector<Arg> kPlayerGeneral{{"wjmc1", P}, {"wjwjmc1", W}};
const std::vector<Arg> kPlayerGeneralOver{{"wjmc1", P}, {"wjwjmc1", W}, {"wjmc2", P}};
// Stage letters are plain, so none of their values has a colour.
const std::vector<Arg> kStage{{"gkmc", N}, {"gknd", N}, {"bossmc", N}};
const std::vector<Arg> kPoint{{"X", W}, {"L", V}, {"R", V}};
// The three values of kPoint, followed by a second player and that player's general.
const std::vector<Arg> kGarrison{{"X", W}, {"L", V}, {"R", V}, {"Z", P}, {"A", W}};

// Both lists are taken by value, so the shared constants stay as they are. The extra values go
// last, to match templates that name them after the common ones.
std::vector<Arg> plus(std::vector<Arg> args, std::vector<Arg> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Used by the variants that set G to 5. With G missing or 0 the same kind takes another template
// without this value.
const Arg kMerit{"G", V};
// The same field and colour as kGoods below. Cases with kCopper set B to 800, while those with
// kGoods keep the text the base record has.
const Arg kCopper{"B", V};
const Arg kGoods{"B", V};
const Arg kGain{"E", V};
// The field X once more, for templates that repeat the general's name. Kind 58 adds it twice after
// kPoint, so X fills three places there.
const Arg kAgain{"X", W};

// Expected only where a case sets request, but request is not enough by itself: kind 41 has one
// and still expects no button.
const std::vector<std::string> kWatch{"GuanzhanBtn"};
const std::vector<std::string> kNone{};

// The cases come in groups that walk a kind through its variants. Kind 29 shows the pattern:
// lang28 with B at 0 and no G, lang29 with B only, lang30 with G only, lang31 with both. Kind 3
// goes by status: 0 gives lang5, 1 or "1" gives lang6, and 2 gives an empty message that still
// keeps its visit button. Kind 28 names the rank only for pm above 0; 0 and -3 both give lang73. A
// new kind or variant needs its own entry, with the values in the order of its template.
std::vector<Case> kindCases() {
    // Kind 14 uses the text "r7" in place of this number, so a request that is not numeric must
    // bring the watch button too.
    const Json req = 1;
    return {
        // Stage kills: plain, a draw only for cj equal to 1.
        {{{"xllx", 1}}, "lang3", kStage, true, kNone, Visit::None},
        {{{"xllx", 1}, {"cj", 0}}, "lang3", kStage, true, kNone, Visit::None},
        {{{"xllx", 1}, {"cj", 1}}, "lang3", kStage, true, {"ChoujiangBtn"}, Visit::None},
        {{{"xllx", 1}, {"cj", "1"}}, "lang3", kStage, true, {"ChoujiangBtn"}, Visit::None},
        {{{"xllx", 26}, {"cj", 1}}, "lang25", kStage, true, {"ChoujiangBtn"}, Visit::None},
        {{{"xllx", 26}, {"cj", 2}}, "lang25", kStage, true, kNone, Visit::None},
        // Friends and gifts.
        {{{"xllx", 2}}, "lang4", {{"wjmc1", P}}, false, {"JieshouBtn", "JujueBtn"}, Visit::City},
        {{{"xllx", 3}, {"status", 0}},
         "lang5",
         {{"wjmc1", P}, {"lwmc", N}},
         false,
         {"LinquBtn"},
         Visit::City},
        {{{"xllx", 3}, {"status", 1}},
         "lang6",
         {{"wjmc1", P}, {"lwmc", N}},
         false,
         {"HuikuiBtn"},
         Visit::City},
        {{{"xllx", 3}, {"status", "1"}},
         "lang6",
         {{"wjmc1", P}, {"lwmc", N}},
         false,
         {"HuikuiBtn"},
         Visit::City},
        {{{"xllx", 3}, {"status", 2}}, nullptr, {}, false, kNone, Visit::City},
        {{{"xllx", 4}, {"type", 1}},
         "lang5",
         {{"wjmc1", P}, {"lwmc", N}},
         false,
         {"LinquBtn", "JujueBtn"},
         Visit::City},
        {{{"xllx", 4}, {"type", 2}},
         "lang7",
         {{"wjmc1", P}, {"lwmc", N}},
         false,
         {"LinquBtn", "JujueBtn"},
         Visit::City},
        {{{"xllx", 4}, {"type", 3}},
         "lang5",
         {{"wjmc1", P}, {"lwmc", N}},
         false,
         {"LinquBtn", "JujueBtn"},
         Visit::City},
        {{{"xllx", 4}, {"type", 0}}, nullptr, {}, false, kNone, Visit::City},
        {{{"xllx", 4}, {"type", 4}}, nullptr, {}, false, kNone, Visit::City},
        {{{"xllx", 5}}, "lang8", {{"wjmc1", P}, {"wjmc2", N}, {"lwmc", N}}, false, kNone, Visit::City},
        {{{"xllx", 6}}, "lang9", {{"wjmc1", P}, {"wjwjmc1", N}}, false, kNone, Visit::City},
        {{{"xllx", 7}}, "lang10", {{"wjmc1", P}}, false, {"BangzhuBtn", "QuxiaoBtn"}, Visit::City},
        {{{"xllx", 11}},
         "lang12",
         {{"wjmc1", P}, {"lwmc", N}},
         false,
         {"ZensongBtn", "QuxiaoBtn"},
         Visit::City},
        // Battles over the player's city and the cities under its rule.
        {{{"xllx", 12}}, "lang131", kPlayerGeneral, false, kNone, Visit::Both},
        {{{"xllx", 12}, {"G", 0}}, "lang131", kPlayerGeneral, false, kNone, Visit::Both},
        {{{"xllx", "12"}, {"G", "0"}, {"request", req}},
         "lang131",
         kPlayerGeneral,
         false,
         kWatch,
         Visit::Both},
        {{{"xllx", 12}, {"G", 5}, {"request", req}},
         "lang13",
         plus(kPlayerGeneral, std::vector<Arg>{kMerit}),
         false,
         kWatch,
         Visit::Both},
        {{{"xllx", 13}, {"request", req}}, "lang14", kPlayerGeneral, false, kWatch, Visit::Both},
        {{{"xllx", 14}}, "lang151", kPlayerGeneralOver, false, kNone, Visit::Both},
        {{{"xllx", 14}, {"G", 5}, {"request", "r7"}},
         "lang15",
         plus(kPlayerGeneralOver, std::vector<Arg>{kMerit}),
         false,
         kWatch,
         Visit::Both},
        {{{"xllx", 15}, {"request", req}}, "lang16", kPlayerGeneralOver, false, kWatch, Visit::Both},
        {{{"xllx", 16}, {"B", 0}}, "lang18", kPlayerGeneral, false, kNone, Visit::Both},
        {{{"xllx", 16}, {"B", 800}, {"request", req}},
         "lang17",
         plus(kPlayerGeneral, std::vector<Arg>{kCopper}),
         false,
         kWatch,
         Visit::Both},
        {{{"xllx", 17}, {"request", req}}, "lang19", kPlayerGeneral, false, kWatch, Visit::Both},
        {{{"xllx", 18}, {"request", req}},
         "lang20",
         {{"wjmc1", P}, {"wjmc2", P}, {"wjwjmc2", W}},
         false,
         kWatch,
         Visit::Second},
        {{{"xllx", 19}}, "lang21", {{"wjmc1", P}, {"wjmc2", P}, {"wjwjmc2", W}}, false, kNone, Visit::Second},
        {{{"xllx", 20}}, "", {}, true, {"LinquBtn"}, Visit::None},
        {{{"xllx", 21}}, "lang22", {{"wjmc1", P}, {"tqsl", N}}, false, kNone, Visit::City},
        {{{"xllx", 22}}, "lang23", {{"wjmc1", P}, {"tqsl", N}}, false, kNone, Visit::City},
        {{{"xllx", 23}}, "lang24", {{"wjmc1", P}, {"tqmc", N}, {"tqsl", N}}, false, kNone, Visit::City},
        {{{"xllx", 27}, {"request", req}}, "lang26", kPlayerGeneralOver, false, kWatch, Visit::Both},
        {{{"xllx", 28}, {"pm", 5}}, "lang27", {{"sj", N}, {"pm", N}, {"hdsw", N}}, true, kNone, Visit::None},
        {{{"xllx", 28}, {"pm", 0}}, "lang73", {{"sj", N}, {"hdsw", N}}, true, kNone, Visit::None},
        {{{"xllx", 28}, {"pm", -3}}, "lang73", {{"sj", N}, {"hdsw", N}}, true, kNone, Visit::None},
        {{{"xllx", 29}, {"B", 800}, {"G", 5}, {"request", req}},
         "lang31",
         plus(kPlayerGeneralOver, {kCopper, kMerit}),
         false,
         kWatch,
         Visit::Both},
        {{{"xllx", 29}, {"B", 800}},
         "lang29",
         plus(kPlayerGeneralOver, std::vector<Arg>{kCopper}),
         false,
         kNone,
         Visit::Both},
        {{{"xllx", 29}, {"B", 0}, {"G", 5}},
         "lang30",
         plus(kPlayerGeneralOver, std::vector<Arg>{kMerit}),
         false,
         kNone,
         Visit::Both},
        {{{"xllx", 29}, {"B", 0}}, "lang28", kPlayerGeneralOver, false, kNone, Visit::Both},
        {{{"xllx", 30}, {"request", req}}, "lang32", kPlayerGeneralOver, false, kWatch, Visit::Both},
        {{{"xllx", 31}}, "lang33", {{"wjmc1", P}, {"ss", N}}, false, kNone, Visit::City},
        {{{"xllx", 32}}, "", {}, true, kNone, Visit::None},
        // Kinds without a letter: the kind number, plain.
        {{{"xllx", 8}}, "lang11", {{"xllx", N}}, true, kNone, Visit::None},
        {{{"xllx", 9}}, "lang11", {{"xllx", N}}, true, kNone, Visit::None},
        {{{"xllx", 10}}, "lang11", {{"xllx", N}}, true, kNone, Visit::None},
        {{{"xllx", 24}}, "lang11", {{"xllx", N}}, true, kNone, Visit::None},
        {{{"xllx", 25}}, "lang11", {{"xllx", N}}, true, kNone, Visit::None},
        {{{"xllx", 33}, {"request", req}}, "lang11", {{"xllx", N}}, true, kNone, Visit::None},
        {{{"xllx", 0}}, "lang11", {{"xllx", N}}, true, kNone, Visit::None},
        {{{"xllx", 70}}, "lang11", {{"xllx", N}}, true, kNone, Visit::None},
        {{{"xllx", -1}}, "lang11", {{"xllx", N}}, true, kNone, Visit::None},
        // Marches to resource points and contested sites.
        {{{"xllx", 34}}, "lang35", plus(kPoint, {kAgain, kGain}), false, kNone, Visit::None},
        {{{"xllx", 34}, {"G", 0}, {"request", req}},
         "lang35",
         plus(kPoint, {kAgain, kGain}),
         false,
         kWatch,
         Visit::None},
        {{{"xllx", 34}, {"G", 5}},
         "lang34",
         plus(kPoint, {kAgain, kGain, kMerit}),
         false,
         kNone,
         Visit::None},
        {{{"xllx", 35}}, "lang37", plus(kPoint, std::vector<Arg>{kAgain}), false, kNone, Visit::None},
        {{{"xllx", 35}, {"G", 5}, {"request", req}},
         "lang36",
         plus(kPoint, {kAgain, kMerit}),
         false,
         kWatch,
         Visit::None},
        {{{"xllx", 36}}, "lang39", kGarrison, false, kNone, Visit::Other},
        {{{"xllx", 36}, {"request", req}}, "lang39", kGarrison, false, kWatch, Visit::Other},
        {{{"xllx", 36}, {"G", 5}, {"request", req}},
         "lang38",
         plus(kGarrison, std::vector<Arg>{kMerit}),
         false,
         kWatch,
         Visit::Other},
        {{{"xllx", 37}, {"request", req}}, "lang40", kGarrison, false, kWatch, Visit::Other},
        {{{"xllx", 38}}, "lang42", plus(kPoint, {kGoods, kGain}), false, kNone, Visit::None},
        {{{"xllx", 38}, {"G", 5}, {"request", req}},
         "lang41",
         plus(kPoint, {kGoods, kGain, kMerit}),
         false,
         kWatch,
         Visit::None},
        {{{"xllx", 39}}, "lang44", kPoint, false, kNone, Visit::None},
        {{{"xllx", 39}, {"G", 5}, {"request", req}},
         "lang43",
         plus(kPoint, std::vector<Arg>{kMerit}),
         false,
         kWatch,
         Visit::None},
        {{{"xllx", 40}}, "lang46", plus(kPoint, std::vector<Arg>{kGain}), false, kNone, Visit::None},
        {{{"xllx", 40}, {"G", 5}, {"request", req}},
         "lang45",
         plus(kPoint, {kGain, kMerit}),
         false,
         kWatch,
         Visit::None},
        {{{"xllx", 41}, {"request", req}}, "lang47", kPoint, false, kNone, Visit::None},
        {{{"xllx", 42}}, "lang49", plus(kGarrison, std::vector<Arg>{kGoods}), false, kNone, Visit::Other},
        {{{"xllx", 42}, {"G", 5}, {"request", req}},
         "lang48",
         plus(kGarrison, {kGoods, kMerit}),
         false,
         kWatch,
         Visit::Other},
        {{{"xllx", 43}, {"request", req}}, "lang50", kGarrison, false, kWatch, Visit::Other},
        {{{"xllx", 44}, {"request", req}},
         "lang51",
         plus(kPoint, std::vector<Arg>{kAgain}),
         false,
         kNone,
         Visit::None},
        {{{"xllx", 45}, {"request", req}},
         "lang52",
         plus(kPoint, std::vector<Arg>{kGoods}),
         false,
         kNone,
         Visit::None},
        {{{"xllx", 46}, {"request", req}}, "lang53", kPoint, false, kNone, Visit::None},
        {{{"xllx", 47}, {"request", req}}, "lang54", kPoint, false, kNone, Visit::None},
        {{{"xllx", 48}, {"request", req}},
         "lang55",
         plus(kPoint, std::vector<Arg>{kGoods}),
         false,
         kNone,
         Visit::None},
        {{{"xllx", 49}, {"request", req}}, "lang56", kPoint, false, kNone, Visit::None},
        {{{"xllx", 50}, {"request", req}},
         "lang57",
         plus(kPoint, std::vector<Arg>{kAgain}),
         false,
         kNone,
         Visit::None},
        {{{"xllx", 51}, {"request", req}}, "lang58", kPoint, false, kNone, Visit::None},
        {{{"xllx", 52}, {"request", req}},
         "lang59",
         plus(kPoint, std::vector<Arg>{kAgain}),
         false,
         kNone,
         Visit::None},
        {{{"xllx", 53}, {"request", req}},
         "lang60",
         plus(kPoint, std::vector<Arg>{kGoods}),
         false,
         kNone,
         Visit::None},
        {{{"xllx", 54}, {"request", req}}, "lang61", kPoint, false, kNone, Visit::None},
        {{{"xllx", 55}}, "lang63", plus(kGarrison, std::vector<Arg>{kGoods}), false, kNone, Visit::Other},
        {{{"xllx", 55}, {"G", 5}, {"request", req}},
         "lang62",
         plus(kGarrison, {kGoods, kMerit}),
         false,
         kWatch,
         Visit::Other},
        {{{"xllx", 56}}, "lang64", kGarrison, false, kNone, Visit::Other},
        {{{"xllx", 56}, {"G", 5}, {"request", req}},
         "lang74",
         plus(kGarrison, std::vector<Arg>{kMerit}),
         false,
         kWatch,
         Visit::Other},
        {{{"xllx", 57}, {"request", req}}, "lang65", {{"R", V}, {"X", W}}, false, kNone, Visit::None},
        {{{"xllx", 58}}, "lang67", plus(kPoint, {kAgain, kGain, kAgain}), false, kNone, Visit::None},
        {{{"xllx", 58}, {"G", 5}, {"request", req}},
         "lang66",
         plus(kPoint, {kAgain, kGain, kAgain, kMerit}),
         false,
         kWatch,
         Visit::None},
        {{{"xllx", 59}}, "lang69", {{"X", W}, {"Y", V}, {"A", W}}, false, kNone, Visit::Other},
        {{{"xllx", 59}, {"G", 5}, {"request", req}},
         "lang68",
         {{"X", W}, {"Y", V}, {"A", W}, kMerit},
         false,
         kWatch,
         Visit::Other},
        {{{"xllx", 60}}, "lang71", {{"X", W}, {"Y", V}, {"A", W}}, false, kNone, Visit::Other},
        {{{"xllx", 60}, {"G", 5}, {"request", req}},
         "lang70",
         {{"X", W}, {"Y", V}, {"A", W}, kMerit},
         false,
         kWatch,
         Visit::Other},
        {{{"xllx", 61}, {"request", req}}, "lang72", {{"X", W}, {"J", V}}, false, kNone, Visit::None},
        {{{"xllx", 62}}, "lang76", plus(kGarrison, std::vector<Arg>{kGoods}), false, kNone, Visit::Other},
        {{{"xllx", 62}, {"G", 5}, {"request", req}},
         "lang75",
         plus(kGarrison, {kGoods, kMerit}),
         false,
         kWatch,
         Visit::Other},
        {{{"xllx", 63}, {"request", req}}, "lang77", kGarrison, false, kWatch, Visit::Other},
        {{{"xllx", 64}}, "lang79", plus(kPoint, {kGoods, kGain}), false, kNone, Visit::None},
        {{{"xllx", 64}, {"G", 5}, {"request", req}},
         "lang78",
         plus(kPoint, {kGoods, kGain, kMerit}),
         false,
         kWatch,
         Visit::None},
        {{{"xllx", 65}}, "lang81", kPoint, false, kNone, Visit::None},
        {{{"xllx", 65}, {"G", 5}, {"request", req}},
         "lang80",
         plus(kPoint, std::vector<Arg>{kMerit}),
         false,
         kWatch,
         Visit::None},
        {{{"xllx", 66}}, "lang83", plus(kPoint, std::vector<Arg>{kGain}), false, kNone, Visit::None},
        {{{"xllx", 66}, {"G", 5}, {"request", req}},
         "lang82",
         plus(kPoint, {kGain, kMerit}),
         false,
         kWatch,
         Visit::None},
        {{{"xllx", 67}, {"request", req}}, "lang84", kPoint, false, kNone, Visit::None},
        {{{"xllx", 68}, {"request", req}}, "lang85", kPoint, false, kNone, Visit::None},
        {{{"xllx", 69}}, "lang86", kGarrison, false, kNone, Visit::Other},
        {{{"xllx", 69}, {"G", 5}, {"request", req}},
         "lang87",
         plus(kGarrison, std::vector<Arg>{kMerit}),
         false,
         kWatch,
         Visit::Other},
    };
}

// The expected content of the row's wjInfo. The ids are Json so that they compare with the
// record's own values; a wjId of 0 means that the visit has no general.
struct Visited {
    Json playerId;
    std::string playerMc;
    Json wjId;
};

// City is the only visit with a single button; Both, Second and Other differ in whose ids they
// use, not in their buttons.
std::vector<std::string> visitButtons(Visit v) {
    if (v == Visit::None) return {};
    if (v == Visit::City) return kCity;
    return kBoth;
}

// The values are those of baseRecord, so a changed id or name there has to be changed here as
// well.
Visited visitedOf(Visit v) {
    switch (v) {
    case Visit::City:
        // The base record does hold wjwjid1 2001, so the 0 here checks that a city visit takes no
        // general from it.
        return {1001, "甲方", 0};
    case Visit::Both:
        return {1001, "甲方", 2001};
    case Visit::Second:
        return {1002, "乙方", 2002};
    case Visit::Other:
        return {1003, "丙方", 2003};
    default:
        // Reached for None only, and the caller compares no record in that case.
        return {};
    }
}

// Makes a real MsgItem out of the assets and puts it on the stage, so that positions, bounds and
// taps are the ones a player would meet.
class LetterRowTest : public LocalStage {
  protected:
    std::shared_ptr<MsgItem> makeRow() {
        auto row = rt::Assets::instance().createAs<MsgItem>("MsgItem");
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. The tests assert the result themselves before using it.
        EXPECT_TRUE(row);
        if (row) stage().addChild(row);
        return row;
    }
    static rt::TextField& field(const MsgItem& row, const char* name) {
        // The result is dereferenced unchecked, so the name must be that of a text field in the
        // clip.
        return *row.child<rt::TextField>(name);
    }
    static std::vector<std::string> buttonNames(const MsgItem& row) {
        std::vector<std::string> names;
        for (const auto& b : row.buttons()) {
            // Checked on the way, so a button that is listed but not attached to the row fails
            // here and not only in a test that taps it.
            EXPECT_EQ(b->parent(), &row) << b->name();
            names.push_back(b->name());
        }
        return names;
    }
    static void tapCentre(const rt::DisplayObject& obj) {
        // The tap goes by position and not straight to the object, so the button must really lie
        // where its bounds say.
        auto b = obj.getBounds(nullptr);
        stage().tap(b.x + b.width / 2, b.y + b.height / 2);
    }
};

TEST_F(LetterRowTest, EveryKindShowsItsTextColoursAndButtons) {
    // One row takes all the letters in turn, so a button, colour or text left over from the letter
    // before shows up as a failure of the next one.
    auto row = makeRow();
    ASSERT_TRUE(row);
    for (const Case& c : kindCases()) {
        const Json record = recordOf(c.extra);
        // Adds the case's own fields to each failure message below, as the loop would otherwise
        // not say which letter failed.
        SCOPED_TRACE(c.extra.dump());
        row->setInfo(record);
        const auto& msg = field(*row, "_msgTxt");
        const std::string expected = expectedMessage(c, record);
        if (c.plain) {
            // Text and markup are both compared. For gkmc the characters <b>虎牢关</b> must be
            // readable in text(), and htmlText() must hold them escaped; a message set as markup
            // would lose the tags in the first and differ in the second.
            EXPECT_EQ(msg.text(), expected);
            EXPECT_EQ(msg.htmlText(), Lang::escapeHtml(expected)) << "set as plain text";
        } else {
            EXPECT_EQ(msg.htmlText(), expected);
        }
        EXPECT_TRUE(msg.wordWrap());

        std::vector<std::string> all = c.actions;
        for (const auto& v : visitButtons(c.visit))
            all.push_back(v);
        // Fatal on a mismatch, because the loops below index the row's buttons by the expected
        // counts.
        ASSERT_EQ(buttonNames(*row), all);
        // Actions stand in a column at the text's right edge, from 10 below its top,
        // 40 apart; visit buttons at 115, 115 apart from the text's left edge.
        for (size_t i = 0; i < c.actions.size(); ++i) {
            const auto& b = row->buttons()[i];
            EXPECT_EQ(b->x(), msg.x() + msg.width()) << b->name();
            // With two actions the first stands 10 below the text's top and the second 50 below
            // it.
            EXPECT_EQ(b->y(), msg.y() + 10 + 40 * static_cast<double>(i)) << b->name();
        }
        for (size_t slot = 0; slot < visitButtons(c.visit).size(); ++slot) {
            // Visit buttons follow the actions in the list. For kind 12 with a request, index 0 is
            // GuanzhanBtn, index 1 is ChengciBtn at the text's left edge and index 2 is WujiangBtn
            // 115 further right.
            const auto& b = row->buttons()[c.actions.size() + slot];
            EXPECT_EQ(b->x(), msg.x() + 115 * static_cast<double>(slot)) << b->name();
            EXPECT_EQ(b->y(), 115) << b->name();
        }
        // Not compared without visit buttons, since the row then keeps the record of an earlier
        // letter.
        if (c.visit != Visit::None) {
            const Visited want = visitedOf(c.visit);
            EXPECT_EQ(row->wjInfo().playerId, want.playerId);
            EXPECT_EQ(row->wjInfo().playerMc, want.playerMc);
            EXPECT_EQ(row->wjInfo().wjId, want.wjId);
        }
        // The row must hand back the letter as it came, with its types: a kind given as "12" stays
        // a string.
        EXPECT_EQ(row->msgInfo(), record);
    }
}

// Word for word, the texts whose shape the kind table could get wrong.
TEST_F(LetterRowTest, SomeLettersWordForWord) {
    auto row = makeRow();
    ASSERT_TRUE(row);
    // The general's name in its colour, written out by hand so that this test does not lean on
    // expectedMessage.
    const std::string x = "<font color=\"#c11f0d\">赵云</font>";
    struct {
        Json extra;
        std::string shows;
    } cases[] = {
        {{{"xllx", 61}},
         "您在\"" + x + "\"活动中荣获得分王称号，获得【<font color=\"#9966\">金锭</font>】！"},
        {{{"xllx", 57}}, "群雄逐鹿<font color=\"#9966\">铜矿</font>活动结束，" + x + "正在返回。"},
        {{{"xllx", 16}, {"B", 800}},
         "<font color=\"#586fa\">甲方</font>带领武将<font "
         "color=\"#c11f0d\">关羽</font>揭竿而起，成功推翻了您的统治，"
         "您此次占领总共获得了<font color=\"#9966\">800</font>铜钱。"},
        {{{"xllx", 28}, {"pm", 0}}, "您<i>本周</i>擂台排名为2000名以外，共获得爵位声望50。"},
        {{{"xllx", 8}}, "8消息类型不存在"},
    };
    for (const auto& c : cases) {
        row->setInfo(recordOf(c.extra));
        const auto& msg = field(*row, "_msgTxt");
        // A message with a font tag is compared as markup, any other as characters. Kind 28 falls
        // in the second group, so its <i> must be readable in the text.
        const bool plain = msg.htmlText().find("<font") == std::string::npos;
        EXPECT_EQ(plain ? msg.text() : msg.htmlText(), c.shows) << c.extra.dump();
    }
}

TEST_F(LetterRowTest, TheTableCoversEveryKind) {
    // A guard on the table above: each kind from 1 to 69 has a case.
    std::vector<bool> seen(70, false);
    for (const Case& c : kindCases()) {
        // Read as a number the tolerant way, since kind 12 also appears in the table as the string
        // "12".
        const int32_t kind = rt::clampToInt(c.extra.at("xllx"));
        // The table also holds 0, 70 and -1 as kinds without a letter; they are passed over, which
        // keeps the index inside the 70 entries.
        if (kind >= 1 && kind <= 69) seen[static_cast<size_t>(kind)] = true;
    }
    // This asks for one case per kind and cannot tell whether a variant is missing, such as kind
    // 29 with both B and G.
    for (int kind = 1; kind <= 69; ++kind)
        EXPECT_TRUE(seen[static_cast<size_t>(kind)]) << kind;
}

TEST_F(LetterRowTest, KindsAreWholeNumbersHeldAtTheRangeEnds) {
    auto row = makeRow();
    ASSERT_TRUE(row);
    // Values past either end are held there: 2147483648 is one above the largest kind and shows as
    // 2147483647, while -2147483648 is the lower end itself and passes unchanged. Text that is no
    // number and null both count as 0, and 8.9 is cut to 8, not rounded to 9. All these kinds have
    // no letter, so the number itself can be read from the message.
    struct {
        Json xllx;
        std::string shows;
    } cases[] = {
        {4294967297.0, "2147483647消息类型不存在"}, // no wrap to kind 1
        {2147483648.0, "2147483647消息类型不存在"},
        {-2147483648.0, "-2147483648消息类型不存在"},
        {1e300, "2147483647消息类型不存在"},
        {"abc", "0消息类型不存在"},
        {Json(), "0消息类型不存在"},
        {8.9, "8消息类型不存在"},
    };
    for (const auto& c : cases) {
        row->setInfo(recordOf({{"xllx", c.xllx}}));
        EXPECT_EQ(field(*row, "_msgTxt").text(), c.shows) << c.xllx.dump();
        // An unknown kind must bring no buttons, although the base record holds every id a visit
        // would need.
        EXPECT_TRUE(row->buttons().empty());
    }
}

TEST_F(LetterRowTest, AHostileNameShowsAsTextInEveryMarkupKind) {
    // If a value reached the field as markup, this would become a link with a url and the tags
    // would vanish from the text.
    const std::string hostile = "<a href='event:x'>点我</a>";
    auto row = makeRow();
    ASSERT_TRUE(row);
    // One record serves all kinds: the loop below fills the fields that go into messages, and the
    // pass over the kinds changes only the fields that choose a variant.
    Json extra = Json::object();
    for (const char* f : {"wjmc1", "wjmc2", "wjwjmc1", "wjwjmc2", "lwmc",   "tqmc", "tqsl", "ss",
                          "X",     "L",     "R",       "Z",       "A",      "Y",    "E",    "B",
                          "G",     "J",     "gkmc",    "gknd",    "bossmc", "sj",   "hdsw", "xjnr"})
        extra[f] = hostile;
    for (int kind = 1; kind <= 69; ++kind) {
        extra["xllx"] = kind;
        // Kind 3 has a message for status 0 and 1 only, and here it takes the 0 variant.
        extra["status"] = kind == 3 ? 0 : 1;
        // Kind 4 has a message for types 1 to 3 only; without this its text would be empty and the
        // search below would fail.
        extra["type"] = 1;
        row->setInfo(recordOf(extra));
        const auto& msg = field(*row, "_msgTxt");
        const std::string shown = msg.text();
        // Kinds without a letter show just their number, so there is no value to look for.
        if (shown.find("消息类型不存在") != std::string::npos) continue;
        // The tags must be found in the visible characters, so a name that was stripped or
        // shortened fails as well as one that was read as markup.
        EXPECT_NE(shown.find(hostile), std::string::npos) << kind << ": " << shown;
        // No piece of the text may carry a url, which is what a link taken from the value would
        // leave behind.
        for (const auto& run : msg.runs())
            EXPECT_TRUE(run.url.empty()) << kind;
    }
}

TEST_F(LetterRowTest, DayLineAndTime) {
    auto row = makeRow();
    ASSERT_TRUE(row);
    // The day line counts from rq: 0 and null both read as today, and "3" counts like 3. Time is
    // shown as it came, whatever its type: 1230 becomes "1230", null becomes an empty text, and
    // tags stay visible. 4294967296 is 2 to the power of 32, which cut to 32 bits would be 0 and
    // read as today.
    struct {
        Json rq, time;
        std::string day, shownTime;
    } cases[] = {
        {0, "10:20", "今天", "10:20"},
        {3, "2026-12-25 08:00", "3天前", "2026-12-25 08:00"},
        {"3", 1230, "3天前", "1230"},
        {Json(), Json(), "今天", ""},
        {4294967296.0, "x", "2147483647天前", "x"}, // held, not wrapped back to today
        {1e300, "<b>t</b>", "2147483647天前", "<b>t</b>"},
    };
    for (const auto& c : cases) {
        // Kind 28 has no buttons and no visit, so only the two lines under test vary.
        row->setInfo(recordOf({{"xllx", 28}, {"rq", c.rq}, {"time", c.time}}));
        EXPECT_EQ(field(*row, "_dayTxt").text(), c.day) << c.rq.dump();
        EXPECT_EQ(field(*row, "_timeTxt").text(), c.shownTime) << c.time.dump();
    }
}

TEST_F(LetterRowTest, ANewLetterReplacesTheButtonsAndKeepsAnOldVisitRecord) {
    auto row = makeRow();
    ASSERT_TRUE(row);
    // The number of children before the first letter; coming back to it later shows that the old
    // buttons have left the row itself and not only its button list.
    const int bare = row->numChildren();
    row->setInfo(recordOf({{"xllx", 2}}));
    ASSERT_EQ(buttonNames(*row), (std::vector<std::string>{"JieshouBtn", "JujueBtn", "ChengciBtn"}));
    // Kept by copy, because the next setInfo replaces the list it is read from.
    const auto oldButton = row->buttons()[0];
    // The new letter brings a wjid1 of 77 but no visit buttons, so a row that refreshed its record
    // anyway would show 77 below and not 1001.
    row->setInfo(recordOf({{"xllx", 28}, {"pm", 3}, {"wjid1", 77}}));
    EXPECT_TRUE(row->buttons().empty());
    EXPECT_EQ(row->numChildren(), bare);
    EXPECT_FALSE(row->getChildByName("JieshouBtn"));
    EXPECT_EQ(row->wjInfo().playerId, 1001) << "no visit buttons: the record stays";

    // The old button no longer raises anything.
    int heard = 0;
    auto l = row->listen(MsgItem::JIE_SHOU, [&](rt::Event&) { ++heard; });
    rt::MouseEvent click(rt::ev::CLICK, 0, 0);
    // Sent straight to the button, since it is no longer part of the row and a tap by position
    // could not reach it.
    oldButton->dispatch(click);
    EXPECT_EQ(heard, 0);

    // A general-less city visit after a city-and-general one starts a fresh record.
    row->setInfo(recordOf({{"xllx", 12}}));
    EXPECT_EQ(row->wjInfo().wjId, 2001);
    // The base record still has a general's id of 2001, the same as the record left by kind 12.
    // The 0 below therefore shows that a city visit neither keeps the old general nor reads one
    // from the letter.
    row->setInfo(recordOf({{"xllx", 21}, {"wjid1", 55}, {"wjmc1", "戊方"}}));
    EXPECT_EQ(row->wjInfo().playerId, 55);
    EXPECT_EQ(row->wjInfo().playerMc, "戊方");
    EXPECT_EQ(row->wjInfo().wjId, 0);
}

// Listens to the reply names the row's events share.
class ReplyListener : public mvc::Mediator {
  public:
    ReplyListener() : mvc::Mediator("ReplyListener") {}
    std::vector<std::string> listNotificationInterests() const override {
        // Two of the row's event names double as notification names, so a row that sent its events
        // through the facade would be heard here.
        return {MsgItem::CHOU_JIANG, MsgItem::GUAN_ZHAN};
    }
    void handleNotification(const mvc::Notification& n) override { heard.push_back(n.getName()); }
    std::vector<std::string> heard;
};

TEST_F(LetterRowTest, ATapRaisesItsEventOnTheRowOnly) {
    mvc::Facade facade;
    // The listener's facade becomes the shared one, so a notification sent through the shared
    // instance would reach it.
    mvc::Facade::setInstance(&facade);
    auto listener = std::make_shared<ReplyListener>();
    facade.registerMediator(listener);
    auto row = makeRow();
    ASSERT_TRUE(row);
    // All eleven events are listened to during every tap, so a button that raises a second or a
    // wrong event is caught, not just one that raises none.
    const char* events[] = {MsgItem::CHOU_JIANG, MsgItem::GUAN_ZHAN, MsgItem::LIANG_QU,  MsgItem::HUI_KUI,
                            MsgItem::JIE_SHOU,   MsgItem::JU_JUE,    MsgItem::ZENG_SONG, MsgItem::QU_XIAO,
                            MsgItem::BANG_ZHU,   MsgItem::CHENG_CI,  MsgItem::WU_JIANG};
    std::vector<std::pair<std::string, std::string>> heard; // event, clickBtn
    // Holds what listen() returns until the end of the test, for all the events at once.
    std::vector<rt::Listener> hooks;
    for (const char* e : events)
        hooks.push_back(row->listen(e, [&](rt::Event& ev) {
            // The event must name the row as its target and not the button, because a listener
            // gets the letter from the row.
            EXPECT_EQ(ev.target(), row.get());
            auto* target = dynamic_cast<MsgItem*>(ev.targetObject());
            ASSERT_TRUE(target);
            // Read inside the handler, so clickBtn has to be set before the event is raised and
            // not after it.
            heard.emplace_back(ev.type(), target->clickBtn() ? target->clickBtn()->name() : "");
        }));
    struct {
        Json extra;
        std::string button, event;
    } cases[] = {
        {{{"xllx", 1}, {"cj", 1}}, "ChoujiangBtn", "CHOU_JIANG"},
        {{{"xllx", 36}, {"request", 1}}, "GuanzhanBtn", "GUAN_ZHAN"},
        {{{"xllx", 3}, {"status", 0}}, "LinquBtn", "LIANG_QU"},
        {{{"xllx", 3}, {"status", 1}}, "HuikuiBtn", "HUI_KUI"},
        {{{"xllx", 2}}, "JieshouBtn", "JIE_SHOU"},
        {{{"xllx", 4}, {"type", 2}}, "JujueBtn", "JU_JUE"},
        {{{"xllx", 11}}, "ZensongBtn", "ZENG_SONG"},
        {{{"xllx", 7}}, "QuxiaoBtn", "QU_XIAO"},
        {{{"xllx", 7}}, "BangzhuBtn", "BANG_ZHU"},
        {{{"xllx", 36}, {"request", 1}}, "ChengciBtn", "CHENG_CI"},
        {{{"xllx", 36}, {"request", 1}}, "WujiangBtn", "WU_JIANG"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the comparison below allows exactly one event per tap.
        heard.clear();
        row->setInfo(recordOf(c.extra));
        auto button = row->getChildByName(c.button);
        ASSERT_TRUE(button) << c.button;
        tapCentre(*button);
        EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{{c.event, c.button}}));
        // The tapped button stays on record after the event has been handled.
        EXPECT_EQ(row->clickBtn(), button);
    }
    // After all the taps nothing has arrived as a notification, not even for the two names the
    // listener asks for.
    EXPECT_TRUE(listener->heard.empty());
    // The listener does hear the notifications themselves.
    facade.sendNotification(MsgItem::GUAN_ZHAN);
    // The counter-check: without it the empty list above could just mean that the listener was
    // never connected.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"GUAN_ZHAN"}));
}

TEST_F(LetterRowTest, TheFullestRowKeepsItsButtonsInsideAndOffTheText) {
    auto row = makeRow();
    ASSERT_TRUE(row);
    // Kind 2 has two actions and one visit button; kinds 36 and 12 with a request have one action
    // and two visit buttons. Together they use both action places and both visit places.
    for (const Json& extra :
         {Json{{"xllx", 2}}, Json{{"xllx", 36}, {"request", 1}}, Json{{"xllx", 12}, {"request", 1}}}) {
        row->setInfo(recordOf(extra));
        // All bounds are taken in the row's own coordinates, so they can be compared with each
        // other wherever the row stands.
        const auto text = field(*row, "_msgTxt").getBounds(row.get());
        const auto panel = row->getChildByName("bg")->getBounds(row.get());
        const auto& buttons = row->buttons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            const auto b = buttons[i]->getBounds(row.get());
            EXPECT_GE(b.x, panel.x) << buttons[i]->name();
            EXPECT_LE(b.x + b.width, panel.x + panel.width) << buttons[i]->name();
            EXPECT_LE(b.y + b.height, panel.y + panel.height) << buttons[i]->name();
            // Touching counts as apart. The action buttons start exactly at the text's right edge,
            // so a strict comparison would fail each of them.
            const bool apart = b.x >= text.x + text.width || b.y >= text.y + text.height;
            EXPECT_TRUE(apart) << buttons[i]->name() << " covers the message";
            // Comparing only with the buttons before this one tests each pair once and never a
            // button with itself.
            for (size_t j = 0; j < i; ++j) {
                const auto o = buttons[j]->getBounds(row.get());
                // Two boxes are clear when one ends at or before the start of the other, in either
                // direction.
                const bool clear = b.x >= o.x + o.width || o.x >= b.x + b.width || b.y >= o.y + o.height ||
                                   o.y >= b.y + b.height;
                EXPECT_TRUE(clear) << buttons[i]->name() << " over " << buttons[j]->name();
            }
        }
    }
}

// Five long names and range-end numbers in one letter still fit the message box.
TEST_F(LetterRowTest, LongestLettersStayLegible) {
    auto row = makeRow();
    ASSERT_TRUE(row);
    const std::string name = "长长长长长长长名";
    // Laid over the base record, so fields that are not named here, such as the ids, keep their
    // usual values.
    Json extra = Json::object();
    for (const char* f : {"wjmc1", "wjmc2", "wjwjmc1", "wjwjmc2", "X", "R", "Z", "A", "E", "B"})
        extra[f] = name;
    // The largest 32-bit number, the longest positive one these fields can show within that range.
    // Being above 0 it also selects the variants that name G, which are the longer ones.
    extra["G"] = 2147483647;
    extra["L"] = 2147483647;
    // Brings the watch button where the kind has one, so the text is checked beside its buttons.
    extra["request"] = 1;
    // Kind 42 takes X, L, R, Z, A, B and G, which makes five long names and two ten-digit numbers
    // in one message. Kind 58 repeats X three times, and kind 2 is the short letter with the
    // fullest column of actions.
    for (int kind : {29, 42, 55, 58, 62, 14, 2}) {
        extra["xllx"] = kind;
        row->setInfo(recordOf(extra));
        // The panel is the row's own background in stage coordinates, so text that leaves it
        // counts even where the stage still has room. The empty last list means that nothing may
        // lie over a text.
        legibility::Scope scope{row.get(), row->getChildByName("bg")->getBounds(nullptr), {}};
        const auto found = legibility::offences(*row, scope);
        EXPECT_TRUE(found.empty()) << legibility::report("letter " + std::to_string(kind), found);
    }
}

} // namespace
