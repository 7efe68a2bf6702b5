/*
 * Runs a message board with two views in one screen, the messages and the list of blocked players,
 * where one replaces the other. Lists are not drawn on the request: city_ sends it, the answer
 * comes back as a notification, and the list handlers build their view if it does not stand yet
 * and then fill its rows. drawMessages and drawBlockList keep the records in messages_ and
 * blocked_, and the row buttons read them from there by row number, counted from 1. built_ names
 * the view that stands, type_ the list drawn last, which the pager follows.
 */
#include "view/LiuyanMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/LiuyanMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/Page.h"
#include "utils/PlayerText.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;
using Lang_ = LiuyanMediatorLang;
using Event = ReceiveServerEvent;

namespace {

const ClipOf kMessages{"LiuyanUI", "LiuyanUI"};
const ClipOf kBlockList{"PingBiUI", "PingBiUI"};
const ClipOf kLeaveBox{"LiuyanInputUI", "LiuyanInputUI"};
const ClipOf kReplyBox{"huifuUI", "huifuUI"};
const ClipOf kMenu{"deleteMenu", "deleteMenu"};
const ClipOf kMask{"menuMask", "menuMask"};
// Statuses of a message or reply refused for its words.
constexpr double kSensitive = 1001;
constexpr double kIllegal = 1002;
// A visit from the board shows no browsing buttons.
constexpr uint32_t kDirectVisit = 6;
// Where a box lies over the message view.
constexpr double kBoxX = 20, kBoxY = 120;
const char* const kRowButtons[] = {"ccBtn", "scBtn", "hfBtn", "pbBtn"};

std::string rowName(int32_t row) {
    return "item" + std::to_string(row);
}

void setText(rt::DisplayObjectContainer& parent, const char* child, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(parent, child)) field->setText(text);
}

void show(rt::DisplayObjectContainer& parent, const char* child, bool visible) {
    if (auto c = rt::need(parent, child)) c->setVisible(visible);
}

// The text drawn plain, its first `count` code units (all: -1) in the colour.
void colourText(rt::TextField& field, const std::string& text, uint32_t colour, long count) {
    field.setText(text);
    if (text.empty() || count == 0) return;
    rt::TextFormat format;
    format.color = colour;
    field.setTextFormat(format, 0, count);
}

void goToFrame(rt::DisplayObjectContainer& parent, const char* child, int frame) {
    if (auto clip = rt::need<rt::MovieClip>(parent, child)) clip->gotoAndStop(frame);
}

// Server numbers saturate at the ends of their range.
int32_t wholeOf(const Json& record, const char* key) {
    return rt::clampToInt(field(record, key));
}

uint32_t pageOf(const Json& reply, const char* key) {
    const double v = asNumber(reply, key);
    // Written as a negation so that NaN falls out here along with the negatives. Casting a double
    // outside the range of uint32_t is undefined, so both ends are caught before the cast; a
    // fraction is cut, 2.9 giving 2.
    if (!(v >= 0)) return 0;
    if (v >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

std::string dayLine(const Json& entry) {
    const int32_t days = wholeOf(entry, "rq");
    if (days == 0) return Lang_::lang5;
    return ClipMediator::sprintf(Lang_::lang6, static_cast<int64_t>(days));
}

const Json& entries(const Json& reply) {
    return field(reply, "ly");
}

} // namespace

LiuyanMediator::LiuyanMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> LiuyanMediator::listNotificationInterests() const {
    return {Event::RECEIVE_MESSAGE_LIST, Event::SEND_MESSAGE,         Event::RECEIVE_LIUYAN_HUIFU,
            Event::RECEIVE_LIUYAN_DELET, Event::RECEIVE_PINGBI_LIUYAN, Event::RECEIVE_PINGBI_LIST,
            Event::RECEIVE_PINGBI_QUXIAO, GameFacade::ALERT_CANCEL};
}

void LiuyanMediator::handleNotification(const mvc::Notification& n) {
    auto keep = keepAlive();
    const std::string& name = n.getName();
    const Json body = n.json();
    if (name == Event::RECEIVE_MESSAGE_LIST) {
        onMessageList(body);
    } else if (name == Event::SEND_MESSAGE) {
        onSent(body);
    } else if (name == Event::RECEIVE_LIUYAN_HUIFU) {
        onReplied(body);
    } else if (name == Event::RECEIVE_LIUYAN_DELET || name == Event::RECEIVE_PINGBI_LIUYAN) {
        // Deleting a message and blocking a writer are both answered with a page of messages, so
        // one handler serves both.
        onPageOfMessages(body);
    } else if (name == Event::RECEIVE_PINGBI_LIST) {
        onBlockList(body);
    } else if (name == Event::RECEIVE_PINGBI_QUXIAO) {
        onUnblocked(body);
    } else if (name == GameFacade::ALERT_CANCEL && stage::tagIs(body, "fail")) {
        // Only the alert tagged "fail" leaves the board; cancelling another alert changes nothing
        // here.
        stage::switchTo("", stage::ShowLevel::Back);
    }
}

bool LiuyanMediator::ownBoard() const {
    // Widened to 64 bits, so an id above 2147483647 does not turn negative. False while there is
    // no player record.
    return user_ && tuid == static_cast<int64_t>(user_->playerId);
}

// ---- opening and leaving ----

// Nothing shows before the first page comes.
void LiuyanMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    user_ = facade.retrieve<UserInfoProxy>();
    city_ = facade.retrieve<CityInfoProxy>();
    // No board named means the player's own. This has to come before the request below and before
    // ownBoard is asked, as both read tuid.
    if (tuid <= 0 && user_) tuid = user_->playerId;
    if (city_) {
        city_->xlysl = 0;
        city_->getMsgList(tuid, initPage);
    }
}

