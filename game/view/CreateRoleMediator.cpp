/*
 * Takes a name and a sex from the player and asks the login proxy to create the role. onShow fills
 * the field with the offered name if the player record has one, and locks the field when the
 * channel keeps that name. onCreate trims the text, runs it through refusal and sends it. The
 * reply comes back through handleNotification. Two flags guard the button: sending_ blocks a
 * second request while one is pending, and created_ blocks it for good once the role exists.
 */
#include "view/CreateRoleMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/CreateRoleMediatorLang.h"
#include "model/LoginProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "zantor_main.h"

namespace {

// The channels whose offered name is kept as it is.
bool keepsOfferedName(uint32_t channel) {
    return channel == 1 || channel == 2;
}

// Digits, ASCII letters and the common CJK ideographs.
bool nameUnitAllowed(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= 0x4E00 && c <= 0x9FA5);
}

// Channels 1 and 2 accept any name that is not empty. On other channels each UTF-16 unit must be
// allowed, so a character outside the basic plane fails, as its surrogate halves lie above 0x9FA5.
// An empty name passes there and is left to the width check in refusal.
bool passesCharacterRule(const std::string& name, uint32_t channel) {
    if (keepsOfferedName(channel)) return !name.empty();
    for (char16_t c : rt::toUtf16(name))
        if (!nameUnitAllowed(c)) return false;
    return true;
}

} // namespace

CreateRoleMediator::CreateRoleMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"vw_createRolePanel", "CreateRoleMediator"}) {
    auto user = GameFacade::getInstance().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    // The record's sex is the starting choice; without a record it stays 0.
    if (user) sex = user->sex;
    nameTxt_ = rt::need<rt::TextField>(*thisMc, "nameTxt");
    icons_[0] = rt::need<rt::MovieClip>(*thisMc, "icon0");
    icons_[1] = rt::need<rt::MovieClip>(*thisMc, "icon1");
}

std::vector<std::string> CreateRoleMediator::listNotificationInterests() const {
    return {GameFacade::ALERT_OK, GameFacade::ALERT_CANCEL, GameFacade::CREATE_ROLE_OK,
            ReceiveServerEvent::RECEIVE_ERROR_TIP};
}

void CreateRoleMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_ERROR_TIP) {
        // The creation came back refused (or failed for good): the player may try
        // again. An "again" alert means it is still on its way.
        if (!stage::tagIs(replyfields::field(n.json(), "tag"), "again")) sending_ = false;
        return;
    }
    if (n.getName() != GameFacade::CREATE_ROLE_OK) return;
    // The role exists: nothing on this screen may send another.
    created_ = true;
    stage::switchTo("FirstGameMediator", stage::ShowLevel::Replace);
}

void CreateRoleMediator::onShow() {
    auto user = GameFacade::getInstance().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    const std::string offered = user ? user->nickname : std::string();
    auto tip = rt::need<rt::TextField>(*thisMc, "tipTxt");
    if (nameTxt_) {
        if (!offered.empty()) {
            initNickName = offered;
            nameTxt_->setText(offered);
        } else {
            // This limit counts characters, not width, so onTextInput still has to refuse wide
            // text that fits within 24 characters.
            nameTxt_->setMaxChars(kMaxWidth);
        }
    }
    if (tip) tip->setText(CreateRoleMediatorLang::ncts1);
    // Without an offered name there is nothing to keep: the player types one.
    if (keepsOfferedName(zantor_main::jcid) && !offered.empty()) {
        if (auto caption = rt::need<rt::TextField>(*thisMc, "ncts"))
            caption->setText(CreateRoleMediatorLang::ndncs);
        if (tip) tip->setText("");
        if (nameTxt_) {
            // The offered name is only displayed here, so the field must take neither selection,
            // taps nor typing.
            nameTxt_->setSelectable(false);
            nameTxt_->setMouseEnabled(false);
            nameTxt_->setType(rt::TextType::Dynamic);
        }
    }
    drawSex();
    if (icons_[1]) icons_[1]->gotoAndStop(2);

    if (nameTxt_)
        listeners() += nameTxt_->listen(
            rt::ev::TEXT_INPUT, [this](rt::Event& e) { onTextInput(static_cast<rt::TextEvent&>(e)); });
    for (uint32_t i = 0; i < 2; ++i)
        onTap(icons_[i], [this, i] {
            sex = i;
            drawSex();
        });
    onTap("btn", &CreateRoleMediator::onCreate);
    ready();
}

void CreateRoleMediator::onHide() {
    for (const auto& icon : icons_)
        if (icon)
            if (auto mark = icon->child<rt::MovieClip>("sMc")) mark->stop();
    // Focus is given up only if this screen's field holds it, so a focus set elsewhere is left
    // alone.
    auto& stage = rt::Stage::instance();
    if (nameTxt_ && stage.focus() == nameTxt_.get()) stage.setFocus(nullptr);
}

void CreateRoleMediator::drawSex() {
    for (uint32_t i = 0; i < 2; ++i)
        if (icons_[i])
            if (auto mark = rt::need(*icons_[i], "sMc")) mark->setVisible(i == sex);
}

// An insertion that would take the name above the widest width is refused whole.
void CreateRoleMediator::onTextInput(rt::TextEvent& e) {
    if (!nameTxt_) return;
    if (TimeFormater::getLength(nameTxt_->textAfterTyping(e.text)) > kMaxWidth) e.preventDefault();
}

// The order of checks picks the message. An empty name gives ncts4 on channel 1 and ncts5 on
// channel 2, because the character rule refuses it; on other channels it passes that rule, has
// width 0 and gives qsrnc.
std::string CreateRoleMediator::refusal(const std::string& name, uint32_t channel) {
    if (!passesCharacterRule(name, channel))
        return channel == 2 ? CreateRoleMediatorLang::ncts5 : CreateRoleMediatorLang::ncts4;
    const int width = TimeFormater::getLength(name);
    if (width > kMaxWidth) return CreateRoleMediatorLang::ncts2;
    if (width == 0) return CreateRoleMediatorLang::qsrnc;
    return {};
}

void CreateRoleMediator::onCreate() {
    if (!nameTxt_ || sending_ || created_) return;
    const std::string typed = nameTxt_->text();
    const std::string name = TimeFormater::trim(typed);
    const std::string refused = refusal(name, zantor_main::jcid);
    if (!refused.empty()) return stage::showAlert({.msg = refused});
    auto login = GameFacade::getInstance().retrieve<LoginProxy>(LoginProxy::NAME);
    if (!login) return;
    // Set only once the proxy is found, so a missing proxy does not leave the button blocked with
    // no reply to free it.
    sending_ = true;
    // The last argument says whether the text differs from the offered name. It compares the
    // untrimmed text, so added outer spaces count as a change; with no offer, any accepted name
    // does.
    login->createRole(name, sex, typed != initNickName);
}
