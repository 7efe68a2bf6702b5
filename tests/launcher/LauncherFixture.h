#pragma once
// The launcher as a test sees it: a temporary install and storage directory (below
// the environment's temporary directory), the virtual clock, the fake channel SDK
// and HTTP transport, a recorded quit, an update key pair that signs manifests,
// and the application started on demand.
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ZantorMobile.h"
#include "components/MessageWindow.h"
#include "nativeExtensions/SDKExtension.h"
#include "rt/ChannelSdk.h"
#include "rt/Files.h"
#include "rt/Http.h"
#include "rt/Loop.h"
#include "rt/ModuleLoader.h"
#include "rt/Settings.h"
#include "rt/System.h"
#include "rt/TextField.h"
#include "rt/Xml.h"
#include "rt/testing/FakeChannelSdk.h"
#include "rt/testing/FakeHttp.h"
#include "utils/LauncherLog.h"
#include "utils/UpdateManifest.h"
#include "utils/file/ModuleCache.h"
#include "utils/file/StorageLock.h"
#include "views/LoaderView.h"

namespace fs = std::filesystem;

inline rt::Bytes fileBytes(const fs::path& file) {
    auto read = rt::readFile(file);
    EXPECT_TRUE(read.ok()) << file << ": " << read.error();
    return read.ok() ? read.value() : rt::Bytes{};
}

class LauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::Loop::instance().useVirtualClock();
        rt::Stage::instance().reset();
        rt::Stage::instance().setSize(480, 800);
        rt::Settings::clear();
        std::string pattern = (fs::temp_directory_path() / "zantor-launcher-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        install = root / "install";
        storage = root / "storage";
        fs::create_directories(install);
        fs::create_directories(storage);
        rt::Files::setInstallDirectory(install);
        rt::Files::setStorageDirectory(storage);
        sdk = std::make_shared<rt::FakeChannelSdk>(SDKExtension::EXTENSION_ID);
        rt::ChannelSdk::registerExtension(SDKExtension::EXTENSION_ID,
                                          [this](const std::string&) { return sdk; });
        rt::System::setQuitHandler([this](int code) { quits.push_back(code); });
        http = rt::FakeHttpTransport::install();
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey, secretKey);
        rt::Settings::set(rt::Settings::keyUpdatePublicKey, toHex(publicKey, sizeof publicKey));
        rt::Settings::set(rt::Settings::keyUpdateServer, "http://update.test");
        LauncherLog::setSink([this](const std::string& line) { logged.push_back(line); });
    }

    void TearDown() override {
        app.reset();
        LauncherLog::setSink(nullptr);
        rt::setSaveStop(nullptr);
        rt::Http::setTransport(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The update server's manifest of a module at a version.
    UpdateManifest manifest(const rt::Bytes& module, const std::string& version) const {
        UpdateManifest m{version, sha256Hex(module), ""};
        m.signature = m.signWith(toHex(secretKey, sizeof secretKey));
        return m;
    }
    // The update information offering a manifest's module at an address.
    static std::string offer(const UpdateManifest& m, const std::string& url) {
        return "<update><version>" + m.version + "</version><downloadURL>" + url + "</downloadURL><sha256>" +
               m.sha256 + "</sha256><signature>" + m.signature + "</signature></update>";
    }
    std::string offer(const std::string& version, const std::string& url, const rt::Bytes& module) const {
        return offer(manifest(module, version), url);
    }

    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static void write(const fs::path& file, const rt::Bytes& bytes) {
        write(file, std::string(bytes.begin(), bytes.end()));
    }

    // The packed module and configuration.
    void installModule(const fs::path& module = ZANTOR_TEST_MODULE, const std::string& version = "1.34") {
        fs::copy_file(module, install / LoaderView::MODULE_FILE, fs::copy_options::overwrite_existing);
        write(install / LoaderView::CONFIG_FILE,
              rt::writePackedConfig({version, "/update/update.php?jcid=10"}));
    }
    // A cached module as a finished update leaves it: the module under its hash's
    // name and the stored configuration with the signed manifest.
    void storeModule(const rt::Bytes& bytes, const std::string& version) {
        storeModule(bytes, manifest(bytes, version));
    }
    void storeModule(const rt::Bytes& bytes, const UpdateManifest& m) {
        write(ModuleCache::moduleFile(sha256Hex(bytes)), bytes);
        write(ModuleCache::configFile(), m.storedConfig());
    }
    // The names in the storage directory, sorted, but the launcher's lock file.
    std::vector<std::string> storageNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(storage))
            if (entry.path().filename() != StorageLock::FILE_NAME)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void start() {
        app = std::make_unique<ZantorMobile>();
        app->start();
    }
    LoaderView& view() { return app->view(); }

    static std::string record(const std::vector<std::pair<std::string, std::string>>& fields) {
        return recordOf(fields);
    }

  public:
    static std::string recordOf(const std::vector<std::pair<std::string, std::string>>& fields) {
        rt::XmlRecord r("root");
        for (const auto& [k, v] : fields)
            r.set(k, v);
        return rt::writeXmlRecord(r);
    }

  protected:
    void sdkInit(const std::vector<std::pair<std::string, std::string>>& fields) {
        sdk->emitStatus("SDKInit", record(fields));
        settle();
    }
    void sdkLogin(const std::string& uid) {
        sdk->emitStatus("SDKLogin", record({{"code", "0"}, {"uid", uid}}));
        settle();
    }
    // A channel without its own login: the module loads at once.
    void bootWithoutLogin(const std::string& jcid = "7") {
        start();
        sdkInit({{"code", "0"}, {"jcid", jcid}, {"haslogin", "0"}, {"haspay", "1"}, {"hascenter", "0"}});
    }

    static void settle() { rt::Loop::instance().runPending(); }

    // The launcher started again, as after its process ended: the windows gone,
    // the files kept.
    void restart() {
        for (auto& w : windows())
            w->close();
        app.reset();
        quits.clear();
        bootWithoutLogin();
    }
    // A module is running that came from the file and no message is open.
    void expectRunning(const fs::path& file) {
        ASSERT_TRUE(view().moduleShown());
        EXPECT_EQ(view().moduleFile(), file);
        EXPECT_NE(gameLog().find("started"), std::string::npos) << gameLog();
        EXPECT_TRUE(windows().empty());
        EXPECT_TRUE(quits.empty());
    }

    rt::DisplayObjectContainer* gameRoot() {
        rt::Module* m = view().module();
        return m ? dynamic_cast<rt::DisplayObjectContainer*>(m->root().get()) : nullptr;
    }
    // What the test module heard, in order.
    std::string gameLog() {
        auto* r = gameRoot();
        auto log = r ? r->child<rt::TextField>("log") : nullptr;
        return log ? log->text() : "(no module)";
    }
    std::string gameLoads() {
        auto* r = gameRoot();
        auto loads = r ? r->child<rt::TextField>("loads") : nullptr;
        return loads ? loads->text() : "";
    }
    static int fired() { return std::stoi(rt::Settings::get("testModule.fired", "0")); }

    // The message windows open now, bottom first.
    static std::vector<std::shared_ptr<MessageWindow>> windows() {
        std::vector<std::shared_ptr<MessageWindow>> list;
        for (auto& w : rt::shell::PopUpManager::popUps())
            if (auto m = std::dynamic_pointer_cast<MessageWindow>(w)) list.push_back(m);
        return list;
    }
    static std::string text(const MessageWindow& w) { return w.text->text(); }
    static std::vector<std::string> texts() {
        std::vector<std::string> list;
        for (const auto& w : windows())
            list.push_back(text(*w));
        return list;
    }
    // Whether a line of the launcher's log holds the text.
    bool inLog(const std::string& part) const {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    std::string log() const {
        std::string all;
        for (const auto& line : logged)
            all += line + "\n";
        return all;
    }
    // A tap on one of a window's buttons, and the time its fade takes.
    static void close(const MessageWindow& w, const std::shared_ptr<rt::shell::Button>& button) {
        tapOn(*button);
        rt::Loop::instance().advance(PopUpWindowSkin::FADE_MS + 100);
        EXPECT_FALSE(w.isOpen());
    }
    // A tap on the centre of an object, as a player's finger.
    static void tapOn(const rt::DisplayObject& obj) {
        rt::Rect b = obj.getBounds(nullptr);
        rt::Stage::instance().tap(b.x + b.width / 2, b.y + b.height / 2);
    }

    fs::path root, install, storage;
    std::shared_ptr<rt::FakeChannelSdk> sdk;
    std::shared_ptr<rt::FakeHttpTransport> http;
    std::vector<int> quits;
    std::vector<std::string> logged; // the launcher's log
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    std::unique_ptr<ZantorMobile> app;
};