void LiuyanMediator::onHide() {
    pager_.reset();
    box_.reset();
    mask_.reset();
    menu_.reset();
}

// ---- views ----

// The other view goes with its listeners, parts, boxes and taps.
void LiuyanMediator::startView(int32_t view, const ClipOf& clip) {
    // The old clip goes before the new one comes. box_ and boxKind_ are cleared as a pair, since
    // onSent and onReplied reach into box_ on the word of boxKind_ alone.
    dropClip();
    box_.reset();
    boxKind_ = Box::None;
    mask_.reset();
    menu_.reset();
    built_ = view;
    ready();
    showClip(clip);
}

void LiuyanMediator::buildMessages() {
    startView(MESSAGES, kMessages);
    goToFrame(*thisMc, "lyBtn", 2);
    if (auto tab = rt::need<rt::MovieClip>(*thisMc, "pbBtn")) {
        goToFrame(*tab, "mc", 1);
        tab->setVisible(ownBoard());
    }
    wholeTabs();
    sendNotification(GameFacade::RENDER_OK);
    onPress("pbBtn", [this] {
        // initPage goes back to 1 along with the tab, so the page the board was opened on is not
        // asked for again by a later onShow.
        initPage = 1;
        if (city_) city_->getPingBiList(1);
    });
    onPress("backBtn", [this] { back(); });
    onTap("liuyanBtn", [this] { openBox(Box::Message); });
    wirePager();
    for (int32_t row = 1; row <= MESSAGE_ROWS; ++row) {
        auto item = rt::need<rt::MovieClip>(*thisMc, rowName(row));
        if (!item) continue;
        onTap(rt::need(*item, "ccBtn"), [this, row] { visit(row); });
        auto scBtn = rt::need(*item, "scBtn");
        // Held weakly because the handler belongs to the button itself: a shared pointer would
        // keep the button alive through its own listener. openMenu copes with a null button.
        std::weak_ptr<rt::DisplayObject> pressed = scBtn;
        onPress(scBtn, [this, row, pressed] { openMenu(row, pressed.lock()); });
        onTap(rt::need(*item, "hfBtn"), [this, row] { replyTo(row); });
        onPress(rt::need(*item, "pbBtn"), [this, row] { block(row); });
        item->setVisible(false);
    }
    showChild("tipMc", false);
}

void LiuyanMediator::buildBlockList() {
    startView(BLOCK_LIST, kBlockList);
    goToFrame(*thisMc, "lyBtn", 1);
    goToFrame(*thisMc, "pbBtn", 2);
    wholeTabs();
    sendNotification(GameFacade::RENDER_OK);
    onPress("lyBtn", [this] {
        initPage = 1;
        if (city_) city_->getMsgList(tuid, 1);
    });
    onPress("backBtn", [this] { back(); });
    // Kind 1 unblocks without naming a player; the buttons in the rows pass kind 0 and their row.
    onPress("qx_btn", [this] { unblock(1, 0); });
    wirePager();
    for (int32_t row = 1; row <= BLOCKED_ROWS; ++row) {
        auto item = rt::need<rt::MovieClip>(*thisMc, rowName(row));
        if (!item) continue;
        onPress(rt::need(*item, "qx_btn"), [this, row] { unblock(0, row); });
        item->setVisible(false);
    }
    showChild("tipMc", false);
}

