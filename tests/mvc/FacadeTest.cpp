/*
 * Pins down how the facade orders, nests and ends the delivery of notifications. Probes and models
 * append "tag:event" to one shared log, and most tests compare that whole log, so a wrong order
 * fails as surely as a missing call. Calls made before the part under test also leave entries,
 * which is why many tests clear the log after setting up. Handlers send, register and remove in
 * the middle of a delivery, where the rules are easiest to break.
 */
#include <gtest/gtest.h>

#include "mvc/Mvc.h"

using mvc::Facade;
using mvc::Mediator;
using mvc::Notification;
using mvc::Proxy;

namespace {

using Log = std::vector<std::string>;

// A mediator whose hooks and handler are set by the test; it logs "name:event".
class Probe : public Mediator {
  public:
    // The name has already been moved into the base when tag_ is set, so the default tag is read
    // back through getMediatorName(). A separate tag tells apart two probes of one name: "Popup"
    // tagged "first" logs "first:register".
    Probe(std::string name, std::vector<std::string> interests, Log& log, std::string tag = {})
        : Mediator(std::move(name)), interests_(std::move(interests)), log_(log),
          tag_(tag.empty() ? getMediatorName() : std::move(tag)) {}

    std::vector<std::string> listNotificationInterests() const override { return interests_; }
    // The entry is logged before the hook runs, so whatever the hook sends shows up after it. The
    // count goes up after the hook, so the probe must outlive a hook that removes it.
    void handleNotification(const Notification& n) override {
        log_.push_back(tag_ + ":" + n.getName());
        if (onNote) onNote(n);
        handled++;
    }
    void onRegister() override {
        log_.push_back(tag_ + ":register");
        if (onReg) onReg();
    }
    void onRemove() override {
        log_.push_back(tag_ + ":remove");
        if (onRem) onRem();
    }

    std::function<void(const Notification&)> onNote;
    std::function<void()> onReg, onRem;
    int handled = 0;

  private:
    std::vector<std::string> interests_;
    Log& log_;
    std::string tag_;
};

class Model : public Proxy {
  public:
    Model(std::string name, Log& log, std::string tag)
        : Proxy(std::move(name)), log_(log), tag_(std::move(tag)) {}
    void onRegister() override { log_.push_back(tag_ + ":register"); }
    void onRemove() override { log_.push_back(tag_ + ":remove"); }

  private:
    Log& log_;
    std::string tag_;
};

class MvcFacade : public ::testing::Test {
  protected:
    // Registers at once, so "tag:register" is already in the log on return. The returned pointer
    // is an owner of its own, which lets a test read handled after the facade has let the probe
    // go.
    std::shared_ptr<Probe> add(std::string name, std::vector<std::string> interests, std::string tag = {}) {
        auto p = std::make_shared<Probe>(std::move(name), std::move(interests), log, std::move(tag));
        facade.registerMediator(p);
        return p;
    }

    Facade facade;
    Log log;
};

} // namespace

// A lists "x" twice and must still hear it once. "y" reaches C before B because C registered
// first, even though "y" comes first in B's own list.
TEST_F(MvcFacade, DeliversToListenersInRegistrationOrder) {
    add("C", {"y"});
    auto a = add("A", {"x", "x"});
    add("B", {"y", "x"});
    log.clear();

    std::string seenBody, seenType;
    a->onNote = [&](const Notification& n) {
        seenBody = n.text();
        seenType = n.getType();
    };
    facade.sendNotification("x", std::string("body"), "kind");
    facade.sendNotification("nobody listens", 1);
    facade.sendNotification("y");
    EXPECT_EQ((Log{"A:x", "B:x", "C:y", "B:y"}), log);
    EXPECT_EQ("body", seenBody);
    EXPECT_EQ("kind", seenType);
}

// Sends are plain nested calls, not a queue: "y" and the "z" it causes both finish inside A's
// handler, before "A:after y". B gets the outer "x" only after that.
TEST_F(MvcFacade, NestedSendsCompleteBeforeTheSendReturns) {
    auto a = add("A", {"x"});
    add("B", {"x", "y"});
    add("C", {"z"});
    a->onNote = [&](const Notification&) {
        facade.sendNotification("y");
        log.push_back("A:after y");
    };
    auto b = std::static_pointer_cast<Probe>(facade.retrieveMediator("B"));
    b->onNote = [&](const Notification& n) {
        // B hears "x" as well, so without the test on the name it would send "z" a second time,
        // after "B:x".
        if (n.getName() == "y") facade.sendNotification("z");
    };
    log.clear();
    facade.sendNotification("x");
    log.push_back("sent");
    EXPECT_EQ((Log{"A:x", "B:y", "C:z", "A:after y", "B:x", "sent"}), log);
}

