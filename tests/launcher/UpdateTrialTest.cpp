// A stored update is on trial until it has been shown for the trial's length: a
// start that finds it still on trial (the run before ended in the middle, as a
// crash ends it) goes back to the module before it and never installs it again.
// The test load of a download runs in a child process, so a module that loops,
// aborts or exits in its create function is refused, and remembered as well.
#include "LauncherUpdateFixture.h"

namespace {

const std::string kOfferRefused = "这个新版本曾在此设备上运行失败，不会再次安装；游戏继续使用当前版本。";
const std::string kModuleRefused = "下载的新版本无法在此设备上运行。";

class LauncherTrial : public LauncherUpdate {
  protected:
    static void runThroughTrial() { rt::Loop::instance().advance(LoaderView::DEFAULT_TRIAL_TIME_MS); }
    fs::path newerFile() const { return ModuleCache::moduleFile(sha256Hex(newer)); }

    // The same offer again from the module that runs now: refused with a message,
    // nothing downloaded, the game still there once the message is closed.
    void expectTheOfferRefused(const rt::Bytes& bytes, const std::string& version = "1.5") {
        const std::string mapped = view().module()->mappedName();
        askAgain();
        answer(offer(version, "http://cdn.test/m.so", bytes));
        EXPECT_EQ(texts(), std::vector<std::string>{kOfferRefused});
        EXPECT_FALSE(downloaded());
        EXPECT_EQ(view().state(), LoaderView::S_LOAD_MODULE);
        ASSERT_TRUE(view().moduleShown());
        EXPECT_EQ(view().module()->mappedName(), mapped) << "the game went on as it was";
        EXPECT_TRUE(inLog("is refused: it failed on this device before")) << log();
        close(*windows().back(), windows().back()->buttonOK);
        EXPECT_TRUE(quits.empty());
    }

    rt::Bytes newer = variant(module, "1.5 that fails when shown");
};

struct Previous {
    const char* name;
    bool cached; // a proven update 1.4, else the packed module
};

void PrintTo(const Previous& p, std::ostream* os) {
    *os << p.name;
}

class LauncherTrialRollback : public LauncherTrial, public ::testing::WithParamInterface<Previous> {};

TEST_P(LauncherTrialRollback, AStartThatFindsTheUpdateStillOnTrialGoesBackAndRefusesItsOffer) {
    const bool cached = GetParam().cached;
    if (cached) storeModule(good, "1.4");
    askForUpdate();
    answer(offer("1.5", "http://cdn.test/m.so", newer));
    answer(newer);
    expectRunning(newerFile());
    ASSERT_TRUE(ModuleCache::trial().has_value());
    EXPECT_TRUE(ModuleCache::trial()->started);
    // The run ends before the trial does, as a crash at the first frame ends it.
    rt::Loop::instance().advance(LoaderView::DEFAULT_TRIAL_TIME_MS / 2);
    app.reset();

    restart();
    const fs::path before = cached ? goodFile() : install / LoaderView::MODULE_FILE;
    expectRunning(before);
    EXPECT_EQ(view().currentVersion(), cached ? 1.4 : 1.34);
    EXPECT_TRUE(ModuleCache::isRefused(sha256Hex(newer)));
    std::vector<std::string> names{"refused.txt"};
    if (cached) names = {goodFile().filename().string(), "config.xml", "refused.txt"};
    EXPECT_EQ(storageNames(), names) << "the failed update is gone, the one before it stays";
    EXPECT_TRUE(inLog("did not run through its trial")) << log();

    expectTheOfferRefused(newer);
    // An older genuine version is never installed over a newer one either...
    askAgain();
    answer(offer("1.3", "http://cdn.test/m.so", variant(module, "1.3")));
    EXPECT_TRUE(windows().empty());
    EXPECT_FALSE(downloaded());
    // ...while another newer one is.
    const rt::Bytes fixed = variant(module, "1.6 fixed");
    askAgain();
    answer(offer("1.6", "http://cdn.test/m.so", fixed));
    EXPECT_TRUE(downloaded());
    answer(fixed);
    expectRunning(ModuleCache::moduleFile(sha256Hex(fixed)));
    ASSERT_TRUE(ModuleCache::trial().has_value());
    EXPECT_EQ(ModuleCache::trial()->previous.has_value(), cached);
}

INSTANTIATE_TEST_SUITE_P(Previous, LauncherTrialRollback,
                         ::testing::Values(Previous{"Packed", false}, Previous{"CachedUpdate", true}),
                         [](const ::testing::TestParamInfo<Previous>& info) {
                             return std::string(info.param.name);
                         });

// The trial counts the time the module is shown, from each load; a reload in the
// middle is no failure. Its end keeps the update for good.
TEST_F(LauncherTrial, AnUpdateShownThroughItsTrialIsKeptAndTheOneBeforeGoes) {
    askForUpdateOverAGoodOne();
    answer(offer("1.5", "http://cdn.test/m.so", newer));
    answer(newer);
    rt::Loop::instance().advance(LoaderView::DEFAULT_TRIAL_TIME_MS - 1000);
    gameRoot()->dispatch(rt::StatusEvent("test:reload", ""));
    settle();
    expectRunning(newerFile());
    rt::Loop::instance().advance(LoaderView::DEFAULT_TRIAL_TIME_MS - 1000);
    EXPECT_TRUE(ModuleCache::trial().has_value()) << "the time before the reload does not count";
    EXPECT_TRUE(fs::exists(goodFile()));
    rt::Loop::instance().advance(1000);
    EXPECT_FALSE(ModuleCache::trial().has_value());
    EXPECT_EQ(storageNames(), (std::vector<std::string>{newerFile().filename().string(), "config.xml"}));
    EXPECT_TRUE(inLog("ran through its trial")) << log();

    restart();
    expectRunning(newerFile());
    EXPECT_FALSE(ModuleCache::isRefused(sha256Hex(newer)));
}

// An update that arrives while another is on trial goes back, if it fails, to the
// last one proven, never to the unproven one it replaced.
TEST_F(LauncherTrial, AnUpdateOverOneOnTrialKeepsTheProvenOneToGoBackTo) {
    askForUpdateOverAGoodOne();
    answer(offer("1.5", "http://cdn.test/m.so", newer));
    answer(newer);
    const rt::Bytes latest = variant(module, "1.6");
    askAgain();
    answer(offer("1.6", "http://cdn.test/m.so", latest));
    answer(latest);
    expectRunning(ModuleCache::moduleFile(sha256Hex(latest)));
    ASSERT_TRUE(ModuleCache::trial().has_value());
    ASSERT_TRUE(ModuleCache::trial()->previous.has_value());
    EXPECT_EQ(ModuleCache::trial()->previous->version, "1.4");
    EXPECT_FALSE(fs::exists(newerFile()));
    app.reset();

    restart();
    expectRunning(goodFile());
    EXPECT_TRUE(ModuleCache::isRefused(sha256Hex(latest)));
    EXPECT_FALSE(ModuleCache::isRefused(sha256Hex(newer)));
}

// A module on trial that no longer loads (the launcher was reinstalled for another
// runtime before its first run) fails its trial at once, without a message.
TEST_F(LauncherTrial, AModuleOnTrialThatDoesNotLoadFailsItsTrialAtOnce) {
    installModule();
    storeModule(good, "1.4");
    const rt::Bytes other = fileBytes(ZANTOR_TEST_MODULE_OTHER);
    storeModule(other, "1.5");
    ASSERT_TRUE(ModuleCache::saveTrial({sha256Hex(other), manifest(good, "1.4"), false}).ok());
    bootWithoutLogin();
    expectRunning(goodFile());
    EXPECT_TRUE(ModuleCache::isRefused(sha256Hex(other)));
    EXPECT_EQ(storageNames(), (std::vector<std::string>{goodFile().filename().string(), "config.xml", "refused.txt"}));
}

struct Probe {
    const char* name;
    const char* file;
    const char* detail; // in the log
};

void PrintTo(const Probe& p, std::ostream* os) {
    *os << p.name;
}

class LauncherTestLoad : public LauncherTrial, public ::testing::WithParamInterface<Probe> {};

TEST_P(LauncherTestLoad, CodeThatLoopsAbortsOrExitsInItsCreateIsARefusalRememberedAtTheNextStart) {
    rt::Settings::set(LoaderView::keyTestLoadTime, "1000");
    const rt::Bytes probe = fileBytes(GetParam().file);
    askForUpdateOverAGoodOne();
    answer(offer("1.5", "http://cdn.test/m.so", probe));
    answer(probe);
    EXPECT_EQ(texts(), (std::vector<std::string>{kModuleRefused,
                                                 kModuleRefused + "\n\n下载新版本失败，请稍后重试。"}));
    EXPECT_TRUE(inLog(GetParam().detail)) << log();
    EXPECT_TRUE(quits.empty()) << "the launcher lives on";
    EXPECT_EQ(storageNames(),
              (std::vector<std::string>{goodFile().filename().string(), "config.xml", "refused.txt"}));
    close(*windows().back(), windows().back()->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});

    restart();
    expectRunning(goodFile());
    expectTheOfferRefused(probe);
}

INSTANTIATE_TEST_SUITE_P(
    Probes, LauncherTestLoad,
    ::testing::Values(Probe{"Loop", ZANTOR_PROBE_LOOP, "did not end within 1000 ms"},
                      Probe{"Abort", ZANTOR_PROBE_ABORT, "ended with signal 6"},
                      Probe{"Exit", ZANTOR_PROBE_EXIT, "exited with code 0 before it reported"}),
    [](const ::testing::TestParamInfo<Probe>& info) { return std::string(info.param.name); });

} // namespace
