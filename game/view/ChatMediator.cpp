/*
 * Drives the chat screen: a world tab, a private tab and a block list laid over them, fed by
 * server replies that arrive as notifications. A page reply builds the tab it names, draws its
 * rows and arms a one-shot timer; the timer sends a poll, whose reply draws and arms again. A
 * player request that overtakes a poll loses that poll's reply, so requestOut arms the timer in
 * its place. A tap on a name opens a menu whose actions work from the player id, line and report
 * text that linkHandler stored.
 */
#include "view/ChatMediator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GameFacade.h"
#include "Lang.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/ChatMediatorLang.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/PlayerText.h"
#include "utils/ReplyFields.h"
#include "view/PrivateChatChooserMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;
using Lang_ = ChatMediatorLang;
using Event = ReceiveServerEvent;

namespace {

const ClipOf kWorld{"WorldChat", "WorldChat"};
const ClipOf kVip{"VipChat", "VipChat"};
const ClipOf kPingBi{"ChatPingBiUI", "PingBiUI"};
const ClipOf kMenu{"chatMenu", "chat_m"};
const ClipOf kMask{"menuMask", "menuMask"};
const char* const kBlockTag = "ltpbTag";
const char* const kReportTag = "ltjubao";
const char* const kUnblockAllTag = "ltpbAllQX";
const char* const kFriendPicker = "FriendChatChooserMediator";
const char* const kLinkEvent = "startLinkMenu";
constexpr double kSensitive = 1001;
constexpr double kIllegal = 1002;
constexpr double kNamesakes = 1003;
// Frames of a tab button.
constexpr int kNormal = 1;
constexpr int kOnShow = 2;
constexpr int kUnread = 4;

std::string indexed(const char* stem, int32_t i) {
    return stem + std::to_string(i);
}

std::string indexed(const char* stem, int32_t i, const char* tail) {
    return stem + std::to_string(i) + tail;
}

// The name on a header, coloured and underlined; a link on another player's line.
std::string nameRun(const std::string& name, const std::string& link) {
    // The name is escaped before the tags go round it, so a "<" in a name shows as a character and
    // does not open a tag.
    std::string run = "<u>" + Lang::escapeHtml(name) + "</u>";
    if (!link.empty()) run = "<a href=\"event:" + link + "\">" + run + "</a>";
    return "<font color=\"#ff\">" + run + "</font>";
}

// Every backslash followed by "r" goes.
std::string withoutReturns(std::string text) {
    // The pattern is two characters, a backslash and the letter r, not a carriage return.
    for (size_t at = text.find("\\r"); at != std::string::npos; at = text.find("\\r", at))
        text.erase(at, 2);
    return text;
}

// Page numbers from the server, saturating at the ends of the range.
int32_t wholeOf(const Json& reply, const char* key) {
    return rt::clampToInt(asNumber(reply, key));
}

// A player id as the link argument carries it: a whole number of 0 or more that
// fits a player id; none otherwise.
std::optional<int64_t> playerIdOf(const std::string& text) {
    // Ten digits at most keep the sum far inside int64_t. The range test after the loop is still
    // needed, because 4294967296 has ten digits too but no longer fits.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    if (id > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return id;
}

} // namespace

ChatMediator::ChatMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

// Only the notifications listed here are delivered, so a new branch in handleNotification needs
// its name in this list as well.
std::vector<std::string> ChatMediator::listNotificationInterests() const {
    return {GameFacade::RECEIVE_WORLD_MSG, GameFacade::FERESH_WORLD_MSG, GameFacade::SEND_MSG_SUCCESS,
            Event::CHATFRIEND_CHOOSED,     Event::CHAT_CHOOSED,          GameFacade::CHAT_FRIEND,
            GameFacade::CHAT_CHONGMING,    kLinkEvent,                   GameFacade::START_PRIVATE_CHAT,
            GameFacade::PING_BI_CHAT,      GameFacade::JUBAO_CHAT,       GameFacade::CHAT_PINGBI_LIST,
            GameFacade::CANCEL_PINGBI_CHAT, GameFacade::ALERT_OK};
}

void ChatMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    // Holds a reference until the handler returns, so the members stay valid even if something the
    // handler sets off removes this mediator.
    auto keep = keepAlive();
    if (name == GameFacade::RECEIVE_WORLD_MSG) {
        onPage(n.json());
    } else if (name == GameFacade::FERESH_WORLD_MSG) {
        onPoll(n.json());
    } else if (name == GameFacade::SEND_MSG_SUCCESS) {
        onSent(n.json());
    } else if (name == Event::CHATFRIEND_CHOOSED) {
        onFriendChosen(n.json());
    } else if (name == Event::CHAT_CHOOSED) {
        onNamesakeChosen(n.json());
    } else if (name == GameFacade::CHAT_FRIEND || name == GameFacade::CHAT_CHONGMING) {
        onPickerList();
    } else if (name == kLinkEvent) {
        linkHandler(n.json());
    } else if (name == GameFacade::START_PRIVATE_CHAT) {
        onPrivateStarted(n.json());
    } else if (name == GameFacade::PING_BI_CHAT) {
        onBlocked(n.json());
    } else if (name == GameFacade::JUBAO_CHAT) {
        onReported(n.json());
    } else if (name == GameFacade::CHAT_PINGBI_LIST) {
        onPingBiList(n.json());
    } else if (name == GameFacade::CANCEL_PINGBI_CHAT) {
        onUnblocked(n.json());
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json());
    }
}

// An empty result means the text may go out; otherwise it is the message to show.
std::optional<std::string> ChatMediator::checkText(const std::string& text) {
    switch (PlayerText::check(text, MAX_WIDTH)) {
    case PlayerText::Fault::Blank:
        return Lang_::bwk;
    case PlayerText::Fault::Character:
        return Lang_::bzc;
    case PlayerText::Fault::Width:
        return Lang_::cdxz;
    case PlayerText::Fault::None:
        break;
    }
    return std::nullopt;
}

// ---- opening and leaving ----

void ChatMediator::onShow() {
    // A status stored by goCityHandler brings back the tab the player left; without one type_
    // keeps its value.
    if (!status.is_null()) type_ = rt::toInt(status);
    auto& facade = GameFacade::getInstance();
    user_ = facade.retrieve<UserInfoProxy>();
    friends_ = ModelTable::ensure<FriendAndEnemyListProxy>();
    page_ = 1;
    totalpage_ = 1;
    // Only the request goes out here. The clip is built when the reply comes, by onPage for the
    // message tabs and by onPingBiList for the block list.
    if (type_ < BLOCK_LIST) {
        if (user_) user_->getWorldMsg(1, type_);
    } else {
        requestPingBi(1);
    }
}

void ChatMediator::onHide() {
    clearMc();
}

// ---- replies ----

void ChatMediator::onPage(const Json& reply) {
    const double code = replyfields::status(reply);
    if (code == 0) {
        const int32_t lx = asInt(reply, "lx");
        // Once the block list is drawn, type_ is BLOCK_LIST, so a reply for a message tab always
        // differs from it. That clears the list together with the tab beneath, even when the
        // beneath tab is the one asked for, and the build below starts afresh.
        if (lx != type_) clearMc();
        type_ = lx;
        getChatinfo(reply);
        if (lx == WORLD || lx == PRIVATE) {
            if (built_ != lx) build(lx);
            draw(reply);
        }
    } else if (code == kSensitive) {
        stage::showAlert({.msg = Lang_::mgxi});
        if (built_ == WORLD) setInput("txtMsg", asText(reply, "nr"));
    } else if (code == kIllegal) {
        stage::showAlert({.msg = Lang_::ffxi});
    } else {
        stage::showRefusal(reply);
    }
    // A refusal arms the timer too. It fires once, so without this the polling would end with the
    // first refused page.
    arm();
}

// A poll for a tab not built (the player moved on) changes nothing.
void ChatMediator::onPoll(const Json& reply) {
    // Cleared ahead of the early return: the reply is in, so a later request has no lost poll to
    // make up for.
    pollOut_ = false;
    // The block list runs without polling.
    if (pingBi_) return;
    const int32_t lx = asInt(reply, "lx");
    if (built_ >= 0 && lx == built_) {
        type_ = lx;
        // The page data is taken whatever the status; drawing needs status 0.
        getChatinfo(reply);
        if (replyfields::status(reply) == 0) draw(reply);
    }
    arm();
}

void ChatMediator::onSent(const Json& reply) {
    pollOut_ = false;
    const double code = replyfields::status(reply);
    const int32_t lx = asInt(reply, "lx");
    if (code == kSensitive) {
        stage::showAlert({.msg = Lang_::mgxi});
        // A world message, or a private one sent by id, has left the input already, so the text in
        // the reply goes back in for the player to change. The test on built_ keeps it out of the
        // other tab's input.
        if ((lx == WORLD || lx == PRIVATE) && lx == built_) setInput("txtMsg", asText(reply, "nr"));
    } else if (code == kIllegal) {
        stage::showAlert({.msg = Lang_::ffxi});
    } else if (code == 0) {
        stage::toast(Lang_::ffcg);
        if ((lx == WORLD || lx == PRIVATE) && lx == built_) {
            draw(reply);
            // A private message sent by name stays in the input until it is accepted. This is
            // where it goes and the hint comes back.
            if (lx == PRIVATE) {
                setInput("txtMsg", "");
                showChild("nrmc", true);
            }
        }
    } else if (code == kNamesakes) {
        if (built_ == PRIVATE) {
            // The name is handed over before the picker is made. The message itself stays in the
            // input, where onNamesakeChosen reads it once a player is picked.
            PrivateChatChooserMediator::mc = input("chatuserTxt");
            if (auto picker = ScreenRegistry::makePopUp(PrivateChatChooserMediator::NAME))
                facade().registerMediator(picker);
        }
    } else {
        stage::showRefusal(reply);
    }
    getChatinfo(reply);
    arm();
}

void ChatMediator::getChatinfo(const Json& reply) {
    // Each field is taken only if the reply carries it, so a bare refusal keeps the page, the page
    // count and the list that linkHandler looks tapped lines up in.
    if (carries(reply, "dqys")) page_ = std::max(1, wholeOf(reply, "dqys"));
    if (carries(reply, "zys")) totalpage_ = wholeOf(reply, "zys");
    if (carries(reply, "ltlist")) chatList_ = field(reply, "ltlist");
}

void ChatMediator::chooseRecipient(const Json& record) {
    if (!record.is_object()) return;
    vipOBj_ = record;
    // Without a private tab the record and this flag wait for drawRecipient. They survive the
    // change from the world tab, because clearMc forgets the recipient only when it takes down a
    // private tab.
    flags_ = true;
    if (built_ != PRIVATE) return;
    setInput("chatuserTxt", nameOf(vipOBj_));
    showChild("idmc", input("chatuserTxt").empty());
}

void ChatMediator::onFriendChosen(const Json& entry) {
    if (!entry.is_object()) return;
    vipOBj_ = Json{{"pid", field(entry, "pid")}, {"mc", field(entry, "mc")},
                   {"dj", field(entry, "dj")},   {"vip", field(entry, "vip")}};
    if (built_ != PRIVATE) return;
    setInput("chatuserTxt", asText(entry, "mc"));
    if (!input("chatuserTxt").empty()) showChild("idmc", false);
    if (!input("txtMsg").empty()) showChild("nrmc", false);
}