// The interests have to be connected before onRegister runs, or the "ready" sent from the hook
// would find no listener. The hook must be set before registration, so add() cannot be used here.
TEST_F(MvcFacade, MediatorHearsItsInterestsFromItsRegistrationHook) {
    auto p = std::make_shared<Probe>("A", std::vector<std::string>{"ready"}, log);
    p->onReg = [&] { facade.sendNotification("ready"); };
    facade.registerMediator(p);
    EXPECT_EQ((Log{"A:register", "A:ready"}), log);
}

// Who hears a send is settled when it begins, so B, added while A handles the first "x", is
// reached by the second.
TEST_F(MvcFacade, RegisteredDuringDeliveryHearsOnlyLaterSends) {
    auto a = add("A", {"x"});
    a->onNote = [&](const Notification&) {
        // Without this guard the second "x" would register another B over the first and log a
        // removal.
        if (!facade.hasMediator("B")) add("B", {"x"});
    };
    log.clear();
    facade.sendNotification("x");
    EXPECT_EQ((Log{"A:x", "B:register"}), log);
    facade.sendNotification("x");
    EXPECT_EQ((Log{"A:x", "B:register", "A:x", "B:x"}), log);
}

// Dropping B from the middle of a delivery must neither reach B nor make C miss its turn.
TEST_F(MvcFacade, RemovedDuringDeliveryHearsNothingMore) {
    auto a = add("A", {"x"});
    auto b = add("B", {"x", "bye"});
    add("C", {"x"});
    // B listens for "bye" itself, so this shows that its interests are gone before its removal
    // hook runs; otherwise handled would be 1 below.
    b->onRem = [&] { facade.sendNotification("bye"); };
    a->onNote = [&](const Notification&) { facade.removeMediator("B"); };
    log.clear();
    facade.sendNotification("x");
    EXPECT_EQ((Log{"A:x", "B:remove", "C:x"}), log);
    EXPECT_FALSE(facade.hasMediator("B"));
    EXPECT_EQ(0, b->handled);
}

// The inner block lets go of the test's own pointer, leaving the facade as the owner. The handler
// holds a raw pointer because a shared one stored in the probe's own hook would keep the probe
// alive for good.
TEST_F(MvcFacade, MediatorRemovingItselfLivesUntilItsHandlerReturns) {
    std::weak_ptr<Probe> weak;
    {
        auto a = add("A", {"x"});
        weak = a;
        Probe* self = a.get();
        a->onNote = [&, self](const Notification&) {
            facade.removeMediator("A");
            // Still alive: touching it here is what the sanitizer would catch.
            self->handled += 10;
            EXPECT_FALSE(weak.expired());
        };
    }
    add("B", {"x"});
    log.clear();
    facade.sendNotification("x");
    // The delivery may hold the probe while its handler runs, but must have released it by the
    // time the send returns.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ((Log{"A:x", "A:remove", "B:x"}), log);
}

// A name has one holder. Taking over a name does not take over the place in the order, so
// "Other:x" comes before "second:x".
TEST_F(MvcFacade, TakenNameReplacesTheRegisteredMediator) {
    auto first = add("Popup", {"x"}, "first");
    add("Other", {"x"});
    auto second = std::make_shared<Probe>("Popup", std::vector<std::string>{"x"}, log, "second");
    facade.registerMediator(second);
    EXPECT_EQ(second, facade.retrieveMediator("Popup"));

    facade.sendNotification("x");
    // The old one went before the new one registered; the new one comes last.
    EXPECT_EQ(
        (Log{"first:register", "Other:register", "first:remove", "second:register", "Other:x", "second:x"}),
        log);
    EXPECT_EQ(0, first->handled);

    // Registering the holder again changes nothing.
    log.clear();
    facade.registerMediator(second);
    EXPECT_TRUE(log.empty());

    // Removing the old instance leaves the newer one in place.
    EXPECT_EQ(nullptr, facade.removeMediator(std::shared_ptr<Mediator>(first)));
    // Removal by pointer compares the instance and not just the name: the call with the replaced
    // probe gave null and left its successor registered.
    EXPECT_EQ(second, facade.retrieveMediator("Popup"));
    EXPECT_EQ(second, facade.removeMediator(std::shared_ptr<Mediator>(second)));
    EXPECT_FALSE(facade.hasMediator("Popup"));
}

