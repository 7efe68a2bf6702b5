// Updating the game module: the signed update information, the download with
// progress, the checks, the commit, the reload and the announcement; and every
// way an update server can fail or attack, each ending with a start that runs a
// module whose signed manifest holds.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "LauncherUpdateFixture.h"
#include "support/LoopbackServer.h"

TEST_F(LauncherUpdate, ProgressWithAKnownSizeThenStoreReloadAndAnnounce) {
    askForUpdate();
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(open()->url, "http://update.test/update/update.php?jcid=10");
    // The information has its own limit, apart from the module's, so a reply in its place cannot
    // grow to the size of a module.
    EXPECT_EQ(open()->transfer.maxBodyBytes, LoaderView::MAX_UPDATE_INFO_BYTES);
    EXPECT_EQ(view().state(), LoaderView::S_DOWNLOAD_UPDATE_INFO);
    EXPECT_TRUE(view().moduleShown()) << "the game stays while the information comes";
    // Copied before the answer, because the name is needed once the module has been unloaded, to
    // ask whether it is still mapped.
    const std::string mapped = view().module()->mappedName();
    answer(offer("1.4", "http://cdn.test/m.so", module));
    EXPECT_EQ(view().state(), LoaderView::S_DOWNLOAD_MODULE);
    EXPECT_FALSE(view().moduleShown());
    EXPECT_FALSE(rt::isMapped(mapped));
    EXPECT_TRUE(view().progressBar().visible());
    EXPECT_FALSE(view().loginButton().visible());
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(open()->url, "http://cdn.test/m.so");
    // A reference into the open request, so it is read before answer(module) completes that
    // request.
    const rt::HttpTransfer& download = open()->transfer;
    EXPECT_EQ(download.maxBodyBytes, LoaderView::DEFAULT_MAX_MODULE_BYTES);
    EXPECT_EQ(download.connectTimeoutMs, LoaderView::DEFAULT_CONNECT_TIMEOUT_MS);
    EXPECT_EQ(download.lowSpeedBytesPerSecond, LoaderView::DEFAULT_LOW_SPEED_LIMIT);
    EXPECT_EQ(download.lowSpeedTimeMs, LoaderView::DEFAULT_LOW_SPEED_TIME_MS);

    answer(module);
    EXPECT_EQ(view().progressBar().value(), 100);
    EXPECT_EQ(view().progressLabel().text(), "100%");
    // The file is named after the hash of its bytes, so two different modules do not share a name
    // and a new one can be stored beside the old.
    const fs::path stored = ModuleCache::moduleFile(sha256Hex(module));
    ASSERT_TRUE(view().moduleShown());
    EXPECT_EQ(view().moduleFile(), stored);
    EXPECT_EQ(fileBytes(stored), module);
    EXPECT_EQ(rt::readTextFile(ModuleCache::configFile()).valueOr(""),
              manifest(module, "1.4").storedConfig());
    // trial.xml stands beside the module for as long as the update is on trial; the same list is
    // checked again without it once the trial time has passed.
    EXPECT_EQ(storageNames(), (std::vector<std::string>{"ZantorWeb-" + sha256Hex(module) + ".so",
                                                        "config.xml", "trial.xml"}));
    EXPECT_NE(gameLog().find("passQd=pellow1_1;updated;"), std::string::npos) << gameLog();
    // Already false once the game has been told, so the reload further down does not announce the
    // update a second time.
    EXPECT_FALSE(view().updatedSucceeded());
    // Shown for the trial's length, the update is kept for good.
    rt::Loop::instance().advance(LoaderView::DEFAULT_TRIAL_TIME_MS);
    EXPECT_EQ(storageNames(),
              (std::vector<std::string>{"ZantorWeb-" + sha256Hex(module) + ".so", "config.xml"}));

    // The next run picks the stored module again, announced no more.
    view().extReloadGameHandler();
    settle();
    EXPECT_EQ(view().moduleFile(), stored);
    EXPECT_EQ(gameLog().find("updated"), std::string::npos);
}

TEST_F(LauncherUpdate, EveryDownloadStartsItsProgressAfresh) {
    askForUpdate();
    answer(offer("1.4", "http://cdn.test/m.so", module));
    answer(module);
    // Makes sure there is progress to clear: without it the 0 and the empty label below would
    // prove nothing.
    ASSERT_EQ(view().progressLabel().text(), "100%");
    // A second update whose size the server does not give shows no progress at all.
    const rt::Bytes newer = variant(module, "1.5");
    gameRoot()->dispatch(rt::StatusEvent("test:newVersion", ""));
    answer(offer("1.5", "http://cdn.test/m.so", newer));
    // Checked before the second download is answered: the reset belongs to the start of the fetch,
    // not to its first progress.
    EXPECT_EQ(view().progressBar().value(), 0);
    EXPECT_EQ(view().progressLabel().text(), "");
    // The false withholds the size. With no total there is no percentage to compute, so the bar
    // stays at 0 and the label empty to the end.
    answer(newer, false);
    EXPECT_EQ(view().progressBar().value(), 0);
    EXPECT_EQ(view().progressLabel().text(), "");
    EXPECT_EQ(configVersion(), "1.5");
    EXPECT_EQ(view().moduleFile(), ModuleCache::moduleFile(sha256Hex(newer)));
    // Version 1.4 was still on trial when 1.5 replaced it, so it is not kept as the one to fall
    // back on. In LauncherUpdateCommit the earlier update, no longer on trial, does stay beside
    // the new one.
    EXPECT_EQ(storageNames(),
              (std::vector<std::string>{ModuleCache::moduleFile(sha256Hex(newer)).filename().string(),
                                        "config.xml", "trial.xml"}))
        << "the superseded module went";
}