// A tab takes its taps whole: its frames' parts come and go with the frame.
void LiuyanMediator::wholeTabs() {
    for (const char* tab : {"lyBtn", "pbBtn"})
        if (auto clip = rt::need<rt::MovieClip>(*thisMc, tab)) clip->setMouseChildren(false);
}

void LiuyanMediator::wirePager() {
    pager_ = rt::need<Page>(*thisMc, "page");
    if (!pager_) return;
    for (const char* step : {Page::PAGE_UP, Page::PAGE_DOWN})
        listeners() += pager_->listen(step, [this](rt::Event&) { turnPage(); });
}

void LiuyanMediator::setPager(const Json& reply) {
    if (!pager_) return;
    pager_->setPage(pageOf(reply, "ym"));
    pager_->setPageMax(pageOf(reply, "ys"));
}

void LiuyanMediator::drawMessages(const Json& reply) {
    // An answer can arrive after the tab has changed; it is dropped so that messages are not
    // written into the rows of the block list.
    if (built_ != MESSAGES || !thisMc) return;
    type_ = MESSAGES;
    // Emptied in step with the rows, so no row action can pick up an entry of the previous page.
    messages_.fill(Json());
    shownPage_ = pageOf(reply, "ym");
    for (int32_t row = 1; row <= MESSAGE_ROWS; ++row)
        showChild(rowName(row), false);
    int32_t row = 0;
    for (const Json& entry : records(entries(reply))) {
        if (row == MESSAGE_ROWS) break;
        // Stored at row, drawn at row + 1: the first entry goes to messages_[0] and item1, which
        // is why the row actions look up row - 1.
        messages_[static_cast<size_t>(row)] = entry;
        drawMessage(++row, entry);
    }
    showChild("tipMc", row == 0);
    setPager(reply);
}

// Which buttons a row shows depends on reader and writer. On the player's own board another's
// message gets all four and the player's own none. On a foreign board only a third player's
// message gets ccBtn: player 5 reading the board of 7 sees it on a message from 9, not on those
// from 5 or 7.
void LiuyanMediator::drawMessage(int32_t row, const Json& entry) {
    auto item = rt::need<rt::MovieClip>(*thisMc, rowName(row));
    if (!item) return;
    for (const char* button : kRowButtons)
        show(*item, button, false);
    item->setVisible(true);
    auto name = rt::need<rt::TextField>(*item, "_nameTxt");
    auto message = rt::need<rt::TextField>(*item, "_msgTxt");
    const std::string text = asText(entry, "nr");
    const bool mine = user_ && sameId(field(entry, "pid"), Json(user_->playerId));
    if (mine) {
        // The 2 is tied to the wording of lang3, whose first two code units take the colour.
        if (name) colourText(*name, Lang_::lang3, OWN_COLOUR, 2);
        if (message) colourText(*message, text, OWN_COLOUR, -1);
    } else {
        // The coloured part is as long as the nickname in UTF-16 units, not in bytes: a name of
        // two common Chinese characters is 6 bytes in UTF-8 but 2 units. The range starts at 0, so
        // lang4 has to begin with the nickname.
        const std::string nickname = asText(entry, "nc");
        if (name)
            colourText(*name, sprintf(Lang_::lang4, nickname), NAME_COLOUR,
                       static_cast<long>(rt::utf16Length(nickname)));
        if (message) message->setText(text);
    }
    const bool byOwner = sameId(field(entry, "pid"), Json(tuid));
    if (ownBoard() && !mine) {
        for (const char* button : kRowButtons)
            show(*item, button, true);
    } else if (!ownBoard() && !mine && !byOwner) {
        show(*item, "ccBtn", true);
    }
    setText(*item, "_dayTxt", dayLine(entry));
    setText(*item, "_timeTxt", asText(entry, "time"));
}

void LiuyanMediator::drawBlockList(const Json& reply) {
    if (built_ != BLOCK_LIST || !thisMc) return;
    type_ = BLOCK_LIST;
    blocked_.fill(Json());
    for (int32_t row = 1; row <= BLOCKED_ROWS; ++row)
        showChild(rowName(row), false);
    showChild("qx_btn", true);
    const Records list = records(entries(reply));
    if (list.empty()) {
        showChild("tipMc", true);
        // An empty page alone does not mean that nobody is blocked: with ys at 3 other pages can
        // hold entries and the button stays, while at 1 or less it goes.
        if (asNumber(reply, "ys") <= 1) showChild("qx_btn", false);
    } else {
        showChild("tipMc", false);
        int32_t row = 0;
        for (const Json& entry : list) {
            if (row == BLOCKED_ROWS) break;
            blocked_[static_cast<size_t>(row)] = entry;
            drawBlocked(++row, entry);
        }
    }
    setPager(reply);
}

