/*
 * Checks how a MovieClip moves between frames: which actions and events fire and in what order,
 * how the frame tick moves playing clips, and which timeline children are present on each frame.
 * Some tests steer a clip with goto calls and read what was heard; others call runFrameTick(),
 * which moves the clips first and sends ENTER_FRAME afterwards. A listener is connected only while
 * its Listener or Listeners object lives, so the tests keep these beside the log they write to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/Display.h"

using namespace rt;

namespace {

// A five-frame clip with labels on 2 ("open") and 4 ("shut") and an action on every
// frame; it logs actions as "aN", labels as "L:name" and the last frame as "end".
struct LoggedClip {
    std::shared_ptr<MovieClip> clip = std::make_shared<MovieClip>();
    std::vector<std::string> log;
    // Declared last and so destroyed first: the connections end before the log and the clip go.
    // The callbacks capture this, so a LoggedClip must stay where it was built and not be copied
    // or moved.
    Listeners listeners;

    LoggedClip() {
        clip->setTotalFrames(5);
        clip->addLabel("open", 2);
        clip->addLabel("shut", 4);
        for (int f = 1; f <= 5; ++f)
            clip->addFrameScript(f, [this, f] { log.push_back("a" + std::to_string(f)); });
        listeners += clip->listen(ev::FRAME_LABEL, [this](Event& e) {
            log.push_back("L:" + *static_cast<DataEvent&>(e).get<std::string>());
        });
        listeners += clip->listen(ev::LAST_FRAME, [this](Event&) { log.push_back("end"); });
    }
    // Joins the entries with spaces and empties the log, so a second call returns only what came
    // later.
    std::string take() {
        std::string s;
        for (auto& l : log)
            s += (s.empty() ? "" : " ") + l;
        log.clear();
        return s;
    }
};

// Strings the child names together from bottom to top; with one-letter names "bxzt" shows the
// whole order.
std::string names(const DisplayObjectContainer& c) {
    std::string s;
    for (auto& child : c.children())
        s += child->name();
    return s;
}

std::shared_ptr<Sprite> named(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

} // namespace

TEST(DisplayClip, FrameAndLabelRules) {
    struct Case {
        std::string what;
        std::function<void(MovieClip&)> act;
        int frame;
        bool playing;
        std::string heard;
    };
    // Each clip starts stopped on frame 1. Entering a frame runs its action, then sends its label,
    // then the last-frame event. A goto to the current frame changes only whether the clip plays,
    // and a missing label changes nothing at all. In "advance wraps" the clip goes 5, 1, 2, which
    // is heard as "a5 end", "a1" and "a2 L:open".
    const std::vector<Case> cases = {
        {"stop on 3", [](MovieClip& c) { c.gotoAndStop(3); }, 3, false, "a3"},
        {"stop on a label", [](MovieClip& c) { c.gotoAndStop("open"); }, 2, false, "a2 L:open"},
        {"play from a label", [](MovieClip& c) { c.gotoAndPlay("shut"); }, 4, true, "a4 L:shut"},
        {"last frame", [](MovieClip& c) { c.gotoAndStop(5); }, 5, false, "a5 end"},
        {"below 1 clamps", [](MovieClip& c) { c.gotoAndStop(3), c.gotoAndStop(-4); }, 1, false, "a3 a1"},
        {"above the end clamps", [](MovieClip& c) { c.gotoAndStop(99); }, 5, false, "a5 end"},
        {"missing label: nothing", [](MovieClip& c) { c.gotoAndStop(3), c.play(), c.gotoAndStop("nope"); }, 3,
         true, "a3"},
        {"missing label to play: nothing", [](MovieClip& c) { c.gotoAndPlay("nope"); }, 1, false, ""},
        {"current frame: no re-entry", [](MovieClip& c) { c.gotoAndStop(3), c.gotoAndPlay(3); }, 3, true,
         "a3"},
        {"next and prev stop", [](MovieClip& c) { c.play(), c.nextFrame(), c.prevFrame(); }, 1, false,
         "a2 L:open a1"},
        {"prev at 1 stays", [](MovieClip& c) { c.prevFrame(); }, 1, false, ""},
        {"next at the end stays", [](MovieClip& c) { c.gotoAndStop(5), c.nextFrame(); }, 5, false, "a5 end"},
        {"advance while stopped", [](MovieClip& c) { c.advance(); }, 1, false, ""},
        {"advance wraps", [](MovieClip& c) { c.gotoAndPlay(5), c.advance(), c.advance(); }, 2, true,
         "a5 end a1 a2 L:open"},
    };
    for (const auto& c : cases) {
        LoggedClip lc;
        c.act(*lc.clip);
        EXPECT_EQ(c.frame, lc.clip->currentFrame()) << c.what;
        EXPECT_EQ(c.playing, lc.clip->isPlaying()) << c.what;
        EXPECT_EQ(c.heard, lc.take()) << c.what;
    }
}

TEST(DisplayClip, LabelsOfTheCurrentFrame) {
    LoggedClip lc;
    auto& c = *lc.clip;
    EXPECT_EQ("", c.currentLabel());
    c.gotoAndStop(3);
    // Frame 3 has no label of its own, so currentLabel() gives the nearest one before it, from
    // frame 2, while currentFrameLabel() stays empty.
    EXPECT_EQ("open", c.currentLabel());
    EXPECT_EQ("", c.currentFrameLabel());
    c.gotoAndStop(4);
    EXPECT_EQ("shut", c.currentFrameLabel());
    EXPECT_EQ(4, c.frameOf("shut"));
    EXPECT_EQ(std::nullopt, c.frameOf("x"));
    ASSERT_EQ(2u, c.labels().size());
    EXPECT_EQ("open", c.labels()[0].name);
}

TEST(DisplayClip, ScriptAddedOnTheCurrentFrameWaitsForTheNextEntry) {
    auto clip = std::make_shared<MovieClip>();
    clip->setTotalFrames(2);
    int runs = 0;
    clip->addFrameScript(1, [&] { ++runs; });
    EXPECT_EQ(0, runs);
    // The clip is already on frame 1, so this is no entry and the action does not run. It takes a
    // move away and back.
    clip->gotoAndStop(1);
    EXPECT_EQ(0, runs);
    clip->gotoAndStop(2);
    clip->gotoAndStop(1);
    EXPECT_EQ(1, runs);
    // Replacing and removing.
    clip->addFrameScript(2, [&] { runs += 10; });
    clip->addFrameScript(2, [&] { runs += 100; });
    clip->gotoAndStop(2);
    // 1 + 100: the second action replaced the first. Had both run, the count would be 111.
    EXPECT_EQ(101, runs);
    clip->addFrameScript(2, nullptr);
    clip->gotoAndStop(1);
    clip->gotoAndStop(2);
    // Only the entry to frame 1 adds to the count, since the action on frame 2 was removed.
    EXPECT_EQ(102, runs);
}

TEST(DisplayClip, ActionThatMovesTheClipSkipsTheLeftFramesEvents) {
    LoggedClip lc;
    // Replaces the logged action on frame 4 with one that leaves the frame. "L:shut" is then
    // missing from the log, because the clip is on frame 5 by the time frame 4's label would be
    // sent.
    lc.clip->addFrameScript(4, [&] {
        lc.log.push_back("a4");
        lc.clip->gotoAndStop(5);
    });
    lc.clip->gotoAndStop(4);
    EXPECT_EQ("a4 a5 end", lc.take());
    EXPECT_EQ(5, lc.clip->currentFrame());
}

TEST(DisplayClip, FrameTickAdvancesEveryPlayingClipThenEnterFrame) {
    auto onStage = std::make_shared<MovieClip>();
    auto offStage = std::make_shared<MovieClip>();
    auto stopped = std::make_shared<MovieClip>();
    for (auto& c : {onStage, offStage, stopped})
        c->setTotalFrames(3);
    Stage::instance().addChild(onStage);
    onStage->play();
    offStage->play();

    std::vector<std::string> log;
    auto b = named("b");
    auto a = named("a");
    Listener lb = b->listen(ev::ENTER_FRAME,
                            [&](Event&) { log.push_back("b" + std::to_string(offStage->currentFrame())); });
    Listener la = a->listen(ev::ENTER_FRAME, [&](Event&) { log.push_back("a"); });
    Listener ls = offStage->listen(ev::LAST_FRAME, [&](Event&) { log.push_back("last"); });

    // Over the three ticks offStage stands on 2, 3 and 1, which "b" logs as b2, b3 and b1. "last"
    // comes before b3 because the clip reaches frame 3 before ENTER_FRAME goes out.
    runFrameTick();
    EXPECT_EQ(2, onStage->currentFrame());
    EXPECT_EQ(2, offStage->currentFrame());
    EXPECT_EQ(1, stopped->currentFrame());
    runFrameTick();
    runFrameTick();
    EXPECT_EQ(1, offStage->currentFrame());
    // Clips move before ENTER_FRAME; listeners in the order they first listened.
    EXPECT_EQ((std::vector<std::string>{"b2", "a", "last", "b3", "a", "b1", "a"}), log);

    log.clear();
    lb.reset();
    runFrameTick();
    EXPECT_EQ((std::vector<std::string>{"a"}), log);
}

TEST(DisplayClip, ObjectsRemovedOrDestroyedDuringATickAreSkipped) {
    auto holder = named("holder");
    auto first = std::make_shared<MovieClip>();
    auto second = std::make_shared<MovieClip>();
    auto third = std::make_shared<MovieClip>();
    for (auto& c : {first, second, third}) {
        c->setTotalFrames(2);
        c->play();
        holder->addChild(c);
    }
    // Weak pointers let the test see whether the clips are really gone, without keeping them
    // alive.
    std::weak_ptr<MovieClip> secondAlive = second;
    std::weak_ptr<MovieClip> thirdAlive = third;
    int made = 0;
    // The first clip's action destroys the second and removes the third.
    first->addFrameScript(2, [&] {
        // The holder and the variable are the two owners of the second clip, so after both let go
        // nothing is left to advance.
        holder->removeChild(second);
        second.reset();
        // The third clip only leaves the tree here. Its variable still owns it, so it plays on and
        // runs its action in this same tick.
        third->removeFromParent();
        auto fresh = std::make_shared<MovieClip>();
        fresh->setTotalFrames(2);
        fresh->play();
        fresh->addFrameScript(2, [&made] { ++made; });
        // The holder is the only owner once this action ends, and it keeps the new clip alive for
        // the next tick.
        holder->addChild(fresh);
    });
    int thirdRuns = 0;
    third->addFrameScript(2, [&] {
        ++thirdRuns;
        third.reset(); // drops the last owner mid-action
    });
    auto listener = named("listener");
    // Destroys the object that is being told of ENTER_FRAME; the object after it must still hear
    // the event.
    Listener dies = listener->listen(ev::ENTER_FRAME, [&](Event&) { listener.reset(); });
    auto after = named("after");
    int afterHeard = 0;
    Listener l = after->listen(ev::ENTER_FRAME, [&](Event&) { ++afterHeard; });

    runFrameTick();
    EXPECT_TRUE(secondAlive.expired());
    EXPECT_EQ(1, thirdRuns); // off the tree but still playing
    EXPECT_TRUE(thirdAlive.expired());
    EXPECT_EQ(0, made); // made during the tick: waits for the next
    EXPECT_EQ(1, afterHeard);
    runFrameTick();
    EXPECT_EQ(1, made);
    EXPECT_EQ(2, afterHeard);
}

TEST(DisplayClip, TimelineChildrenKeepTheirPlaceAmongSiblings) {
    auto clip = std::make_shared<MovieClip>();
    clip->setTotalFrames(3);
    clip->addChild(named("b")); // background on every frame
    auto x = named("x"), y = named("y"), z = named("z");
    // The two numbers are the first and last frame on which the child is present. Children rank in
    // the order they were added, so one that returns goes back between "b" and "t" and not on top.
    clip->addTimelineChild(x, 1, 1);
    clip->addTimelineChild(y, 2, 3);
    clip->addTimelineChild(z, 1, 2);
    clip->addChild(named("t")); // on top on every frame
    EXPECT_EQ("bxzt", names(*clip));

    struct Step {
        int frame;
        std::string children;
    };
    // The steps jump both ways. Going from 3 back to 2 must put "z" above "y" but below "t", as on
    // the first visit.
    for (const Step& s :
         {Step{2, "byzt"}, Step{3, "byt"}, Step{1, "bxzt"}, Step{3, "byt"}, Step{2, "byzt"}}) {
        clip->gotoAndStop(s.frame);
        EXPECT_EQ(s.children, names(*clip)) << "frame " << s.frame;
    }
    // On frame 2 "x" is off the timeline and has no parent; the clip puts it back on frame 1.
    EXPECT_EQ(nullptr, x->parent());

    // Shrinking the timeline moves the clip and its children with it.
    clip->setTotalFrames(1);
    // Frame 2 no longer exists, so the clip falls back to frame 1 and shows that frame's children.
    EXPECT_EQ(1, clip->currentFrame());
    EXPECT_EQ("bxzt", names(*clip));
}

TEST(DisplayClip, TimelineChildrenJoiningAClipOnStageHearAddedToStage) {
    auto clip = std::make_shared<MovieClip>();
    clip->setTotalFrames(2);
    auto part = named("part");
    clip->addTimelineChild(part, 2, 2);
    Stage::instance().addChild(clip);
    std::vector<std::string> log;
    Listener a = part->listen(ev::ADDED_TO_STAGE, [&](Event&) { log.push_back("+"); });
    Listener r = part->listen(ev::REMOVED_FROM_STAGE, [&](Event&) { log.push_back("-"); });
    // The part belongs to frame 2 alone, so it joined nothing when the clip went on stage.
    // Entering the frame adds it, and going back to frame 1 removes it, with one event each.
    clip->gotoAndStop(2);
    EXPECT_TRUE(part->onStage());
    clip->gotoAndStop(1);
    EXPECT_EQ((std::vector<std::string>{"+", "-"}), log);
}