// The version is part of the signed text. Were it stored after a round trip through a double, for
// instance as 1e+21, the signature would fail at the next start; so the string is kept exactly as
// it came.
TEST_F(LauncherUpdate, AVersionBeyondDoublePrecisionIsStoredAsSigned) {
    const std::string version = "1000000000000000000000";
    askForUpdate();
    answer(offer(version, "http://cdn.test/m.so", module));
    answer(module);
    EXPECT_EQ(configVersion(), version);
    rt::Loop::instance().advance(LoaderView::DEFAULT_TRIAL_TIME_MS);
    restart();
    expectRunning(ModuleCache::moduleFile(sha256Hex(module)));
    // A double holds 10^21 exactly, which is why an exact comparison works here although not every
    // integer of that size can be represented.
    EXPECT_EQ(view().cachedVersion(), 1e21);
}

// Offers that are signed but not newer than the module in use, or whose version
// is no number: refused while the game runs, nothing downloaded.
TEST_F(LauncherUpdate, AnOfferThatIsNotNewerIsRefusedWhileTheGameRuns) {
    // The good update is 1.4. Versions compare as decimal numbers, so 1.34 is older than 1.4,
    // although by parts 34 would beat 4. "1e21" would be far newer if exponents were accepted, and
    // "1.2.3" has one point too many; both count as no number.
    for (const char* version : {"1.4", "1.34", "1.2", "1e21", "new", "1.2.3"}) {
        SCOPED_TRACE(version);
        askForUpdateOverAGoodOne();
        const std::string mapped = view().module()->mappedName();
        answer(offer(version, "http://cdn.test/m.so", module));
        ASSERT_TRUE(view().moduleShown());
        // The same mapped name shows that the running module was left alone, not unloaded and
        // loaded again.
        EXPECT_EQ(view().module()->mappedName(), mapped);
        EXPECT_EQ(view().state(), LoaderView::S_LOAD_MODULE);
        // The game may have requests of its own open, so the check looks for the download's host
        // instead of expecting none.
        for (const auto* request : http->openRequests())
            EXPECT_EQ(request->url.find("cdn.test"), std::string::npos) << "downloaded";
        EXPECT_TRUE(windows().empty());
        EXPECT_EQ(gameLog().find("updated"), std::string::npos);
        restart();
        expectRunning(goodFile());
        // One storage serves one launcher at a time, so this one has to end before the next round
        // starts another.
        app.reset();
    }
}

struct KeyCase {
    const char* name;
    const char* key; // null: none configured
};