// The delivery has to follow instances. If it looked up "B" again by name when its turn came, newB
// would hear an "x" sent before it registered.
TEST_F(MvcFacade, TakenNameReplacedDuringDelivery) {
    auto a = add("A", {"x"});
    auto b = add("B", {"x"}, "oldB");
    a->onNote = [&](const Notification&) { add("B", {"x"}, "newB"); };
    log.clear();
    facade.sendNotification("x");
    // The replaced one is skipped; its successor registered too late for this send.
    EXPECT_EQ((Log{"A:x", "oldB:remove", "newB:register"}), log);
    EXPECT_EQ(0, b->handled);
}

// The repeated registration of the same proxy leaves no entry, so "first:register" appears once. A
// different instance of that name removes the old one before the new one registers.
TEST_F(MvcFacade, TakenNameReplacesTheRegisteredProxy) {
    auto first = std::make_shared<Model>("Shared", log, "first");
    auto second = std::make_shared<Model>("Shared", log, "second");
    facade.registerProxy(first);
    facade.registerProxy(first);
    facade.registerProxy(second);
    EXPECT_EQ((Log{"first:register", "first:remove", "second:register"}), log);
    EXPECT_EQ(second, facade.retrieve<Model>("Shared"));
}

// Absent names give null rather than an error, and registering a null pointer must pass without
// harm.
TEST_F(MvcFacade, LookupsAndRemovalOfAbsentNames) {
    EXPECT_EQ(nullptr, facade.retrieveProxy("none"));
    EXPECT_EQ(nullptr, facade.retrieveMediator("none"));
    EXPECT_EQ(nullptr, facade.removeProxy("none"));
    EXPECT_EQ(nullptr, facade.removeMediator("none"));
    facade.registerMediator(nullptr);
    facade.registerProxy(nullptr);

    facade.registerProxy(std::make_shared<Model>("M", log, "M"));
    EXPECT_TRUE(facade.hasProxy("M"));
    EXPECT_NE(nullptr, facade.retrieve<Model>("M"));
    EXPECT_EQ(nullptr, facade.retrieve<Proxy>("m")); // names are exact
    EXPECT_NE(nullptr, facade.removeProxy("M"));
    EXPECT_EQ((Log{"M:register", "M:remove"}), log);
}

// Registration alternates between proxies and mediators, so the expected log shows two separate
// passes, each in reverse order, and not one reversed list.
TEST_F(MvcFacade, ClearRemovesMediatorsThenProxiesLatestFirst) {
    facade.registerProxy(std::make_shared<Model>("P1", log, "P1"));
    add("M1", {"x"});
    facade.registerProxy(std::make_shared<Model>("P2", log, "P2"));
    add("M2", {"x"});
    log.clear();
    facade.clear();
    EXPECT_EQ((Log{"M2:remove", "M1:remove", "P2:remove", "P1:remove"}), log);
    EXPECT_FALSE(facade.hasMediator("M1") || facade.hasProxy("P1"));
    log.clear();
    facade.sendNotification("x");
    EXPECT_TRUE(log.empty());
}

// Nothing here calls setInstance(nullptr): the facade in use must withdraw itself when it is
// destroyed, or instance() would refer to a dead object after the block.
TEST(MvcFacadeInstance, DefaultUntilSetAndAfterItsDestruction) {
    Facade& fallback = Facade::instance();
    EXPECT_EQ(&fallback, &Facade::instance());
    {
        Facade game;
        Facade::setInstance(&game);
        EXPECT_EQ(&game, &Facade::instance());

        Log log;
        auto p = std::make_shared<Probe>("A", std::vector<std::string>{"x"}, log);
        game.registerMediator(p);
        p->sendNotification("x"); // a notifier sends through the facade in use
        EXPECT_EQ((Log{"A:register", "A:x"}), log);
        EXPECT_EQ(&game, &p->facade());
    }
    EXPECT_EQ(&fallback, &Facade::instance());
}
