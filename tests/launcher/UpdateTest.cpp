// Updating the game module: update information, download with progress, the
// signature check, storing, the reload and the announcement; and what fails.
#include <httplib.h>

#include <chrono>
#include <thread>

#include "LauncherFixture.h"

namespace {

std::string updateInfo(const std::string& version, const std::string& url, const std::string& signature) {
    return "<update><version>" + version + "</version><downloadURL>" + url + "</downloadURL><signature>" +
           signature + "</signature></update>";
}

} // namespace

class LauncherUpdate : public LauncherTest {
  protected:
    // Starts a shown module and asks for an update from inside it.
    void askForUpdate() {
        installModule();
        bootWithoutLogin();
        ASSERT_TRUE(view().moduleShown());
        gameRoot()->dispatch(rt::StatusEvent("test:newVersion", ""));
    }
    const rt::FakeHttpTransport::Request* open() const {
        auto list = http->openRequests();
        return list.empty() ? nullptr : list.back();
    }
    std::string configVersion() {
        auto text = rt::readTextFile(storage / LoaderView::CONFIG_FILE);
        if (!text) return "(none)";
        auto config = rt::parseStoredConfig(*text);
        return config ? config->version : "(bad)";
    }
    rt::Bytes module = fileBytes(ZANTOR_TEST_MODULE);
};

TEST_F(LauncherUpdate, ProgressWithAKnownSizeThenStoreReloadAndAnnounce) {
    askForUpdate();
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(open()->url, "http://update.test/update/update.php?jcid=10");
    EXPECT_EQ(view().state(), LoaderView::S_DOWNLOAD_UPDATE_INFO);
    EXPECT_TRUE(view().moduleShown()) << "the game stays while the information comes";
    const std::string mapped = view().module()->mappedName();
    http->answer(open()->id,
                 rt::FakeHttpReply::text(updateInfo("1.4", "http://cdn.test/m.so", sign(module))));
    settle();
    EXPECT_EQ(view().state(), LoaderView::S_DOWNLOAD_MODULE);
    EXPECT_FALSE(view().moduleShown());
    EXPECT_FALSE(rt::isMapped(mapped));
    EXPECT_TRUE(view()._progressBar->visible());
    EXPECT_FALSE(view()._loginButton->visible());
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(open()->url, "http://cdn.test/m.so");

    http->answer(open()->id, rt::FakeHttpReply::text(std::string(module.begin(), module.end())));
    settle();
    EXPECT_EQ(view()._progressBar->value(), 100);
    EXPECT_EQ(view()._progressLabel->text(), "100%");
    ASSERT_TRUE(view().moduleShown());
    EXPECT_EQ(view().moduleFile(), storage / LoaderView::MODULE_FILE);
    EXPECT_EQ(fileBytes(storage / LoaderView::MODULE_FILE), module);
    EXPECT_EQ(configVersion(), "1.4");
    EXPECT_EQ(rt::readTextFile(storage / LoaderView::SIGNATURE_FILE).valueOr(""), sign(module));
    EXPECT_NE(gameLog().find("passQd=pellow1_1;updated;"), std::string::npos) << gameLog();
    EXPECT_FALSE(view().updatedSucceeded());

    // The next run picks the stored module again, announced no more.
    view().extReloadGameHandler();
    settle();
    EXPECT_EQ(view().moduleFile(), storage / LoaderView::MODULE_FILE);
    EXPECT_EQ(gameLog().find("updated"), std::string::npos);
}

TEST_F(LauncherUpdate, ProgressWithoutAKnownSizeLeavesTheBarAlone) {
    askForUpdate();
    http->answer(open()->id,
                 rt::FakeHttpReply::text(updateInfo("1.5", "http://cdn.test/m.so", sign(module))));
    settle();
    auto reply = rt::FakeHttpReply::text(std::string(module.begin(), module.end()));
    reply.lengthKnown = false;
    http->answer(open()->id, reply);
    settle();
    EXPECT_EQ(view()._progressBar->value(), 0);
    EXPECT_EQ(view()._progressLabel->text(), "");
    EXPECT_EQ(configVersion(), "1.5");
}

TEST_F(LauncherUpdate, ATamperedModuleIsNeitherStoredNorRun) {
    askForUpdate();
    http->answer(open()->id,
                 rt::FakeHttpReply::text(updateInfo("1.4", "http://cdn.test/m.so", sign(module))));
    settle();
    rt::Bytes tampered = module;
    tampered[tampered.size() / 3] ^= 0x01;
    http->answer(open()->id, rt::FakeHttpReply::text(std::string(tampered.begin(), tampered.end())));
    settle();
    EXPECT_FALSE(view().moduleShown());
    EXPECT_FALSE(fs::exists(storage / LoaderView::MODULE_FILE));
    auto shown = windows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(text(*shown[1]), text(*shown[0]) + "\n\n下载新版本失败，请稍后重试。");
    tapOn(*shown[1]->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}

TEST_F(LauncherUpdate, AnUpdateThatIsNotNewerIsDroppedWithoutSuccess) {
    askForUpdate();
    http->answer(open()->id,
                 rt::FakeHttpReply::text(updateInfo("1.34", "http://cdn.test/m.so", sign(module))));
    settle();
    http->answer(open()->id, rt::FakeHttpReply::text(std::string(module.begin(), module.end())));
    settle();
    ASSERT_TRUE(view().moduleShown());
    EXPECT_EQ(view().moduleFile(), install / LoaderView::MODULE_FILE);
    EXPECT_FALSE(fs::exists(storage / LoaderView::MODULE_FILE));
    EXPECT_EQ(gameLog().find("updated"), std::string::npos);
    EXPECT_TRUE(windows().empty());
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
            http->answer(open()->id,
                         rt::FakeHttpReply::text(updateInfo("1.4", "http://cdn.test/m.so", sign(module))));
            settle();
            ASSERT_EQ(view().state(), LoaderView::S_DOWNLOAD_MODULE);
        }
        ASSERT_NE(open(), nullptr);
        const uint64_t late = open()->id;
        const std::string reply = stage == 0 ? updateInfo("1.4", "http://cdn.test/m.so", sign(module))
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
        EXPECT_FALSE(fs::exists(storage / LoaderView::MODULE_FILE));
        app.reset();
    }
}