// The text still in the input goes to the chosen namesake by id, without the
// rate rules (it passed them when it went by name).
void ChatMediator::onNamesakeChosen(const Json& entry) {
    if (!entry.is_object() || built_ != PRIVATE) return;
    vipOBj_ = Json{{"pid", field(entry, "pid")}, {"mc", field(entry, "mc")}};
    setSendEnabled(false);
    const std::string text = input("txtMsg");
    // On a refusal passes has already shown the alert and enabled the button again, so returning
    // here does not leave it disabled.
    if (!passes(text, false)) return;
    if (user_) user_->sendPrivateMsg(text, Json(asInt(vipOBj_, "pid")), page_);
    setInput("txtMsg", "");
    // The timer starts again in onSent, once a send is answered.
    stopPoll();
    setSendEnabled(true);
}

// A picker's list went out while the poll's request was out: the poll's reply was
// dropped, so the poll goes on from here.
void ChatMediator::onPickerList() {
    if (!pollOut_) return;
    pollOut_ = false;
    arm();
}

// ---- tabs ----

void ChatMediator::build(int32_t tab) {
    // The old tab goes first, as clearMc works on thisMc and built_, which the next lines replace.
    if (built_ >= 0) clearMc();
    showClip(tab == PRIVATE ? kVip : kWorld);
    built_ = tab;
    if (auto msg = rt::need<rt::TextField>(*thisMc, "txtMsg")) {
        msg->setMaxChars(MAX_CHARS);
        msg->setWordWrap(true);
        msg->setMultiline(false);
    }
    for (int32_t i = 0; i < ROWS; ++i) {
        if (auto row = rt::need<rt::TextField>(*thisMc, indexed("msgTxt", i))) {
            row->setWordWrap(true);
            row->setMultiline(false);
        }
        // The tap area beneath takes the taps on the header.
        if (auto head = rt::need(*thisMc, indexed("headTxt", i))) head->setMouseEnabled(false);
    }
    if (tab != WORLD) onTap("type0Btn", [this] { requestTab(WORLD); });
    if (tab != PRIVATE) onTap("type2Btn", [this] { requestTab(PRIVATE); });
    // The message tab stays built. requestPingBi also writes off a poll still out without arming a
    // new timer, which is why requestOut is not called here.
    onTap("type3Btn", [this] {
        stopPoll();
        requestPingBi(1);
    });
    onPress("btnClose", [this] { close(); });
    onPress("btnUp", [this] { turn(-1); });
    onPress("btnDown", [this] { turn(1); });
    onPress("btnSend", [this] { built_ == PRIVATE ? sendPrivate() : sendWorld(); }, false);
    if (tab == PRIVATE) {
        onPress("btnHY", [this] { openFriendPicker(); });
        for (const char* hint : {"idmc", "nrmc"})
            if (auto h = rt::need(*thisMc, hint)) h->setMouseEnabled(false);
        // The listener sits on the whole clip, so taps outside both inputs arrive too and can
        // bring back the hint of an empty one.
        listeners() += thisMc->listen(rt::ev::CLICK, [this](rt::Event& e) { onPrivateClick(e); });
    }
    wireRows();
    ready();
    setInput("txtMsg", "");
    if (tab == PRIVATE) showChild("nrmc", true);
}

// A tap on a name keeps where it was, for the menu.
void ChatMediator::wireRows() {
    for (int32_t i = 0; i < ROWS; ++i) {
        if (auto area = rt::need(*thisMc, indexed("area", i))) {
            // showMenu reads this stage position later and converts it to the coordinates of the
            // clip that holds the menu.
            listeners() += area->listen(rt::ev::CLICK, [this](rt::Event& e) {
                if (auto* m = dynamic_cast<rt::MouseEvent*>(&e)) pointer_ = {m->stageX, m->stageY};
            });
            onTap(area, [this, i] { tapArea(i); });
        }
        onTap(indexed("cc", i, "Btn"), [this, i] { goCityHandler(i); });
    }
}

// Every tab clip goes, with its listeners; the private one takes the recipient.
void ChatMediator::clearMc() {
    stopPoll();
    // The menu and mask sit on one of the clips dropped below, so they go before it.
    bgH();
    for (const auto& tab : {thisMc, pingBi_}) {
        if (!tab || (tab == thisMc && built_ < 0)) continue;
        for (const char* button : {"type0Btn", "type2Btn", "type3Btn"})
            if (auto b = rt::need<rt::MovieClip>(*tab, button)) b->gotoAndStop(kNormal);
    }
    if (built_ == PRIVATE) vipOBj_ = Json();
    if (built_ >= 0 || pingBi_) dropClip();
    built_ = -1;
    pingBi_ = nullptr;
    // The row data goes with the clips; an entry left behind would let a tap act on a player from
    // the old tab.
    pbRows_.fill(Json());
    links_.fill(Json());
    visits_.fill(Json());
    // Raised again so that the next private tab writes its recipient once.
    flags_ = true;
}

void ChatMediator::draw(const Json& reply) {
    if (!thisMc) return;
    drawTabRow(reply);
    if (built_ == PRIVATE) drawRecipient();
    hideRows();
    page_ = std::max(1, wholeOf(reply, "dqys"));
    totalpage_ = wholeOf(reply, "zys");
    int32_t n = 0;
    for (const Json& line : records(reply, "ltlist")) {
        // Lines beyond the rows of the clip are left out, which also keeps the row index within
        // links_ and visits_.
        if (n == ROWS) break;
        drawRow(n++, line);
    }
    // A separator stands between two rows, so n rows need n - 1 of them: three messages show line0
    // and line1.
    for (int32_t k = 0; k + 1 < n; ++k)
        showChild(indexed("line", k), true);
    setChildText("pgTxt", std::to_string(page_) + "/" + std::to_string(totalpage_));
    showChild("pgTxt", n > 0);
    showChild("btnUp", page_ > 1);
    showChild("btnDown", page_ < totalpage_);
    sendNotification(GameFacade::RENDER_OK);
}