void LiuyanMediator::drawBlocked(int32_t row, const Json& entry) {
    auto item = rt::need<rt::MovieClip>(*thisMc, rowName(row));
    if (!item) return;
    // Frames start at 1, so vip 0 shows frame 1 and vip 3 frame 4; the clamp keeps negative and
    // oversized values out.
    const int64_t vip = std::clamp<int64_t>(wholeOf(entry, "vip"), 0, 1000);
    goToFrame(*item, "vip", static_cast<int>(vip + 1));
    setText(*item, "ncTxt", asText(entry, "nc"));
    setText(*item, "lvTxt", asText(entry, "level"));
    item->setVisible(true);
    const bool self = user_ && sameId(field(entry, "pid"), Json(user_->playerId));
    show(*item, "qx_btn", !self);
}

// ---- replies ----

// Any answer builds the message view; only a page of status 0 fills it.
void LiuyanMediator::onMessageList(const Json& reply) {
    // Built even when the status is a failure, so the player at least has a view with a back
    // button.
    if (built_ != MESSAGES) buildMessages();
    if (replyfields::status(reply) == 0) drawMessages(reply);
}

void LiuyanMediator::onBlockList(const Json& reply) {
    if (built_ != BLOCK_LIST) buildBlockList();
    if (carries(reply, "ly")) drawBlockList(reply);
}

void LiuyanMediator::onSent(const Json& reply) {
    const double code = replyfields::status(reply);
    if (code == 0) {
        // The box stays open until the server accepts, so a refused text is not lost. The same
        // reply carries the page of messages to draw.
        if (boxKind_ == Box::Message) closeBox();
        drawMessages(reply);
    } else if (code == kSensitive) {
        stage::showAlert({.msg = Lang_::lang1});
        // The text sent back by the server replaces the one typed, ready to be changed and sent
        // again.
        if (boxKind_ == Box::Message) setText(*box_, "msgTxt", asText(reply, "nr"));
    } else if (code == kIllegal) {
        stage::showAlert({.msg = Lang_::lang2});
    }
}

void LiuyanMediator::onReplied(const Json& reply) {
    const double code = replyfields::status(reply);
    if (code == 0) {
        // Unlike a new message, an accepted reply redraws nothing; the box just closes.
        if (boxKind_ == Box::Reply) closeBox();
    } else if (code == kSensitive) {
        stage::showAlert({.msg = Lang_::lang13});
        if (boxKind_ == Box::Reply) setText(*box_, "msgTxt", asText(reply, "nr"));
    } else if (code == kIllegal) {
        stage::showAlert({.msg = Lang_::lang14});
    }
}

void LiuyanMediator::onPageOfMessages(const Json& reply) {
    if (replyfields::status(reply) == 0) drawMessages(reply);
}

void LiuyanMediator::onUnblocked(const Json& reply) {
    if (replyfields::status(reply) != 0) return;
    drawBlockList(reply);
    // The wording follows the last request, noted in unblockKind_. The toast appears even when
    // drawBlockList has dropped the answer because the message view stands.
    stage::toast(unblockKind_ == 0 ? Lang_::lang10 : Lang_::lang11);
}

// ---- the boxes ----

// One box at a time lies over the message view, its text emptied.
void LiuyanMediator::openBox(Box kind) {
    if (built_ != MESSAGES) return;
    if (box_) closeBox();
    box_ = addPart(kind == Box::Message ? kLeaveBox : kReplyBox);
    if (!box_) return;
    boxKind_ = kind;
    box_->setX(kBoxX);
    box_->setY(kBoxY);
    show(*box_, "gxcj_txt", false);
    setText(*box_, "msgTxt", "");
    onTap(rt::need(*box_, "okBtn"), [this] { submitBox(); });
    onTap(rt::need(*box_, "cancelBtn"), [this] { closeBox(); });
}

void LiuyanMediator::closeBox() {
    if (box_) dropPart(box_);
    box_.reset();
    boxKind_ = Box::None;
}

void LiuyanMediator::submitBox() {
    if (!box_ || !city_) return;
    auto input = rt::need<rt::TextField>(*box_, "msgTxt");
    const std::string text = input ? input->text() : std::string();
    // Each fault leaves the box open with its text and sends nothing. After a good check the box
    // stays open too, until onSent or onReplied closes it on status 0.
    switch (PlayerText::check(text, MAX_WIDTH)) {
    case PlayerText::Fault::Blank:
        return stage::showAlert({.msg = Lang_::lang7});
    case PlayerText::Fault::Character:
        return stage::showAlert({.msg = Lang_::lang8});
    case PlayerText::Fault::Width:
        return stage::showAlert({.msg = Lang_::lang9});
    case PlayerText::Fault::None:
        break;
    }
    // Raw: the connection encodes every value once.
    if (boxKind_ == Box::Message) city_->sendMsg(tuid, text);
    else city_->huifuLiuYan(field(replyEntry_, "pid"), text);
}

