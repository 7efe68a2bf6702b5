/*
 * Moves a clip's playhead and keeps its labels, frame scripts and timed children in step with it.
 * Jumps, steps and advance all end in enterFrame, which sets the frame, syncs the children, runs
 * the script and then sends the label and last-frame events, stopping once the playhead has moved
 * elsewhere. Timed children are held by timeline_ even while off the clip, and depth_ remembers
 * their place in the stacking order for their return. Scripts carry the domain that added them, so
 * they can be dropped with it.
 */
#include <algorithm>

#include "DisplayRegistry.h"
#include "rt/Display.h"

namespace rt {

MovieClip::MovieClip() {
    static bool dropperAdded = [] {
        addDomainDropper([](DomainId d) { dropScripts(d); });
        return true;
    }();
    (void)dropperAdded;
    detail::clips().add(lifeToken());
}

MovieClip::~MovieClip() = default;

void MovieClip::dropScripts(DomainId domain) {
    // Destroying a script's closure can run code of the module that made it, so this has to happen
    // before that module is unmapped.
    for (auto& token : detail::clips().snapshot()) {
        auto* clip = static_cast<MovieClip*>(detail::alive(token));
        if (!clip) continue;
        std::erase_if(clip->scripts_, [domain](const auto& s) { return s.second.domain == domain; });
    }
}

void MovieClip::setTotalFrames(int n) {
    totalFrames_ = std::max(1, n);
    // Cutting a clip at frame 8 down to 5 frames moves it to frame 5 and syncs its children, but
    // runs no script and sends no event, as enterFrame is bypassed.
    if (currentFrame_ <= totalFrames_) return;
    int from = currentFrame_;
    currentFrame_ = totalFrames_;
    markChanged();
    syncTimelineChildren(from, currentFrame_);
}

std::string MovieClip::currentLabel() const {
    // With labels at 1, 10 and 20, frame 15 gives the one at 10. Before the first label the result
    // is empty; of several on one frame, the first added wins.
    const Label* best = nullptr;
    for (auto& l : labels_)
        if (l.frame <= currentFrame_ && (!best || l.frame > best->frame)) best = &l;
    return best ? best->name : std::string();
}

std::string MovieClip::currentFrameLabel() const {
    for (auto& l : labels_)
        if (l.frame == currentFrame_) return l.name;
    return {};
}

void MovieClip::addLabel(std::string name, int frame) {
    frame = std::max(1, frame);
    // Names stay unique, so adding one again moves it. upper_bound keeps the list sorted by frame,
    // with equal frames in the order added.
    std::erase_if(labels_, [&](const Label& l) { return l.name == name; });
    auto at = std::upper_bound(labels_.begin(), labels_.end(), frame,
                               [](int f, const Label& l) { return f < l.frame; });
    labels_.insert(at, Label{std::move(name), frame});
}

std::optional<int> MovieClip::frameOf(std::string_view label) const {
    for (auto& l : labels_)
        if (l.name == label) return l.frame;
    return std::nullopt;
}

void MovieClip::gotoAndStop(int frame) {
    // Set before the frame is entered, so a script there can overrule it. Going to the current
    // frame changes only this flag and runs no script.
    playing_ = false;
    frame = std::clamp(frame, 1, totalFrames_);
    if (frame != currentFrame_) enterFrame(frame);
}

void MovieClip::gotoAndPlay(int frame) {
    playing_ = true;
    frame = std::clamp(frame, 1, totalFrames_);
    if (frame != currentFrame_) enterFrame(frame);
}

void MovieClip::gotoAndStop(std::string_view label) {
    // An unknown label leaves both the playhead and the playing state as they were.
    if (auto f = frameOf(label)) gotoAndStop(*f);
}

void MovieClip::gotoAndPlay(std::string_view label) {
    if (auto f = frameOf(label)) gotoAndPlay(*f);
}

void MovieClip::play() {
    playing_ = true;
}
void MovieClip::stop() {
    playing_ = false;
}

void MovieClip::nextFrame() {
    playing_ = false;
    if (currentFrame_ < totalFrames_) enterFrame(currentFrame_ + 1);
}

void MovieClip::prevFrame() {
    playing_ = false;
    if (currentFrame_ > 1) enterFrame(currentFrame_ - 1);
}

void MovieClip::advance() {
    // A one-frame clip does not enter its frame again and again, so its script is not repeated.
    if (!playing_ || totalFrames_ <= 1) return;
    enterFrame(currentFrame_ == totalFrames_ ? 1 : currentFrame_ + 1);
}

void MovieClip::addFrameScript(int frame, std::function<void()> action) {
    if (!action) {
        scripts_.erase(frame);
        return;
    }
    // The action is only stored, even for the current frame. Its domain is restored around each
    // run and lets dropScripts find it.
    scripts_[frame] = Script{std::move(action), currentDomain()};
}

void MovieClip::enterFrame(int frame) {
    // A script or listener may release the last outside reference to this clip; this one keeps it
    // alive until the method returns.
    auto keep = weak_from_this().lock();
    int from = currentFrame_;
    currentFrame_ = frame;
    markChanged();
    syncTimelineChildren(from, frame);
    if (auto it = scripts_.find(frame); it != scripts_.end()) {
        // A copy: the action may replace or drop itself.
        Script script = it->second;
        DomainScope scope(script.domain);
        script.action();
    }
    // A script that jumped has already been through a nested enterFrame with its own events, so
    // this frame's are skipped.
    if (currentFrame_ != frame) return;
    if (auto label = currentFrameLabel(); !label.empty()) {
        DataEvent e(ev::FRAME_LABEL, label);
        dispatch(e);
    }
    // Checked again because a label listener may also have moved the playhead.
    if (currentFrame_ != frame || frame != totalFrames_) return;
    Event e(ev::LAST_FRAME);
    dispatch(e);
}

bool MovieClip::isTimelineChild(const DisplayObject* obj) const {
    return std::any_of(timeline_.begin(), timeline_.end(),
                       [obj](const auto& t) { return t.child.get() == obj; });
}

void MovieClip::addTimelineChild(Ptr child, int first, int last) {
    if (!child) return;
    // Brings depth_ up to date first, so the new child is recorded above everything present.
    reconcileDepth();
    timeline_.push_back({child, first, last});
    if (first <= currentFrame_ && currentFrame_ <= last) {
        addChild(child);
        reconcileDepth();
        return;
    }
    depth_.push_back(child);
}

// Rebuilds depth_ from the actual children, then puts absent timeline children back by their old
// neighbours. If the old order was A B C, B is absent and the children are now C A, the result is
// C A B.
void MovieClip::reconcileDepth() {
    std::vector<Ptr> old;
    for (auto& w : depth_)
        if (auto p = w.lock()) old.push_back(std::move(p));
    std::vector<Ptr> order(children().begin(), children().end());
    for (size_t i = 0; i < old.size(); ++i) {
        const Ptr& x = old[i];
        if (x->parent() == this || !isTimelineChild(x.get())) continue;
        // Right above the nearest sibling it was above, or at the bottom.
        auto at = order.begin();
        // Searches downwards from the nearest lower neighbour. Absent ones already inserted count
        // too, so a run of them keeps its order.
        for (size_t j = i; j-- > 0;) {
            auto found = std::find(order.begin(), order.end(), old[j]);
            if (found == order.end()) continue;
            at = found + 1;
            break;
        }
        order.insert(at, x);
    }
    depth_.assign(order.begin(), order.end());
}

void MovieClip::syncTimelineChildren(int from, int to) {
    if (timeline_.empty()) return;
    auto in = [](const TimelineChild& t, int f) { return t.first <= f && f <= t.last; };
    reconcileDepth();
    std::vector<Ptr> entering, leaving;
    for (auto& t : timeline_) {
        // Only crossing a range's edge counts: for frames 3 to 6, going 2 to 4 enters, 4 to 5 does
        // nothing and 5 to 7 leaves. A child taken off by hand within its range is thus not pulled
        // back.
        if (in(t, to) && !in(t, from) && t.child->parent() != this) entering.push_back(t.child);
        if (in(t, from) && !in(t, to) && t.child->parent() == this) leaving.push_back(t.child);
    }
    std::vector<Ptr> order;
    for (auto& w : depth_)
        if (auto p = w.lock()) order.push_back(std::move(p));
    for (auto& x : order) {
        if (std::find(entering.begin(), entering.end(), x) == entering.end()) continue;
        // The index is the number of present siblings below x: in A B C with A and C present, B
        // goes in at 1. Working from the bottom up lets each arrival count for the next.
        int index = 0;
        for (auto& y : order) {
            if (y == x) break;
            if (y->parent() == this) ++index;
        }
        addChildAt(x, index);
    }
    for (auto& x : leaving)
        if (x->parent() == this) removeChild(x.get());
    // Records the new stacking, keeping the places of the children that just left.
    reconcileDepth();
}

} // namespace rt
