#include "views/LoaderView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "components/MessageWindow.h"
#include "events/ExternalEvent.h"
#include "nativeExtensions/SDKExtension.h"
#include "rt/Settings.h"
#include "rt/System.h"
#include "rt/Value.h"
#include "rt/Xml.h"
#include "utils/file/FileUtil.h"

namespace {

const std::string kPackedConfigUnreadable = "{0}\n\n无法读取{1}，应用程序可能已损坏。请重新安装后再重试。";
const std::string kModuleUnreadable = "\n\n读取游戏文件失败，请重新安装后再重试。";
const std::string kUpdateNotSaved = "{0}\n\n无法保存更新文件{1}，请检查你的设备是否有足够存储空间。";
const std::string kUpdateInfoFailed = "\n\n获取游戏信息失败，请稍后重试。";
const std::string kDownloadFailed = "\n\n下载新版本失败，请稍后重试。";
const std::string kLoadFailed = "\n\n加载游戏文件失败，请重新安装后再重试。";
const std::string kNoUpdateKey =
    "此安装没有配置更新公钥，无法确认新版本来自更新服务器，所以不能更新。请重新安装后再重试。";
const std::string kOfferNotSigned = "更新信息没有更新服务器的有效签名，新版本的版本号或文件不可信。";
const std::string kModuleAltered = "下载的游戏文件与更新服务器签名的文件不一致。";

std::string format(std::string text, const std::string& first, const std::string& second = {}) {
    auto put = [&text](const std::string& mark, const std::string& value) {
        if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    };
    put("{0}", first);
    put("{1}", second);
    return text;
}

const char* flag(bool on) {
    return on ? "1" : "0";
}

std::string describe(const rt::HttpError& error, const std::string& url) {
    const char* kind = error.kind == rt::HttpErrorKind::Security ? "Security error" : "I/O error";
    return std::string(kind) + ": " + error.message + " URL: " + url;
}

std::string publicKey() {
    return rt::Settings::get(rt::Settings::keyUpdatePublicKey);
}

// A positive number from the settings, or the built-in value.
double setting(const char* key, double fallback) {
    const auto text = rt::Settings::find(key);
    if (!text) return fallback;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    if (end == text->c_str() || *end != '\0' || !std::isfinite(value) || value <= 0) return fallback;
    return value;
}

void discardDownload() {
    std::error_code ec;
    std::filesystem::remove(ModuleCache::downloadFile(), ec);
}

// Counts the view inside one of the game's dispatches for as long as it lives.
class DispatchScope {
  public:
    explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
    ~DispatchScope() { --depth_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

  private:
    int& depth_;
};

} // namespace

LoaderView::LoaderView(rt::shell::Application& application) : rt::shell::View("Loader"), _app(application) {
    setName("LoaderView");
    setActionBarVisible(false);
    setTabBarVisible(false);
    setBackgroundColor(0x000000);
    _backgroundImage = std::make_shared<rt::shell::Picture>("LauncherBackground", 320, 480);
    _backgroundImage->setName("_backgroundImage");
    _loginButton = std::make_shared<rt::shell::Button>("登录", 120, 36);
    _loginButton->setName("_loginButton");
    _loginButton->setVisible(false);
    _progressBar = std::make_shared<rt::shell::ProgressBar>(240, 12);
    _progressBar->setName("_progressBar");
    _progressLabel = std::make_shared<rt::shell::Label>("", 240, 20);
    _progressLabel->setName("_progressLabel");
    _progressLabel->field().setAlign(rt::TextAlign::Center);
    addChild(_backgroundImage);
    addChild(_loginButton);
    addChild(_progressBar);
    addChild(_progressLabel);
    _listeners += _loginButton->listen(rt::ev::CLICK, [this](rt::Event&) { loginHandler(); });
}

LoaderView::~LoaderView() {
    unloadModule();
}

void LoaderView::layoutControls() {
    const double w = viewWidth(), h = viewHeight();
    _backgroundImage->setSize(w, h);
    _loginButton->moveTo((w - _loginButton->width()) / 2, h * 0.7);
    _progressBar->moveTo((w - 240) / 2, h * 0.8);
    _progressLabel->moveTo((w - 240) / 2, h * 0.8 + 16);
}

void LoaderView::creationCompleteHandler() {
    // What a stop in the middle of storing an update left behind.
    ModuleCache::removeStaleFiles();
    layoutControls();
    // 1. The pattern over the view's area as it is now, hidden; no progress yet.
    bgComponent = std::make_shared<rt::shell::Pattern>("Pattern", rt::Rect{0, 0, viewWidth(), viewHeight()});
    bgComponent->setName("bgComponent");
    bgComponent->setVisible(false);
    addChild(bgComponent);
    _progressBar->setVisible(false);
    _progressLabel->setVisible(false);
    // 2. Fatal errors and keys.
    _listeners += listen(FATAL_ERROR, [this](rt::Event& e) {
        if (auto* data = dynamic_cast<rt::DataEvent*>(&e))
            if (const auto* message = data->get<std::string>()) fatalErrorHandler(*message);
    });
    _listeners += _app.listen(rt::ev::KEY_DOWN, [this](rt::Event& e) {
        if (auto* key = dynamic_cast<rt::KeyboardEvent*>(&e)) handleButtons(*key);
    });
    // 3. The SDK.
    auto& sdk = SDKExtension::getInstance();
    _listeners += sdk.listen(rt::ev::STATUS, [this](rt::Event& e) {
        if (auto* status = dynamic_cast<rt::StatusEvent*>(&e)) statusHandler(*status);
    });
    sdk.SDKInit();
    // 4. Whatever the SDK does, the player can log in after a while.
    _loginButtonTimer =
        rt::Loop::instance().setTimeout([this] { _loginButton->setVisible(true); }, LOGIN_BUTTON_DELAY_MS);
}

// SDK records

void LoaderView::statusHandler(const rt::StatusEvent& e) {
    if (_moduleDispatchDepth > 0) {
        // A record raised while the game's own request is handled waits for the loop.
        later([this, code = e.code, level = e.level] { statusHandler(rt::StatusEvent(code, level)); });
        return;
    }
    auto record = rt::parseXmlRecord(e.level);
    if (!record) return;
    if (record->get("code") != "0") return;
    if (e.code == "SDKInit")
        readInitRecord(*record);
    else if (e.code == "SDKLogin")
        readLoginRecord(e.level);
}

void LoaderView::readInitRecord(const rt::XmlRecord& record) {
    if (jcid == -1) jcid = rt::toInt(rt::toNumber(std::string_view(record.get("jcid"))));
    const std::string* login = record.find("haslogin");
    const std::optional<double> loginValue = login ? rt::parseVersion(*login) : std::nullopt;
    if (!loginValue || (*loginValue != 1 && *loginValue != 0)) {
        SDKExtension::getInstance().SDKLogin();
        return;
    }
    haspay = record.get("haspay") == "1";
    haslogin = record.get("haslogin") == "1";
    hascenter = record.get("hascenter") == "1";
    if (haslogin) {
        SDKExtension::getInstance().SDKLogin();
        return;
    }
    _loginButton->setVisible(false);
    chooseModule();
}

void LoaderView::readLoginRecord(const std::string& level) {
    _loginButton->setVisible(false);
    sid = level;
    chooseModule();
}

void LoaderView::chooseModule() {
    // One module at a time: a shown one goes before the next is chosen.
    if (_loader) unloadModule();
    selectVersion();
}

void LoaderView::loginHandler() {
    SDKExtension::getInstance().SDKLogin();
}

// The game's codes

void LoaderView::statusEventHandler(const rt::StatusEvent& e) {
    DispatchScope inGame(_moduleDispatchDepth);
    auto& sdk = SDKExtension::getInstance();
    const std::string& code = e.code;
    if (code == "askForQV") {
        sendToGame("askforqv", flag(hascenter));
    } else if (code == "askForPay") {
        sendToGame("askforpay", flag(haspay));
    } else if (code == "askForLogin") {
        sendToGame("askforlogin", flag(haslogin));
    } else if (code == "askForRun") {
        sendToGame("run");
    } else if (code == "sdkBackToLogin") {
        if (haslogin) {
            sdk.SDKChangeCount();
            later([this] { unloadModule(); });
        } else {
            later([this] { extReloadGameHandler(); });
        }
    } else if (code == "sdkPay") {
        sdk.SDKPay(e.level);
    } else if (code == "sdkUserCenter") {
        sdk.SDKUserCenter();
    }
}

void LoaderView::sendToGame(const std::string& code, const std::string& level) {
    rt::Module* shown = module();
    if (!shown || !shown->root()) return;
    shown->call([&] {
        rt::StatusEvent e(code, level);
        shown->root()->dispatch(e);
    });
}

void LoaderView::handleButtons(rt::KeyboardEvent& e) {
    if (e.keyCode == rt::shell::KEY_MENU) {
        _app.activate();
        return;
    }
    if (e.keyCode != rt::shell::KEY_BACK) return;
    // A fatal message ends the application with code 1 however it is dismissed.
    if (auto fatalWindow = _fatalWindow.lock(); fatalWindow && fatalWindow->isOpen()) {
        e.preventDefault();
        fatalWindow->dismiss(MessageWindow::OK);
        return;
    }
    if (!moduleShown()) {
        rt::System::quit(0);
        return;
    }
    if (_app.viewMenuOpen()) {
        _app.setViewMenuOpen(false);
        return;
    }
    e.preventDefault();
    module()->call([] {
        rt::Event back(ExternalEvent::EXT_BACK_KEY_DOWN);
        rt::Stage::instance().dispatch(back);
    });
}

// Choosing and loading

void LoaderView::selectVersion() {
    // 1-2. The packed configuration, or the installation is broken.
    const auto packedFile = rt::Files::installFile(CONFIG_FILE);
    auto packedText = rt::readTextFile(packedFile);
    if (!packedText) {
        fatal(format(kPackedConfigUnreadable, packedText.error(), packedFile.string()));
        return;
    }
    auto packed = rt::parsePackedConfig(*packedText);
    if (!packed) {
        fatal(format(kPackedConfigUnreadable, packed.error(), packedFile.string()));
        return;
    }
    _packedVersion = rt::parseVersion(packed->version);
    _updateInfoURL = packed->updateInfoURL;
    // 3. The stored configuration; unreadable counts as absent.
    const auto stored = ModuleCache::storedManifest();
    _cachedVersion = stored ? stored->number() : std::nullopt;
    // 4. The cached module only when newer and still the one its signed manifest names.
    if (auto cached = ModuleCache::verified(_packedVersion, publicKey())) {
        loadModuleBytes(std::move(cached->bytes), cached->file, cached->version, true);
        return;
    }
    loadModule(rt::Files::installFile(MODULE_FILE));
}

void LoaderView::loadModule(const std::filesystem::path& file) {
    _state = S_LOAD_MODULE;
    rt::Bytes bytes;
    if (auto read = FileUtil::readFile(file, bytes); !read) {
        fatal(read.error() + kModuleUnreadable);
        return;
    }
    loadModuleBytes(std::move(bytes), file, _packedVersion, false);
}

void LoaderView::loadModuleBytes(rt::Bytes bytes, const std::filesystem::path& file,
                                 std::optional<double> version, bool cached) {
    if (_loader) unloadModule();
    // A load supersedes an update still on its way: its late answer would be
    // taken for this load's completion and start the game a second time.
    cancelUpdate();
    _state = S_LOAD_MODULE;
    _moduleFile = file;
    _loadingVersion = version;
    _loadingCached = cached;
    _loader = std::make_unique<rt::ModuleLoader>();
    _loader->onComplete = [this] { loaderCompleteHandler({}); };
    _loader->onError = [this](const std::string& message) { loaderErrorHandler(message, message); };
    _loader->loadBytes(std::move(bytes), moduleOptions());
}

rt::ModuleOptions LoaderView::moduleOptions() const {
    rt::ModuleOptions options;
    options.assetDirectory = rt::Files::installFile(ASSET_DIRECTORY);
    options.name = "ZantorWeb";
    return options;
}

void LoaderView::showModule() {
    rt::Module* shown = module();
    if (!shown) return;
    // 1. The game's events, before its root is on the stage.
    listenToRoot(*shown->root());
    // 2. The pattern instead of the picture.
    _backgroundImage->setVisible(false);
    bgComponent->setVisible(true);
    _progressBar->setVisible(false);
    _progressLabel->setVisible(false);
    // 3. Fitted uniformly and centred.
    const double scale = std::min(viewWidth() / shown->width(), viewHeight() / shown->height());
    _component = std::make_shared<rt::Sprite>();
    _component->setName("_component");
    _component->setScaleX(scale);
    _component->setScaleY(scale);
    _component->moveTo((viewWidth() - shown->width() * scale) / 2,
                       (viewHeight() - shown->height() * scale) / 2);
    _currentVersion = _loadingVersion;
    shown->call([&] {
        _component->addChild(shown->root());
        addChild(_component);
    });
    // 4. The start-up codes.
    sendToGame("passjcid", std::to_string(jcid));
    sendToGame("passapkvs", "0");
    if (haslogin) sendToGame("passSid", sid);
    sendToGame("passQd", CHANNEL_CODE);
    // 5. A stored update is announced once its module runs, and only then.
    const bool announce = _updatedSucceeded && _loadingCached;
    _updatedSucceeded = false;
    if (announce && module()) {
        module()->call([] {
            rt::Event done(ExternalEvent::EXT_UPDATE_SUCCEEDED);
            rt::Stage::instance().dispatch(done);
        });
    }
    // 6.
    _loginButton->setVisible(true);
}

void LoaderView::listenToRoot(rt::DisplayObject& root) {
    _rootListeners.clear();
    _rootListeners += root.listen(ExternalEvent::EXT_NEW_VERSION_FOUND, [this](rt::Event&) {
        DispatchScope inGame(_moduleDispatchDepth);
        extNewVersionFoundHandler();
    });
    // Unloading from inside the game's own dispatch would pull its code from under it.
    _rootListeners += root.listen(ExternalEvent::EXT_RELOAD_GAME,
                                  [this](rt::Event&) { later([this] { extReloadGameHandler(); }); });
    _rootListeners += root.listen(ExternalEvent::EXT_QUIT, [this](rt::Event&) { quitHandler(); });
    _rootListeners += root.listen(rt::ev::STATUS, [this](rt::Event& e) {
        if (auto* status = dynamic_cast<rt::StatusEvent*>(&e)) statusEventHandler(*status);
    });
}

void LoaderView::unloadModule() {
    if (_loader) {
        _rootListeners.clear();
        auto loader = std::move(_loader);
        loader->unload();
    }
    if (_component) {
        removeChild(_component);
        _component.reset();
    }
    if (bgComponent) bgComponent->setVisible(false);
    _backgroundImage->setVisible(true);
}

void LoaderView::extReloadGameHandler() {
    unloadModule();
    selectVersion();
}

void LoaderView::quitHandler() {
    rt::System::quit(0);
}

// Update

void LoaderView::extNewVersionFoundHandler() {
    // One update at a time, and only from a running game.
    if (_state != S_LOAD_MODULE || _fetcher.pending()) return;
    if (auto shown = _fatalWindow.lock(); shown && shown->isOpen()) return;
    // Without a key nothing downloaded could be trusted: refused before anything goes.
    if (!isUsablePublicKey(publicKey())) {
        fatal(kNoUpdateKey);
        return;
    }
    downloadUpdateInfo();
}

void LoaderView::downloadUpdateInfo() {
    _state = S_DOWNLOAD_UPDATE_INFO;
    fetch(resolveUpdateURL(_updateInfoURL), fetchOptions(MAX_UPDATE_INFO_BYTES));
}

void LoaderView::downloadModule() {
    // Storage that cannot take the module refuses the update while the game runs.
    const auto file = ModuleCache::downloadFile();
    if (auto made = rt::saveFile(file, std::string_view{}); !made) {
        _state = S_LOAD_MODULE;
        fatal(format(kUpdateNotSaved, made.error(), file.string()));
        return;
    }
    unloadModule();
    _backgroundImage->setVisible(true);
    // Every download starts from nothing, whatever the last one showed.
    _progressBar->setValue(0);
    _progressLabel->setText("");
    _progressBar->setVisible(true);
    _progressLabel->setVisible(true);
    _loginButton->setVisible(false);
    _state = S_DOWNLOAD_MODULE;
    auto options = fetchOptions(static_cast<int64_t>(setting(keyMaxModuleSize, DEFAULT_MAX_MODULE_BYTES)));
    options.bodyFile = file;
    fetch(resolveUpdateURL(_downloadURL), std::move(options));
}

rt::HttpOptions LoaderView::fetchOptions(int64_t maxBytes) const {
    rt::HttpOptions options;
    options.maxBodyBytes = maxBytes;
    options.connectTimeoutMs = setting(keyConnectTimeout, DEFAULT_CONNECT_TIMEOUT_MS);
    options.lowSpeedBytesPerSecond = static_cast<int64_t>(setting(keyLowSpeedLimit, DEFAULT_LOW_SPEED_LIMIT));
    options.lowSpeedTimeMs = setting(keyLowSpeedTime, DEFAULT_LOW_SPEED_TIME_MS);
    return options;
}

// Both downloads report to the same handlers; the state tells them apart.
void LoaderView::fetch(const std::string& url, rt::HttpOptions options) {
    rt::HttpHandlers handlers;
    handlers.onProgress = [this](int64_t loaded, int64_t total) { loaderProgressHandler(loaded, total); };
    handlers.onComplete = [this](const std::string& body) { loaderCompleteHandler(body); };
    handlers.onError = [this, url](const rt::HttpError& error) {
        discardDownload();
        if (error.kind == rt::HttpErrorKind::File) {
            // The download could not be written: the storage, not the network, failed.
            fatal(format(kUpdateNotSaved, error.message, ModuleCache::downloadFile().string()));
            return;
        }
        loaderErrorHandler(describe(error, url), error.message);
    };
    _fetcher = rt::Http::get(url, std::move(handlers), std::move(options));
}

void LoaderView::cancelUpdate() {
    if (!_fetcher.pending()) return;
    _fetcher.cancel();
    discardDownload();
}

void LoaderView::loaderCompleteHandler(const std::string& body) {
    if (_state == S_DOWNLOAD_UPDATE_INFO)
        takeUpdateInfo(body);
    else if (_state == S_DOWNLOAD_MODULE)
        storeUpdate();
    else if (_state == S_LOAD_MODULE)
        showModule();
}

void LoaderView::takeUpdateInfo(const std::string& body) {
    auto info = rt::parseXmlRecord(body);
    if (!info) {
        // Nothing to update from: the game goes on as it is.
        _state = S_LOAD_MODULE;
        return;
    }
    UpdateManifest offer = UpdateManifest::fromRecord(*info);
    _downloadURL = info->get("downloadURL");
    // Only what the update server signed counts, the version as much as the bytes.
    if (!offer.verify(publicKey())) {
        loaderErrorHandler(kOfferNotSigned, kOfferNotSigned);
        return;
    }
    _latestVersion = offer.number();
    // No downgrade and no false success, decided while the game still runs.
    if (!isNewer(_latestVersion)) {
        _state = S_LOAD_MODULE;
        return;
    }
    _offer = std::move(offer);
    downloadModule();
}

bool LoaderView::isNewer(std::optional<double> version) const {
    if (!version || !_packedVersion || *version <= *_packedVersion) return false;
    return !_currentVersion || *version > *_currentVersion;
}

void LoaderView::loaderProgressHandler(int64_t loaded, int64_t total) {
    if (_state != S_DOWNLOAD_MODULE) return;
    if (total <= 0 || loaded > total) return;
    const double p = std::floor(static_cast<double>(loaded) / static_cast<double>(total) * 100);
    _progressBar->setValue(p);
    _progressLabel->setText(rt::toText(p) + "%");
}

void LoaderView::storeUpdate() {
    if (auto refusal = refusalOfDownload()) {
        discardDownload();
        loaderErrorHandler(*refusal, *refusal);
        return;
    }
    ModuleCache::Failure failure;
    switch (ModuleCache::commit(_offer, failure, onCommitStep)) {
    case ModuleCache::Commit::Stopped:
        return;
    case ModuleCache::Commit::Failed:
        discardDownload();
        fatal(format(kUpdateNotSaved, failure.message, failure.file.string()));
        return;
    case ModuleCache::Commit::Done:
        break;
    }
    _updatedSucceeded = true;
    selectVersion();
}

std::optional<std::string> LoaderView::refusalOfDownload() const {
    auto bytes = rt::readFile(ModuleCache::downloadFile());
    if (!bytes) return bytes.error();
    // Code from the network runs only when it is what the update server signed.
    if (sha256Hex(*bytes) != _offer.sha256) return kModuleAltered;
    // A module that does not load is never stored: it would fail at every start.
    auto probe = rt::Module::load(*bytes, moduleOptions());
    if (!probe) return probe.error();
    probe.value()->unload();
    return std::nullopt;
}

// Failures

void LoaderView::loaderErrorHandler(const std::string& description, const std::string& message) {
    if (_state == S_LOAD_MODULE && _loadingCached) {
        // A cached update that no longer loads (built for another runtime) gives
        // way to the packed module; off the failed loader's own call.
        later([this] { loadModule(rt::Files::installFile(MODULE_FILE)); });
        return;
    }
    MessageWindow::show(this, description);
    std::string tail;
    if (_state == S_DOWNLOAD_UPDATE_INFO)
        tail = kUpdateInfoFailed;
    else if (_state == S_DOWNLOAD_MODULE)
        tail = kDownloadFailed;
    else
        tail = kLoadFailed;
    fatal(message + tail);
}

void LoaderView::fatal(const std::string& message) {
    rt::DataEvent e(FATAL_ERROR, message);
    dispatch(e);
}

void LoaderView::fatalErrorHandler(const std::string& message) {
    auto window = MessageWindow::show(this, message, MessageWindow::OK);
    _fatalWindow = window;
    _listeners += window->listen(rt::ev::CLOSE, [](rt::Event&) { rt::System::quit(1); });
}

// Helpers

void LoaderView::later(std::function<void()> fn) {
    std::erase_if(_later, [](const rt::TaskHandle& t) { return !t.pending(); });
    _later.push_back(rt::Loop::instance().post(std::move(fn)));
}

std::string LoaderView::resolveUpdateURL(const std::string& url) const {
    if (!url.empty() && url.front() == '/') return rt::Settings::get(rt::Settings::keyUpdateServer) + url;
    return url;
}
