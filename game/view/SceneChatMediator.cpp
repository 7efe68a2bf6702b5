/*
 * Plays a scene as a list of lines, with next() as the step that moves it on. It reads the line at
 * nowProcess, sorts it with kindOf() and hands it to speak(), narrate() or unlockBox(); the first
 * two advance nowProcess themselves, while the unlock box waits for takeLine(), called once its
 * button or its alert is answered. Typing runs beside this on a repeating timer, which next() cuts
 * short. After the last line, or on a skip, over() resets the state, drops the clip and reports
 * the end. Handlers hold keepAlive() while they run, since that report may get the mediator
 * removed.
 */
#include "view/SceneChatMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/SceneChatProxyLang.h"
#include "lang/view/SceneChatMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/GameProxy.h"
#include "model/SceneChatProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/chuangguan/IconFit.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = SceneChatMediatorLang;
using RSE = ReceiveServerEvent;

namespace {

// Stands for the player's name in a line's text; next() puts the nickname in its place.
constexpr const char* kNameMark = "{XXX}";
// Marks the missing-key alert, so that its closing can be told from that of other alerts.
constexpr const char* kEmptyTag = "scenechatempty";
constexpr const char* kIconName = "icon";
// The stage keys that open the campaign's chapters: item type and subtype.
constexpr int kKeyType = 2;
constexpr int kKeySubtype = 87;
// The first and last scene, both included, that jumpHandler() records when skipped.
constexpr int kChapterScenes[2] = {4, 11};

// The search resumes behind the inserted text, so a replacement that itself contains the mark is
// not replaced again. The mark must not be empty, as an empty one matches everywhere.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Where each character (code point) of a UTF-8 text ends, so typing never shows
// half a character.
std::vector<size_t> characterEnds(const std::string& text) {
    // A character ends where the next byte is not a UTF-8 continuation byte (10xxxxxx), or at the
    // end of the text. "a中" has bytes of 1 + 3 and gives {1, 4}; an empty text gives no ends.
    std::vector<size_t> ends;
    for (size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ends.push_back(i);
    return ends;
}

// An entry that is missing, or a line that is not an array, reads as empty text, so callers need
// no size checks.
std::string entry(const Json& line, size_t i) {
    return line.is_array() && i < line.size() ? rt::toText(line[i]) : std::string();
}

// A line holds the speaker, then the portrait's class or the unlock box's mark, then the text. The
// mark counts only when the speaker is empty.
int kindOf(const Json& line) {
    const std::string speaker = entry(line, 0);
    if (speaker == L::lang1) return SceneChatMediator::Player;
    if (!speaker.empty()) return SceneChatMediator::Speaker;
    return entry(line, 1) == SceneChatProxyLang::kaiqiKuang ? SceneChatMediator::UnlockBox
                                                            : SceneChatMediator::Narration;
}

// Takes the holder's earlier icon out and fits the new one (if any) into it.
void setIcon(rt::MovieClip& holder, const std::shared_ptr<rt::MovieClip>& icon) {
    if (auto earlier = holder.getChildByName(kIconName)) holder.removeChild(earlier);
    if (!icon) return;
    // The name is how the next call finds this icon to take it out; without it the icons would
    // pile up in the holder.
    icon->setName(kIconName);
    chuangguan::fitIcon(holder, icon, holder.box().width, holder.box().height, 0);
}

// The speaker's portrait; an empty clip when the catalogue lacks the class.
std::string nickname() {
    auto user = mvc::Facade::instance().retrieve<UserInfoProxy>();
    return user ? user->nickname : std::string();
}

// Never null, so speak() can pick a frame on the result without a test.
std::shared_ptr<rt::MovieClip> getIcon(const std::string& className) {
    auto icon = catalogueClip(className);
    return icon ? icon : std::make_shared<rt::MovieClip>();
}

// The key row the unlock box of scene n offers: [key name, icon class].
const Json& keyRow(int n) {
    static const Json none = Json::array();
    const Json& table = ChuangGuanProxy::KQList;
    if (!table.is_array() || table.empty()) return none;
    const int64_t rows = static_cast<int64_t>(table.size());
    // The second remainder keeps the row from going negative. With 8 rows, scene 4 gives row 1,
    // scene 11 gives 0, and scene 2 gives (-1 + 8) % 8 = 7.
    const int64_t row = ((static_cast<int64_t>(n) - 3) % rows + rows) % rows;
    return table[static_cast<size_t>(row)];
}

// The bag's stage key of that name, or else its first stage key; null: none.
Json keyFor(const BackageProxy& bag, const std::string& keyName) {
    const Json keys = bag.getToolsByType(kKeyType, kKeySubtype);
    if (!keys.is_array() || keys.empty()) return nullptr;
    for (const auto& key : keys)
        if (asText(key, "mc") == keyName) return key;
    return keys[0];
}

} // namespace

SceneChatMediator::SceneChatMediator() : PopUpMediator(NAME, popUpLayer()) {}

std::vector<std::string> SceneChatMediator::listNotificationInterests() const {
    return {RSE::SCENE_CHAT_START, GameFacade::ALERT_CANCEL};
}

void SceneChatMediator::handleNotification(const mvc::Notification& n) {
    const auto hold = keepAlive();
    if (n.getName() == RSE::SCENE_CHAT_START) {
        show(rt::clampToInt(n.number()));
        return;
    }
    // ALERT_CANCEL also comes for other alerts, so both the tag and the waiting flag must fit.
    if (!stage::tagIs(n.json(), kEmptyTag) || !waitingForAlert_) return;
    // Cleared before moving on, because the next line may be another unlock box that sets the flag
    // again.
    waitingForAlert_ = false;
    takeLine();
}

void SceneChatMediator::onShow() {
    // Makes sure the proxy is there before show() asks it for a scene's lines.
    ModelTable::ensure<SceneChatProxy>();
}

void SceneChatMediator::onHide() {
    tidy();
}

// ---- playing ----

void SceneChatMediator::show(int n) {
    // A scene on show plays on to its own close.
    if (thisMc) return;
    gk = n;
    auto table = facade().retrieve<SceneChatProxy>();
    chatArr = table ? table->getChatMsgs(n) : Json::array();
    maxProcess = chatArr.size();
    showClip({"scenechatUI", NAME});
    for (const char* hidden : {"upMc", "downMc", "jumpBtn"})
        showChild(hidden, false);
    // The scene's own parts move it on; the unlock box and the skip button are not
    // among them, so their taps never count as taps on the scene.
    for (const char* scenePart : {"bk_mc", "upMc", "downMc", "tipMc"})
        onTap(scenePart, &SceneChatMediator::tapScene);
    onTap("jumpBtn", &SceneChatMediator::jumpHandler);
    if (auto box = part("tgk_mc")) {
        onPress(rt::need(*box, "kq_btn"), [this] { kqHandler(); });
        if (auto close = box->getChildByName("ok_btn")) onPress(close, [this] { gbclickHandler(); });
    }
    // A scene without lines, or a missing proxy, still ends through over(), so whoever started it
    // gets its SCENE_CHAT_CLOSE.
    if (maxProcess == 0) {
        over(0);
        return;
    }
    nowProcess = 0;
    // speak() flips the side for a new speaker, so starting from false puts the first speech in
    // upMc.
    upside = false;
    lastUser.reset();
    next();
}

void SceneChatMediator::tapScene() {
    const auto hold = keepAlive();
    if (clickable) next();
}

void SceneChatMediator::next() {
    if (nowProcess >= maxProcess) {
        over(0);
        return;
    }
    // A tap during typing fills in the whole line and moves on in the same tap. The full text
    // stays readable if the next speaker uses the other box.
    if (typing()) {
        stopTyping();
        if (typingField_) typingField_->setText(typingText_);
    }
    // A copy, so putting in the name leaves chatArr as it was.
    itemArr = chatArr[nowProcess];
    if (itemArr.is_array() && itemArr.size() > 2)
        itemArr[2] = replaceAll(entry(itemArr, 2), kNameMark, nickname());
    nowType = kindOf(itemArr);
    // upMc and downMc are left alone here, so the previous speech stays up beside the new one;
    // narrate() and unlockBox() hide them.
    showChild("tipMc", false);
    showChild("tgk_mc", false);
    showChild("bk_mc", true);
    showChild("jumpBtn", true);
    clickable = true;
    if (nowType == Speaker || nowType == Player)
        speak();
    else if (nowType == Narration)
        narrate();
    else
        unlockBox();
}

void SceneChatMediator::speak() {
    const std::string speaker = entry(itemArr, 0);
    // The side changes only with the speaker: lines by A, A, B go up, up, down.
    if (!lastUser || *lastUser != speaker) upside = !upside;
    lastUser = speaker;
    auto box = part(upside ? "upMc" : "downMc");
    // Counted before the box is checked, so a clip without it does not hold the scene on this
    // line.
    ++nowProcess;
    if (!box) return;
    box->setVisible(true);
    if (auto name = rt::need<rt::TextField>(*box, "nameTxt"))
        name->setText(nowType == Player ? nickname() : speaker);
    if (auto holder = rt::need<rt::MovieClip>(*box, "touxiang")) {
        std::shared_ptr<rt::MovieClip> portrait;
        if (nowType == Player) {
            auto user = facade().retrieve<UserInfoProxy>();
            portrait = getIcon("WJIcon");
            // Frames count from 1, so sex 0 shows frame 1 and sex 1 frame 2; without user data it
            // is frame 1.
            portrait->gotoAndStop(rt::clampToInt(static_cast<double>(user ? user->sex : 0) + 1));
        } else {
            portrait = getIcon(entry(itemArr, 1));
        }
        setIcon(*holder, portrait);
    }
    startTyping(rt::need<rt::TextField>(*box, "contentTxt"), entry(itemArr, 2));
}

void SceneChatMediator::narrate() {
    showChild("upMc", false);
    showChild("downMc", false);
    showChild("tipMc", true);
    if (auto tip = part("tipMc"))
        if (auto text = rt::need<rt::TextField>(*tip, "contentTxt")) text->setText(entry(itemArr, 2));
    // Forgetting the side and the speaker makes the next speech start in upMc again, even if the
    // same person goes on talking.
    upside = false;
    lastUser.reset();
    ++nowProcess;
}

void SceneChatMediator::unlockBox() {
    for (const char* hidden : {"upMc", "downMc", "tipMc", "bk_mc", "jumpBtn"})
        showChild(hidden, false);
    upside = false;
    lastUser.reset();
    // Taps on the scene do nothing now. nowProcess stays on this line until the box or the alert
    // is answered.
    clickable = false;
    auto bag = facade().retrieve<BackageProxy>();
    if (!bag) {
        takeLine();
        return;
    }
    const Json& row = keyRow(gk);
    const std::string keyName = entry(row, 0);
    const Json key = keyFor(*bag, keyName);
    if (key.is_null()) {
        // Set before the alert goes up, so that its closing is recognised however soon it comes.
        waitingForAlert_ = true;
        stage::showAlert({.msg = sprintf(L::lang2, keyName), .tag = kEmptyTag});
        return;
    }
    showKey(key, keyName, entry(row, 1));
}

void SceneChatMediator::showKey(const Json& key, const std::string& keyName, const std::string& iconClass) {
    auto box = part("tgk_mc");
    if (!box) return;
    box->setVisible(true);
    // Kept for kqHandler(), which uses exactly the key found when the box was opened.
    keyWid_ = field(key, "wid");
    if (auto holder = rt::need<rt::MovieClip>(*box, "icon")) setIcon(*holder, catalogueClip(iconClass));
    if (auto name = rt::need<rt::TextField>(*box, "name_txt")) name->setText(keyName);
    if (auto info = rt::need<rt::TextField>(*box, "info_txt")) info->setText(asText(key, "sm"));
    if (auto text = rt::need<rt::TextField>(*box, "txt")) text->setText(entry(itemArr, 2));
}

// The open button: the key the box shows opens the chapter.
void SceneChatMediator::kqHandler() {
    const auto hold = keepAlive();
    // Ignores a press that comes after the line was taken, while the alert is up or with no clip;
    // otherwise a line could be skipped or a key used out of turn.
    if (nowType != UnlockBox || waitingForAlert_ || !thisMc) return;
    // The scene moves on at once, whether or not a bag was there to use the key.
    if (auto bag = facade().retrieve<BackageProxy>()) bag->useTool(keyWid_);
    takeLine();
}

void SceneChatMediator::gbclickHandler() {
    const auto hold = keepAlive();
    if (nowType != UnlockBox || waitingForAlert_ || !thisMc) return;
    // Closing the box passes the line without using the key.
    takeLine();
}

// The unlock box's line is taken: on to the next one.
void SceneChatMediator::takeLine() {
    ++nowProcess;
    next();
}

// ---- typing ----

void SceneChatMediator::startTyping(const std::shared_ptr<rt::TextField>& field, const std::string& text) {
    stopTyping();
    typingField_ = field;
    typingText_ = text;
    ends_ = characterEnds(text);
    maxStep = ends_.size();
    // The first character shows at once. For "你好" the ends are {3, 6}: 3 bytes now, 6 at the first
    // tick, and the second tick stops the timer. An empty text has no steps, and the test below
    // then avoids reading ends_.
    nowStep = std::min<size_t>(1, maxStep);
    if (typingField_) typingField_->setText(nowStep ? text.substr(0, ends_[nowStep - 1]) : std::string());
    intervalObj = rt::Loop::instance().setInterval([this] { textIntervalH(); }, TYPING_MS);
}

void SceneChatMediator::textIntervalH() {
    if (nowStep >= maxStep) {
        stopTyping();
        return;
    }
    ++nowStep;
    if (typingField_) typingField_->setText(typingText_.substr(0, ends_[nowStep - 1]));
}

// Only the timer goes; the field and the text are kept, as next() still writes the full line after
// this call.
void SceneChatMediator::stopTyping() {
    intervalObj.reset();
}

// ---- skipping and closing ----

void SceneChatMediator::jumpHandler() {
    const auto hold = keepAlive();
    if (gk >= kChapterScenes[0] && gk <= kChapterScenes[1]) {
        auto campaign = facade().retrieve<ChuangGuanProxy>();
        auto game = facade().retrieve<GameProxy>();
        // Scenes 4 to 11 are recorded as 1 to 8. This must come before over(), whose tidy() sets
        // gk to -1.
        if (campaign && game && campaign->nd == 1) game->tghistory.push_back(gk - 3);
    }
    over(1);
}

// The report goes out last: a listener that starts another scene straight away then finds the old
// clip gone, and its new state is not wiped by tidy().
void SceneChatMediator::over(int how) {
    tidy();
    dropClip();
    sendNotification(RSE::SCENE_CHAT_CLOSE, Json(how));
}

// Runs from both over() and onHide(), so it must stand being called twice in a row. It also drops
// a pending alert's claim, so a late closing no longer moves anything.
void SceneChatMediator::tidy() {
    stopTyping();
    typingField_.reset();
    chatArr = Json::array();
    maxProcess = nowProcess = 0;
    clickable = false;
    waitingForAlert_ = false;
    gk = -1;
}

// ---- the clip's parts ----

std::shared_ptr<rt::MovieClip> SceneChatMediator::part(const char* name) const {
    // Null when there is no clip, so callers test the part before using it.
    return thisMc ? rt::need<rt::MovieClip>(*thisMc, name) : nullptr;
}
