/*
 * Turns a letter record into the message and buttons its row shows. Control starts at of(), which
 * reads the kind from xllx and looks it up in a fixed table. A listed kind is built by fromRow();
 * other kinds go to special(), which chooses by further fields of the record and falls back to
 * unknown(). Both builders pass a language key and an ordered list of field names to fill(), which
 * fetches the values and, for markup messages, asks colourOf() how to dress them. The table is the
 * only state kept between calls, and it does not change once built.
 */
#include "ui/MsgItemKinds.h"

#include "Lang.h"
#include "lang/ui/MsgItemLang.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

// One kind of the table. `extra`, when set in the record, picks `keyWithExtra`
// and is filled in last.
struct MsgItemKinds::Row {
    // The defaults let a table entry stop after the last argument it needs. An entry that names an
    // extra must also give keyWithExtra, because fromRow() makes a string from that pointer when
    // the extra is present, and a null there is undefined behaviour.
    Row(int32_t kind, const char* key, std::vector<std::string> fields, const char* extra = nullptr,
        const char* keyWithExtra = nullptr, bool watch = false, std::vector<std::string> actions = {},
        Visit visit = {})
        : kind(kind), key(key), fields(std::move(fields)), extra(extra), keyWithExtra(keyWithExtra),
          watch(watch), actions(std::move(actions)), visit(visit) {}
    int32_t kind;
    const char* key;
    // Names of record fields, in the order their values are handed to the language text. A name
    // listed twice, like X in kPointBack, hands over its value twice, so reordering or removing
    // duplicates would shift the values after it.
    std::vector<std::string> fields;
    const char* extra;
    const char* keyWithExtra;
    // Offers the watch button, but only for a record that also has a request field.
    bool watch;
    std::vector<std::string> actions;
    Visit visit;
};

namespace {

using Visit = MsgItemKinds::Visit;

// Without a general field the row gets a city button but no general button.
const Visit kCity{"wjid1", "wjmc1"};
const Visit kCityGeneral{"wjid1", "wjmc1", "wjwjid1"};
const Visit kSecondPlayer{"wjid2", "wjmc2", "wjwjid2"};
const Visit kOtherPlayer{"ZID", "Z", "AID"};

const std::vector<std::string> kByAndWith{"wjmc1", "wjwjmc1"};
const std::vector<std::string> kByWithOver{"wjmc1", "wjwjmc1", "wjmc2"};
const std::vector<std::string> kPoint{"X", "L", "R"};
const std::vector<std::string> kPointBack{"X", "L", "R", "X"};
const std::vector<std::string> kGarrison{"X", "L", "R", "Z", "A"};
const std::vector<std::string> kGarrisonLost{"X", "L", "R", "Z", "A", "B"};

constexpr const char* kWatch = "GuanzhanBtn";

} // namespace

