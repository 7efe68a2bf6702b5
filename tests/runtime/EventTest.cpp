/*
 * Exercises event dispatch: the order and lifetime of listeners, bubbling through the display
 * tree, stage events for whole subtrees and the domain a handler runs in. listen() returns a
 * handle that owns the registration, so a test has to keep it for as long as the handler should be
 * heard. dispatch() runs the object's own listeners first and then, for a bubbling event, those of
 * each parent up to the root. Handlers mostly append to a log, which is compared with the expected
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/Display.h"
#include "rt/Event.h"

using namespace rt;

namespace {

std::shared_ptr<Sprite> sprite(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

} // namespace

TEST(DisplayEvent, ListenersRunInOrderAndAddedOnesWaitForTheNextDispatch) {
    EventDispatcher d;
    std::vector<std::string> log;
    Listener late;
    Listener a = d.listen("x", [&](Event&) {
        log.push_back("a");
        // Registers late just once. Without the check each dispatch would replace the handle, and
        // the fresh registration would again miss the dispatch it was made in, so late would never
        // be heard.
        if (!late.active()) late = d.listen("x", [&](Event&) { log.push_back("late"); });
    });
    Listener b = d.listen("x", [&](Event&) { log.push_back("b"); });
    Listener other = d.listen("y", [&](Event&) { log.push_back("y"); });

    d.dispatch(Event("x"));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), log);
    log.clear();
    d.dispatch(Event("x"));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "late"}), log);
}

TEST(DisplayEvent, ListenerRemovedDuringDispatchStopsAtOnce) {
    EventDispatcher d;
    std::vector<std::string> log;
    // Declared ahead of the handlers, which reset these handles through references.
    Listener b;
    Listener self;
    Listener a = d.listen("x", [&](Event&) {
        log.push_back("a");
        // b was registered when the dispatch began, but must be skipped once its handle is reset.
        b.reset();
    });
    b = d.listen("x", [&](Event&) { log.push_back("b"); });
    // A handler that drops its own registration keeps running safely to its end.
    self = d.listen("x", [&, tag = std::string("self")](Event&) {
        // The tag lives in the handler's own captures and is read after the reset, so the handler
        // must not be destroyed before it returns.
        self.reset();
        log.push_back(tag);
    });

    d.dispatch(Event("x"));
    EXPECT_EQ((std::vector<std::string>{"a", "self"}), log);
    EXPECT_FALSE(b.active());
    EXPECT_FALSE(self.active());
    // Only a is left, and that is enough.
    EXPECT_TRUE(d.hasListener("x"));
}

TEST(DisplayEvent, HandlesOwnTheirRegistration) {
    auto d = std::make_unique<EventDispatcher>();
    int heard = 0;
    {
        Listener scoped = d->listen("x", [&](Event&) { ++heard; });
        EXPECT_TRUE(d->hasListener("x"));
    }
    EXPECT_FALSE(d->hasListener("x"));

    Listener moved = d->listen("x", [&](Event&) { ++heard; });
    // Moving passes on the one registration and leaves the source inactive, so the dispatch below
    // is heard once and not twice.
    Listener target = std::move(moved);
    EXPECT_FALSE(moved.active());
    EXPECT_TRUE(target.active());
    d->dispatch(Event("x"));
    EXPECT_EQ(1, heard);

    // Assigning over a handle drops what it held.
    target = d->listen("y", [&](Event&) { heard += 10; });
    // target was the only owner of the listener for x, so taking the one for y ends it.
    EXPECT_FALSE(d->hasListener("x"));

    Listeners bag;
    bag += d->listen("z", [](Event&) {});
    bag += d->listen("z", [](Event&) {});
    EXPECT_EQ(2u, bag.size());
    bag.clear();
    EXPECT_FALSE(d->hasListener("z"));

    // A handle outliving its dispatcher is inert.
    d.reset();
    EXPECT_FALSE(target.active());
    // Resetting must not reach back into the destroyed dispatcher.
    target.reset();
}

TEST(DisplayEvent, BubblesWithTargetAndCurrentTarget) {
    auto root = sprite("root");
    auto mid = sprite("mid");
    auto leaf = sprite("leaf");
    root->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::string> log;
    Listeners ls;
    for (auto* o : {root.get(), mid.get(), leaf.get()}) {
        ls += o->listen("tap", [&log](Event& e) {
            log.push_back(e.currentTargetObject()->name() + "<" + e.targetObject()->name());
        });
    }

    // The second argument makes the event bubble. The target stays leaf all the way up, while the
    // current target is the object whose listener is running.
    leaf->dispatch(Event("tap", true));
    EXPECT_EQ((std::vector<std::string>{"leaf<leaf", "mid<leaf", "root<leaf"}), log);

    log.clear();
    leaf->dispatch(Event("tap", false));
    EXPECT_EQ((std::vector<std::string>{"leaf<leaf"}), log);
}

TEST(DisplayEvent, StopPropagationFinishesTheCurrentObjectStopImmediateDoesNot) {
    struct Case {
        bool immediate;
        std::vector<std::string> heard;
    };
    // leaf has two listeners and the first one stops the event. A plain stop still lets leaf2 run
    // and only keeps root from hearing it; an immediate stop cuts off leaf2 too.
    for (const Case& c : {Case{false, {"leaf1", "leaf2"}}, Case{true, {"leaf1"}}}) {
        auto root = sprite("root");
        auto leaf = sprite("leaf");
        root->addChild(leaf);
        std::vector<std::string> log;
        Listener l1 = leaf->listen("tap", [&](Event& e) {
            log.push_back("leaf1");
            c.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
        });
        Listener l2 = leaf->listen("tap", [&](Event&) { log.push_back("leaf2"); });
        Listener l3 = root->listen("tap", [&](Event&) { log.push_back("root"); });
        leaf->dispatch(Event("tap", true));
        EXPECT_EQ(c.heard, log) << "immediate=" << c.immediate;
    }
}

TEST(DisplayEvent, BubblingSurvivesAListenerThatDropsTheTree) {
    auto root = sprite("root");
    auto leaf = sprite("leaf");
    root->addChild(leaf);
    // Watches root without owning it, to show that the dispatch lets go of it at the end.
    std::weak_ptr<Sprite> rootAlive = root;
    int rootHeard = 0;
    Listener r = root->listen("tap", [&](Event&) { ++rootHeard; });
    Listener l = leaf->listen("tap", [&](Event&) {
        // leaf has to be detached while the variable still points to it. After these lines only
        // the running dispatch can be keeping root alive.
        leaf->removeFromParent();
        root.reset();
        leaf.reset();
    });
    // A second owner, because the handler empties the variable leaf while leaf is still
    // dispatching.
    std::shared_ptr<Sprite> caller = leaf;
    caller->dispatch(Event("tap", true));
    // The path is fixed when the dispatch begins.
    EXPECT_EQ(1, rootHeard);
    caller.reset();
    EXPECT_TRUE(rootAlive.expired());
}

TEST(DisplayEvent, CustomEventsCarryTheirPayload) {
    EventDispatcher d;
    std::string seen;
    Listener data = d.listen(ev::PAGE_DOWN, [&](Event& e) {
        auto* de = dynamic_cast<DataEvent*>(&e);
        ASSERT_NE(nullptr, de);
        // Asking for a type other than the one stored gives null, not a conversion; the int is
        // read on the next line.
        EXPECT_EQ(nullptr, de->get<std::string>());
        seen += "page " + std::to_string(*de->get<int>());
    });
    Listener status = d.listen(ev::STATUS, [&](Event& e) {
        auto& se = static_cast<StatusEvent&>(e);
        seen += ";" + se.code + "/" + se.level;
    });
    d.dispatch(DataEvent(ev::PAGE_DOWN, 3));
    // No event type is passed here: a StatusEvent reaches the listeners for ev::STATUS, with its
    // code first and its level second.
    d.dispatch(StatusEvent("askForLogin", "ok"));
    EXPECT_EQ("page 3;askForLogin/ok", seen);
    EXPECT_STREQ("PAGE_UP", ev::PAGE_UP);
}

TEST(DisplayEvent, PreventDefaultIsReportedByDispatch) {
    EventDispatcher d;
    Listener l = d.listen(ev::TEXT_INPUT, [](Event& e) { e.preventDefault(); });
    // dispatch() returns false once a handler has prevented the default. Nobody listens for
    // CHANGE, so that one returns true.
    EXPECT_FALSE(d.dispatch(TextEvent(ev::TEXT_INPUT, "a")));
    EXPECT_TRUE(d.dispatch(TextEvent(ev::CHANGE, "a")));
}

TEST(DisplayEvent, StageEventsReachEveryObjectOfAJoiningOrLeavingSubtree) {
    auto& stage = Stage::instance();
    auto branch = sprite("branch");
    auto a = sprite("a");
    auto b = sprite("b");
    auto c = sprite("c");
    branch->addChild(a);
    a->addChild(b);
    branch->addChild(c);
    std::vector<std::string> log;
    Listeners ls;
    for (auto* o : {branch.get(), a.get(), b.get(), c.get()}) {
        // o is captured by value because the loop variable is gone by the time the handler runs.
        ls += o->listen(ev::ADDED_TO_STAGE, [&log, o](Event& e) {
            // The target is the object itself, not the top of the subtree that joined.
            EXPECT_EQ(o, e.targetObject());
            log.push_back("+" + o->name());
        });
        ls += o->listen(ev::REMOVED_FROM_STAGE, [&log, o](Event&) { log.push_back("-" + o->name()); });
    }

    auto holder = sprite("holder");
    holder->addChild(branch); // not on the stage: nothing
    EXPECT_TRUE(log.empty());
    stage.addChild(holder);
    // Parents come before their children and each branch is finished before the next. holder joins
    // too but has no listener.
    EXPECT_EQ((std::vector<std::string>{"+branch", "+a", "+b", "+c"}), log);

    log.clear();
    a->removeFromParent();
    EXPECT_EQ((std::vector<std::string>{"-a", "-b"}), log);

    log.clear();
    // Emptying the stage counts as leaving it. a and b left earlier, so they are not told a second
    // time.
    stage.reset();
    EXPECT_EQ((std::vector<std::string>{"-branch", "-c"}), log);
}

TEST(DisplayEvent, ChildAddedByAnAddedToStageListenerHearsItOnce) {
    auto parent = sprite("parent");
    auto late = sprite("late");
    int lateHeard = 0;
    // The tree grows while the stage event is still being passed down. late could be told by this
    // addChild() and again by the walk over the children, but must hear it once.
    Listener p = parent->listen(ev::ADDED_TO_STAGE, [&](Event&) { parent->addChild(late); });
    Listener l = late->listen(ev::ADDED_TO_STAGE, [&](Event&) { ++lateHeard; });
    Stage::instance().addChild(parent);
    EXPECT_EQ(1, lateHeard);
    EXPECT_TRUE(late->onStage());
}

TEST(DisplayEvent, HandlersRunInTheirDomainAndDroppingADomainRemovesItsListeners) {
    EventDispatcher d;
    auto clip = std::make_shared<MovieClip>();
    clip->setTotalFrames(2);
    DomainId module = newDomain();
    std::vector<std::string> log;
    Listener own = d.listen("x", [&](Event&) { log.push_back("own" + std::to_string(currentDomain())); });
    Listener theirs;
    {
        // The domain is taken when the handler is registered: this scope has closed before the
        // dispatch, yet both handlers report the module's id.
        DomainScope scope(module);
        theirs = d.listen("x", [&](Event&) { log.push_back("mod" + std::to_string(currentDomain())); });
        clip->addFrameScript(2, [&] { log.push_back("script" + std::to_string(currentDomain())); });
    }
    d.dispatch(Event("x"));
    clip->gotoAndStop(2);
    EXPECT_EQ(
        (std::vector<std::string>{"own0", "mod" + std::to_string(module), "script" + std::to_string(module)}),
        log);

    // Dropping the domain ends its listener even though the handle is still held, and takes the
    // frame script with it.
    dropDomain(module);
    log.clear();
    d.dispatch(Event("x"));
    // Leaves frame 2 first, because going to the current frame again is no change and would not
    // show that the script is gone.
    clip->gotoAndStop(1);
    clip->gotoAndStop(2);
    EXPECT_EQ((std::vector<std::string>{"own0"}), log);
    EXPECT_FALSE(theirs.active());
    EXPECT_TRUE(own.active());
}