class LauncherUpdateKey : public LauncherUpdate, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LauncherUpdateKey, WithoutAUsableKeyTheUpdateIsRefusedBeforeAnythingGoes) {
    // Null removes the setting while "" stores an empty one, so a missing key and an empty key are
    // tried as separate cases.
    if (GetParam().key)
        rt::Settings::set(rt::Settings::keyUpdatePublicKey, GetParam().key);
    else
        rt::Settings::erase(rt::Settings::keyUpdatePublicKey);
    askForUpdate();
    const size_t requests = http->requests().size();
    EXPECT_TRUE(view().moduleShown());
    EXPECT_EQ(http->requests().size(), requests) << "nothing is fetched";
    auto shown = windows();
    // A single window, and the game stays behind it: the missing key is found before any offer is
    // asked for, so there is no fetch whose failure could add a second message.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(text(*shown[0]),
              "此安装没有配置更新公钥，无法确认新版本来自更新服务器，所以不能更新。请重新安装后再重试。");
    close(*shown[0], shown[0]->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(Keys, LauncherUpdateKey,
                         ::testing::Values(KeyCase{"None", nullptr}, KeyCase{"Empty", ""},
                                           KeyCase{"Short", "abcdef"}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             // Becomes part of the test's name, where googletest accepts only
                             // letters, digits and underscores; keep the case names to those.
                             return std::string(info.param.name);
                         });

// What an attacker without the update server's key can offer: a replayed old
// manifest with a higher version claimed, one signed by another key, a newer
// version with the hash of other bytes, or none at all.
TEST_F(LauncherUpdate, AnOfferThatIsNotSignedIsRefusedBeforeUnloading) {
    // Signed for 1.3. The offer below repeats its hash and signature but claims 99, which the
    // signature does not cover.
    const UpdateManifest old = manifest(module, "1.3");
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    UpdateManifest foreign{"1.5", sha256Hex(module), ""};
    // A correct signature by a key pair made just now; it fails only because the configured public
    // key belongs to another pair.
    foreign.signature = foreign.signWith(toHex(sk, sizeof sk));
    UpdateManifest swapped = manifest(module, "1.5");
    // Replaced after signing, so the version still is the signed one and only the hash differs
    // from the signed text.
    swapped.sha256 = sha256Hex(variant(module, "evil"));
    const std::vector<std::pair<std::string, UpdateManifest>> offers = {
        {"replayed", {"99", old.sha256, old.signature}},
        {"foreign", foreign},
        {"swapped", swapped},
        {"unsigned", {"1.5", sha256Hex(module), ""}},
    };
    for (const auto& [name, m] : offers) {
        SCOPED_TRACE(name);
        // Every offer starts from an installed 1.4. All the claimed versions are higher, so none
        // of them can be refused merely for not being newer.
        askForUpdateOverAGoodOne();
        answer(offer(m, "http://cdn.test/m.so"));
        EXPECT_TRUE(view().moduleShown()) << "the game was unloaded";
        for (const auto* request : http->openRequests())
            EXPECT_EQ(request->url.find("cdn.test"), std::string::npos) << "downloaded";
        auto shown = windows();
        // Two windows: the reason by itself, then the reason followed by the fatal message of the
        // information state. Closing the second is what ends the launcher with code 1.
        ASSERT_EQ(shown.size(), 2u);
        const std::string reason = "更新信息没有更新服务器的有效签名，新版本的版本号或文件不可信。";
        EXPECT_EQ(text(*shown[0]), reason);
        EXPECT_EQ(text(*shown[1]), reason + "\n\n获取游戏信息失败，请稍后重试。");
        close(*shown[1], shown[1]->buttonOK);
        EXPECT_EQ(quits, std::vector<int>{1});
        restart();
        expectRunning(goodFile());
        EXPECT_EQ(configVersion(), "1.4");
        app.reset();
    }
}

// Signed offers whose download is not what was signed, or does not load.
TEST_F(LauncherUpdate, ADownloadThatIsNotTheSignedLoadableModuleIsNeitherStoredNorRun) {
    rt::Bytes tampered = module;
    // One flipped bit leaves the length as it was, so only the hash can tell the difference.
    tampered[tampered.size() / 3] ^= 0x01;
    // Correctly signed and intact, but built for interface 999. It passes the hash check and fails
    // when it is loaded.
    const rt::Bytes other = fileBytes(ZANTOR_TEST_MODULE_OTHER);
    const std::string interfaceError =
        "the module was built for interface 999, not " + std::to_string(rt::MODULE_INTERFACE);
    struct Case {
        const char* name;
        // signedBytes give the hash and signature of the offer, sent is what the download
        // delivers. They differ for "tampered" and are equal for "unloadable".
        rt::Bytes signedBytes, sent;
        std::string error;  // shown
        std::string detail; // logged
    };
    const Case cases[] = {
        {"tampered", module, tampered, "下载的游戏文件与更新服务器签名的文件不一致。", "SHA-256"},
        {"unloadable", other, other, "下载的新版本无法在此设备上运行。", interfaceError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        askForUpdateOverAGoodOne();
        answer(offer("1.5", "http://cdn.test/m.so", c.signedBytes));
        answer(c.sent);
        // Here the game is already gone, unlike after a refused offer: it was unloaded when the
        // download began, so the failure is fatal and the restart brings back the good update.
        EXPECT_FALSE(view().moduleShown());
        auto shown = windows();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(text(*shown[0]), c.error);
        EXPECT_EQ(text(*shown[1]), c.error + "\n\n下载新版本失败，请稍后重试。");
        EXPECT_TRUE(inLog(c.detail)) << log();
        // A damaged transfer says nothing against the signed module, so its hash stays usable for
        // another try. Bytes that arrived intact and did not load would fail again, so their hash
        // is remembered.
        EXPECT_TRUE(ModuleCache::isRefused(sha256Hex(c.signedBytes)) == (c.sent == c.signedBytes))
            << "only the signed bytes that did not load are remembered";
        std::vector<std::string> kept{goodFile().filename().string(), "config.xml"};
        // Appending keeps the list sorted: "ZantorWeb-" starts with a capital, which sorts before
        // "config.xml", and "refused.txt" comes last.
        if (c.sent == c.signedBytes) kept.push_back("refused.txt");
        EXPECT_EQ(storageNames(), kept);
        close(*shown[1], shown[1]->buttonOK);
        EXPECT_EQ(quits, std::vector<int>{1});
        restart();
        expectRunning(goodFile());
        app.reset();
    }
}

// A login record from the SDK loads the module afresh while the update's
// information (stage 0) or its module (stage 1) is still on its way; the late
// answer must not start that game a second time.
TEST_F(LauncherUpdate, ALoadWhileAnUpdateIsOnItsWayDropsTheUpdate) {
    for (int stage = 0; stage < 2; ++stage) {
        SCOPED_TRACE(stage);
        if (stage == 0) {
            askForUpdate();
        } else {
            bootWithoutLogin();
            gameRoot()->dispatch(rt::StatusEvent("test:newVersion", ""));
            answer(offer("1.4", "http://cdn.test/m.so", module));
            ASSERT_EQ(view().state(), LoaderView::S_DOWNLOAD_MODULE);
        }
        ASSERT_NE(open(), nullptr);
        // Kept because the login starts other requests and open() may then give one of those; the
        // late reply must reach exactly this one.
        const uint64_t late = open()->id;
        const std::string reply = stage == 0 ? offer("1.4", "http://cdn.test/m.so", module)
                                             : std::string(module.begin(), module.end());
        sdkLogin("u" + std::to_string(stage));
        ASSERT_TRUE(view().moduleShown());
        // Answers a request the launcher has already given up, as a reply that was on the wire at
        // that moment would.
        http->answer(late, rt::FakeHttpReply::text(reply));
        settle();
        const std::string log = gameLog();
        // The first and the last occurrence agree, so the log does not hold two starts of the
        // game.
        EXPECT_EQ(log.find("passjcid"), log.rfind("passjcid")) << log;
        EXPECT_EQ(view().state(), LoaderView::S_LOAD_MODULE);
        for (const auto* request : http->openRequests())
            EXPECT_EQ(request->url.find("cdn.test"), std::string::npos) << "the update went on";
        // In stage 1 the download had already begun, so its file must have been removed when the
        // load took over.
        EXPECT_TRUE(storageNames().empty()) << "the cancelled download is gone";
        app.reset();
    }
}

TEST_F(LauncherUpdate, UnparsableInformationEndsTheUpdateQuietly) {
    askForUpdate();
    // Cut off within the XML. No offer can be read from it, so the launcher has nothing to refuse
    // or to show and the game simply goes on.
    answer(std::string("<update><version>"));
    EXPECT_TRUE(view().moduleShown());
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(http->openRequests().size(), 1u) << "only the module's own request is left";
}

TEST_F(LauncherUpdate, StorageThatCannotTakeTheModuleIsFatalBeforeUnloading) {
    // The storage directory lies below a plain file, so nothing can be written.
    write(root / "blocked", std::string("x"));
    rt::Files::setStorageDirectory(root / "blocked" / "storage");
    askForUpdate();
    answer(offer("1.4", "http://cdn.test/m.so", module));
    EXPECT_TRUE(view().moduleShown());
    // The download file is tried before the old module is unloaded, which is why the game is still
    // shown behind this single window.
    auto shown = windows();
    ASSERT_EQ(shown.size(), 1u);
    const std::string file = (root / "blocked" / "storage" / "ZantorWeb.download").string();
    EXPECT_EQ(text(*shown[0]), "无法保存更新文件" + file + "，请检查你的设备是否有足够存储空间。");
    // The system's own reason goes to the log only; the window names the file and speaks of
    // storage space.
    EXPECT_TRUE(inLog("Not a directory")) << log();
    close(*shown[0], shown[0]->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}

// A kill at each step of storing an update, and inside each of its atomic saves
// (its temporary written, not yet renamed): the next start runs the old update
// until the configuration is switched and the new one, on trial, from then on;
// nothing that the stop left behind survives it.
struct StopPoint {
    // Each stop sets exactly one of the two fields below: a step after which the commit ends, or a
    // file whose save is broken off.
    const char* name;
    std::optional<ModuleCache::Step> after; // a step of the commit
    const char* inSaveOf = nullptr;         // or the file whose save stops
};

// googletest finds this by argument-dependent lookup and prints the name; without it a failing
// case would be shown as raw bytes.
void PrintTo(const StopPoint& p, std::ostream* os) {
    *os << p.name;
}

class LauncherUpdateCommit : public LauncherUpdate, public ::testing::WithParamInterface<StopPoint> {};

TEST_P(LauncherUpdateCommit, AStopAnywhereLeavesOneWholeUpdate) {
    const StopPoint& stop = GetParam();
    const rt::Bytes newer = variant(module, "1.5");
    askForUpdateOverAGoodOne();
    std::vector<ModuleCache::Step> steps;
    view().onCommitStep = [&](ModuleCache::Step step) {
        steps.push_back(step);
        // Returning false ends the commit at this step. For a stop inside a save `after` is empty,
        // and a step never equals an empty optional, so every step is let through.
        return step != stop.after;
    };
    bool stoppedInSave = false;
    if (stop.inSaveOf)
        rt::setSaveStop([&](const fs::path& file) {
            // Only the first save of the named file is broken off; true lets all other saves
            // finish.
            if (stoppedInSave || file.filename() != stop.inSaveOf) return true;
            stoppedInSave = true;
            return false;
        });
    answer(offer("1.5", "http://cdn.test/m.so", newer));
    answer(newer);
    if (stop.after) {
        // The last step reported is the one that was refused, so no later step ran.
        ASSERT_EQ(steps.back(), *stop.after);
    } else {
        ASSERT_TRUE(stoppedInSave);
        const auto names = storageNames();
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            return rt::isSaveTemporary(n, stop.inSaveOf);
        })) << "the stop left the save's temporary";
    }
    // Must come before the restart, whose own saves would otherwise pass through this hook, and
    // before the end of the test, as the hook refers to its local variables.
    rt::setSaveStop(nullptr);
    app.reset(); // killed

    restart();
    // An empty optional compares less than any step, so both stops inside a save count as not
    // switched. The comparison also relies on the steps being declared in the order of the commit:
    // ConfigWritten is still the old update, ConfigSwitched and StaleRemoved are the new one.
    const bool switched = stop.after >= ModuleCache::Step::ConfigSwitched;
    const fs::path running = switched ? ModuleCache::moduleFile(sha256Hex(newer)) : goodFile();
    expectRunning(running);
    EXPECT_EQ(configVersion(), switched ? "1.5" : "1.4");
    if (switched) {
        std::vector<std::string> kept{running.filename().string(), goodFile().filename().string(),
                                      "config.xml", "trial.xml"};
        // The two module names differ only in their hashes, whose order is not known beforehand,
        // so the expected list is sorted before it is compared.
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(storageNames(), kept) << "the update on trial, the one before it kept";
    }
    rt::Loop::instance().advance(LoaderView::DEFAULT_TRIAL_TIME_MS);
    // Holds for both outcomes: after the trial time only the running module and its configuration
    // are left, and with an old update still running the new module and trial.xml are gone too.
    EXPECT_EQ(storageNames(), (std::vector<std::string>{running.filename().string(), "config.xml"}));
}

