/*
 * Runs the recharge screen, which has a page for the method and the recipient and a page for a
 * card's number and password. onShow builds the clip from the method list in the model, or asks
 * for the list and builds it when the answer comes. The next button then opens a link for the
 * ONLINE method or turns to the card page, where OK checks the input and sends it, directly or
 * through a confirm panel. The answer arrives as a notification and ends in a tip or an alert.
 * selectFS and selectJE are indexes into the method list and the chosen method's amounts, looked
 * up anew at each use, and dfid above 0 marks a recipient other than the player.
 */
#include "plus/android/ChongzhiMediator.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "GameFacade.h"
#include "ModelTable.h"
#include "lang/view/ChongzhiMediatorLang.h"
#include "model/GameProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "plus/android/ChongzhiJLMediator.h"
#include "plus/android/ChongzhiProxy.h"
#include "plus/android/event/ServerEvent.h"
#include "plus/android/ui/SelectJinePanel.h"
#include "rt/Assets.h"
#include "rt/System.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/ScreenRegistry.h"
#include "view/SearchMediator.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// The card kinds whose number and password lengths are known, as pairs of lengths.
const std::map<std::string, std::set<std::pair<size_t, size_t>>>& cardRules() {
    // Each pair is the number's length, then the password's, the order acceptedAtOnce looks up.
    // SZX takes 17 with 18 but not 17 with 17. A kind or pair not listed here is not refused; it
    // goes through the confirm panel.
    static const std::map<std::string, std::set<std::pair<size_t, size_t>>> rules{
        {"SZX", {{17, 18}, {10, 8}, {16, 17}, {16, 21}}},
        {"UNICOM", {{15, 19}}},
        {"TELECOM", {{19, 18}}},
        {"QQCARD", {{9, 12}}},
    };
    return rules;
}

bool isDigit(char c) {
    // Compared directly rather than with std::isdigit, which must not be given the negative values
    // that bytes of UTF-8 text have where char is signed.
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Only digits and Latin letters, and not letters alone.
bool wellFormed(const std::string& text) {
    // Stays false for an empty text, which is therefore not well formed. "ab12" passes, "abc"
    // fails for want of a digit and "12-3" fails at the dash.
    bool digit = false;
    for (char c : text) {
        if (!isDigit(c) && !isLetter(c)) return false;
        digit = digit || isDigit(c);
    }
    return digit;
}

void setText(const rt::DisplayObjectContainer& parent, const char* child, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(parent, child)) field->setText(text);
}

// Where the pickers and panels stand on the screen's clip.
constexpr double kPickerX = 60;
constexpr double kPickerY = 120;

} // namespace

// No clip is named here, unlike on the records screen: initMc shows it once the methods are known.
ChongzhiMediator::ChongzhiMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> ChongzhiMediator::listNotificationInterests() const {
    return {ServerEvent::RECEIVE_CZ_INFO, ServerEvent::RECEIVE_CZ, SearchMediator::SEARCH_RESULT,
            GameFacade::HIDE_LOADING};
}

void ChongzhiMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == ServerEvent::RECEIVE_CZ_INFO) {
        // Builds the screen once; a later list does not rebuild it and throw away what was chosen
        // or typed.
        if (!thisMc) initMc();
    } else if (name == ServerEvent::RECEIVE_CZ) {
        onRecharged(n.json());
    } else if (name == SearchMediator::SEARCH_RESULT) {
        onRecipient(n.json());
    } else if (name == GameFacade::HIDE_LOADING && waiting_) {
        // The confirmed recharge was answered, or failed: the panel has done its part.
        closeConfirm();
    }
}

// The methods are asked for once a game; an earlier failure asks again.
void ChongzhiMediator::onShow() {
    model_ = ModelTable::ensure<ChongzhiProxy>();
    // Without the model there are no methods to choose from, so no clip is built.
    if (!model_) return;
    if (model_->czInfo.empty())
        model_->getCZInfo();
    else
        initMc();
}

// --- the clip ------------------------------------------------------------------------

void ChongzhiMediator::initMc() {
    // Must come first, since the lines below use thisMc without testing it.
    showClip({"ChongzhiUI", "ChongzhiUI"});
    emptyCardInputs();
    sendNotification(GameFacade::RENDER_OK, std::static_pointer_cast<rt::DisplayObject>(thisMc));
    if (auto buy = rt::need(*thisMc, "buycard")) buy->setVisible(false);
    if (auto tab = rt::need<rt::MovieClip>(*thisMc, "tabCZ")) tab->gotoAndStop(2);
    if (auto tab = rt::need<rt::MovieClip>(*thisMc, "tabJL")) tab->gotoAndStop(1);
    hookButtons();
    xianshiMc(1);
    setFS(0);
    ready();
}

