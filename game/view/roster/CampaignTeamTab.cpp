/*
 * Lists the team in up to five rows and lets the player reorder it by holding and dragging one.
 * press starts a timer; if it runs out, startDrag has step follow the pointer each frame with the
 * floating row and highlight the row under it. release ends both cases: a short press becomes a
 * tap, a long one asks the proxy to move the source general to the target's place. draw keeps
 * bound_ matched to the visible rows, and that map turns a clip back into its general.
 */
#include "view/roster/CampaignTeamTab.h"

#include <cmath>

#include "GameFacade.h"
#include "Lang.h"
#include "lang/view/JiangLingMediatorLang.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "view/ClipMediator.h"

using namespace replyfields;

namespace {

// Accepts a null row, so highlight can pass an absent old or new target without checking.
void background(const std::shared_ptr<rt::MovieClip>& row, int frame) {
    if (!row) return;
    if (auto bg = std::dynamic_pointer_cast<rt::MovieClip>(row->getChildByName("mc_bg")))
        bg->gotoAndStop(frame);
}

} // namespace

CampaignTeamTab::CampaignTeamTab(std::shared_ptr<rt::DisplayObjectContainer> screen,
                                 std::shared_ptr<JiangLingProxy> generals, Hooks hooks)
    : screen_(std::move(screen)), generals_(std::move(generals)), hooks_(std::move(hooks)) {}

size_t CampaignTeamTab::teamSize() const {
    return generals_ ? generals_->fightGenerals.size() : 0;
}

std::shared_ptr<rt::MovieClip> CampaignTeamTab::row(int i) const {
    return clip_ ? std::dynamic_pointer_cast<rt::MovieClip>(clip_->getChildByName("row_" + std::to_string(i)))
                 : nullptr;
}

// Builds the clip on first use and returns the same one afterwards, so the listeners are attached
// once.
std::shared_ptr<rt::MovieClip> CampaignTeamTab::clip() {
    if (clip_) return clip_;
    clip_ = ClipMediator::createClip("ChuZhenListMc");
    if (!clip_) return nullptr;
    clip_->setName("chuZhenListMc");
    floating_ = rt::need<rt::MovieClip>(*clip_, "row_s");
    if (floating_) {
        floating_->setVisible(false);
        // While dragging, the floating row can lie under the pointer and receive the mouse-up in
        // place of a list row. It passes no row, so this can end a drag but never counts as a tap.
        listeners_ += floating_->listen(rt::ev::MOUSE_UP, [this](rt::Event&) { release(nullptr); });
    }
    for (int i = 0; i < 5; ++i) {
        auto r = rt::need<rt::MovieClip>(*clip_, "row_" + std::to_string(i));
        if (!r) continue;
        r->setButtonMode(true);
        listeners_ += r->listen(rt::ev::MOUSE_DOWN, [this, r](rt::Event&) { press(r); });
        listeners_ += r->listen(rt::ev::MOUSE_UP, [this, r](rt::Event&) { release(r); });
    }
    return clip_;
}

void CampaignTeamTab::show(uint32_t level) {
    if (!clip()) return;
    // The level at which each cover comes off. At level 12, bg_1 and bg_2 are hidden while bg_3
    // and bg_4 still show.
    const uint32_t opens[] = {4, 10, 16, 28};
    for (int k = 1; k <= 4; ++k)
        if (auto cover = clip_->getChildByName("bg_" + std::to_string(k)))
            cover->setVisible(level < opens[k - 1]);
    draw();
    pending = false;
}

void CampaignTeamTab::drawRow(rt::MovieClip& r, const Json& g) {
    if (auto name = rt::need<rt::TextField>(r, "txt_mc")) name->setText(asText(g, "xm"));
    if (auto tx = rt::need<WujiangTouxiang>(r, "mc_tx")) tx->setStyle(g);
    if (auto zy = rt::need<rt::MovieClip>(r, "mc_zy")) zy->gotoAndStop(rt::clampToInt(asNumber(g, "zy")));
    if (auto talent = rt::need<rt::TextField>(r, "txt_llinfo")) {
        // With a positive "llcs" the talent is shown as two parts: "tf" 80 and "llcs" 5 print 75
        // and 5. Otherwise "tf" is printed alone.
        double llcs = asNumber(g, "llcs");
        talent->setText(llcs > 0
                            ? Lang::sprintf(JiangLingMediatorLang::msg19,
                                            rt::clampToInt(asNumber(g, "tf") - llcs), rt::clampToInt(llcs))
                            : Lang::sprintf(JiangLingMediatorLang::msg20, field(g, "tf")));
    }
}

