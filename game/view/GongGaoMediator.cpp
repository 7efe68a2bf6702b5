#include "view/GongGaoMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "Lang.h"
#include "lang/view/UserMapMediatorLang.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"

using namespace replyfields;

namespace {

constexpr uint32_t kTextColor = 0xFFBA2E;
constexpr double kFieldHeight = 20;
const char* const kBar = "mcGonggao";
const std::string kSevenBlanks(7, ' ');

// Lines come with "\r" written out in them; the field shows them without.
std::string withoutEscapedReturns(std::string text) {
    // The pattern is two characters, a backslash and an r. The search resumes at the same index
    // because the rest of the text has moved up into the gap.
    for (size_t at = text.find("\\r"); at != std::string::npos; at = text.find("\\r", at))
        text.erase(at, 2);
    return text;
}

} // namespace

GongGaoMediator::GongGaoMediator(std::shared_ptr<rt::DisplayObjectContainer> host,
                                 std::vector<std::string> lines, double y)
    : mvc::Mediator(NAME), host_(std::move(host)), y_(y) {
    auto game = GameFacade::getInstance().retrieve<GameProxy>();
    // Without the game model there are no reminders, and the caller's lines run alone.
    if (game) lines_ = reminders(game->zllist, game->srvsj);
    for (auto& line : lines)
        lines_.push_back(std::move(line));
}

std::vector<std::string> GongGaoMediator::reminders(const rt::Json& events, double serverSeconds) {
    std::vector<std::string> out;
    // Written as a negated comparison so that NaN is turned away along with negative times.
    if (!events.is_array() || !(serverSeconds >= 0)) return out;
    // A clock past any date is held where its integer still is exact.
    const auto t = static_cast<int64_t>(std::min(serverSeconds, 9.0e15));
    // t / 3600 gives the UTC hour, which is then moved to UTC+8: 36000 seconds is hour 10 and
    // becomes 18. The minutes need no shift, as the zones differ by whole hours.
    const int hour = TimeFormater::getUTC8Hour(static_cast<int>((t / 3600) % 24));
    const int minute = static_cast<int>((t / 60) % 60);
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        const int64_t eventHour = asInt(*it, "time"); // wide: the hours either side of it
        // Event names are the server's texts; the ticker's lines are HTML.
        const std::string name = Lang::escapeHtml(asText(*it, "mc"));
        // An event at hour 20 gives ggTxt5 from 19:55, ggTxt1 from 20:00 to 20:04, ggTxt2 or
        // ggTxt3 from 20:55, and ggTxt4 from 21:00 to 21:04. At other times it adds no line.
        if (hour == eventHour) {
            if (minute < 5) {
                out.push_back(Lang::sprintf(UserMapMediatorLang::ggTxt1, name));
            } else if (minute >= 55) {
                // Whole minutes to the end of the hour, rounded down: at 57:30 there are 150
                // seconds left, which gives 2. Below 60 seconds it is 0, and the text without a
                // number is used.
                const int64_t left = (3600 - t % 3600) / 60;
                out.push_back(left != 0 ? Lang::sprintf(UserMapMediatorLang::ggTxt2, name, left)
                                        : Lang::sprintf(UserMapMediatorLang::ggTxt3, name));
            }
        } else if (hour == eventHour + 1 && minute < 5) {
            out.push_back(Lang::sprintf(UserMapMediatorLang::ggTxt4, name, hour - 1));
        } else if (hour == eventHour - 1 && minute >= 55) {
            out.push_back(Lang::sprintf(UserMapMediatorLang::ggTxt5, name, hour + 1));
        }
    }
    return out;
}

std::vector<std::string> GongGaoMediator::announcementLines(const std::string& gbnr) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at = gbnr.find(kSevenBlanks); at != std::string::npos; at = gbnr.find(kSevenBlanks, start)) {
        out.push_back(gbnr.substr(start, at - start));
        start = at + kSevenBlanks.size();
    }
    // The rest after the last separator is kept even when empty, so the result has at least one
    // part.
    out.push_back(gbnr.substr(start));
    return out;
}

std::vector<std::string> GongGaoMediator::cityLines(const std::string& gbnr,
                                                    const std::vector<std::string>& ltjl) {
    std::vector<std::string> lines;
    // Splitting an empty announcement would give one empty line and a blank turn in the ticker, so
    // it is skipped.
    if (!gbnr.empty()) lines = announcementLines(gbnr);
    lines.insert(lines.end(), ltjl.begin(), ltjl.end());
    return lines;
}

void GongGaoMediator::onRegister() {
    field_ = std::make_shared<rt::TextField>();
    field_->setSelectable(false);
    field_->setTextColor(kTextColor);
    field_->moveTo(3, y_);
    // Six less than the game's width leaves 3 pixels free on either side of a field placed at 3.
    field_->setBox({0, 0, GameProxy::gameWidth - 6.0, kFieldHeight});
    if (!host_) return;
    host_->addChild(field_);
    auto bar = rt::need(*host_, kBar);
    if (lines_.empty()) {
        if (bar) bar->setVisible(false);
        field_->setText("");
        return;
    }
    if (bar) bar->setVisible(true);
    showLine(0);
}

void GongGaoMediator::onRemove() {
    // The timer callback holds a bare this, so it must be dropped before the mediator goes.
    pending_.reset();
    lines_.clear();
    if (field_) field_->removeFromParent();
}

void GongGaoMediator::after(double ms, void (GongGaoMediator::*step)()) {
    pending_ = rt::Loop::instance().setTimeout([this, step] { (this->*step)(); }, ms);
}

void GongGaoMediator::showLine(size_t index) {
    pending_.reset();
    // The offset of the previous line is cleared before the new text is set and measured.
    field_->setScrollH(0);
    field_->setHtmlText(index < lines_.size() ? withoutEscapedReturns(lines_[index]) : std::string());
    // After the last line it wraps: with three lines, index 2 is followed by 0.
    next_ = index + 1 < lines_.size() ? index + 1 : 0;
    if (field_->maxScrollH() > 0)
        after(kWaitMs, &GongGaoMediator::scroll);
    else
        after(kShowMs, &GongGaoMediator::clear);
}

void GongGaoMediator::scroll() {
    pending_.reset();
    field_->setScrollH(field_->scrollH() + kStep);
    // With 40 pixels to scroll, steps of 15 reach 15 and 30, and the third meets or passes the
    // end; hence the comparison is not for equality.
    if (field_->scrollH() >= field_->maxScrollH())
        after(kWaitMs, &GongGaoMediator::clear);
    else
        after(kStepMs, &GongGaoMediator::scroll);
}

void GongGaoMediator::clear() {
    pending_.reset();
    field_->setText("");
    field_->setScrollH(0);
    // next_ is read when the blank pause ends, not when the timer is set.
    pending_ = rt::Loop::instance().setTimeout([this] { showLine(next_); }, kBlankMs);
}