void ChongzhiMediator::hookButtons() {
    auto methods = page("fangshiMc");
    auto card = page("kahaoMc");
    // The choice buttons' texts let taps through to the buttons beneath.
    for (const auto& [holder, button] : {std::pair{methods, "fsbBtn"}, std::pair{card, "jeBtn"}}) {
        auto choice = holder ? rt::need<rt::DisplayObjectContainer>(*holder, button) : nullptr;
        if (!choice) continue;
        if (auto txt = rt::need(*choice, "txt")) txt->setMouseEnabled(false);
        if (auto arrow = choice->getChildByName("arrow")) arrow->setMouseEnabled(false);
        // Compared as a std::string, because comparing the two pointers would not compare the
        // texts. The lambda copies the result and so holds nothing of the loop.
        const bool isMethod = std::string(button) == "fsbBtn";
        onTap(rt::need(*choice, "bg_btn"), [this, isMethod] {
            if (isMethod)
                openMethodPicker();
            else
                openAmountPicker();
        });
    }
    if (methods)
        onTap(rt::need(*methods, "gtcz_btn"), [] {
            // The search popup gives its result back as a SEARCH_RESULT notification, handled by
            // onRecipient.
            auto& facade = GameFacade::getInstance();
            if (auto search = ScreenRegistry::makePopUp(SearchMediator::NAME))
                facade.registerMediator(search);
        });
    onTap("nextBtn", [this] { handleNextBtn(); });
    onTap("okBtn", [this] { handleOkBtn(); });
    onTap("backBtn", [this] { handleBackBtn(); });
    onTap("tabJL", [] { stage::switchTo(ChongzhiJLMediator::NAME, stage::ShowLevel::Replace); });
}

// Null before the clip is built, so callers test the result and methods such as showRecipient can
// run early.
std::shared_ptr<rt::DisplayObjectContainer> ChongzhiMediator::page(const char* name) const {
    return thisMc ? rt::need<rt::DisplayObjectContainer>(*thisMc, name) : nullptr;
}

std::shared_ptr<rt::TextField> ChongzhiMediator::cardInput(const char* name) const {
    auto card = page("kahaoMc");
    return card ? rt::need<rt::TextField>(*card, name) : nullptr;
}

// The password is typed masked.
void ChongzhiMediator::emptyCardInputs() {
    for (const char* name : {"kahao", "mima"})
        if (auto input = cardInput(name)) input->setText("");
    if (auto password = cardInput("mima")) password->setDisplayAsPassword(true);
}

void ChongzhiMediator::showChoice(const char* pageName, const char* button, const std::string& text) {
    auto holder = page(pageName);
    auto choice = holder ? rt::need<rt::DisplayObjectContainer>(*holder, button) : nullptr;
    if (choice) setText(*choice, "txt", text);
}

// Returns a reference into the model's list, good only while that list is unchanged. With no
// model, no list or an index past its end (3 of 3 methods) it refers to an empty static record, so
// callers can read fields from it without a test.
const Json& ChongzhiMediator::method() const {
    static const Json none = Json::object();
    if (!model_ || !model_->czInfo.is_array() || selectFS >= model_->czInfo.size()) return none;
    return model_->czInfo[selectFS];
}

std::vector<std::string> ChongzhiMediator::amounts() const {
    // The amounts come as one text: "10,30,50" gives three, and selectJE 1 means "30".
    return split(asText(method(), "je"), ',');
}

// --- the two pages -------------------------------------------------------------------