void CampaignTeamTab::draw() {
    if (!clip_) return;
    for (int i = 0; i < 5; ++i) {
        auto r = row(i);
        if (!r) continue;
        if (static_cast<size_t>(i) < teamSize()) {
            auto g = generals_->fightGenerals[static_cast<size_t>(i)];
            r->setVisible(true);
            bound_[r.get()] = g;
            drawRow(*r, *g);
        } else {
            r->setVisible(false);
            // A hidden row must lose its general, or a drag could still resolve to someone who has
            // left the team.
            bound_.erase(r.get());
        }
    }
    if (auto count = rt::need<rt::TextField>(*clip_, "txt_sl")) count->setText(std::to_string(teamSize()));
}

JiangLingProxy::General CampaignTeamTab::generalOf(const rt::DisplayObject* r) const {
    auto it = bound_.find(r);
    return it == bound_.end() ? nullptr : it->second;
}

void CampaignTeamTab::press(const std::shared_ptr<rt::MovieClip>& r) {
    if (teamSize() < 2) {
        // Nothing to reorder: the press is a tap at once.
        hooks_.tap(r);
        return;
    }
    hooks_.notify(GameFacade::ON_PRESS, std::static_pointer_cast<rt::DisplayObject>(r));
    // The floating row is filled now but stays hidden until step first places it.
    if (auto g = generalOf(r.get()); g && floating_) drawRow(*floating_, *g);
    source_ = r;
    highlight(nullptr);
    pressed_ = true;
    pressTime_ = rt::Loop::instance().getTimer();
    hold_ = rt::Loop::instance().setTimeout([this] { startDrag(); }, HOLD_MS);
    hooks_.notify(GameFacade::RENDER_OK, {});
}

void CampaignTeamTab::startDrag() {
    if (!clip_) return;
    stepping_ = clip_->listen(rt::ev::ENTER_FRAME, [this](rt::Event&) { step(); });
}

void CampaignTeamTab::step() {
    if (!floating_) return;
    const rt::Point finger = rt::Stage::instance().pointer();
    const double p = screen_->globalToLocal(finger).y;
    // The lower edge of the filled rows, in the screen's coordinates like p. It depends on the
    // team size, so a drag can't go on over empty rows.
    const double bottom = static_cast<double>(teamSize()) * PITCH + TOP;
    if (p > bottom - HALF) {
        floating_->setY(bottom - TOP);
        if (p > bottom) {
            // Leaving the list at either end drops the row at once. highlight is not reached in
            // that frame, so the target is the row marked in an earlier one.
            release(nullptr);
            return;
        }
    } else if (p < PITCH) {
        floating_->setY(PITCH);
        release(nullptr);
        return;
    } else {
        floating_->setY(p - HALF);
    }
    floating_->setVisible(true);
    // Turns the floating row's position into a row number: a y of 2 * PITCH + HALF gives row 2.
    highlight(row(static_cast<int>((floating_->y() - HALF) / PITCH)));
}

void CampaignTeamTab::highlight(const std::shared_ptr<rt::MovieClip>& target) {
    if (target == target_) return;
    background(target_, 1);
    background(target, 2);
    target_ = target;
}

void CampaignTeamTab::release(const std::shared_ptr<rt::MovieClip>& at) {
    // A mouse-up may come with no press before it, or after step has already ended the drag; both
    // must do nothing.
    if (!pressed_) return;
    pressed_ = false;
    stepping_.reset();
    if (floating_) floating_->setVisible(false);
    hold_.reset();
    // Both generals are looked up before highlight(nullptr), which clears target_.
    auto source = generalOf(source_.get());
    auto target = generalOf(target_.get());
    highlight(nullptr);
    // Released before the hold time: this was a tap, reported only if the mouse-up came from a
    // list row.
    if (rt::Loop::instance().getTimer() - pressTime_ < HOLD_MS) {
        if (at) hooks_.tap(at);
        return;
    }
    // A long press that never reached another filled row changes nothing.
    if (!source || !target || source == target || !generals_) return;
    pending = true;
    generals_->changeIndex(field(*source, "gid"), field(*target, "gid"));
    draw();
}
