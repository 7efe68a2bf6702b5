#include "view/ZydInfoMediator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/ZydInfoMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/ResProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/PopUpMediator.h"
#include "view/ResListMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;
using Lang_ = ZydInfoMediatorLang;
using Event = ReceiveServerEvent;

namespace {

const ClipOf kClip{"PlunderInfoMc", "PlunderInfoMc"};
const char* const kProduct = "ChanChuItem";
const std::string kShop = "StoreMediator";
const std::string kGeneralInfo = "WuJiangInfo_messageBox_Mediator";
// A visit from a detail.
constexpr uint32_t kVisitType = 7;
constexpr double kScreenWidth = GameProxy::gameWidth;
constexpr double kDigitWidth = 10.6;

// The buttons in the order of the table, and which show for each type.
constexpr const char* kButtons[] = {"btn_ql", "btn_ld", "btn_zl",  "btn_cl", "btn_fh",
                                    "btn_sh", "btn_wj", "btn_jl", "btn_wj2", "btn_jl2"};
constexpr bool kShown[3][10] = {
    {false, false, false, true, true, true, false, true, true, true},   // own
    {false, false, true, false, true, false, false, false, true, true}, // unheld
    {true, true, true, false, true, false, true, true, true, true},     // another player's
};

const std::string& kindName(int32_t kind) {
    static const std::string none;
    static const std::string* names[] = {&none, &Lang_::s_cy, &Lang_::s_lt, &Lang_::s_sl, &Lang_::s_sq,
                                         &Lang_::s_zz};
    return kind >= 0 && kind <= 5 ? *names[kind] : none;
}

// A name of the reply that is there: neither missing nor empty nor 0.
bool named(const Json& record, const char* key) {
    const Json& v = field(record, key);
    if (v.is_null()) return false;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty() && v.get_ref<const std::string&>() != "0";
    if (v.is_number()) return rt::toNumber(v) != 0;
    return true;
}

// Colour and stars of a general's talent, as the general record derives them.
Json portraitOf(const Json& name, const Json& level, const Json& icon, const Json& talent) {
    const int64_t t = rt::clampToInt(rt::toNumber(talent));
    int64_t star = ((t % 5) + 5) % 5;
    if (star == 0) star = 5;
    const int64_t colour = (t - star) / 5 - 1;
    return Json{{"xm", name}, {"jb", level}, {"tx", icon}, {"color", colour}, {"star", star}};
}

Json number(double v) {
    if (std::trunc(v) == v && std::fabs(v) < 9e15) return static_cast<int64_t>(v);
    return v;
}

} // namespace

ZydInfoMediator::Price ZydInfoMediator::priceFor(int32_t qlcs) {
    const auto& cost = GameProxy::plunderCost(qlcs);
    return {cost.lp, cost.yb};
}

ZydInfoMediator::ZydInfoMediator(View view) : FullScreenMediator(NAME, std::move(view), kClip) {}

std::vector<std::string> ZydInfoMediator::listNotificationInterests() const {
    return {GameFacade::SECOND_TIMER, Event::RECEIVE_LEAVE_ZYD, Event::RECEIVE_HARVEST_ZYD, GameFacade::ALERT_OK,
            GameFacade::ALERT_CANCEL};
}

void ZydInfoMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    auto hold = keepAlive();
    if (name == GameFacade::SECOND_TIMER) {
        count(std::max(0.0, n.number()));
    } else if (name == Event::RECEIVE_LEAVE_ZYD) {
        onLeft(n.json());
    } else if (name == Event::RECEIVE_HARVEST_ZYD) {
        onHarvested(n.json());
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json());
    } else if (name == GameFacade::ALERT_CANCEL) {
        onAlertCancel(n.json());
    }
}

// ---- registration ----

void ZydInfoMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    // Back from a visited city: the list's owner kept before the visit.
    if (carries(status, "tuid")) tuid = asInt(status, "tuid");
    res_ = ModelTable::ensure<ResProxy>();
    user_ = facade.retrieve<UserInfoProxy>();
    game_ = facade.retrieve<GameProxy>();
    bag_ = facade.retrieve<BackageProxy>();
    if (!data.is_object()) data = Json::object();
    if (asNumber(data, "lx") == 2)
        type = UNHELD;
    else
        type = isPlayer(field(data, "wjid1")) ? OWN : OTHERS;
    chooser_ = rt::need<rt::MovieClip>(*thisMc, "mc_qlxz");
    if (chooser_) chooser_->setVisible(false);
    resume();
    ready();
    march_ = named(data, "jqwjmc");
    wire();
    drawButtons();
    drawTitle();
    drawProducts();
    drawGenerals();
    count(0);
    sendNotification(GameFacade::RENDER_OK);
}