void ChongzhiMediator::xianshiMc(int to) {
    // Page 1 is the method page, any other value the card page. handleBackBtn reads this to tell a
    // step back within the screen from leaving it.
    xianshi = to;
    auto methods = page("fangshiMc");
    auto card = page("kahaoMc");
    if (to == 1) {
        if (card) card->setVisible(false);
        if (methods) methods->setVisible(true);
        if (auto next = rt::need(*thisMc, "nextBtn")) next->setVisible(true);
        // OK sends a card: it has no place on the method page.
        if (auto ok = rt::need(*thisMc, "okBtn")) ok->setVisible(false);
        auto connection = facade().retrieve<ServerConnectProxy>();
        if (methods && connection && connection->srvName) setText(*methods, "svname", *connection->srvName);
        // Shown anew on each return to this page, so a recipient found before the clip was built
        // appears here too.
        showRecipient();
        showMethodMarks();
        return;
    }
    emptyCardInputs();
    // The blank text also counts as state: handleOkBtn takes it as no amount chosen. An index left
    // in selectJE from another method therefore cannot be sent until an amount is picked again.
    showChoice("kahaoMc", "jeBtn", "");
    if (methods) methods->setVisible(false);
    if (auto ok = rt::need(*thisMc, "okBtn")) ok->setVisible(true);
    if (card) {
        card->setVisible(true);
        // Names the chosen method on the card page; selectFS must be set by now.
        setText(*card, "czk", asText(method(), "mc"));
    }
    if (auto title = rt::need<rt::MovieClip>(*thisMc, "smTitle")) title->gotoAndStop(2);
    if (auto notice = rt::need<rt::MovieClip>(*thisMc, "me_txt")) notice->gotoAndStop("skm");
}

void ChongzhiMediator::setFS(uint32_t index) {
    // Set before the text is shown, because method() reads it. The title and notice are not
    // touched here; onPickerOk calls showMethodMarks for them.
    selectFS = index;
    showChoice("fangshiMc", "fsbBtn", asText(method(), "mc"));
}

void ChongzhiMediator::showMethodMarks() {
    const std::string id = asText(method(), "czfsid");
    if (auto title = rt::need<rt::MovieClip>(*thisMc, "smTitle")) title->gotoAndStop(id == ONLINE ? 2 : 1);
    // The id is used as a frame label, so the notice clip needs a frame labelled with the czfsid
    // of each method.
    if (auto notice = rt::need<rt::MovieClip>(*thisMc, "me_txt")) notice->gotoAndStop(id);
}

// The recipient on show is the one the next recharge and the next link go to.
void ChongzhiMediator::showRecipient() {
    auto methods = page("fangshiMc");
    if (!methods) return;
    // The stored entry is used only while dfid is above 0; at 0 the player's own id, name and
    // level are shown.
    if (dfid > 0) {
        setText(*methods, "idTxt", asText(recipient_, "jsid"));
        setText(*methods, "ncTxt", asText(recipient_, "mc"));
        setText(*methods, "dj_txt", asText(recipient_, "dj"));
        return;
    }
    auto user = facade().retrieve<UserInfoProxy>();
    if (!user) return;
    setText(*methods, "idTxt", std::to_string(user->playerId));
    setText(*methods, "ncTxt", user->nickname);
    setText(*methods, "dj_txt", std::to_string(user->level));
}

void ChongzhiMediator::onRecipient(const Json& entry) {
    // The entry and dfid are set together, as showRecipient reads one by the other. A jsid of 0
    // makes the player the recipient again.
    recipient_ = entry;
    dfid = asUint(entry, "jsid");
    showRecipient();
}

// --- pickers -------------------------------------------------------------------------

void ChongzhiMediator::openMethodPicker() {
    openPicker(SelectJinePanel::FANGSHI, model_ ? model_->czInfo : Json::array(), selectFS);
}

void ChongzhiMediator::openAmountPicker() {
    // Wrapped into a JSON list because openPicker takes the items of both pickers in that form.
    Json list = Json::array();
    for (const std::string& amount : amounts())
        list.push_back(amount);
    openPicker(SelectJinePanel::JINE, list, selectJE);
}

void ChongzhiMediator::openPicker(int kind, const Json& items, uint32_t selected) {
    // At most one picker stands on the clip; the earlier one goes together with its listener.
    closePicker();
    picker_ = SelectJinePanel::create(kind);
    if (!picker_) return;
    picker_->setName("picker");
    picker_->setItems(items);
    picker_->setSelected(static_cast<int32_t>(selected));
    picker_->moveTo(kPickerX, kPickerY);
    thisMc->addChild(picker_);
    // Held in pickerTaps_ so that closePicker can end the listening.
    pickerTaps_ += picker_->listen(SelectJinePanel::EVT_OK, [this](rt::Event&) { onPickerOk(); });
}