void ChatMediator::drawTabRow(const Json& reply) {
    showChild("type1Btn", false);
    const bool unread = asNumber(reply, "xslxx") > 0;
    const char* buttons[] = {"type0Btn", "type2Btn", "type3Btn"};
    // The private button shows the unread frame only while its own tab is closed. On the world tab
    // with xslxx at 2, the three frames are 2, 4 and 1.
    const int frames[] = {built_ == WORLD ? kOnShow : kNormal,
                          built_ == PRIVATE ? kOnShow : (unread ? kUnread : kNormal), kNormal};
    for (int i = 0; i < 3; ++i) {
        auto b = rt::need<rt::MovieClip>(*thisMc, buttons[i]);
        if (!b) continue;
        // The position follows the index in this list, so the hidden type1Btn leaves no gap.
        b->setX(OX + i * SPACE);
        b->gotoAndStop(frames[i]);
    }
}

void ChatMediator::drawRecipient() {
    // The flag limits this to the first draw after a recipient is set. Without it each poll would
    // write the stored name over whatever the player is typing.
    if (vipOBj_.is_object() && flags_) setInput("chatuserTxt", nameOf(vipOBj_));
    if (!input("chatuserTxt").empty()) showChild("idmc", false);
    if (!input("txtMsg").empty()) showChild("nrmc", false);
    flags_ = false;
}

void ChatMediator::hideRows() {
    for (int32_t k = 0; k + 1 < ROWS; ++k)
        showChild(indexed("line", k), false);
    for (int32_t i = 0; i < ROWS; ++i) {
        if (auto head = rt::need<rt::TextField>(*thisMc, indexed("headTxt", i))) head->setHtmlText("");
        setChildText(indexed("msgTxt", i), "");
        setChildText(indexed("dt", i), "");
        for (const auto& child : {indexed("headTxt", i), indexed("msgTxt", i), indexed("dt", i),
                                  indexed("cc", i, "Btn"), indexed("area", i)})
            showChild(child, false);
        // Both entries describe the line drawn in this row. Emptied with it, they make tapArea and
        // goCityHandler do nothing until drawRow fills them again.
        links_[static_cast<size_t>(i)] = Json();
        visits_[static_cast<size_t>(i)] = Json();
    }
}

// Another player's line links his name; the player's own world line is plain, and
// his own private line links the recipient.
void ChatMediator::drawRow(int32_t i, const Json& line) {
    const auto at = static_cast<size_t>(i);
    // A line is the player's own when mc equals the language table's word for himself; nameOf
    // makes the same test.
    const bool own = asText(line, "mc") == Lang_::self;
    // Player id, bar, row: id 512 on row 3 gives "512|3". linkHandler splits it at the bar and
    // uses the row to find the line again.
    const std::string link = std::to_string(asInt(line, "pid")) + "|" + std::to_string(i);
    std::string header;
    std::string name = asText(line, "mc");
    if (!own) {
        visits_[at] = Json(asInt(line, "pid"));
        // The button needs the player's own level, so it stays hidden while there is no user
        // record.
        showChild(indexed("cc", i, "Btn"), user_ && user_->level >= VISIT_LEVEL);
        header = sprintf(built_ == WORLD ? Lang_::sjs2 : Lang_::sjs3, nameRun(name, link));
    } else if (built_ == WORLD) {
        header = sprintf(Lang_::sjs, nameRun(name, ""));
    } else {
        name = asText(line, "to");
        header = sprintf(Lang_::sjs1, nameRun(name, link));
    }
    if (auto head = rt::need<rt::TextField>(*thisMc, indexed("headTxt", i))) head->setHtmlText(header);
    setChildText(indexed("msgTxt", i), withoutReturns(asText(line, "nr")));
    setChildText(indexed("dt", i), asText(line, "dt"));
    for (const auto& child : {indexed("headTxt", i), indexed("msgTxt", i), indexed("dt", i)})
        showChild(child, true);
    if (own && built_ == WORLD) return;
    links_[at] = Json{{"event", kLinkEvent}, {"link", link}, {"name", name}};
    showChild(indexed("area", i), true);
}

void ChatMediator::requestTab(int32_t tab) {
    // The timer stops so that no poll for the old tab follows the request. The tab itself changes
    // in onPage, when the reply names it.
    stopPoll();
    if (user_) user_->getWorldMsg(1, tab);
    requestOut();
}

void ChatMediator::turn(int32_t by) {
    stopPoll();
    // Up from page 1 stays on 1, and down from INT32_MAX stays put because adding 1 would
    // overflow. The last page is kept by draw, which hides btnDown there.
    const int32_t target = by < 0 ? std::max(1, page_ - 1) : (page_ == INT32_MAX ? page_ : page_ + 1);
    // Stored before the reply comes, so a poll sent in the meantime asks for the page the player
    // turned to.
    page_ = target;
    if (user_) user_->getWorldMsg(target, type_);
    requestOut();
}

void ChatMediator::close() {
    stopPoll();
    stage::switchTo("", stage::ShowLevel::Back);
}

// The player menu on a name answers this; the screen only names the line.
void ChatMediator::tapArea(int32_t i) {
    const Json& entry = links_[static_cast<size_t>(i)];
    if (!entry.is_object()) return;
    sendNotification(kLinkEvent, entry);
}