// Finds the table entry of a kind by linear search, or null when the kind is not listed. The table
// is built on the first call and lives until the program ends, so the returned pointer stays
// valid. The first match wins, so a kind must be listed once only.
const MsgItemKinds::Row* MsgItemKinds::rowOf(int32_t kind) {
    // Kinds 1, 3, 4, 20, 26, 28, 29 and 32 choose by other fields (special()).
    static const std::vector<Row> rows = {
        {2, "lang4", {"wjmc1"}, nullptr, nullptr, false, {"JieshouBtn", "JujueBtn"}, kCity},
        {5, "lang8", {"wjmc1", "wjmc2", "lwmc"}, nullptr, nullptr, false, {}, kCity},
        {6, "lang9", {"wjmc1", "wjwjmc1"}, nullptr, nullptr, false, {}, kCity},
        {7, "lang10", {"wjmc1"}, nullptr, nullptr, false, {"BangzhuBtn", "QuxiaoBtn"}, kCity},
        {11, "lang12", {"wjmc1", "lwmc"}, nullptr, nullptr, false, {"ZensongBtn", "QuxiaoBtn"}, kCity},
        {12, "lang131", kByAndWith, "G", "lang13", true, {}, kCityGeneral},
        {13, "lang14", kByAndWith, nullptr, nullptr, true, {}, kCityGeneral},
        {14, "lang151", kByWithOver, "G", "lang15", true, {}, kCityGeneral},
        {15, "lang16", kByWithOver, nullptr, nullptr, true, {}, kCityGeneral},
        {16, "lang18", kByAndWith, "B", "lang17", true, {}, kCityGeneral},
        {17, "lang19", kByAndWith, nullptr, nullptr, true, {}, kCityGeneral},
        {18, "lang20", {"wjmc1", "wjmc2", "wjwjmc2"}, nullptr, nullptr, true, {}, kSecondPlayer},
        {19, "lang21", {"wjmc1", "wjmc2", "wjwjmc2"}, nullptr, nullptr, true, {}, kSecondPlayer},
        {21, "lang22", {"wjmc1", "tqsl"}, nullptr, nullptr, false, {}, kCity},
        {22, "lang23", {"wjmc1", "tqsl"}, nullptr, nullptr, false, {}, kCity},
        {23, "lang24", {"wjmc1", "tqmc", "tqsl"}, nullptr, nullptr, false, {}, kCity},
        {27, "lang26", kByWithOver, nullptr, nullptr, true, {}, kCityGeneral},
        {30, "lang32", kByWithOver, nullptr, nullptr, true, {}, kCityGeneral},
        {31, "lang33", {"wjmc1", "ss"}, nullptr, nullptr, false, {}, kCity},
        // The marches to resource points and contested sites.
        {34, "lang35", {"X", "L", "R", "X", "E"}, "G", "lang34", true},
        {35, "lang37", kPointBack, "G", "lang36", true},
        {36, "lang39", kGarrison, "G", "lang38", true, {}, kOtherPlayer},
        {37, "lang40", kGarrison, nullptr, nullptr, true, {}, kOtherPlayer},
        {38, "lang42", {"X", "L", "R", "B", "E"}, "G", "lang41", true},
        {39, "lang44", kPoint, "G", "lang43", true},
        {40, "lang46", {"X", "L", "R", "E"}, "G", "lang45", true},
        {41, "lang47", kPoint},
        {42, "lang49", kGarrisonLost, "G", "lang48", true, {}, kOtherPlayer},
        {43, "lang50", kGarrison, nullptr, nullptr, true, {}, kOtherPlayer},
        {44, "lang51", kPointBack},
        {45, "lang52", {"X", "L", "R", "B"}},
        {46, "lang53", kPoint},
        {47, "lang54", kPoint},
        {48, "lang55", {"X", "L", "R", "B"}},
        {49, "lang56", kPoint},
        {50, "lang57", kPointBack},
        {51, "lang58", kPoint},
        {52, "lang59", kPointBack},
        {53, "lang60", {"X", "L", "R", "B"}},
        {54, "lang61", kPoint},
        {55, "lang63", kGarrisonLost, "G", "lang62", true, {}, kOtherPlayer},
        {56, "lang64", kGarrison, "G", "lang74", true, {}, kOtherPlayer},
        {57, "lang65", {"R", "X"}},
        {58, "lang67", {"X", "L", "R", "X", "E", "X"}, "G", "lang66", true},
        {59, "lang69", {"X", "Y", "A"}, "G", "lang68", true, {}, kOtherPlayer},
        {60, "lang71", {"X", "Y", "A"}, "G", "lang70", true, {}, kOtherPlayer},
        {61, "lang72", {"X", "J"}},
        {62, "lang76", kGarrisonLost, "G", "lang75", true, {}, kOtherPlayer},
        {63, "lang77", kGarrison, nullptr, nullptr, true, {}, kOtherPlayer},
        {64, "lang79", {"X", "L", "R", "B", "E"}, "G", "lang78", true},
        {65, "lang81", kPoint, "G", "lang80", true},
        {66, "lang83", {"X", "L", "R", "E"}, "G", "lang82", true},
        {67, "lang84", kPoint},
        {68, "lang85", kPoint},
        {69, "lang86", kGarrison, "G", "lang87", true, {}, kOtherPlayer},
    };
    for (const Row& row : rows)
        if (row.kind == kind) return &row;
    return nullptr;
}

MsgItemKinds::Letter MsgItemKinds::of(const Json& record) {
    const int32_t kind = rt::clampToInt(field(record, "xllx"));
    if (const Row* row = rowOf(kind)) return fromRow(*row, kind, record);
    // Kinds listed in neither place, such as 8 or 33, also come this way and end in unknown().
    return special(kind, record);
}

// Picks the colour by field name, with two vocabularies split at kind 34. From 34 on, a field
// always gets a colour: in kind 36, X and A are GENERAL, Z is PLAYER, and L, R and G are VALUE.
// Below 34, names outside the lists, such as lwmc or tqsl, get none.
std::optional<uint32_t> MsgItemKinds::colourOf(int32_t kind, const std::string& f) {
    if (kind >= 34) {
        if (f == "X" || f == "A") return GENERAL;
        if (f == "Z") return PLAYER;
        return VALUE;
    }
    // These two exceptions must come before the general name rules, which would otherwise colour
    // them as PLAYER and GENERAL.
    if ((kind == 5 && f == "wjmc2") || (kind == 6 && f == "wjwjmc1")) return std::nullopt;
    if (f == "wjmc1" || f == "wjmc2") return PLAYER;
    if (f == "wjwjmc1" || f == "wjwjmc2") return GENERAL;
    if (f == "G" || f == "B") return VALUE;
    return std::nullopt;
}