using Step = ModuleCache::Step;

// Listed in the order of the commit. The trial is saved between ModuleInPlace and TrialWritten,
// and the new configuration goes to config.xml.new before it is switched to config.xml, so a stop
// in that save leaves the old configuration in force.
INSTANTIATE_TEST_SUITE_P(
    Stops, LauncherUpdateCommit,
    ::testing::Values(StopPoint{"DownloadSynced", Step::DownloadSynced},
                      StopPoint{"ModuleInPlace", Step::ModuleInPlace},
                      StopPoint{"InTheTrialsSave", std::nullopt, "trial.xml"},
                      StopPoint{"TrialWritten", Step::TrialWritten},
                      StopPoint{"InTheConfigurationsSave", std::nullopt, "config.xml.new"},
                      StopPoint{"ConfigWritten", Step::ConfigWritten},
                      StopPoint{"ConfigSwitched", Step::ConfigSwitched},
                      StopPoint{"StaleRemoved", Step::StaleRemoved}),
    [](const ::testing::TestParamInfo<StopPoint>& info) { return std::string(info.param.name); });

// A server that drips the reply just above the low-speed limit is left at the
// fetch's overall deadline: the download time, or for a reply that gives its size
// the time that size takes at the download rate when that is longer.
struct Deadline {
    const char* name;
    int failAt;    // 0: the update information, 1: the module
    int64_t total; // the size the reply gives; -1: none
    // The larger of 600 s and the size at 32 KiB/s. 64 MiB are 67108864 bytes, divided by 32768
    // that is 2048 s, so 2048000 ms; 1 MiB would take 32 s, so the 600000 ms stand.
    double limitMs;
    const char* shown;
};

void PrintTo(const Deadline& c, std::ostream* os) {
    *os << c.name;
}

class LauncherUpdateDeadline : public LauncherUpdate, public ::testing::WithParamInterface<Deadline> {};

TEST_P(LauncherUpdateDeadline, ADripThatOutlastsItsDeadlineEndsWithTheStatesMessage) {
    const Deadline& c = GetParam();
    askForUpdate();
    if (c.failAt == 1) answer(offer("1.4", "http://cdn.test/m.so", module));
    const auto state = view().state();
    ASSERT_NE(open(), nullptr);
    // The request is looked up by its id further down, because after the cancellation it is no
    // longer an open one.
    const uint64_t id = open()->id;
    // Reports 1500 bytes and the total, from which a longer deadline can follow. The bytes
    // received do not lengthen it.
    http->progress(id, 1500, c.total);
    settle();
    // One millisecond short of the limit nothing may have happened, and the next millisecond ends
    // the fetch. This pins the deadline exactly, so a changed time or rate shows up here.
    rt::Loop::instance().advance(c.limitMs - 1);
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(view().state(), state);
    EXPECT_TRUE(http->find(id)->open());
    rt::Loop::instance().advance(1);
    EXPECT_EQ(texts(), std::vector<std::string>{c.shown});
    EXPECT_TRUE(http->find(id)->cancelled);
    EXPECT_TRUE(inLog("did not end within")) << log();
    EXPECT_TRUE(storageNames().empty()) << "the part downloaded is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Fetches, LauncherUpdateDeadline,
    ::testing::Values(Deadline{"Information", 0, -1, 600000, "获取游戏信息失败，请稍后重试。"},
                      Deadline{"ModuleOfNoSize", 1, -1, 600000, "下载新版本失败，请稍后重试。"},
                      Deadline{"SmallModule", 1, 1024 * 1024, 600000, "下载新版本失败，请稍后重试。"},
                      Deadline{"LargeModule", 1, 64 * 1024 * 1024, 2048000, "下载新版本失败，请稍后重试。"}),
    [](const ::testing::TestParamInfo<Deadline>& info) { return std::string(info.param.name); });