void ChatMediator::openFriendPicker() {
    if (auto picker = ScreenRegistry::makePopUp(kFriendPicker)) facade().registerMediator(picker);
    // A picker asks the server for its list when it opens, which can cost a poll its reply like
    // any other request.
    requestOut();
}

// The hints over the inputs hide while an input is tapped or holds text.
void ChatMediator::onPrivateClick(rt::Event& e) {
    if (!thisMc) return;
    const rt::DisplayObject* target = e.targetObject();
    const auto recipient = thisMc->getChildByName("chatuserTxt");
    const auto message = thisMc->getChildByName("txtMsg");
    const bool onRecipient = target && target == recipient.get();
    const bool onMessage = target && target == message.get();
    // The tapped input loses its hint even while empty, and the other one gets its hint back if
    // empty. A tap on the message with no recipient typed hides nrmc and shows idmc.
    if (onRecipient) showChild("idmc", false);
    if (onMessage) showChild("nrmc", false);
    if (!onRecipient && input("chatuserTxt").empty()) showChild("idmc", true);
    if (!onMessage && input("txtMsg").empty()) showChild("nrmc", true);
}

// ---- sending ----

void ChatMediator::sendWorld() {
    // The button is off while the text is checked and sent. Each way out must turn it on again:
    // refuse does so on a failure, the end of the method on success.
    setSendEnabled(false);
    const std::string text = input("txtMsg");
    if (!passes(text, true)) return;
    if (user_) user_->sendWorldMsg(text, page_);
    stopPoll();
    requestOut();
    // The input empties without waiting for the answer, which is why onSent can put the text back.
    setInput("txtMsg", "");
    setSendEnabled(true);
    sendNotification(GameFacade::RENDER_OK);
}

// A recipient picked or taken from a line goes by id while his name stands
// unchanged in the input; any other name goes by name.
void ChatMediator::sendPrivate() {
    setSendEnabled(false);
    const std::string name = input("chatuserTxt");
    if (name.empty()) return refuse(Lang_::wslwj);
    // Replacing the record with a bare name drops the old id. Otherwise, after picking one player
    // and typing another name over his, the message would still go to the first.
    if (!vipOBj_.is_object() || name != nameOf(vipOBj_)) vipOBj_ = Json{{"mc", name}};
    const std::string text = input("txtMsg");
    if (!passes(text, true)) return;
    const uint32_t pid = asUint(vipOBj_, "pid");
    if (pid > 0) {
        if (user_) user_->sendPrivateMsg(text, Json(pid), page_);
        setInput("txtMsg", "");
        showChild("nrmc", true);
    } else if (user_) {
        // The text stays in the input on this path: the answer may be that several players share
        // the name, and onNamesakeChosen then sends what still stands there.
        user_->sendPrivateMsg2(text, name, page_);
    }
    stopPoll();
    requestOut();
    setSendEnabled(true);
    sendNotification(GameFacade::RENDER_OK);
}

// The text rules, then (timed) the rate rules; a passing timed text takes the
// stamps before the server answers.
bool ChatMediator::passes(const std::string& text, bool timed) {
    std::optional<std::string> refusal = checkText(text);
    const int64_t now = rt::Loop::instance().now();
    // Both gaps count from the last timed text that passed, on either tab. A different text has to
    // wait MIN_GAP, the same one REPEAT_GAP.
    if (!refusal && timed && now - lsgtime < MIN_GAP) refusal = Lang_::fypl;
    if (!refusal && timed && text == lstmsg && now - lsgtime < REPEAT_GAP) refusal = Lang_::cffs;
    if (refusal) {
        refuse(*refusal);
        return false;
    }
    // A refused text leaves the stamps alone, so trying too early does not lengthen the wait.
    if (timed) {
        lstmsg = text;
        lsgtime = now;
    }
    return true;
}

void ChatMediator::refuse(const std::string& text) {
    stage::showAlert({.msg = text});
    setSendEnabled(true);
}

void ChatMediator::setSendEnabled(bool on) {
    if (!thisMc) return;
    if (auto button = rt::need<rt::SimpleButton>(*thisMc, "btnSend")) button->setEnabled(on);
}

std::string ChatMediator::input(const char* child) const {
    if (!thisMc) return {};
    auto field = rt::need<rt::TextField>(*thisMc, child);
    return field ? field->text() : std::string();
}

void ChatMediator::setInput(const char* child, const std::string& text) {
    if (thisMc) setChildText(child, text);
}

// The name a record puts in the recipient input.
std::string ChatMediator::nameOf(const Json& record) {
    // On his own private line the player himself stands in mc, so the partner's name comes from
    // the to field. Choosing such a line therefore addresses the partner.
    const std::string mc = asText(record, "mc");
    return mc == Lang_::self ? asText(record, "to") : mc;
}

// ---- the poll ----

void ChatMediator::arm() {
    // The new handle replaces the one held in poll_, so arming twice still leaves a single timer.
    poll_ = rt::Loop::instance().setTimeout([this] { loop(); }, INTERVAL);
}

void ChatMediator::stopPoll() {
    poll_.reset();
}

// The connection keeps only the newest request's reply: while another is out the
// poll waits, so it never costs the player that reply.
void ChatMediator::loop() {
    // Nothing is sent this time; the check is made again one INTERVAL later.
    if (connectionBusy()) return arm();
    if (!user_) return;
    // Stays raised until the poll is answered or another request overtakes it, the two cases in
    // which the next timer must be armed.
    pollOut_ = true;
    user_->circleWorldMsg(page_, type_);
}

