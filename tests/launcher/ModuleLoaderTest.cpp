// Loading modules from their bytes: fresh statics, a refused interface, everything
// of the module dropped before its code is unmapped, and unloads asked for from
// inside the module's own dispatch.
#include "LauncherFixture.h"

#include "rt/Assets.h"
#include "rt/Tween.h"

namespace {

// The reference points into the module that the result still owns, so the result has to outlive
// it. A refused load is reported with the loader's own error text.
rt::Module& loaded(rt::Result<std::unique_ptr<rt::Module>>& r) {
    EXPECT_TRUE(r.ok()) << r.error();
    return *r.value();
}

// Reads the count the module draws in its root's "loads" text field. A copy with fresh statics
// shows "1", and a higher count would mean it saw what an earlier load left behind.
std::string loadsOf(rt::Module& m) {
    auto root = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(m.root());
    return root->child<rt::TextField>("loads")->text();
}

} // namespace

TEST(LauncherModuleLoader, EveryLoadIsAFreshCopyEvenWhileAnotherIsMapped) {
    rt::Loop::instance().useVirtualClock();
    const rt::Bytes bytes = fileBytes(ZANTOR_TEST_MODULE);
    // Both copies are held at once on purpose. dlopen hands back the library already mapped when
    // it is given the same file again, and then the second module would run on the first one's
    // statics and could not show "1" as well.
    auto first = rt::Module::load(bytes, {"/x/assets", "TestModule"});
    auto second = rt::Module::load(bytes, {"/x/assets", "TestModule"});
    EXPECT_EQ(loadsOf(loaded(first)), "1");
    EXPECT_EQ(loadsOf(loaded(second)), "1") << "the second copy shares the first one's statics";
    EXPECT_NE(first.value()->domain(), second.value()->domain());
    EXPECT_EQ(rt::Settings::get("testModule.assets"), "/x/assets");
    EXPECT_TRUE(rt::isMapped(first.value()->mappedName()));

    first.value()->unload();
    EXPECT_TRUE(first.value()->unmapped());
    // The name can still be read after the unload because the result keeps the Module object; only
    // its code is gone.
    EXPECT_FALSE(rt::isMapped(first.value()->mappedName()));
    // Loaded with the first copy unmapped and the second still in place, so neither a past load
    // nor a present one may show in its count.
    auto third = rt::Module::load(bytes, {"", "TestModule"});
    EXPECT_EQ(loadsOf(loaded(third)), "1");
}

TEST(LauncherModuleLoader, RefusesModulesItCannotUse) {
    auto other = rt::Module::load(fileBytes(ZANTOR_TEST_MODULE_OTHER));
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error(),
              "the module was built for interface 999, not " + std::to_string(rt::MODULE_INTERFACE));

    // Seven bytes that are no shared library have to come back as an error in the result. Only the
    // presence of a text is checked, not its wording.
    auto garbage = rt::Module::load(rt::Bytes{'n', 'o', 't', ' ', 'e', 'l', 'f'});
    ASSERT_FALSE(garbage.ok());
    EXPECT_FALSE(garbage.error().empty());
}

TEST(LauncherModuleLoader, TheRealGameModuleUnloadsAndReloadsFresh) {
    rt::Loop::instance().useVirtualClock();
    const rt::Bytes bytes = fileBytes(ZANTOR_GAME_MODULE);
    rt::ModuleOptions options{fs::path(ZANTOR_INSTALL_LAYOUT) / "assets", "ZantorWeb"};
    // The second round loads the same bytes in a process that has already mapped and dropped them
    // once, so anything the first round left registered would meet the new copy.
    for (int round = 0; round < 2; ++round) {
        auto module = rt::Module::load(bytes, options);
        rt::Module& m = loaded(module);
        EXPECT_EQ(m.width(), 320);
        EXPECT_EQ(m.height(), 480);
        EXPECT_EQ(m.root()->className(), "zantor_main");
        m.unload();
        EXPECT_TRUE(m.unmapped()) << "dlclose left the game's code mapped";
    }
}

class LauncherUnload : public LauncherTest {};

TEST_F(LauncherUnload, NothingOfTheModuleFiresOrStaysAfterItIsUnloaded) {
    installModule();
    bootWithoutLogin();
    ASSERT_NE(gameLog().find("started"), std::string::npos) << gameLog();
    // Gives the module a second of running first. Without it, the check at the end that the count
    // stands still would also pass for a module that had never started anything.
    rt::Loop::instance().advance(1000);
    EXPECT_GT(fired(), 0) << "the module's timers, frames and tweens run while it is shown";
    EXPECT_TRUE(rt::Assets::instance().isBound("TestModuleClip"));
    ASSERT_NE(rt::Stage::instance().getChildByName("testModuleLoose"), nullptr);
    // Copied out while the view still holds the module, since the check after the unload needs the
    // name.
    const std::string mapped = view().module()->mappedName();

    view().unloadModule();
    EXPECT_EQ(rt::Settings::get("testModule.removed"), "1")
        << "the root left the stage while the code was there";
    EXPECT_FALSE(rt::isMapped(mapped));
    EXPECT_EQ(rt::Stage::instance().getChildByName("testModuleLoose"), nullptr);
    EXPECT_FALSE(rt::Assets::instance().isBound("TestModuleClip"));
    EXPECT_EQ(rt::Http::pendingCount(), 0u);
    EXPECT_EQ(rt::Tween::running(), 0u);

    // The count is taken after the unload, then everything that could wake a leftover handler is
    // tried: five seconds of timers and frames, late replies to requests the fake transport still
    // holds open, and the back key on the stage. A handler that survived would call into unmapped
    // code.
    const int before = fired();
    rt::Loop::instance().advance(5000);
    for (auto* request : http->openRequests())
        http->answer(request->id, rt::FakeHttpReply::text("late"));
    settle();
    rt::Stage::instance().dispatch(rt::Event("extBackKeyDown"));
    EXPECT_EQ(fired(), before);
    EXPECT_TRUE(view().backgroundImage().visible());
    EXPECT_FALSE(view().pattern()->visible());
}

TEST_F(LauncherUnload, AReloadAskedForInsideTheModulesDispatchRunsOnTheNextTurn) {
    installModule();
    bootWithoutLogin();
    // Names tell the copies apart: the same name right after the dispatch means the old module is
    // still there, and a different one after settle() means it was replaced.
    const std::string first = view().module()->mappedName();
    // The module dispatches "extReloadGame" from inside its own status handler.
    gameRoot()->dispatch(rt::StatusEvent("test:reload", ""));
    EXPECT_EQ(view().module()->mappedName(), first) << "unloaded on the module's own stack";
    settle();
    ASSERT_NE(view().module(), nullptr);
    EXPECT_NE(view().module()->mappedName(), first);
    EXPECT_FALSE(rt::isMapped(first));
    // A count of "1" shows that the reload brought fresh statics, not the old copy started again.
    EXPECT_EQ(gameLoads(), "1");
    EXPECT_NE(gameLog().find("started"), std::string::npos);
}

TEST_F(LauncherUnload, BackToLoginUnloadsOnTheNextTurnAndWaitsForTheButton) {
    installModule();
    start();
    sdkInit({{"code", "0"}, {"jcid", "3"}, {"haslogin", "1"}});
    sdkLogin("u1");
    ASSERT_TRUE(view().moduleShown());
    gameRoot()->dispatch(rt::StatusEvent("test:backToLogin", ""));
    EXPECT_TRUE(view().moduleShown());
    settle();
    EXPECT_FALSE(view().moduleShown());
    EXPECT_TRUE(view().loginButton().visible());
    EXPECT_TRUE(view().backgroundImage().visible());
    // Still the one login made at the start: going back shows the button but does not open the
    // SDK's login by itself.
    EXPECT_EQ(sdk->count("Login"), 1u);

    tapOn(view().loginButton());
    EXPECT_EQ(sdk->count("Login"), 2u);
    sdkLogin("u2");
    // The first login was "u1", so a record with "u2" can only have reached the game through the
    // second login.
    EXPECT_NE(gameLog().find("passSid=" + record({{"code", "0"}, {"uid", "u2"}})), std::string::npos)
        << gameLog();
}
