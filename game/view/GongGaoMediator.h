#pragma once
// The one-line ticker at the foot of the city screens: the day's event reminders,
// the server's announcement and the latest chat lines, one after another for ever.
// A line wider than the ticker waits, scrolls sideways to its end and waits again.
// It has no clip of its own: it draws a field into the host's clip and shows the
// host's bar `mcGonggao` while it has lines.
#include <memory>
#include <string>
#include <vector>

#include "rt/Loop.h"
#include "rt/TextField.h"
#include "view/PopUpMediator.h"

class GongGaoMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "GongGaoMediator";
    // Pauses of the cycle, in milliseconds, and the sideways step in pixels.
    static constexpr double kShowMs = 5000;
    static constexpr double kWaitMs = 2000;
    static constexpr double kStepMs = 300;
    static constexpr double kBlankMs = 200;
    static constexpr double kStep = 15;

    // The reminders of the day's events are worked out now and go first.
    GongGaoMediator(std::shared_ptr<rt::DisplayObjectContainer> host, std::vector<std::string> lines,
                    double y = 0);

    // The lines in the order they are shown.
    const std::vector<std::string>& lines() const { return lines_; }
    const std::shared_ptr<rt::TextField>& field() const { return field_; }
    // A step of the cycle is due.
    bool cycling() const { return pending_.pending(); }

    // The reminders for the events of `zllist` at the server time (seconds), newest
    // event first. Hours and minutes are those of UTC+8, the zone the events keep.
    static std::vector<std::string> reminders(const rt::Json& events, double serverSeconds);
    // The announcement's parts: split at every run of seven blanks.
    static std::vector<std::string> announcementLines(const std::string& gbnr);
    // A city screen's lines: the announcement's parts, then the chat lines.
    static std::vector<std::string> cityLines(const std::string& gbnr, const std::vector<std::string>& ltjl);

  private:
    void onShow() override;
    void onHide() override;
    void showLine(size_t index);
    void scroll();
    void clear();
    void after(double ms, void (GongGaoMediator::*step)());

    std::shared_ptr<rt::DisplayObjectContainer> host_;
    std::vector<std::string> lines_;
    double y_;
    std::shared_ptr<rt::TextField> field_;
    size_t next_ = 0;
    rt::TaskHandle pending_;
};