TEST_F(LauncherUpdate, UnparsableInformationEndsTheUpdateQuietly) {
    askForUpdate();
    http->answer(open()->id, rt::FakeHttpReply::text("<update><version>"));
    settle();
    EXPECT_TRUE(view().moduleShown());
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(http->openRequests().size(), 1u) << "only the module's own request is left";
}

TEST_F(LauncherUpdate, AFailedStoreIsFatal) {
    // The storage directory lies below a plain file, so nothing can be written.
    write(root / "blocked", std::string("x"));
    rt::Files::setStorageDirectory(root / "blocked" / "storage");
    askForUpdate();
    http->answer(open()->id,
                 rt::FakeHttpReply::text(updateInfo("1.4", "http://cdn.test/m.so", sign(module))));
    settle();
    http->answer(open()->id, rt::FakeHttpReply::text(std::string(module.begin(), module.end())));
    settle();
    auto shown = windows();
    ASSERT_EQ(shown.size(), 1u);
    const std::string file = (root / "blocked" / "storage" / LoaderView::MODULE_FILE).string();
    EXPECT_NE(text(*shown[0]).find("\n\n无法保存更新文件" + file + "，请检查你的设备是否有足够存储空间。"),
              std::string::npos)
        << text(*shown[0]);
    tapOn(*shown[0]->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}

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
    if (GetParam().failAt == 1) {
        http->answer(open()->id,
                     rt::FakeHttpReply::text(updateInfo("1.4", "http://cdn.test/m.so", sign(module))));
        settle();
    }
    http->answer(open()->id, rt::FakeHttpReply::failure(rt::HttpErrorKind::Io, "Couldn't connect to server"));
    settle();
    auto shown = windows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(text(*shown[0]).find("I/O error: Couldn't connect to server URL: http://"), std::string::npos);
    EXPECT_EQ(text(*shown[1]), std::string("Couldn't connect to server") + GetParam().tail);
    EXPECT_TRUE(quits.empty());
    tapOn(*shown[1]->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(
    States, LauncherUpdateFailure,
    ::testing::Values(FetchFailure{"UpdateInfo", 0, "\n\n获取游戏信息失败，请稍后重试。"},
                      FetchFailure{"Module", 1, "\n\n下载新版本失败，请稍后重试。"}),
    [](const ::testing::TestParamInfo<FetchFailure>& info) { return std::string(info.param.name); });

// The whole update through libcurl against a server on 127.0.0.1.
class LauncherUpdateLoopback : public LauncherTest {
  protected:
    void SetUp() override {
        LauncherTest::SetUp();
        rt::Loop::instance().useRealClock();
        rt::Http::setTransport(nullptr);
        good = fileBytes(ZANTOR_TEST_MODULE);
        server.Get("/update/update.php", [this](const httplib::Request& req, httplib::Response& res) {
            infoQuery = req.get_param_value("jcid");
            res.set_content(updateInfo("1.4", base() + (chunked ? "/chunked.so" : "/module.so"), sign(good)),
                            "text/xml");
        });
        server.Get("/module.so", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(good.begin(), good.end()), "application/octet-stream");
        });
        server.Get("/chunked.so", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                    if (offset >= good.size()) {
                        sink.done();
                        return true;
                    }
                    const size_t n = std::min<size_t>(64 * 1024, good.size() - offset);
                    return sink.write(reinterpret_cast<const char*>(good.data()) + offset, n);
                });
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_TRUE(server.is_running());
        rt::Settings::set(rt::Settings::keyUpdateServer, base());
    }
    void TearDown() override {
        app.reset();
        server.stop();
        if (thread.joinable()) thread.join();
        LauncherTest::TearDown();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }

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

    void updateEndToEnd() {
        installModule();
        bootWithoutLogin();
        ASSERT_TRUE(view().moduleShown());
        gameRoot()->dispatch(rt::StatusEvent("test:newVersion", ""));
        ASSERT_TRUE(
            runUntil([this] { return view().moduleShown() && view().state() == LoaderView::S_LOAD_MODULE; }));
        EXPECT_TRUE(windows().empty());
        EXPECT_EQ(infoQuery, "10");
        EXPECT_EQ(view().moduleFile(), storage / LoaderView::MODULE_FILE);
        EXPECT_EQ(fileBytes(storage / LoaderView::MODULE_FILE), good);
        EXPECT_NE(gameLog().find("updated"), std::string::npos) << gameLog();
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    bool chunked = false;
    std::string infoQuery;
    rt::Bytes good;
};

TEST_F(LauncherUpdateLoopback, KnownSize) {
    updateEndToEnd();
    EXPECT_EQ(view()._progressLabel->text(), "100%");
}

TEST_F(LauncherUpdateLoopback, ChunkedWithoutSize) {
    chunked = true;
    updateEndToEnd();
    EXPECT_EQ(view()._progressLabel->text(), "");
}