void LiuyanMediator::replyTo(int32_t row) {
    const Json& entry = messages_[static_cast<size_t>(row - 1)];
    // A pblx of 1 stops the reply before a box is opened. Otherwise the entry is copied, so the
    // answer still goes to the right player if the page is redrawn while the box is open.
    if (asNumber(entry, "pblx") == 1) return stage::showAlert({.msg = Lang_::lang12});
    replyEntry_ = entry;
    openBox(Box::Reply);
}

// ---- row actions ----

void LiuyanMediator::visit(int32_t row) {
    const Json& entry = messages_[static_cast<size_t>(row - 1)];
    UserMapOtherMediator::tuid = asUint(entry, "pid");
    UserMapOtherMediator::tuname = asText(entry, "nc");
    UserMapOtherMediator::type = kDirectVisit;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
}

// The menu lies at the button pressed, over a mask that closes it.
void LiuyanMediator::openMenu(int32_t row, const std::shared_ptr<rt::DisplayObject>& button) {
    closeMenu();
    // A copy, since the page may be redrawn under the open menu and the row then hold another
    // message.
    menuEntry_ = messages_[static_cast<size_t>(row - 1)];
    mask_ = addPart(kMask);
    menu_ = addPart(kMenu);
    if (mask_) onTap(mask_, [this] { closeMenu(); });
    if (!menu_) return;
    if (button) {
        // The menu's bottom edge goes to the button's top and its left edge to the button's left,
        // pushed back inside the clip. With a clip 480 wide and a menu 120 by 60, a button at
        // (400, 90) puts the menu at (360, 30); a button at y 40 puts it at y 0. The inner max
        // keeps the upper bound from falling below 0, which std::clamp does not allow.
        const rt::Rect at = button->getBounds(thisMc.get());
        const rt::Rect size = menu_->getBounds(menu_.get());
        const double width = thisMc->getBounds(thisMc.get()).width;
        menu_->setX(std::clamp(at.x, 0.0, std::max(0.0, width - size.width)));
        menu_->setY(std::max(0.0, at.y - size.height));
    }
    for (int32_t kind = 0; kind <= 2; ++kind)
        onTap(rt::need(*menu_, "btn" + std::to_string(kind)), [this, kind] { chooseDelete(kind); });
}

void LiuyanMediator::closeMenu() {
    if (menu_) dropPart(menu_);
    if (mask_) dropPart(mask_);
    menu_.reset();
    mask_.reset();
}

void LiuyanMediator::chooseDelete(int32_t kind) {
    deleteKind_ = kind;
    const Json entry = menuEntry_;
    closeMenu();
    if (!city_) return;
    // Kind 0 names the message, kind 1 its writer, and kind 2 names neither and sends 0. The page
    // on screen goes along with the request.
    const Json target = kind == 0 ? field(entry, "lyid") : kind == 1 ? field(entry, "pid") : Json(0);
    city_->deleteLiuYan(kind, target, rt::clampToInt(static_cast<double>(shownPage_)));
}

void LiuyanMediator::block(int32_t row) {
    if (city_) city_->pingbiWJ(field(messages_[static_cast<size_t>(row - 1)], "pid"));
}

void LiuyanMediator::unblock(int32_t kind, int32_t row) {
    unblockKind_ = kind;
    if (!city_) return;
    // Leaves before the lookup below: row is 0 for this kind, and row - 1 would fall outside
    // blocked_.
    if (kind == 1) return city_->cancelPBWJ(1);
    city_->cancelPBWJ(0, field(blocked_[static_cast<size_t>(row - 1)], "pid"));
}

// The pager has moved: the view drawn last asks for its new page.
void LiuyanMediator::turnPage() {
    if (!pager_) return;
    auto keep = keepAlive();
    sendNotification(GameFacade::ON_PRESS, std::static_pointer_cast<rt::DisplayObject>(pager_));
    const uint32_t page = pager_->page();
    if (city_) {
        if (type_ == MESSAGES) city_->getMsgList(tuid, page);
        else city_->getPingBiList(rt::clampToInt(static_cast<double>(page)));
    }
    sendNotification(GameFacade::RENDER_OK);
}

void LiuyanMediator::back() {
    type_ = MESSAGES;
    stage::switchTo("", stage::ShowLevel::Back);
}