void ChongzhiMediator::onPickerOk() {
    if (!picker_) return;
    const int32_t chosen = picker_->selected();
    // A negative index or one past the items is ignored and the picker stays open.
    if (chosen < 0 || static_cast<size_t>(chosen) >= picker_->items().size()) return;
    if (picker_->selectKind() == SelectJinePanel::FANGSHI) {
        setFS(static_cast<uint32_t>(chosen));
        closePicker();
        // The title and notice depend on the method, so they are renewed after setFS has stored
        // the new index.
        showMethodMarks();
        return;
    }
    selectJE = static_cast<uint32_t>(chosen);
    // The text must be read before closePicker, which lets go of the picker.
    showChoice("kahaoMc", "jeBtn", picker_->items()[static_cast<size_t>(chosen)]->text());
    closePicker();
}

void ChongzhiMediator::closePicker() {
    // Also works with no picker open, which openPicker counts on.
    pickerTaps_.clear();
    if (picker_) picker_->removeFromParent();
    picker_.reset();
}

// --- next, OK, back ------------------------------------------------------------------

void ChongzhiMediator::handleNextBtn() {
    // Every method other than ONLINE is paid by card and goes on to the card page.
    if (asText(method(), "czfsid") != ONLINE) {
        xianshiMc(2);
        // xianshiMc shows this button again on the way back to page 1.
        if (auto next = rt::need(*thisMc, "nextBtn")) next->setVisible(false);
        return;
    }
    auto user = facade().retrieve<UserInfoProxy>();
    const uint32_t own = user ? user->playerId : 0;
    // With own id 7 and recipient 12, tavn_pid is 12 and tavn_myid 7 is added below; with no
    // recipient tavn_pid is 7 and there is no tavn_myid. The server code is encoded because it is
    // free text, and a missing one is sent as the text "null".
    std::string url = GameProxy::zfbdz.value_or("") +
                      "?uri=index.php&tavn_pid=" + std::to_string(dfid > 0 ? dfid : own) +
                      "&tavn_sid=" + rt::encodeURIComponent(GameProxy::FWQDM.value_or("null"));
    if (dfid > 0) url += "&tavn_myid=" + std::to_string(own);
    rt::System::openURL(url);
}

// The checks in order; the first that fails says so and ends it.
void ChongzhiMediator::handleOkBtn() {
    auto holder = page("kahaoMc");
    auto choice = holder ? rt::need<rt::DisplayObjectContainer>(*holder, "jeBtn") : nullptr;
    auto amount = choice ? rt::need<rt::TextField>(*choice, "txt") : nullptr;
    // Reads the text on the button, not selectJE, which holds an index even when nothing has been
    // picked on this visit.
    if (!amount || amount->text().empty()) {
        stage::showAlert({.msg = ChongzhiMediatorLang::ts1});
        return;
    }
    auto numberInput = cardInput("kahao");
    auto passwordInput = cardInput("mima");
    // Trimmed before the checks, so that blanks around the input count neither as content nor
    // towards the lengths compared below.
    const std::string number = TimeFormater::trim(numberInput ? numberInput->text() : "");
    const std::string password = TimeFormater::trim(passwordInput ? passwordInput->text() : "");
    // Must precede the two single checks, or a card with both fields empty would be told about the
    // number alone.
    if (number.empty() && password.empty()) {
        stage::showAlert({.msg = ChongzhiMediatorLang::ts3});
        return;
    }
    if (number.empty()) {
        stage::showAlert({.msg = ChongzhiMediatorLang::ts4});
        return;
    }
    if (password.empty()) {
        stage::showAlert({.msg = ChongzhiMediatorLang::ts5});
        return;
    }
    // Reached only with both texts filled, so this alert is about wrong characters or letters
    // alone.
    if (!wellFormed(number) || !wellFormed(password)) {
        stage::showAlert({.msg = ChongzhiMediatorLang::ts2});
        return;
    }
    // QQCARD with lengths 9 and 12 is sent directly; with 9 and 11 the player has to confirm it
    // first.
    if (!acceptedAtOnce(asText(method(), "czfsid"), number.size(), password.size())) {
        // The inputs stay filled, since confirmOk reads them again when it sends.
        openConfirm(number, password);
        return;
    }
    sendCard(number, password);
    emptyCardInputs();
}

void ChongzhiMediator::sendCard(const std::string& number, const std::string& password) {
    const std::vector<std::string> offered = amounts();
    // The index may stem from a method with more amounts; past the end it gives an empty text
    // instead of reading outside the list.
    const std::string amount = selectJE < offered.size() ? offered[selectJE] : std::string();
    // Both ways of sending end here, so method, amount and recipient are those chosen at the
    // moment of sending. A dfid of 0 stands for no other recipient.
    if (model_) model_->chongzhi(asText(method(), "czfsid"), number, password, rt::toInt(Json(amount)), dfid);
}

void ChongzhiMediator::handleBackBtn() {
    if (xianshi == 2) {
        xianshiMc(1);
        return;
    }
    // The switch may remove this screen: what follows it goes through the facade.
    auto& facade = GameFacade::getInstance();
    // Sent before the switch, while the button can still be found on the clip.
    facade.sendNotification(GameFacade::ON_PRESS, rt::need(*thisMc, "backBtn"));
    stage::switchTo("", stage::ShowLevel::Back);
    facade.sendNotification(GameFacade::RENDER_OK);
}

// --- the confirm panel and the tip ---------------------------------------------------

void ChongzhiMediator::openConfirm(const std::string& number, const std::string& password) {
    // Drops an earlier panel and resets waiting_, so that the new panel can be confirmed.
    closeConfirm();
    confirm_ = addPart({"ChongzhiConfirm", "ChongzhiConfirm"});
    setText(*confirm_, "kahao", splitByFour(number));
    // Masked first, then grouped: "12345678" becomes "****5678" and then "****-5678". The other
    // way round the dash would be counted and masked as a character.
    setText(*confirm_, "mima", splitByFour(maskAllButLastFour(password)));
    onTap(rt::need(*confirm_, "ok_btn"), [this] { confirmOk(); });
    onTap(rt::need(*confirm_, "cancel"), [this] { closeConfirm(); });
}

// One confirmation sends one recharge: the panel then waits for the answer, and
// what it sends is never empty.
void ChongzhiMediator::confirmOk() {
    if (waiting_) return;
    // Taken from the card page again, because the panel's own texts hold dashes and a masked
    // password.
    auto numberInput = cardInput("kahao");
    auto passwordInput = cardInput("mima");
    const std::string number = TimeFormater::trim(numberInput ? numberInput->text() : "");
    const std::string password = TimeFormater::trim(passwordInput ? passwordInput->text() : "");
    if (number.empty() || password.empty()) return;
    // Set before sending, so that an answer or a HIDE_LOADING that comes during the call already
    // finds it and closes the panel.
    waiting_ = true;
    sendCard(number, password);
}

void ChongzhiMediator::closeConfirm() {
    // With the flag down, a HIDE_LOADING from any other request no longer closes a panel. Callers
    // also come here with no panel open.
    waiting_ = false;
    dropPart(confirm_);
    confirm_.reset();
}

// The tip goes at a tap on it.
void ChongzhiMediator::showTip() {
    // An earlier tip that was not tapped away goes first, so that tips do not pile up.
    dropPart(tip_);
    tip_ = addPart({"ChongzhiTS", "ChongzhiTS"});
    onTap(tip_, [this] { dropPart(tip_); });
}

// A card taken shows the tip and clears the card; a refusal closes the panel, keeps
// what was typed for correcting, and says why.
void ChongzhiMediator::onRecharged(const Json& reply) {
    // An answer may come while no clip is built; there is then nothing to show it on.
    if (!thisMc) return;
    // Done for success and refusal alike, and before the tip or the alert, which thus does not
    // share the screen with the panel.
    closeConfirm();
    if (replyfields::status(reply) == 0) {
        showTip();
        emptyCardInputs();
        return;
    }
    stage::showAlert({.msg = asText(reply, "message")});
}

// --- card rules ----------------------------------------------------------------------

bool ChongzhiMediator::acceptedAtOnce(const std::string& czfsid, size_t numberLength, size_t passwordLength) {
    // False means that the card must be confirmed, not that it is refused: an unknown kind and an
    // unlisted pair of lengths give the same result.
    auto rule = cardRules().find(czfsid);
    return rule != cardRules().end() && rule->second.count({numberLength, passwordLength}) != 0;
}

std::string ChongzhiMediator::splitByFour(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The dash goes in before a character, so none stands at the start or the end: "12345678"
        // gives "1234-5678" and "123456789" gives "1234-5678-9".
        if (i > 0 && i % 4 == 0) out += '-';
        out += text[i];
    }
    return out;
}

std::string ChongzhiMediator::maskAllButLastFour(const std::string& text) {
    // The test keeps the unsigned subtraction from wrapping for short texts; those of four
    // characters or fewer come back as they are. "abcdef" gives "**cdef".
    const size_t masked = text.size() > 4 ? text.size() - 4 : 0;
    return std::string(masked, '*') + text.substr(masked);
}