void ZydInfoMediator::onHide() {
    tuid = 0;
}

// The times went on while the player was away: on by the server clock's seconds
// since they were last counted.
void ZydInfoMediator::resume() {
    if (!carries(data, "srvsj") || !game_) return;
    const double since = static_cast<double>(game_->srvsj) - asNumber(data, "srvsj");
    if (!(since > 0)) return;
    keep("zssj", seconds("zssj") + since);
    keep("jqddsj", std::max(0.0, seconds("jqddsj") - since));
}

void ZydInfoMediator::wire() {
    onTap("btn_ql", [this] { openChooser(); });
    onTap("btn_ld", [this] { plunder(); });
    onTap("btn_zl", [this] { occupy(); });
    onTap("btn_cl", [this] { withdraw(); });
    onTap("btn_fh", [this] { back(); });
    onTap("btn_sh", [this] { harvest(); });
    onTap("btn_wj", [this] { visit("wjid1", "wjmc1"); });
    onTap("btn_jl", [this] { showGeneral("jlid", "wjid1"); });
    onTap("btn_wj2", [this] { visit("jqwjid", "jqwjmc"); });
    onTap("btn_jl2", [this] { showGeneral("jqjlid", "jqwjid"); });
    if (!chooser_) return;
    onTap(rt::need(*chooser_, "btn_qllp"), [this] { forceByTokens(); });
    onTap(rt::need(*chooser_, "btn_qlyb"), [this] { forceByIngots(); });
    onTap(rt::need(*chooser_, "btn_qx"), [this] { closeChooser(); });
}

void ZydInfoMediator::drawButtons() {
    const auto& shown = kShown[std::clamp(type, 0, 2)];
    for (size_t i = 0; i < std::size(kButtons); ++i)
        showChild(kButtons[i], shown[i]);
    // No general holds it: no card to show.
    if (!named(data, "jlmc")) showChild("btn_jl", false);
    if (!march_) {
        showChild("btn_wj2", false);
        showChild("btn_jl2", false);
    } else if (isPlayer(field(data, "jqwjid"))) {
        showChild("btn_wj2", false);
    }
}

void ZydInfoMediator::drawTitle() {
    auto title = rt::need<rt::TextField>(*thisMc, "txt_player");
    if (!title) return;
    title->setHtmlText(Lang_::msg7(valueOr(data, "twjmc", ""), valueOr(data, "zydj", ""),
                                   kindName(asInt(data, "zydlx"))));
}

// The products evenly across the screen, each with its icon in the middle.
void ZydInfoMediator::drawProducts() {
    std::vector<Json> products;
    for (const Json& entry : records(data, "cc"))
        products.push_back(entry);
    auto row = rt::need(*thisMc, "mc_ccRow");
    const double y = row ? row->y() : 0;
    const double step = products.empty() ? 0 : kScreenWidth / static_cast<double>(products.size());
    for (size_t i = 0; i < products.size(); ++i) {
        auto item = addPart({kProduct, "cc" + std::to_string(i)});
        if (auto name = rt::need<rt::TextField>(*item, "txt_cc")) name->setText(asText(products[i], "mc"));
        if (auto icon = catalogueClip(asText(products[i], "icon"))) {
            icon->setName("icon");
            icon->moveTo(std::trunc((item->width() - icon->width()) / 2), 4);
            item->addChild(icon);
        }
        item->moveTo(std::trunc(step * (static_cast<double>(i) + 0.5) - item->width() / 2), y);
    }
}

void ZydInfoMediator::drawGenerals() {
    const std::pair<const char*, std::array<const char*, 4>> widgets[] = {
        {"mc_gzs", {"jlmc", "jldj", "jlicon", "jltf"}},
        {"mc_gjg", {"jqjlmc", "jqdj", "jqicon", "jqtf"}},
    };
    for (const auto& [child, keys] : widgets) {
        auto portrait = rt::need<WujiangTouxiang>(*thisMc, child);
        if (!portrait) continue;
        const bool shown = named(data, keys[0]);
        portrait->setVisible(shown);
        if (!shown) {
            portrait->setDefault();
            continue;
        }
        portrait->setStyle(portraitOf(field(data, keys[0]), field(data, keys[1]), field(data, keys[2]),
                                      field(data, keys[3])));
    }
}