TEST_F(LauncherUpdate, TheLoginButtonStaysOffTheDownloadScreen) {
    askForUpdate();
    answer(offer("1.4", "http://cdn.test/m.so", module));
    ASSERT_EQ(view().state(), LoaderView::S_DOWNLOAD_MODULE);
    // Goes past the moment at which the button would appear on its own, so the check fails if that
    // timer ignores the download screen.
    rt::Loop::instance().advance(LoaderView::LOGIN_BUTTON_DELAY_MS + 1000);
    EXPECT_FALSE(view().loginButton().visible());
    answer(module);
    ASSERT_TRUE(view().moduleShown());
    EXPECT_TRUE(view().loginButton().visible()) << "as at the end of every load";
}

// Two launchers on one storage: the second says so and ends, and its start-up
// clean-up never reaches the first one's download in flight.
TEST_F(LauncherUpdate, ASecondLauncherOnTheStorageSaysSoAndLeavesTheFirstOnesDownload) {
    askForUpdate();
    answer(offer("1.4", "http://cdn.test/m.so", module));
    // The rest of the test has a meaning only if the first launcher's file exists when the second
    // one starts.
    ASSERT_TRUE(fs::exists(ModuleCache::downloadFile()));
    // Held apart from `app`, which must go on living with its download open.
    auto second = std::make_unique<ZantorMobile>();
    second->start();
    settle();
    EXPECT_EQ(texts(), std::vector<std::string>{"另一个游戏程序正在使用存储目录" + storage.string() +
                                                "，请先关闭它再重试。"});
    EXPECT_TRUE(fs::exists(ModuleCache::downloadFile()));
    EXPECT_FALSE(second->view().moduleShown());
    close(*windows().back(), windows().back()->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
    // The second launcher is destroyed and its exit code cleared before the first goes on, so the
    // two do not mix.
    second.reset();
    quits.clear();

    // The first launcher's request was left untouched, so its answer still completes the update.
    answer(module);
    expectRunning(ModuleCache::moduleFile(sha256Hex(module)));
    // Once the first has ended, the storage is free for the next.
    rt::Loop::instance().advance(LoaderView::DEFAULT_TRIAL_TIME_MS);
    // The first launcher has to be gone before the restart, or the new one would meet the message
    // checked above.
    app.reset();
    restart();
    expectRunning(ModuleCache::moduleFile(sha256Hex(module)));
}

struct FetchFailure {
    const char* name;
    int failAt;      // 0: the update information, 1: the module
    // Decides whether the error gets a window of its own: a plain connection failure shows just
    // the fatal message, a cut reply shows its reason first and then the reason together with that
    // message.
    bool incomplete; // the reply was cut off
    std::vector<std::string> shown;
};

void PrintTo(const FetchFailure& c, std::ostream* os) {
    *os << c.name;
}

class LauncherUpdateFailure : public LauncherUpdate, public ::testing::WithParamInterface<FetchFailure> {};

TEST_P(LauncherUpdateFailure, ShowsTheErrorThenTheFatalMessageOfItsState) {
    askForUpdate();
    if (GetParam().failAt == 1) answer(offer("1.4", "http://cdn.test/m.so", module));
    auto failure = rt::FakeHttpReply::failure(rt::HttpErrorKind::Io, "Couldn't connect to server");
    failure.error.incomplete = GetParam().incomplete;
    // Fails whichever fetch is open: the information, or the module once the offer above has been
    // answered.
    http->answer(open()->id, failure);
    settle();
    // The player reads Chinese only; the runtime's own text is in the log.
    EXPECT_EQ(texts(), GetParam().shown);
    EXPECT_TRUE(inLog("I/O error: Couldn't connect to server URL: http://")) << log();
    EXPECT_TRUE(quits.empty());
    close(*windows().back(), windows().back()->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(
    States, LauncherUpdateFailure,
    ::testing::Values(
        FetchFailure{"UpdateInfo", 0, false, std::vector<std::string>{"获取游戏信息失败，请稍后重试。"}},
        FetchFailure{"Module", 1, false, std::vector<std::string>{"下载新版本失败，请稍后重试。"}},
        FetchFailure{
            "CutModule",
            1,
            true,
            {"更新服务器的回复不完整。", "更新服务器的回复不完整。\n\n下载新版本失败，请稍后重试。"}}),
    [](const ::testing::TestParamInfo<FetchFailure>& info) { return std::string(info.param.name); });

// The whole update through libcurl against a server on 127.0.0.1, which can also
// pour bodies without end and stall.
class LauncherUpdateLoopback : public LauncherUpdate {
  protected:
    void SetUp() override {
        // Comes first, so that the real clock and transport set next replace what the base put in
        // place and are not themselves overwritten.
        LauncherUpdate::SetUp();
        rt::Loop::instance().useRealClock();
        rt::Http::setTransport(nullptr);
        // The handlers read `info` and `module_` when a request comes, so a test can still choose
        // the server's behaviour after the set-up, as long as it does so before the loop runs.
        server.Get("/update/update.php", [this](const httplib::Request& req, httplib::Response& res) {
            infoQuery = req.get_param_value("jcid");
            if (info == "endless") return pour(res, false);
            if (info == "stall") return stall(res, 0);
            res.set_content(offer("1.5", base() + module_, newer), "text/xml");
        });
        server.Get("/module.so", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(newer.begin(), newer.end()), "application/octet-stream");
        });
        server.Get("/chunked.so", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                    // httplib calls this again with the bytes sent so far as the offset. At the
                    // full size done() closes the chunked body; before that a piece of at most 64
                    // KiB follows.
                    if (offset >= newer.size()) {
                        sink.done();
                        return true;
                    }
                    const size_t n = std::min<size_t>(64 * 1024, newer.size() - offset);
                    return sink.write(reinterpret_cast<const char*>(newer.data()) + offset, n);
                });
        });
        server.Get("/endless.so",
                   [this](const httplib::Request&, httplib::Response& res) { pour(res, false); });
        server.Get("/huge.so", [this](const httplib::Request&, httplib::Response& res) { pour(res, true); });
        server.Get("/stall.so",
                   [this](const httplib::Request&, httplib::Response& res) { stall(res, 1000); });
        port = serveOnThread(server, thread);
        ASSERT_GT(port, 0);
        // Only possible now: the port is not known before the server listens, and base() is built
        // from it.
        rt::Settings::set(rt::Settings::keyUpdateServer, base());
    }
    void TearDown() override {
        // The order of the shutdown counts: first the launcher, then the waiting handlers, then
        // the client's connections, then the server and its thread. A std::thread still joinable
        // at its destruction would terminate the program.
        app.reset();
        {
            // The flag changes under the mutex, so a handler in stall() cannot miss the
            // notification between looking at the flag and starting to wait.
            std::lock_guard lock(mutex);
            released = true;
        }
        release.notify_all();
        // A fresh client closes the kept-alive connections the server would wait out.
        rt::Http::setTransport(rt::makeCurlTransport());
        server.stop();
        if (thread.joinable()) thread.join();
        LauncherUpdate::TearDown();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }

    // A body without end, declaring a huge length or none.
    void pour(httplib::Response& res, bool declared) {
        auto provider = [this](size_t, httplib::DataSink& sink) {
            static const std::string part(64 * 1024, 'z');
            // Counts a part before it is written, so the figure is what the server tried to send
            // and may exceed what the client took. Once the client has gone, write() fails and the
            // provider ends.
            poured += part.size();
            return sink.write(part.data(), part.size());
        };
        // The declared length is 2^40 bytes, so a client that looks at the header can give up
        // before the body; without a length it has to count what arrives.
        if (declared)
            res.set_content_provider(size_t{1} << 40, "application/octet-stream",
                                     [provider](size_t offset, size_t, httplib::DataSink& sink) {
                                         return provider(offset, sink);
                                     });
        else
            res.set_chunked_content_provider("application/octet-stream", provider);
    }
    // Sends `first` bytes of the module, then nothing until the test ends.
    void stall(httplib::Response& res, size_t first) {
        res.set_chunked_content_provider(
            "application/octet-stream", [this, first](size_t offset, httplib::DataSink& sink) {
                // With first = 1000 the call at offset 0 sends 1000 bytes and the one at offset
                // 1000 waits. With first = 0 the condition is never true, so no byte of the body
                // comes.
                if (offset < first) return sink.write(reinterpret_cast<const char*>(newer.data()), first);
                std::unique_lock lock(mutex);
                // The 10 s bound the wait even if nobody releases it, and the false afterwards
                // breaks the reply off unfinished.
                release.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
                return false;
            });
    }

    // Runs the real loop until the condition holds (false after 10 s).
    bool runUntil(const std::function<bool()>& done) {
        // The condition is polled every 5 ms from within the loop and ends it with 0. The safety
        // timer ends it with 99, which makes the result false.
        auto& loop = rt::Loop::instance();
        auto check = loop.setInterval(
            [&] {
                if (done()) loop.quit(0);
            },
            5);
        auto safety = loop.setTimeout([&] { loop.quit(99); }, 10000);
        return loop.run() == 0;
    }
    bool runUntilShown() {
        // The old game stays visible while the information is fetched, so moduleShown() alone
        // would be true too early; the state tells that the load is the one in force.
        return runUntil(
            [this] { return view().moduleShown() && view().state() == LoaderView::S_LOAD_MODULE; });
    }
    bool runUntilFatal() {
        // Stops at the first window of any kind, so the caller still has to compare the texts.
        return runUntil([] { return !windows().empty(); });
    }

    void startUpdate() {
        askForUpdateOverAGoodOne();
        ASSERT_NE(gameRoot(), nullptr);
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string infoQuery;
    std::string info = "good";          // or "endless", "stall"
    std::string module_ = "/module.so"; // where the offer sends the download
    // Built during construction, before SetUp() runs, so the base's `module` must already hold its
    // bytes by then.
    rt::Bytes newer = variant(module, "1.5 from the loopback server");
    // Atomic because the server's threads add to it while the test reads it.
    std::atomic<size_t> poured{0};
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
};

