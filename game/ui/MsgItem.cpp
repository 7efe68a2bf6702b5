/*
 * Shows one message record as a day, a time and a text, with the buttons its kind calls for.
 * setInfo() takes the letter from MsgItemKinds, removes the previous buttons and builds new ones
 * through makeButton(). A tap does no work here: it is turned into an event named after the button
 * and dispatched from the item, for listeners to act on.
 */
#include "ui/MsgItem.h"

#include <map>

#include "Lang.h"
#include "lang/ui/MsgItemLang.h"
#include "rt/Assets.h"
#include "ui/MsgItemKinds.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

void MsgItem::built() {
    msgTxt_ = rt::need<rt::TextField>(*this, "_msgTxt");
    timeTxt_ = rt::need<rt::TextField>(*this, "_timeTxt");
    dayTxt_ = rt::need<rt::TextField>(*this, "_dayTxt");
}

std::string MsgItem::eventOf(const std::string& buttonName) {
    static const std::map<std::string, std::string> events = {
        {"ChoujiangBtn", CHOU_JIANG}, {"GuanzhanBtn", GUAN_ZHAN}, {"LinquBtn", LIANG_QU},
        {"HuikuiBtn", HUI_KUI},       {"JieshouBtn", JIE_SHOU},   {"JujueBtn", JU_JUE},
        {"ZensongBtn", ZENG_SONG},    {"QuxiaoBtn", QU_XIAO},     {"BangzhuBtn", BANG_ZHU},
        {"ChengciBtn", CHENG_CI},     {"WujiangBtn", WU_JIANG},
    };
    auto it = events.find(buttonName);
    return it == events.end() ? std::string() : it->second;
}

void MsgItem::setInfo(const rt::Json& record) {
    msgInfo_ = record;
    showDay();
    if (timeTxt_) timeTxt_->setText(asText(record, "time"));
    // Old buttons go before the early return below, so an item without a text field still loses
    // those of its previous record.
    removeButtons();
    if (!msgTxt_) return;
    msgTxt_->setWordWrap(true);
    const MsgItemKinds::Letter letter = MsgItemKinds::of(record);
    if (letter.plain)
        msgTxt_->setText(letter.message);
    else
        msgTxt_->setHtmlText(letter.message);
    for (const std::string& name : letter.actions)
        addAction(name);
    if (letter.visit.any()) addVisits(record, letter.visit.id, letter.visit.name, letter.visit.general);
}

void MsgItem::showDay() {
    if (!dayTxt_) return;
    // Zero days selects the fixed text lang1; any other count is filled into lang2.
    const int32_t days = rt::clampToInt(field(msgInfo_, "rq"));
    dayTxt_->setText(days == 0 ? MsgItemLang::lang1 : Lang::getLang(&MsgItemLang::table(), "lang2", days));
}

void MsgItem::removeButtons() {
    taps_.clear();
    for (const auto& button : buttons_)
        removeChild(button);
    buttons_.clear();
    actions_ = 0;
}

void MsgItem::addAction(const std::string& name) {
    auto button = makeButton(name);
    // A button that could not be created takes no slot, so the next one moves up into its place
    // and the column has no gap.
    if (!button) return;
    button->moveTo(msgTxt_->x() + msgTxt_->width(), msgTxt_->y() + ACTION_TOP + ACTION_STEP * actions_);
    ++actions_;
}

void MsgItem::addVisits(const rt::Json& record, const char* id, const char* name, const char* general) {
    // The id and name are stored even if no button can be made. wjId stays 0 unless the letter
    // names a field for the general, and only then is the second button added.
    wjInfo_ = WjInfo{valueOr(record, id, 0), asText(record, name), 0};
    addVisit("ChengciBtn", 0);
    if (!general) return;
    wjInfo_.wjId = valueOr(record, general, 0);
    addVisit("WujiangBtn", 1);
}

void MsgItem::addVisit(const std::string& name, int slot) {
    auto button = makeButton(name);
    if (button) button->moveTo(msgTxt_->x() + VISIT_STEP * slot, VISIT_TOP);
}

std::shared_ptr<rt::DisplayObject> MsgItem::makeButton(const std::string& name) {
    auto button = rt::Assets::instance().create("rizhi." + name);
    if (!button) return nullptr;
    // The name is what tapped() later looks up in eventOf(), so it must be set to the key used
    // there.
    button->setName(name);
    // The handler holds the button weakly; a shared pointer captured in the button's own listener
    // could keep it alive after removal.
    std::weak_ptr<rt::DisplayObject> weak = button;
    taps_ += button->listen(rt::ev::CLICK, [this, weak](rt::Event&) {
        if (auto tappedButton = weak.lock()) tapped(tappedButton);
    });
    addChild(button);
    buttons_.push_back(button);
    return button;
}

void MsgItem::tapped(const std::shared_ptr<rt::DisplayObject>& button) {
    // Set before the dispatch, so clickBtn_ already refers to the tapped button while the
    // listeners run.
    clickBtn_ = button;
    rt::Event event(eventOf(button->name()));
    dispatch(event);
}