// ---- the clock ----

double ZydInfoMediator::seconds(const char* key) const {
    const double v = asNumber(data, key);
    return std::isnan(v) ? 0 : v;
}

void ZydInfoMediator::keep(const char* key, double value) {
    data[key] = number(value);
}

void ZydInfoMediator::count(double n) {
    keep("jqddsj", std::max(0.0, seconds("jqddsj") - n));
    if (march_) {
        const std::string act = asNumber(data, "jqcz") == 1 ? Lang_::s_zl : Lang_::s_ld;
        if (auto text = rt::need<rt::TextField>(*thisMc, "txt_jginfo"))
            text->setHtmlText(Lang_::msg10(valueOr(data, "jqwjmc", ""), colourOf("jqwjid"),
                                           valueOr(data, "jqjlmc", ""), act,
                                           TimeFormater::SecondsToSFormate(seconds("jqddsj"))));
    }
    keep("zssj", seconds("zssj") + n);
    const double held = seconds("zssj");
    auto info = rt::need<rt::TextField>(*thisMc, "txt_zsinfo");
    if (type == UNHELD) {
        showChild("mc_bh", false);
        if (info) info->setHtmlText(Lang_::msg11(valueOr(data, "npcdj", ""), valueOr(data, "wjmc1", "")));
    } else {
        if (info)
            info->setHtmlText(Lang_::msg13(valueOr(data, "wjmc1", ""), colourOf("wjid1"),
                                           valueOr(data, "jlmc", ""), TimeFormater::SecondsToSFormate(held)));
        showChild("mc_bh", held < PROTECTED_SECONDS);
    }
    if (type == OWN) {
        showChild("btn_cl", held < HARVEST_SECONDS);
        showChild("btn_sh", held >= HARVEST_SECONDS);
    }
    if (game_) data["srvsj"] = game_->srvsj;
}

// ---- taps ----

void ZydInfoMediator::leaveFor(const std::string& screen, int level) {
    ResListMediator::tuid = tuid;
    left_ = true;
    stage::switchTo(screen, static_cast<stage::ShowLevel>(level));
}

void ZydInfoMediator::toPicker(int32_t mode) {
    Occupy_ChooseWuJiangMediator::target =
        Json{{"mode", mode}, {"zydid", field(data, "zydid")}, {"tuid", field(data, "tuid")}};
    leaveFor(Occupy_ChooseWuJiangMediator::NAME, static_cast<int>(stage::ShowLevel::Replace));
}

void ZydInfoMediator::occupy() {
    toPicker(OCCUPY);
}

void ZydInfoMediator::plunder() {
    if (asNumber(data, "ldcs") > 1) {
        stage::showAlert({.msg = Lang_::msg14, .kind = stage::AlertKind::Question, .tag = "qianglue"});
    } else if (seconds("zssj") < PROTECTED_SECONDS) {
        stage::showAlert({.msg = Lang_::msg15, .kind = stage::AlertKind::Question, .tag = "qianglue"});
    } else {
        toPicker(PLUNDER);
    }
}

ZydInfoMediator::Price ZydInfoMediator::price() const {
    return priceFor(user_ ? user_->qlcs : 0);
}

// Over everything, with the prices the next force plunder asks.
void ZydInfoMediator::openChooser() {
    if (!chooser_) return;
    thisMc->setChildIndex(chooser_.get(), thisMc->numChildren() - 1);
    chooser_->setVisible(true);
    const Price p = price();
    const std::pair<const char*, int32_t> prices[] = {{"btn_qllp", p.tokens}, {"btn_qlyb", p.ingots}};
    for (const auto& [button, amount] : prices) {
        auto holder = rt::need<rt::DisplayObjectContainer>(*chooser_, button);
        if (!holder) continue;
        const rt::Rect box = holder->box();
        TimeFormater::addNumberByMc(amount, "bai_number", *holder,
                                    {.x = box.width - 30, .y = (box.height - 16) / 2, .width = kDigitWidth}, 0,
                                    true);
    }
}

void ZydInfoMediator::closeChooser() {
    if (chooser_) chooser_->setVisible(false);
}

void ZydInfoMediator::forceByIngots() {
    closeChooser();
    const int32_t needed = price().ingots;
    if (!user_ || user_->yb < static_cast<uint32_t>(std::max(0, needed))) {
        sendNotification(GameFacade::YB_BZ, Json(needed));
        return;
    }
    toPicker(FORCE_BY_INGOTS);
}

void ZydInfoMediator::forceByTokens() {
    closeChooser();
    const int32_t tokens = bag_ ? bag_->getNumByType(TOKEN_TYPE, TOKEN_SUBTYPE) : 0;
    if (tokens < price().tokens) {
        stage::showAlert({.msg = Lang_::msg16, .kind = stage::AlertKind::Question, .tag = "lpbz"});
        return;
    }
    toPicker(FORCE_BY_TOKENS);
}

void ZydInfoMediator::withdraw() {
    ResListMediator::tuid = tuid;
    stage::showAlert({.msg = Lang_::msg8, .kind = stage::AlertKind::Question, .tag = "cl"});
}

void ZydInfoMediator::harvest() {
    ResListMediator::tuid = tuid;
    if (!res_) return;
    waiting_ = true;
    res_->sendHarvestZyd(field(data, "zydid"), field(data, "tuid"));
}

void ZydInfoMediator::back() {
    leaveFor("", static_cast<int>(stage::ShowLevel::Back));
}

// The list's owner goes with the stack entry, for the way back.
void ZydInfoMediator::visit(const char* idKey, const char* nameKey) {
    status = Json{{"tuid", tuid}};
    UserMapOtherMediator::tuid = asUint(data, idKey);
    UserMapOtherMediator::tuname = asText(data, nameKey);
    UserMapOtherMediator::type = kVisitType;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
}

void ZydInfoMediator::showGeneral(const char* gidKey, const char* ownerKey) {
    auto card = ScreenRegistry::makePopUp(
        kGeneralInfo, {PopUpMediator::popUpLayer(),
                       Json{{"gid", valueOr(data, gidKey, -1)}, {"tuid", valueOr(data, ownerKey, 0)}}});
    if (card) facade().registerMediator(card);
}

// ---- answers ----

void ZydInfoMediator::onAlertOk(const Json& tag) {
    if (stage::tagIs(tag, "qianglue")) {
        openChooser();
    } else if (stage::tagIs(tag, "lpbz")) {
        leaveFor(kShop, static_cast<int>(stage::ShowLevel::Replace));
    } else if (stage::tagIs(tag, "cl") && res_) {
        waiting_ = true;
        res_->sendLeaveZyd(field(data, "zydid"), field(data, "jlid"), field(data, "tuid"));
    }
}

// The answers of a withdrawal or harvest go back themselves: closing one later
// goes back no further.
void ZydInfoMediator::onAlertCancel(const Json& tag) {
    if (!stage::tagIs(tag, "sy") || left_) return;
    back();
}

void ZydInfoMediator::onLeft(const Json& reply) {
    if (!waiting_) return;
    waiting_ = false;
    if (replyfields::status(reply) == 0)
        stage::toast(Lang_::msg1);
    else
        stage::showAlert({.msg = sprintf(Lang_::msg2, asText(reply, "un")), .tag = "sy"});
    back();
}

void ZydInfoMediator::onHarvested(const Json& reply) {
    if (!waiting_) return;
    waiting_ = false;
    if (replyfields::status(reply) == 0) {
        stage::toast(Lang_::msg3);
        const Json& gained = field(reply, "hdnr");
        const std::string text = gained.is_object()
                                     ? sprintf(Lang_::msg4, asText(gained, "mc"), asText(gained, "sl"))
                                     : Lang_::msg5;
        stage::showAlert({.msg = text, .tag = "sy"});
    } else {
        stage::showAlert({.msg = sprintf(Lang_::msg6, asText(reply, "un")), .tag = "sy"});
    }
    back();
}

// ---- helpers ----

bool ZydInfoMediator::isPlayer(const Json& id) const {
    return user_ && sameId(id, Json(user_->playerId));
}

uint32_t ZydInfoMediator::colourOf(const char* idKey) const {
    return isPlayer(field(data, idKey)) ? Lang_::SELF : Lang_::OTHER;
}