// Sent while the poll's request was out, a request drops the poll's reply, which
// would have armed the next poll.
void ChatMediator::requestOut() {
    // With no poll out there is nothing to replace, and the reply to the request itself arms the
    // timer in onPage or onSent.
    if (!pollOut_) return;
    pollOut_ = false;
    arm();
}

bool ChatMediator::connectionBusy() const {
    auto connection = facade().retrieve<ServerConnectProxy>();
    // A running watchdog is taken as the sign that a request still waits for its answer. Without a
    // connection record the line counts as free.
    return connection && connection->watchdogRunning();
}

// ---- the player menu ----

// A tap on a name: the menu on that player, unless one is open.
void ChatMediator::linkHandler(const Json& entry) {
    const std::string link = asText(entry, "link");
    if (link.empty() || menu_) return;
    bgH();
    const size_t bar = link.find('|');
    // Without a bar, npos makes this take the whole link as the id. The row then stays empty, and
    // the menu opens without a line or a report text.
    const auto id = playerIdOf(link.substr(0, bar));
    nr_.clear();
    tmpObj_ = Json();
    if (!id) {
        // A negative id marks that no player is chosen; onAlertOk sends neither a block nor a
        // report for it.
        tuid_ = -1;
        stage::showAlert({.msg = Lang_::wfyh});
        return;
    }
    tuid_ = *id;
    const auto row = bar == std::string::npos ? std::nullopt : playerIdOf(link.substr(bar + 1));
    bool isFriend = false;
    if (row && chatList_.is_array() && *row < static_cast<int64_t>(chatList_.size())) {
        const Json& line = chatList_[static_cast<size_t>(*row)];
        // The list may have been replaced since the row was drawn, so the line counts only if it
        // still belongs to the tapped player. Otherwise the menu opens with no friend mark and
        // nothing to report.
        if (line.is_object() && asInt(line, "pid") == tuid_) {
            reportText(static_cast<int32_t>(*row));
            isFriend = asNumber(line, "hy") > 0;
            tmpObj_ = line;
        }
    }
    showMenu(isFriend);
}

// The tapped line with its neighbours, joined by "*".
void ChatMediator::reportText(int32_t row) {
    const auto at = static_cast<size_t>(row);
    // With the lines a, b and c, a tap on b gives "a*b*c" and a tap on a gives "a*b". For the
    // first row the next line only appends, so nr_ must be empty on entry, as linkHandler leaves
    // it.
    if (at > 0) nr_ = asText(chatList_[at - 1], "nr") + "*";
    nr_ += asText(chatList_[at], "nr");
    if (at + 1 < chatList_.size()) nr_ += "*" + asText(chatList_[at + 1], "nr");
}

void ChatMediator::showMenu(bool isFriend) {
    // The menu goes onto the clip the player sees: the block list when it lies on top, else the
    // message tab.
    const auto host = type_ == BLOCK_LIST && pingBi_ ? pingBi_ : thisMc;
    if (!host) return;
    // The mask is added before the menu, so it lies beneath and catches the taps that miss the
    // menu, closing it.
    mask_ = addPart(kMask, host);
    onTap(mask_, [this] { bgH(); });
    menu_ = addPart(kMenu, host);
    menu_->setWidth(std::floor(menu_->width() * MENU_SCALE));
    menu_->setHeight(std::floor(menu_->height() * MENU_SCALE));
    const rt::Point at = host->globalToLocal(pointer_);
    double x = std::max(at.x, MENU_LEAST_X);
    // The right limit comes after the left one and wins: a menu 200 wide never starts beyond
    // SCREEN_WIDTH - 200.
    if (x + menu_->width() > SCREEN_WIDTH) x = SCREEN_WIDTH - menu_->width();
    menu_->moveTo(x, at.y);
    if (isFriend)
        if (auto add = menu_->getChildByName("jhy_btn")) add->setVisible(false);
    const std::pair<const char*, void (ChatMediator::*)()> buttons[] = {
        {"sl_btn", &ChatMediator::AddVipChatHandle},
        {"jhy_btn", &ChatMediator::AddFriendHandle},
        {"pb_btn", &ChatMediator::AddPingBiHandle},
        {"jb_btn", &ChatMediator::AddJuBaoHandle}};
    for (const auto& [name, action] : buttons)
        onPress(menu_->getChildByName(name), [this, action = action] {
            // The menu can close before its action runs, because the actions work from tuid_,
            // tmpObj_ and nr_, which bgH leaves alone.
            auto keep = keepAlive();
            bgH();
            (this->*action)();
        });
}

// The menu and its mask go, with their taps.
void ChatMediator::bgH() {
    dropPart(menu_);
    dropPart(mask_);
    menu_ = nullptr;
    mask_ = nullptr;
}

// On the world tab the server opens the private chat; on the private tab the
// line's player becomes the recipient unless one of the two blocked the other.
void ChatMediator::AddVipChatHandle() {
    if (tmpObj_.is_object()) {
        vipOBj_ = tmpObj_;
        flags_ = true;
    }
    if (type_ == PRIVATE && built_ == PRIVATE) {
        const double pb = asNumber(vipOBj_, "pb");
        if (pb == 1) return stage::showAlert({.msg = Lang_::crybpf});
        if (pb == 2) return stage::showAlert({.msg = Lang_::nbdfpf});
        setInput("chatuserTxt", nameOf(vipOBj_));
        showChild("idmc", false);
        setInput("txtMsg", "");
        showChild("nrmc", true);
    } else if (type_ == WORLD && user_) {
        // The answer comes to onPrivateStarted, which asks for the private tab. The recipient
        // stored above then fills its input through drawRecipient.
        user_->StartVipChatMsg(Json(tuid_));
        requestOut();
    }
}