// Builds the letter of a table entry. For kind 12 without G, the fields wjmc1 and wjwjmc1 go into
// lang131; with G present, the fields become wjmc1, wjwjmc1, G and the key becomes lang13. Field
// list and key have to change together, since the text is chosen for that set of values.
MsgItemKinds::Letter MsgItemKinds::fromRow(const Row& row, int32_t kind, const Json& record) {
    std::vector<std::string> fields = row.fields;
    const char* key = row.key;
    if (row.extra && present(record, row.extra)) {
        fields.emplace_back(row.extra);
        key = row.keyWithExtra;
    }
    // The actions are copied into the letter, so the insertion below leaves the shared table entry
    // untouched.
    Letter letter{fill(kind, key, fields, record, false), false, row.actions, row.visit};
    // Actions are listed top first, so inserting at the front puts the watch button above any
    // others.
    if (row.watch && present(record, "request")) letter.actions.insert(letter.actions.begin(), kWatch);
    return letter;
}

// Handles the kinds whose text or buttons depend on more than one optional field. Wherever fill()
// is used, its last argument must agree with the letter's plain flag: plain values are not
// escaped, so showing them as markup would let their characters be read as tags.
MsgItemKinds::Letter MsgItemKinds::special(int32_t kind, const Json& record) {
    switch (kind) {
    case 1:
    case 26: {
        const char* key = kind == 1 ? "lang3" : "lang25";
        // The letter's plain flag is left at its default, true, which matches the true given to
        // fill().
        Letter letter{fill(kind, key, {"gkmc", "gknd", "bossmc"}, record, true)};
        if (rt::toNumber(field(record, "cj")) == 1) letter.actions.emplace_back("ChoujiangBtn");
        return letter;
    }
    case 3: {
        const int32_t status = rt::clampToInt(field(record, "status"));
        Letter letter{{}, false, {}, kCity};
        // Any other status leaves an empty message and no action buttons, but the city button is
        // still offered.
        if (status != 0 && status != 1) return letter;
        letter.message = fill(kind, status == 0 ? "lang5" : "lang6", {"wjmc1", "lwmc"}, record, false);
        letter.actions.emplace_back(status == 0 ? "LinquBtn" : "HuikuiBtn");
        return letter;
    }
    case 4: {
        const int32_t type = rt::clampToInt(field(record, "type"));
        Letter letter{{}, false, {}, kCity};
        if (type != 1 && type != 2 && type != 3) return letter;
        // Types 1 and 3 share lang5 with status 0 of kind 3; type 2 has its own text. All three
        // offer the same two buttons.
        letter.message = fill(kind, type == 2 ? "lang7" : "lang5", {"wjmc1", "lwmc"}, record, false);
        letter.actions = {"LinquBtn", "JujueBtn"};
        return letter;
    }
    case 20:
        // The message is the record's own text, with no language key; kind 32 differs only in
        // offering no button.
        return Letter{asText(record, "xjnr"), true, {"LinquBtn"}};
    case 32:
        return Letter{asText(record, "xjnr"), true};
    case 28: {
        // Without a positive pm there is no rank to show, so the other text is used and pm is left
        // out of its values.
        const bool ranked = rt::clampToInt(field(record, "pm")) > 0;
        if (ranked) return Letter{fill(kind, "lang27", {"sj", "pm", "hdsw"}, record, true)};
        return Letter{fill(kind, "lang73", {"sj", "hdsw"}, record, true)};
    }
    case 29: {
        std::vector<std::string> fields = kByWithOver;
        // Two independent optional fields give four texts: lang28 for neither, lang29 for B alone,
        // lang30 for G alone, lang31 for both. B is appended before G, so with both present the
        // values run wjmc1, wjwjmc1, wjmc2, B, G.
        const bool copper = present(record, "B"), merit = present(record, "G");
        if (copper) fields.emplace_back("B");
        if (merit) fields.emplace_back("G");
        const char* key = copper ? (merit ? "lang31" : "lang29") : (merit ? "lang30" : "lang28");
        Letter letter{fill(kind, key, fields, record, false), false, {}, kCityGeneral};
        if (present(record, "request")) letter.actions.emplace_back(kWatch);
        return letter;
    }
    default:
        return unknown(kind);
    }
}

// Names the unrecognised kind by its number in a plain message, without buttons, so a new kind
// still gives a readable row.
MsgItemKinds::Letter MsgItemKinds::unknown(int32_t kind) {
    return Letter{Lang::getLang(&MsgItemLang::table(), "lang11", kind), true};
}

// Collects one value per field name, in list order, and has the language table put them into the
// text of the key. With plain set, values go in as they are; otherwise each is either wrapped in
// its colour or escaped.
std::string MsgItemKinds::fill(int32_t kind, const std::string& key, const std::vector<std::string>& fields,
                               const Json& record, bool plain) {
    Json values = Json::array();
    for (const std::string& f : fields) {
        std::string text = asText(record, f.c_str());
        if (plain) {
            values.push_back(std::move(text));
        } else if (auto colour = colourOf(kind, f)) {
            values.push_back(Lang::getColorHtml(std::vector<Lang::ColorRun>{{Json(text), *colour}}));
        } else {
            // The finished message is read as markup, so a character such as < in an uncoloured
            // value must not start a tag.
            values.push_back(Lang::escapeHtml(text));
        }
    }
    return Lang::getLangList(&MsgItemLang::table(), key, values);
}
