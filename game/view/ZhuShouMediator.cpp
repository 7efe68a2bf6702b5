/*
 * Draws one pop-up in five arrangements, numbered by swth_, for the general who guards or holds a
 * city. On show it hides its parts, wires the buttons, places the clip, then picks the view once
 * from kind_ and the record and draws it. Views 1 and 4 are the choosable ones: timer ticks
 * rewrite their time and copper, and a tapped strategy waits in tmpcelue_ until the server's
 * answer stores or drops it. Buttons that leave the pop-up press first, then close, then act,
 * holding a reference to the mediator throughout.
 */
#include "view/ZhuShouMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"
#include "view/YinkuMediator.h"

using namespace replyfields;

namespace {

const std::string kGeneralDetails = "WuJiangInfo_messageBox_Mediator";
// What every view hides first; the row of its view shows some again.
const std::vector<const char*> kViewParts{"jiejiu", "btnHuan",   "btnFanji", "zhanling", "chefang",
                                          "cc_btn", "btnShouQu", "type1",    "scmc",     "tq"};

} // namespace

ZhuShouMediator::ZhuShouMediator(int kind, std::shared_ptr<rt::Json> record, View layer)
    : PopUpMediator(NAME, popUpLayer(), {"ZSZLUI", "zhushouxxUI"}, placeLater), kind_(kind),
      record_(std::move(record)) {
    (void)layer; // the pop-up always lies in the pop-up layer
}

std::vector<std::string> ZhuShouMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::SET_FANGSHOU_CELUE, GameFacade::SECOND_TIMER};
}

void ZhuShouMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == GameFacade::SECOND_TIMER) {
        if (choosable()) showTimeAndCopper();
        return;
    }
    if (!choosable() || !city_) return;
    // A change taken is kept; a refused one leaves the strategy the record holds.
    if (replyfields::status(n.json()) == 0) {
        // View 1 keeps its strategy in zscl and view 4 in tcl; writing the other one would leave
        // the redraw below on the old value.
        if (swth_ == 1)
            city_->zscl = tmpcelue_;
        else
            city_->tcl = rt::toUint(static_cast<double>(tmpcelue_));
    }
    // Redrawing from the record moves the mark after a success. After a refusal it also sets
    // tmpcelue_ back to the old strategy, so the refused one can be tapped again.
    showCelue(swth_ == 1 ? city_->zscl : static_cast<int32_t>(city_->tcl));
}

void ZhuShouMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    city_ = facade.retrieve<CityInfoProxy>();
    user_ = facade.retrieve<UserInfoProxy>();
    game_ = facade.retrieve<GameProxy>();
    generals_ = facade.retrieve<JiangLingProxy>();
    // Hidden before the clip is placed: view 0 draws nothing more, so its parts simply stay
    // hidden.
    hideAll();
    onTap("btnShouQu", &ZhuShouMediator::collectH);
    onTap("btnHuan", [this] { closeThen("btnHuan", GameFacade::CHANGE_FANGHOU_WJ); });
    onTap("btnFanji", [this] { closeThen("btnFanji", GameFacade::FAN_JI); });
    onTap("zhanling", [this] { closeThen("zhanling", GameFacade::ZHAN_LING); });
    onTap("jiejiu", [this] { closeThen("jiejiu", GameFacade::JIE_JIE); });
    onTap("chefang", [this] { closeThen("chefang", GameFacade::CHE_FANG); });
    onTap("cc_btn", &ZhuShouMediator::visitH);
    onTap("info_btn", &ZhuShouMediator::infoH);
    onTap("closeBtn", [this] { closeThen("closeBtn", ""); });
    for (int i = 1; i <= 3; ++i)
        onTap("celue" + std::to_string(i), [this, i] { chooseH(i); });
    sendNotification(GameFacade::UPDATE_CLIP);
    placeClip();
    sendNotification(GameFacade::RENDER_OK);
    swth_ = chooseView();
    if (swth_ != 0) drawView();
}

void ZhuShouMediator::hideAll() {
    for (const char* name : kViewParts)
        show(name, false);
    for (const char* text : {"scTxt", "mc1", "txtZLTQ"}) {
        setText(text, "");
        show(text, false);
    }
    for (int i = 1; i <= 3; ++i) {
        auto clip = thisMc->getChildByName("celue" + std::to_string(i));
        if (!clip) continue;
        clip->setVisible(false);
        if (auto mark =
                std::dynamic_pointer_cast<rt::DisplayObjectContainer>(clip)->getChildByName("selector"))
            mark->setVisible(false);
    }
}

// Kind 0 goes by occupyType: 0 gives view 1, 1 gives view 2, anything else 0. Kind 1 goes by the
// record's status code: 0 gives view 3, and 1001 gives view 4 if the record's uid is the player's
// own id, otherwise view 5. So code 1001 with uid 77 and playerId 77 is view 4.
int ZhuShouMediator::chooseView() const {
    if (kind_ == 0) {
        if (!city_) return 0;
        return city_->occupyType == 0 ? 1 : city_->occupyType == 1 ? 2 : 0;
    }
    const double code = replyfields::status(record_ ? *record_ : rt::Json());
    if (code == 0) return 3;
    if (code != 1001) return 0;
    const bool ours = user_ && rt::toNumber(visited("uid")) == static_cast<double>(user_->playerId);
    return ours ? 4 : 5;
}

void ZhuShouMediator::drawView() {
    for (const char* name : kViewParts)
        show(name, false);
    for (const char* text : {"mc1", "scTxt", "txtZLTQ"})
        setText(text, "");
    setFrame("bt", swth_ == 1 || swth_ == 3 ? 1 : 2);
    rt::Json general;
    int32_t strategy = 0;
    // Works on a copy of the general's record, so the zy put in here does not reach the one the
    // proxy holds. An unknown general gives an object with zy alone.
    auto ownGeneral = [this](const rt::Json& gid, const rt::Json& troop) {
        auto record = generals_ ? generals_->getGenById(gid) : nullptr;
        rt::Json drawn = record ? *record : rt::Json::object();
        drawn["zy"] = troop;
        return drawn;
    };
    if (swth_ == 1) {
        general = ownGeneral(city_->occupyGId, city_->gzy);
        show("btnHuan");
        strategy = city_->zscl;
    } else if (swth_ == 2) {
        // The city's fields go under the same keys as the visited record's below, so the portrait
        // and the job frame read both alike.
        general = {{"tx", city_->giid},   {"color", city_->gxyd}, {"xm", city_->gname},
                   {"jb", city_->glevel}, {"star", city_->gxj},   {"zy", city_->gzy}};
        setFrame("type1", 2);
        show("type1");
        setText("mc1", city_->occupyUName);
        show("mc1");
        show("cc_btn");
        show("btnFanji");
        strategy = city_->zscl;
    } else if (swth_ == 4) {
        general = ownGeneral(visited("gid"), visited("gzy"));
        show("chefang");
        strategy = static_cast<int32_t>(city_->tcl);
    } else {
        general = {{"tx", visited("giid")},   {"color", visited("gxyd")}, {"xm", visited("gname")},
                   {"jb", visited("glevel")}, {"star", visited("gxj")},   {"zy", visited("gzy")}};
        setFrame("type1", swth_ == 3 ? 1 : 2);
        show("type1");
        setText("mc1", asText(*record_, "un"));
        show("mc1");
        show("zhanling");
        if (swth_ == 5) {
            show("cc_btn");
            // Only relation 1 or 3 offers jiejiu, and only in view 5; view 3 does not come this
            // way.
            const int relation = asInt(*record_, "gx");
            if (relation == 1 || relation == 3) show("jiejiu");
        }
        strategy = asInt(*record_, "zscl");
    }
    if (choosable()) showTimeAndCopper();
    showCelue(strategy);
    if (auto portrait = rt::need<WujiangTouxiang>(*thisMc, "iconMc")) portrait->setStyle(general);
    setFrame("jobTxtMc", asInt(general, "zy"));
    sendNotification(GameFacade::RENDER_OK);
}

// The garrison's time and copper: counting, or over with the profit to collect.
void ZhuShouMediator::showTimeAndCopper() {
    if (!city_) return;
    // Nothing is counted down here: each call reads the time left afresh, from the city record in
    // view 1 and from the visited record in view 4.
    const double left = swth_ == 1 ? city_->occupyTime : asNumber(*record_, "time");
    const double copper = swth_ == 1 ? city_->dzljtq : asNumber(*record_, "dzljtq");
    setFrame("scmc", swth_ == 1 ? 1 : 2);
    if (left > 0) {
        setText("txtZLTQ", YinkuMediator::amountText(copper));
        show("txtZLTQ");
        show("tq");
        show("scmc");
        setText("scTxt", TimeFormater::SecondsToSFormate(left));
        show("scTxt");
        show("btnShouQu", false);
        return;
    }
    // View 1 was chosen with occupyType 0; if the city record has changed since, the collect
    // button is not offered.
    if (swth_ == 1 && city_->occupyType != 0) return;
    show("scmc");
    setText("scTxt", TimeFormater::SecondsToSFormate(0));
    show("scTxt");
    show("btnShouQu");
}

// In views 1 and 4 all three clips stand in their own places, open to taps, with the selector on
// clip n. In the others only clip n is visible and it moves to kAloneX: n = 3 shifts from 210 to
// 130 while clips 1 and 2 are hidden. An n outside 1 to 3 marks or shows none.
void ZhuShouMediator::showCelue(int32_t n) {
    for (int i = 1; i <= 3; ++i) {
        auto clip = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(
            thisMc->getChildByName("celue" + std::to_string(i)));
        if (!clip) continue;
        if (auto mark = clip->getChildByName("selector")) mark->setVisible(false);
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        clip->setX(clearr[static_cast<size_t>(i - 1)]);
        if (choosable()) {
            clip->setVisible(true);
            clip->setMouseEnabled(true);
            clip->setMouseChildren(true);
            if (i == n)
                if (auto mark = clip->getChildByName("selector")) mark->setVisible(true);
        } else {
            clip->setVisible(i == n);
            if (i == n) clip->setX(kAloneX);
        }
    }
    // chooseH compares the next tap with this, so it has to follow what is drawn.
    tmpcelue_ = n;
}

void ZhuShouMediator::chooseH(int strategy) {
    press(("celue" + std::to_string(strategy)).c_str());
    // The mark does not move yet; the reply does that through showCelue. Recording the choice at
    // once makes a second tap on the same strategy send nothing while the reply is out.
    if (strategy != tmpcelue_ && city_) {
        if (kind_ == 1)
            city_->szgfcl(strategy, static_cast<int32_t>(UserMapOtherMediator::tuid));
        else
            city_->szgfcl(strategy);
        tmpcelue_ = strategy;
    }
    sendNotification(GameFacade::RENDER_OK);
}

void ZhuShouMediator::collectH() {
    press("btnShouQu");
    if (generals_) {
        // The own city pairs its occupying general with the player's id; the visited one pairs the
        // record's gid with tuid.
        if (kind_ == 0 && city_ && user_)
            generals_->getProfit(city_->occupyGId, user_->playerId);
        else if (kind_ == 1)
            generals_->getProfit(visited("gid"), UserMapOtherMediator::tuid);
    }
    sendNotification(GameFacade::RENDER_OK);
}

void ZhuShouMediator::visitH() {
    // close can drop the facade's reference to this mediator; keep holds one so that the members
    // used below stay valid.
    auto keep = GameFacade::getInstance().retrieveMediator(NAME);
    press("cc_btn");
    close();
    UserMapOtherMediator::type = 6;
    if (kind_ == 0) {
        if (city_) {
            UserMapOtherMediator::tuid = static_cast<uint32_t>(city_->occupyUId);
            UserMapOtherMediator::tuname = city_->occupyUName;
        }
        stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
    } else {
        UserMapOtherMediator::tuid = asUint(*record_, "uid");
        UserMapOtherMediator::tuname = asText(*record_, "un");
        // The city below reloads with the holder's.
        if (city_) city_->getOccupyInfo(asNumber(*record_, "uid"));
    }
    sendNotification(GameFacade::RENDER_OK);
}

void ZhuShouMediator::infoH() {
    auto keep = GameFacade::getInstance().retrieveMediator(NAME);
    press("info_btn");
    close();
    // Stays null in view 0, and then the pop-up closes without opening any details.
    rt::Json target;
    if ((swth_ == 1 || swth_ == 2) && city_) {
        target = {{"gid", city_->occupyGId}, {"tuid", city_->occupyUId}};
    } else if (swth_ >= 3) {
        // With code 0 (view 3) the general is looked up under tuid, with 1001 (views 4 and 5)
        // under the record's own uid.
        const bool own = replyfields::status(*record_) == 0;
        target = {{"gid", visited("gid")},
                  {"tuid", own ? rt::Json(UserMapOtherMediator::tuid) : visited("uid")}};
    }
    if (!target.is_null())
        if (auto details =
                ScreenRegistry::makePopUp(kGeneralDetails, {game_ ? game_->popUpMc : nullptr, target}))
            GameFacade::getInstance().registerMediator(details);
    sendNotification(GameFacade::RENDER_OK);
}

void ZhuShouMediator::closeThen(const char* button, const std::string& notification) {
    auto keep = GameFacade::getInstance().retrieveMediator(NAME);
    press(button);
    close();
    if (!notification.empty()) sendNotification(notification);
    sendNotification(GameFacade::RENDER_OK);
}

// Removes only itself: if another mediator is registered under NAME by now, that one stays.
void ZhuShouMediator::close() {
    auto& facade = GameFacade::getInstance();
    if (facade.retrieveMediator(NAME).get() == this) facade.removeMediator(NAME);
}

// The reference points into record_ or at the static null, so it is good only while the record is
// held and unchanged.
const rt::Json& ZhuShouMediator::visited(const char* key) const {
    static const rt::Json none;
    return record_ ? field(*record_, key) : none;
}

void ZhuShouMediator::show(const char* name, bool shown) {
    if (auto part = rt::need(*thisMc, name)) part->setVisible(shown);
}

void ZhuShouMediator::setText(const char* name, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(*thisMc, name)) field->setText(text);
}

void ZhuShouMediator::setFrame(const char* name, int frame) {
    if (auto clip = rt::need<rt::MovieClip>(*thisMc, name)) clip->gotoAndStop(frame);
}

// The button is looked up in thisMc, so callers press before they close.
void ZhuShouMediator::press(const char* name) {
    sendNotification(GameFacade::ON_PRESS, rt::need(*thisMc, name));
}