TEST_F(LauncherUpdateLoopback, KnownSize) {
    startUpdate();
    ASSERT_TRUE(runUntilShown());
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(infoQuery, "10");
    expectRunning(ModuleCache::moduleFile(sha256Hex(newer)));
    EXPECT_NE(gameLog().find("updated"), std::string::npos) << gameLog();
    // This route sends the length with the body, so a percentage can be shown; the chunked route
    // below ends with an empty label.
    EXPECT_EQ(view().progressLabel().text(), "100%");
}

TEST_F(LauncherUpdateLoopback, ChunkedWithoutSize) {
    module_ = "/chunked.so";
    startUpdate();
    ASSERT_TRUE(runUntilShown());
    expectRunning(ModuleCache::moduleFile(sha256Hex(newer)));
    EXPECT_EQ(view().progressLabel().text(), "");
}

struct Hostile {
    const char* name;
    const char* info;   // how the update information comes
    const char* module; // where the offer sends the download
    const char* tail;   // the fatal message
    const char* error;  // a part of the error's own text, in the log
};

void PrintTo(const Hostile& c, std::ostream* os) {
    *os << c.name;
}

class LauncherUpdateHostile : public LauncherUpdateLoopback, public ::testing::WithParamInterface<Hostile> {};

// Bodies without end are cut at their limit at once, stalls end at the low-speed
// limit; each is the fatal failure of its fetch, and the next start runs the good
// update as before.
TEST_P(LauncherUpdateHostile, EndsInTheFatalMessageOfItsStateAndKeepsTheGoodUpdate) {
    const Hostile& c = GetParam();
    // Both settings must stand before the update starts. 4 MiB is the 4194304 in the expected
    // errors, and 1000 ms lets a stall end well within the 10 s of runUntil().
    rt::Settings::set(LoaderView::keyMaxModuleSize, std::to_string(4 * 1024 * 1024));
    rt::Settings::set(LoaderView::keyLowSpeedTime, "1000");
    info = c.info;
    module_ = c.module;
    startUpdate();
    ASSERT_TRUE(runUntilFatal());
    auto shown = windows();
    // Only the fatal message reaches the player; the cause, in the runtime's own words, is looked
    // for in the log.
    EXPECT_EQ(texts(), std::vector<std::string>{c.tail});
    EXPECT_TRUE(inLog(c.error)) << log();
    // Twice the module limit, which leaves room for parts the server had written before the
    // client's end of the transfer reached it.
    EXPECT_LE(poured.load(), size_t{8} * 1024 * 1024) << "the transfer went on past its limit";
    EXPECT_EQ(storageNames(), (std::vector<std::string>{goodFile().filename().string(), "config.xml"}));
    restart();
    expectRunning(goodFile());
}

// The 65536 is the limit for the information, the 4194304 the module limit set in the test. The
// huge module differs from the endless one only in declaring its length, and both must end with
// the same error.
INSTANTIATE_TEST_SUITE_P(
    Servers, LauncherUpdateHostile,
    ::testing::Values(Hostile{"EndlessInformation", "endless", "/module.so", "获取游戏信息失败，请稍后重试。",
                              "larger than 65536 bytes"},
                      Hostile{"EndlessModule", "good", "/endless.so", "下载新版本失败，请稍后重试。",
                              "larger than 4194304 bytes"},
                      Hostile{"HugeDeclaredModule", "good", "/huge.so", "下载新版本失败，请稍后重试。",
                              "larger than 4194304 bytes"},
                      Hostile{"StalledInformation", "stall", "/module.so", "获取游戏信息失败，请稍后重试。",
                              "Operation too slow"},
                      Hostile{"StalledModule", "good", "/stall.so", "下载新版本失败，请稍后重试。",
                              "Operation too slow"}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });
