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

#include "LauncherFixture.h"
#include "support/LoopbackServer.h"

class LauncherUpdate : public LauncherTest {
  protected:
    // Starts a shown module and asks for an update from inside it.
    void askForUpdate() {
        installModule();
        bootWithoutLogin();
        ASSERT_TRUE(view().moduleShown());
        gameRoot()->dispatch(rt::StatusEvent("test:newVersion", ""));
    }
    // Starts from a good cached update 1.4 of the module, then asks for another.
    void askForUpdateOverAGoodOne() {
        storeModule(good, "1.4");
        askForUpdate();
        ASSERT_EQ(view().moduleFile(), goodFile());
    }
    fs::path goodFile() const { return ModuleCache::moduleFile(sha256Hex(good)); }

    const rt::FakeHttpTransport::Request* open() const {
        auto list = http->openRequests();
        return list.empty() ? nullptr : list.back();
    }
    void answer(const std::string& body, bool lengthKnown = true) {
        ASSERT_NE(open(), nullptr);
        auto reply = rt::FakeHttpReply::text(body);
        reply.lengthKnown = lengthKnown;
        http->answer(open()->id, reply);
        settle();
    }
    void answer(const rt::Bytes& bytes, bool lengthKnown = true) {
        answer(std::string(bytes.begin(), bytes.end()), lengthKnown);
    }
    std::string configVersion() {
        auto stored = ModuleCache::storedManifest();
        return stored ? stored->version : "(none)";
    }
    // The same module with a tag after its end: other bytes that still load.
    static rt::Bytes variant(rt::Bytes bytes, const std::string& tag) {
        bytes.insert(bytes.end(), tag.begin(), tag.end());
        return bytes;
    }

    rt::Bytes module = fileBytes(ZANTOR_TEST_MODULE);
    rt::Bytes good = variant(module, "good 1.4");
};

TEST_F(LauncherUpdate, ProgressWithAKnownSizeThenStoreReloadAndAnnounce) {
    askForUpdate();
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(open()->url, "http://update.test/update/update.php?jcid=10");
    EXPECT_EQ(open()->transfer.maxBodyBytes, LoaderView::MAX_UPDATE_INFO_BYTES);
    EXPECT_EQ(view().state(), LoaderView::S_DOWNLOAD_UPDATE_INFO);
    EXPECT_TRUE(view().moduleShown()) << "the game stays while the information comes";
    const std::string mapped = view().module()->mappedName();
    answer(offer("1.4", "http://cdn.test/m.so", module));
    EXPECT_EQ(view().state(), LoaderView::S_DOWNLOAD_MODULE);
    EXPECT_FALSE(view().moduleShown());
    EXPECT_FALSE(rt::isMapped(mapped));
    EXPECT_TRUE(view().progressBar().visible());
    EXPECT_FALSE(view().loginButton().visible());
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(open()->url, "http://cdn.test/m.so");
    const rt::HttpTransfer& download = open()->transfer;
    EXPECT_EQ(download.maxBodyBytes, LoaderView::DEFAULT_MAX_MODULE_BYTES);
    EXPECT_EQ(download.connectTimeoutMs, LoaderView::DEFAULT_CONNECT_TIMEOUT_MS);
    EXPECT_EQ(download.lowSpeedBytesPerSecond, LoaderView::DEFAULT_LOW_SPEED_LIMIT);
    EXPECT_EQ(download.lowSpeedTimeMs, LoaderView::DEFAULT_LOW_SPEED_TIME_MS);

    answer(module);
    EXPECT_EQ(view().progressBar().value(), 100);
    EXPECT_EQ(view().progressLabel().text(), "100%");
    const fs::path stored = ModuleCache::moduleFile(sha256Hex(module));
    ASSERT_TRUE(view().moduleShown());
    EXPECT_EQ(view().moduleFile(), stored);
    EXPECT_EQ(fileBytes(stored), module);
    EXPECT_EQ(rt::readTextFile(ModuleCache::configFile()).valueOr(""),
              manifest(module, "1.4").storedConfig());
    EXPECT_EQ(storageNames(),
              (std::vector<std::string>{"ZantorWeb-" + sha256Hex(module) + ".so", "config.xml"}));
    EXPECT_NE(gameLog().find("passQd=pellow1_1;updated;"), std::string::npos) << gameLog();
    EXPECT_FALSE(view().updatedSucceeded());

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
    ASSERT_EQ(view().progressLabel().text(), "100%");
    // A second update whose size the server does not give shows no progress at all.
    const rt::Bytes newer = variant(module, "1.5");
    gameRoot()->dispatch(rt::StatusEvent("test:newVersion", ""));
    answer(offer("1.5", "http://cdn.test/m.so", newer));
    EXPECT_EQ(view().progressBar().value(), 0);
    EXPECT_EQ(view().progressLabel().text(), "");
    answer(newer, false);
    EXPECT_EQ(view().progressBar().value(), 0);
    EXPECT_EQ(view().progressLabel().text(), "");
    EXPECT_EQ(configVersion(), "1.5");
    EXPECT_EQ(view().moduleFile(), ModuleCache::moduleFile(sha256Hex(newer)));
    EXPECT_EQ(storageNames().size(), 2u) << "the superseded module went";
}

TEST_F(LauncherUpdate, AVersionBeyondDoublePrecisionIsStoredAsSigned) {
    const std::string version = "1000000000000000000000";
    askForUpdate();
    answer(offer(version, "http://cdn.test/m.so", module));
    answer(module);
    EXPECT_EQ(configVersion(), version);
    restart();
    expectRunning(ModuleCache::moduleFile(sha256Hex(module)));
    EXPECT_EQ(view().cachedVersion(), 1e21);
}

// Offers that are signed but not newer than the module in use, or whose version
// is no number: refused while the game runs, nothing downloaded.
TEST_F(LauncherUpdate, AnOfferThatIsNotNewerIsRefusedWhileTheGameRuns) {
    for (const char* version : {"1.4", "1.34", "1.2", "1e21", "new", "1.2.3"}) {
        SCOPED_TRACE(version);
        askForUpdateOverAGoodOne();
        const std::string mapped = view().module()->mappedName();
        answer(offer(version, "http://cdn.test/m.so", module));
        ASSERT_TRUE(view().moduleShown());
        EXPECT_EQ(view().module()->mappedName(), mapped);
        EXPECT_EQ(view().state(), LoaderView::S_LOAD_MODULE);
        for (const auto* request : http->openRequests())
            EXPECT_EQ(request->url.find("cdn.test"), std::string::npos) << "downloaded";
        EXPECT_TRUE(windows().empty());
        EXPECT_EQ(gameLog().find("updated"), std::string::npos);
        restart();
        expectRunning(goodFile());
        app.reset();
    }
}

struct KeyCase {
    const char* name;
    const char* key; // null: none configured
};

class LauncherUpdateKey : public LauncherUpdate, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LauncherUpdateKey, WithoutAUsableKeyTheUpdateIsRefusedBeforeAnythingGoes) {
    if (GetParam().key)
        rt::Settings::set(rt::Settings::keyUpdatePublicKey, GetParam().key);
    else
        rt::Settings::erase(rt::Settings::keyUpdatePublicKey);
    askForUpdate();
    const size_t requests = http->requests().size();
    EXPECT_TRUE(view().moduleShown());
    EXPECT_EQ(http->requests().size(), requests) << "nothing is fetched";
    auto shown = windows();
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
                             return std::string(info.param.name);
                         });

// What an attacker without the update server's key can offer: a replayed old
// manifest with a higher version claimed, one signed by another key, a newer
// version with the hash of other bytes, or none at all.
TEST_F(LauncherUpdate, AnOfferThatIsNotSignedIsRefusedBeforeUnloading) {
    const UpdateManifest old = manifest(module, "1.3");
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    UpdateManifest foreign{"1.5", sha256Hex(module), ""};
    foreign.signature = foreign.signWith(toHex(sk, sizeof sk));
    UpdateManifest swapped = manifest(module, "1.5");
    swapped.sha256 = sha256Hex(variant(module, "evil"));
    const std::vector<std::pair<std::string, UpdateManifest>> offers = {
        {"replayed", {"99", old.sha256, old.signature}},
        {"foreign", foreign},
        {"swapped", swapped},
        {"unsigned", {"1.5", sha256Hex(module), ""}},
    };
    for (const auto& [name, m] : offers) {
        SCOPED_TRACE(name);
        askForUpdateOverAGoodOne();
        answer(offer(m, "http://cdn.test/m.so"));
        EXPECT_TRUE(view().moduleShown()) << "the game was unloaded";
        for (const auto* request : http->openRequests())
            EXPECT_EQ(request->url.find("cdn.test"), std::string::npos) << "downloaded";
        auto shown = windows();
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
    tampered[tampered.size() / 3] ^= 0x01;
    const rt::Bytes other = fileBytes(ZANTOR_TEST_MODULE_OTHER);
    const std::string interfaceError =
        "the module was built for interface 999, not " + std::to_string(rt::MODULE_INTERFACE);
    struct Case {
        const char* name;
        rt::Bytes signedBytes, sent;
        std::string error;
    };
    const Case cases[] = {
        {"tampered", module, tampered, "下载的游戏文件与更新服务器签名的文件不一致。"},
        {"unloadable", other, other, interfaceError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        askForUpdateOverAGoodOne();
        answer(offer("1.5", "http://cdn.test/m.so", c.signedBytes));
        answer(c.sent);
        EXPECT_FALSE(view().moduleShown());
        auto shown = windows();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(text(*shown[0]), c.error);
        EXPECT_EQ(text(*shown[1]), c.error + "\n\n下载新版本失败，请稍后重试。");
        EXPECT_EQ(storageNames(), (std::vector<std::string>{goodFile().filename().string(), "config.xml"}));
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
        const uint64_t late = open()->id;
        const std::string reply = stage == 0 ? offer("1.4", "http://cdn.test/m.so", module)
                                             : std::string(module.begin(), module.end());
        sdkLogin("u" + std::to_string(stage));
        ASSERT_TRUE(view().moduleShown());
        http->answer(late, rt::FakeHttpReply::text(reply));
        settle();
        const std::string log = gameLog();
        EXPECT_EQ(log.find("passjcid"), log.rfind("passjcid")) << log;
        EXPECT_EQ(view().state(), LoaderView::S_LOAD_MODULE);
        for (const auto* request : http->openRequests())
            EXPECT_EQ(request->url.find("cdn.test"), std::string::npos) << "the update went on";
        EXPECT_TRUE(storageNames().empty()) << "the cancelled download is gone";
        app.reset();
    }
}

TEST_F(LauncherUpdate, UnparsableInformationEndsTheUpdateQuietly) {
    askForUpdate();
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
    auto shown = windows();
    ASSERT_EQ(shown.size(), 1u);
    const std::string file = (root / "blocked" / "storage" / "ZantorWeb.download").string();
    EXPECT_NE(text(*shown[0]).find("\n\n无法保存更新文件" + file + "，请检查你的设备是否有足够存储空间。"),
              std::string::npos)
        << text(*shown[0]);
    close(*shown[0], shown[0]->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}

// A kill at each step of storing an update: the next start runs the old update
// until the configuration is switched and the new one from then on, and nothing
// that the stop left behind survives it.
const char* nameOf(ModuleCache::Step step) {
    static const char* const names[] = {"DownloadSynced", "ModuleInPlace", "ConfigWritten", "ConfigSwitched",
                                        "OldModuleRemoved"};
    return names[static_cast<int>(step)];
}

void PrintTo(ModuleCache::Step step, std::ostream* os) {
    *os << nameOf(step);
}

std::string stepName(const ::testing::TestParamInfo<ModuleCache::Step>& info) {
    return nameOf(info.param);
}

class LauncherUpdateCommit : public LauncherUpdate,
                             public ::testing::WithParamInterface<ModuleCache::Step> {};

TEST_P(LauncherUpdateCommit, AStopAfterAnyStepLeavesOneWholeUpdate) {
    const ModuleCache::Step stop = GetParam();
    const rt::Bytes newer = variant(module, "1.5");
    askForUpdateOverAGoodOne();
    std::vector<ModuleCache::Step> steps;
    view().onCommitStep = [&](ModuleCache::Step step) {
        steps.push_back(step);
        return step != stop;
    };
    answer(offer("1.5", "http://cdn.test/m.so", newer));
    answer(newer);
    ASSERT_EQ(steps.back(), stop);
    app.reset(); // killed

    restart();
    const bool switched = stop >= ModuleCache::Step::ConfigSwitched;
    const fs::path running = switched ? ModuleCache::moduleFile(sha256Hex(newer)) : goodFile();
    expectRunning(running);
    EXPECT_EQ(configVersion(), switched ? "1.5" : "1.4");
    EXPECT_EQ(storageNames(), (std::vector<std::string>{running.filename().string(), "config.xml"}));
}

INSTANTIATE_TEST_SUITE_P(Steps, LauncherUpdateCommit,
                         ::testing::Values(ModuleCache::Step::DownloadSynced,
                                           ModuleCache::Step::ModuleInPlace, ModuleCache::Step::ConfigWritten,
                                           ModuleCache::Step::ConfigSwitched,
                                           ModuleCache::Step::OldModuleRemoved),
                         stepName);

struct FetchFailure {
    const char* name;
    int failAt; // 0: the update information, 1: the module
    const char* tail;
};

void PrintTo(const FetchFailure& c, std::ostream* os) {
    *os << c.name;
}

class LauncherUpdateFailure : public LauncherUpdate, public ::testing::WithParamInterface<FetchFailure> {};

TEST_P(LauncherUpdateFailure, ShowsTheErrorThenTheFatalMessageOfItsState) {
    askForUpdate();
    if (GetParam().failAt == 1) answer(offer("1.4", "http://cdn.test/m.so", module));
    http->answer(open()->id, rt::FakeHttpReply::failure(rt::HttpErrorKind::Io, "Couldn't connect to server"));
    settle();
    auto shown = windows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(text(*shown[0]).find("I/O error: Couldn't connect to server URL: http://"), std::string::npos);
    EXPECT_EQ(text(*shown[1]), std::string("Couldn't connect to server") + GetParam().tail);
    EXPECT_TRUE(quits.empty());
    close(*shown[1], shown[1]->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(
    States, LauncherUpdateFailure,
    ::testing::Values(FetchFailure{"UpdateInfo", 0, "\n\n获取游戏信息失败，请稍后重试。"},
                      FetchFailure{"Module", 1, "\n\n下载新版本失败，请稍后重试。"}),
    [](const ::testing::TestParamInfo<FetchFailure>& info) { return std::string(info.param.name); });

// The whole update through libcurl against a server on 127.0.0.1, which can also
// pour bodies without end and stall.
class LauncherUpdateLoopback : public LauncherUpdate {
  protected:
    void SetUp() override {
        LauncherUpdate::SetUp();
        rt::Loop::instance().useRealClock();
        rt::Http::setTransport(nullptr);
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
        rt::Settings::set(rt::Settings::keyUpdateServer, base());
    }
    void TearDown() override {
        app.reset();
        {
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
            poured += part.size();
            return sink.write(part.data(), part.size());
        };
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
                if (offset < first) return sink.write(reinterpret_cast<const char*>(newer.data()), first);
                std::unique_lock lock(mutex);
                release.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
                return false;
            });
    }

    // Runs the real loop until the condition holds (false after 10 s).
    bool runUntil(const std::function<bool()>& done) {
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
        return runUntil(
            [this] { return view().moduleShown() && view().state() == LoaderView::S_LOAD_MODULE; });
    }
    bool runUntilFatal() {
        return runUntil([] { return windows().size() == 2; });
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
    rt::Bytes newer = variant(module, "1.5 from the loopback server");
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
    const char* tail;   // the fatal message's end
    const char* error;  // a part of the error's own text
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
    rt::Settings::set(LoaderView::keyMaxModuleSize, std::to_string(4 * 1024 * 1024));
    rt::Settings::set(LoaderView::keyLowSpeedTime, "1000");
    info = c.info;
    module_ = c.module;
    startUpdate();
    ASSERT_TRUE(runUntilFatal());
    auto shown = windows();
    EXPECT_NE(text(*shown[0]).find(c.error), std::string::npos) << text(*shown[0]);
    EXPECT_NE(text(*shown[1]).find(c.tail), std::string::npos) << text(*shown[1]);
    EXPECT_LE(poured.load(), size_t{8} * 1024 * 1024) << "the transfer went on past its limit";
    EXPECT_EQ(storageNames(), (std::vector<std::string>{goodFile().filename().string(), "config.xml"}));
    restart();
    expectRunning(goodFile());
}

INSTANTIATE_TEST_SUITE_P(
    Servers, LauncherUpdateHostile,
    ::testing::Values(Hostile{"EndlessInformation", "endless", "/module.so",
                              "\n\n获取游戏信息失败，请稍后重试。", "larger than 65536 bytes"},
                      Hostile{"EndlessModule", "good", "/endless.so", "\n\n下载新版本失败，请稍后重试。",
                              "larger than 4194304 bytes"},
                      Hostile{"HugeDeclaredModule", "good", "/huge.so", "\n\n下载新版本失败，请稍后重试。",
                              "larger than 4194304 bytes"},
                      Hostile{"StalledInformation", "stall", "/module.so",
                              "\n\n获取游戏信息失败，请稍后重试。", "Operation too slow"},
                      Hostile{"StalledModule", "good", "/stall.so", "\n\n下载新版本失败，请稍后重试。",
                              "Operation too slow"}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });
