#pragma once
// The row of the letters screen: one letter's day line, time and message, with the
// buttons its kind offers. A tap on a button raises the button's event on the row
// for the row's listeners only (never a notification, though CHOU_JIANG and
// GUAN_ZHAN share their values with reply names); the listener reads msgInfo,
// wjInfo and clickBtn of the event's target.
#include <memory>
#include <string>
#include <vector>

#include "rt/Display.h"
#include "rt/Event.h"
#include "rt/TextField.h"
#include "rt/Value.h"

class MsgItem : public rt::MovieClip {
  public:
    static constexpr const char* CHOU_JIANG = "CHOU_JIANG";
    static constexpr const char* GUAN_ZHAN = "GUAN_ZHAN";
    static constexpr const char* LIANG_QU = "LIANG_QU";
    static constexpr const char* HUI_KUI = "HUI_KUI";
    static constexpr const char* JIE_SHOU = "JIE_SHOU";
    static constexpr const char* JU_JUE = "JU_JUE";
    static constexpr const char* ZENG_SONG = "ZENG_SONG";
    static constexpr const char* QU_XIAO = "QU_XIAO";
    static constexpr const char* BANG_ZHU = "BANG_ZHU";
    static constexpr const char* CHENG_CI = "CHENG_CI";
    static constexpr const char* WU_JIANG = "WU_JIANG";

    // Where the buttons stand, from the message text's box.
    static constexpr double ACTION_TOP = 10;
    static constexpr double ACTION_STEP = 40;
    static constexpr double VISIT_TOP = 115;
    static constexpr double VISIT_STEP = 115;

    // Whose city the city button opens and whose general the general button shows
    // (wjId 0: no general button).
    struct WjInfo {
        rt::Json playerId;
        std::string playerMc;
        rt::Json wjId = 0;
    };

    // Finds _msgTxt, _timeTxt and _dayTxt (called once built).
    void built();

    // Shows the letter record: day line, time, message and buttons.
    void setInfo(const rt::Json& record);

    const rt::Json& msgInfo() const { return msgInfo_; }
    const WjInfo& wjInfo() const { return wjInfo_; }
    const std::shared_ptr<rt::DisplayObject>& clickBtn() const { return clickBtn_; }
    // The buttons of the letter shown, in the order added.
    const std::vector<std::shared_ptr<rt::DisplayObject>>& buttons() const { return buttons_; }

    // The event a button of that name raises ("" for no such button).
    static std::string eventOf(const std::string& buttonName);

  private:
    void showDay();
    void removeButtons();
    void addAction(const std::string& name);
    void addVisits(const rt::Json& record, const char* id, const char* name, const char* general);
    void addVisit(const std::string& name, int slot);
    std::shared_ptr<rt::DisplayObject> makeButton(const std::string& name);
    void tapped(const std::shared_ptr<rt::DisplayObject>& button);

    rt::Json msgInfo_;
    WjInfo wjInfo_;
    std::shared_ptr<rt::DisplayObject> clickBtn_;
    std::shared_ptr<rt::TextField> msgTxt_;
    std::shared_ptr<rt::TextField> timeTxt_;
    std::shared_ptr<rt::TextField> dayTxt_;
    std::vector<std::shared_ptr<rt::DisplayObject>> buttons_;
    int actions_ = 0;
    rt::Listeners taps_;
};