void ChatMediator::AddFriendHandle() {
    if (!friends_) return;
    friends_->addFriendByJsidS(tuid_);
    requestOut();
}

void ChatMediator::AddPingBiHandle() {
    // This only asks. The block goes out in onAlertOk, when the confirmation comes back with the
    // same tag.
    stage::showAlert({.msg = Lang_::qdpb, .kind = stage::AlertKind::Question, .tag = kBlockTag});
}

// Reports are limited: once a player, and one every jbInterval.
void ChatMediator::AddJuBaoHandle() {
    if (nr_.empty()) return;
    // Both limits are stamped in onAlertOk when the report is sent, so a question the player does
    // not confirm uses up neither.
    if (jbhistory.count(tuid_)) return stage::showAlert({.msg = Lang_::yjbgl});
    if (rt::Loop::instance().now() - jbtime < jbInterval) return stage::showAlert({.msg = Lang_::jbgpf});
    stage::showAlert({.msg = Lang_::qdjb, .kind = stage::AlertKind::Question, .tag = kReportTag});
}

// The stamps go with the report, whatever the server answers.
void ChatMediator::onAlertOk(const Json& tag) {
    // Other alerts are confirmed through ALERT_OK as well, so an answer counts only if its tag is
    // one of the three set here.
    if (stage::tagIs(tag, kBlockTag)) {
        if (!user_ || tuid_ < 0) return;
        user_->PingBiChatMsg(Json(tuid_), page_, type_);
        requestOut();
    } else if (stage::tagIs(tag, kReportTag)) {
        if (!user_ || tuid_ < 0 || nr_.empty()) return;
        user_->JuBaoChatMsg(Json(tuid_), page_, nr_, type_);
        requestOut();
        jbhistory[tuid_] = true;
        jbtime = rt::Loop::instance().now();
    } else if (stage::tagIs(tag, kUnblockAllTag)) {
        if (!user_ || !pingBi_) return;
        // 1 lifts every block; handleQuXiao passes 0 with a page and a player id to lift one.
        user_->CancelPingBi(1);
    }
}

void ChatMediator::onPrivateStarted(const Json& reply) {
    if (replyfields::status(reply) == 0) {
        if (user_) user_->getWorldMsg(1, PRIVATE);
        return;
    }
    // The recipient was stored before the server agreed to the chat, so a refusal takes it back.
    vipOBj_ = Json();
    refuseWithMsg(reply);
}

void ChatMediator::onBlocked(const Json& reply) {
    if (replyfields::status(reply) != 0) return refuseWithMsg(reply);
    getChatinfo(reply);
    stage::toast(Lang_::pbcg);
    const int32_t lx = asInt(reply, "lx");
    // The page is redrawn only if its tab is built and the block list is not lying over it.
    if ((lx == WORLD || lx == PRIVATE) && lx == built_ && !pingBi_) draw(reply);
}

void ChatMediator::onReported(const Json& reply) {
    if (replyfields::status(reply) != 0) return refuseWithMsg(reply);
    stage::showAlert({.msg = Lang_::jbcg});
}

// The writer's city; back from it the chat opens on this tab.
void ChatMediator::goCityHandler(int32_t i) {
    const Json& pid = visits_[static_cast<size_t>(i)];
    if (!pid.is_number()) return;
    auto keep = keepAlive();
    // The id is read before the switch, because hiding this screen empties visits_ through
    // clearMc. The max turns a negative id into 0; the cast alone would make 4294967295 of -1.
    UserMapOtherMediator::tuid = static_cast<uint32_t>(std::max<int64_t>(0, pid.get<int64_t>()));
    UserMapOtherMediator::type = 7;
    // onShow reads this to open the same tab again.
    status = type_;
    stopPoll();
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
}

// The reply's own text, else the server's message.
void ChatMediator::refuseWithMsg(const Json& reply) {
    if (carries(reply, "msg")) return stage::showAlert({.msg = asText(reply, "msg")});
    stage::showRefusal(reply);
}

// ---- the block list ----

void ChatMediator::requestPingBi(int32_t page) {
    // A poll still out is written off without a new timer, since the block list is not polled.
    pollOut_ = false;
    if (user_) user_->GetPingBiList(page);
}

// Laid over the message tab on show, which stays beneath until the next tab.
void ChatMediator::onPingBiList(const Json& reply) {
    // From here on pingBi_ is set, which makes onPoll ignore late polls and onBlocked skip its
    // redraw.
    if (!pingBi_) initPingBiView();
    // A late reply for a message tab may have armed the timer again after the list was asked for,
    // so it is stopped once more.
    stopPoll();
    pollOut_ = false;
    if (replyfields::status(reply) != 0) return stage::showRefusal(reply);
    getChatinfo(reply);
    pingbiList_ = field(reply, "ly");
    freshPingBiView(reply);
}

void ChatMediator::onUnblocked(const Json& reply) {
    // The answer may come after the player has left the list, when there is nothing to refresh.
    if (!pingBi_) return;
    if (replyfields::status(reply) != 0) return stage::showRefusal(reply);
    getChatinfo(reply);
    pingbiList_ = field(reply, "ly");
    stage::toast(Lang_::qxpb);
    freshPingBiView(reply);
}

void ChatMediator::initPingBiView() {
    pingBi_ = addPart(kPingBi, view());
    sendNotification(GameFacade::RENDER_OK);
    onTap(pbChild("type0Btn"), [this] { requestTab(WORLD); });
    onTap(pbChild("type2Btn"), [this] { requestTab(PRIVATE); });
    onPress(pbChild("btnClose"), [this] { close(); });
    onPress(pbChild("btnUp"), [this] { clickPbH(-1); });
    onPress(pbChild("btnDown"), [this] { clickPbH(1); });
    onPress(pbChild("qx_btn"), [this] { handleAllQuXiao(); });
    if (auto tip = pbChild("tipMc")) tip->setVisible(false);
    // The clip names its rows from item1 while pbRows_ counts from 0, hence the k - 1 wherever a
    // row's entry is read or written.
    for (int32_t k = 1; k <= BLOCK_ROWS; ++k) {
        auto row = std::dynamic_pointer_cast<rt::MovieClip>(pbChild(indexed("item", k)));
        if (!row) continue;
        row->setVisible(false);
        if (auto badge = rt::need<rt::MovieClip>(*row, "vip")) badge->gotoAndStop(1);
        onPress(row->getChildByName("qx_btn"), [this, k] { handleQuXiao(k); });
    }
    ready();
}

void ChatMediator::freshPingBiView(const Json& reply) {
    // Set only once a list is accepted. It makes the next message page count as a change of tab,
    // so onPage clears the list away.
    type_ = BLOCK_LIST;
    if (auto t1 = pbChild("type1Btn")) t1->setVisible(false);
    const bool unread = asNumber(reply, "xslxx") > 0;
    const char* buttons[] = {"type0Btn", "type2Btn", "type3Btn"};
    const int frames[] = {kNormal, unread ? kUnread : kNormal, kOnShow};
    for (int i = 0; i < 3; ++i) {
        auto b = std::dynamic_pointer_cast<rt::MovieClip>(pbChild(buttons[i]));
        if (!b) continue;
        b->setX(OX + i * SPACE);
        b->gotoAndStop(frames[i]);
    }
    for (int32_t k = 1; k <= BLOCK_ROWS; ++k) {
        if (auto row = pbChild(indexed("item", k))) row->setVisible(false);
        pbRows_[static_cast<size_t>(k - 1)] = Json();
    }
    // Entries that are not objects are left out before the rows are filled, so they leave no gap
    // between the rows.
    std::vector<Json> entries;
    if (pingbiList_.is_array())
        for (const Json& e : pingbiList_)
            if (e.is_object()) entries.push_back(e);
    auto show = [this](const char* name, bool on) {
        if (auto c = pbChild(name)) c->setVisible(on);
    };
    show("qx_btn", true);
    if (auto label = std::dynamic_pointer_cast<rt::TextField>(pbChild("pgTxt")))
        label->setText(std::to_string(page_) + "/" + std::to_string(totalpage_));
    show("pgTxt", !entries.empty());
    show("btnUp", page_ > 1);
    show("btnDown", page_ < totalpage_);
    if (entries.empty()) {
        show("tipMc", true);
        // An empty page does not mean an empty list: with more than one page other players may
        // still be blocked, and the button to lift all blocks stays.
        if (totalpage_ <= 1) show("qx_btn", false);
        return;
    }
    show("tipMc", false);
    for (int32_t k = 1; k <= BLOCK_ROWS && k <= static_cast<int32_t>(entries.size()); ++k)
        drawPingBiRow(k, entries[static_cast<size_t>(k - 1)]);
    sendNotification(GameFacade::RENDER_OK);
}

void ChatMediator::drawPingBiRow(int32_t k, const Json& entry) {
    auto row = std::dynamic_pointer_cast<rt::MovieClip>(pbChild(indexed("item", k)));
    if (!row) return;
    row->setVisible(true);
    if (auto badge = rt::need<rt::MovieClip>(*row, "vip")) {
        const int32_t vip = rt::clampToInt(asNumber(entry, "vip"));
        // Here level n is frame n + 1: no VIP shows frame 1 and level 3 shows frame 4. INT32_MAX
        // is passed on as it is, since adding 1 would overflow, and the clamp brings it to the
        // last frame.
        badge->gotoAndStop(std::clamp(vip == INT32_MAX ? vip : vip + 1, 1, std::max(1, badge->totalFrames())));
    }
    if (auto name = rt::need<rt::TextField>(*row, "ncTxt")) name->setText(asText(entry, "nc"));
    if (auto level = rt::need<rt::TextField>(*row, "lvTxt")) level->setText(asText(entry, "level"));
    const bool own = user_ && asNumber(entry, "pid") == static_cast<double>(user_->playerId);
    if (auto unblock = row->getChildByName("qx_btn")) unblock->setVisible(!own);
    // The player's own entry leaves its slot null, so handleQuXiao has nothing to send for it.
    if (!own) pbRows_[static_cast<size_t>(k - 1)] = Json{{"pid", field(entry, "pid")}, {"nc", field(entry, "nc")}};
}

void ChatMediator::clickPbH(int32_t by) {
    // The same limits as in turn; freshPingBiView hides the buttons at the first and last page.
    const int32_t target = by < 0 ? std::max(1, page_ - 1) : (page_ == INT32_MAX ? page_ : page_ + 1);
    page_ = target;
    requestPingBi(target);
}

// One player at once, without a question.
void ChatMediator::handleQuXiao(int32_t k) {
    const Json& row = pbRows_[static_cast<size_t>(k - 1)];
    if (!row.is_object() || !user_) return;
    // The page goes along with the id, and onUnblocked redraws the list from the reply.
    user_->CancelPingBi(0, page_, field(row, "pid"));
}

void ChatMediator::handleAllQuXiao() {
    stage::showAlert({.msg = Lang_::qxallpb, .kind = stage::AlertKind::Question, .tag = kUnblockAllTag});
}

std::shared_ptr<rt::DisplayObject> ChatMediator::pbChild(const std::string& name) const {
    return pingBi_ ? rt::need(*pingBi_, name) : nullptr;
}
