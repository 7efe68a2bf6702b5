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
#include "utils/LauncherLog.h"
#include "utils/ModuleTestLoad.h"
#include "utils/file/FileUtil.h"

namespace {

// The player reads these; the runtime's own (English) texts go to the log.
const std::string kPackedConfigUnreadable = "无法读取{0}，应用程序可能已损坏。请重新安装后再重试。";
const std::string kModuleUnreadable = "读取游戏文件失败，请重新安装后再重试。";
const std::string kUpdateNotSaved = "无法保存更新文件{0}，请检查你的设备是否有足够存储空间。";
const std::string kUpdateInfoFailed = "获取游戏信息失败，请稍后重试。";
const std::string kDownloadFailed = "下载新版本失败，请稍后重试。";
const std::string kLoadFailed = "加载游戏文件失败，请重新安装后再重试。";
const std::string kNoUpdateKey =
    "此安装没有配置更新公钥，无法确认新版本来自更新服务器，所以不能更新。请重新安装后再重试。";
const std::string kOfferNotSigned = "更新信息没有更新服务器的有效签名，新版本的版本号或文件不可信。";
const std::string kModuleAltered = "下载的游戏文件与更新服务器签名的文件不一致。";
const std::string kReplyIncomplete = "更新服务器的回复不完整。";
const std::string kModuleRefused = "下载的新版本无法在此设备上运行。";
const std::string kOfferRefused = "这个新版本曾在此设备上运行失败，不会再次安装；游戏继续使用当前版本。";
const std::string kStorageBusy = "另一个游戏程序正在使用存储目录{0}，请先关闭它再重试。";

// A reason, if any, before the fatal message of a state.
std::string withReason(const std::string& reason, const std::string& message) {
    return reason.empty() ? message : reason + "\n\n" + message;
}

std::string format(std::string text, const std::string& first) {
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, first);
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
    // 0. The storage is this launcher's alone; then what a stop in the middle of
    // storing an update left behind goes.
    if (!holdStorage()) return;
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
    // 4. Whatever the SDK does, the player can log in after a while, though not
    // from the download screen.
    _loginButtonTimer = rt::Loop::instance().setTimeout(
        [this] {
            if (_state != S_DOWNLOAD_MODULE) _loginButton->setVisible(true);
        },
        LOGIN_BUTTON_DELAY_MS);
}

bool LoaderView::holdStorage() {
    const auto dir = rt::Files::storageDirectory();
    StorageLock::Outcome outcome;
    std::string why;
    _storageLock = StorageLock::take(dir, outcome, why);
    if (outcome == StorageLock::Outcome::Unlockable) LauncherLog::write("the storage is not locked: " + why);
    if (outcome != StorageLock::Outcome::Busy) return true;
    // Another launcher runs on this storage: this one says so and ends.
    layoutControls();
    _progressBar->setVisible(false);
    _progressLabel->setVisible(false);
    _listeners += listen(FATAL_ERROR, [this](rt::Event& e) {
        if (auto* data = dynamic_cast<rt::DataEvent*>(&e))
            if (const auto* message = data->get<std::string>()) fatalErrorHandler(*message);
    });
    fatal(format(kStorageBusy, dir.string()), why);
    return false;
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
        fatal(format(kPackedConfigUnreadable, packedFile.string()),
              packedFile.string() + ": " + packedText.error());
        return;
    }
    auto packed = rt::parsePackedConfig(*packedText);
    if (!packed) {
        fatal(format(kPackedConfigUnreadable, packedFile.string()),
              packedFile.string() + ": " + packed.error());
        return;
    }
    _packedVersion = rt::parseVersion(packed->version);
    _updateInfoURL = packed->updateInfoURL;
    // 3. The stored configuration; unreadable counts as absent. An update whose
    // trial an earlier start began and never ended gives way to the one before it.
    settleTrial();
    const auto stored = ModuleCache::storedManifest();
    _cachedVersion = stored ? stored->number() : std::nullopt;
    // 4. The cached module only when newer, still the one its signed manifest
    // names, and never one that failed here.
    auto cached = ModuleCache::verified(_packedVersion, publicKey());
    if (cached && !ModuleCache::isRefused(cached->manifest.sha256)) {
        loadCached(std::move(*cached));
        return;
    }
    loadModule(rt::Files::installFile(MODULE_FILE));
}

void LoaderView::settleTrial() {
    const auto open = ModuleCache::trial();
    if (ModuleCache::settleTrial(_trialStartedHere) != ModuleCache::Settled::RolledBack) return;
    _trialStartedHere.clear();
    LauncherLog::write("the update " + (open ? open->sha256 : std::string()) +
                       " did not run through its trial: it is refused and the module before it is back");
}

void LoaderView::loadCached(ModuleCache::Cached cached) {
    const auto open = ModuleCache::trial();
    const std::string& sha = cached.manifest.sha256;
    if (open && open->sha256 == sha && _trialStartedHere != sha) {
        // Begun before it runs: a start that finds it begun knows it never ended.
        ModuleCache::Trial begun = *open;
        begun.started = true;
        if (auto saved = ModuleCache::saveTrial(begun); !saved) {
            LauncherLog::write("the trial of update " + sha + " cannot begin: " + saved.error());
            loadModule(rt::Files::installFile(MODULE_FILE));
            return;
        }
        _trialStartedHere = sha;
    }
    loadModuleBytes(std::move(cached.bytes), cached.file, cached.version, std::move(cached.manifest));
}

void LoaderView::loadModule(const std::filesystem::path& file) {
    _state = S_LOAD_MODULE;
    rt::Bytes bytes;
    if (auto read = FileUtil::readFile(file, bytes); !read) {
        fatal(kModuleUnreadable, file.string() + ": " + read.error());
        return;
    }
    loadModuleBytes(std::move(bytes), file, _packedVersion, std::nullopt);
}

void LoaderView::loadModuleBytes(rt::Bytes bytes, const std::filesystem::path& file,
                                 std::optional<double> version, std::optional<UpdateManifest> cached) {
    if (_loader) unloadModule();
    // A load supersedes an update still on its way: its late answer would be
    // taken for this load's completion and start the game a second time.
    cancelUpdate();
    _state = S_LOAD_MODULE;
    _moduleFile = file;
    _loadingVersion = version;
    _loadingCached = cached.has_value();
    _loadingManifest = std::move(cached);
    _loader = std::make_unique<rt::ModuleLoader>();
    _loader->onComplete = [this] { loaderCompleteHandler({}); };
    _loader->onError = [this](const std::string& message) { loaderErrorHandler({}, message); };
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
    _currentManifest = _loadingManifest;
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
    // An update on trial that stays shown long enough has proven itself.
    if (const auto open = ModuleCache::trial();
        open && _currentManifest && open->sha256 == _currentManifest->sha256)
        _trialTimer = rt::Loop::instance().setTimeout([this] { endTrial(); },
                                                      setting(keyTrialTime, DEFAULT_TRIAL_TIME_MS));
}

void LoaderView::endTrial() {
    ModuleCache::endTrial();
    _trialStartedHere.clear();
    LauncherLog::write("the update " + (_currentManifest ? _currentManifest->version : std::string()) +
                       " ran through its trial; the module before it is gone");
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
    // The trial counts only the time a module is shown.
    _trialTimer.reset();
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
        fatal(format(kUpdateNotSaved, file.string()), file.string() + ": " + made.error());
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
        _deadline.reset();
        discardDownload();
        if (error.kind == rt::HttpErrorKind::File) {
            // The download could not be written: the storage, not the network, failed.
            fatal(format(kUpdateNotSaved, ModuleCache::downloadFile().string()), error.message);
            return;
        }
        loaderErrorHandler(error.incomplete ? kReplyIncomplete : std::string(), describe(error, url));
    };
    _fetcher = rt::Http::get(url, std::move(handlers), std::move(options));
    startDeadline();
}

void LoaderView::cancelUpdate() {
    _deadline.reset();
    if (!_fetcher.pending()) return;
    _fetcher.cancel();
    discardDownload();
}

// A server that keeps a fetch just above the low-speed limit could hold the
// launcher in its download for hours: each fetch has an overall deadline.
void LoaderView::startDeadline() {
    _fetchStartedAt = rt::Loop::instance().getTimer();
    _deadlineSized = false;
    _deadline = rt::Loop::instance().setTimeout([this] { deadlinePassed(); },
                                                setting(keyDownloadTime, DEFAULT_DOWNLOAD_TIME_MS));
}

void LoaderView::sizeDeadline(int64_t total) {
    if (_deadlineSized || total <= 0 || !_fetcher.pending()) return;
    _deadlineSized = true;
    const double floor = setting(keyDownloadTime, DEFAULT_DOWNLOAD_TIME_MS);
    const double sized = static_cast<double>(total) / setting(keyDownloadRate, DEFAULT_DOWNLOAD_RATE) * 1000;
    if (sized <= floor) return;
    const double elapsed = rt::Loop::instance().getTimer() - _fetchStartedAt;
    _deadline = rt::Loop::instance().setTimeout([this] { deadlinePassed(); }, std::max(0.0, sized - elapsed));
}

void LoaderView::deadlinePassed() {
    if (!_fetcher.pending()) return;
    const double took = rt::Loop::instance().getTimer() - _fetchStartedAt;
    _fetcher.cancel();
    discardDownload();
    loaderErrorHandler({}, "the fetch did not end within " + rt::toText(std::round(took)) + " ms");
}

void LoaderView::loaderCompleteHandler(const std::string& body) {
    if (_state != S_LOAD_MODULE) _deadline.reset();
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
        loaderErrorHandler(kOfferNotSigned, "the update information is not signed by the update key");
        return;
    }
    _latestVersion = offer.number();
    // No downgrade and no false success, decided while the game still runs.
    if (!isNewer(_latestVersion)) {
        _state = S_LOAD_MODULE;
        return;
    }
    // A module that failed here once is not installed again; the game goes on.
    if (ModuleCache::isRefused(offer.sha256)) {
        _state = S_LOAD_MODULE;
        LauncherLog::write("the update " + offer.version + " (" + offer.sha256 +
                           ") is refused: it failed on this device before");
        MessageWindow::show(this, kOfferRefused);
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
    sizeDeadline(total);
    if (_state != S_DOWNLOAD_MODULE) return;
    if (total <= 0 || loaded > total) return;
    const double p = std::floor(static_cast<double>(loaded) / static_cast<double>(total) * 100);
    _progressBar->setValue(p);
    _progressLabel->setText(rt::toText(p) + "%");
}

void LoaderView::storeUpdate() {
    if (auto refusal = refusalOfDownload()) {
        discardDownload();
        loaderErrorHandler(refusal->reason, refusal->detail);
        return;
    }
    // Until the new module has run, the one to go back to is the last proven one:
    // an open trial's previous module, else the cached module that ran, else the
    // packed one.
    std::optional<UpdateManifest> previous = _currentManifest;
    if (const auto open = ModuleCache::trial()) previous = open->previous;
    ModuleCache::Failure failure;
    switch (ModuleCache::commit(_offer, previous, failure, onCommitStep)) {
    case ModuleCache::Commit::Stopped:
        return;
    case ModuleCache::Commit::Failed:
        discardDownload();
        fatal(format(kUpdateNotSaved, failure.file.string()), failure.file.string() + ": " + failure.message);
        return;
    case ModuleCache::Commit::Done:
        break;
    }
    _trialStartedHere.clear();
    _updatedSucceeded = true;
    selectVersion();
}

std::optional<LoaderView::Refusal> LoaderView::refusalOfDownload() {
    const auto file = ModuleCache::downloadFile();
    auto bytes = rt::readFile(file);
    if (!bytes) return Refusal{{}, file.string() + ": " + bytes.error()};
    // Code from the network runs only when it is what the update server signed.
    if (sha256Hex(*bytes) != _offer.sha256)
        return Refusal{kModuleAltered, "the download's SHA-256 is not the one signed for " + _offer.version};
    // A module that does not load is never stored: it would fail at every start.
    // Its code runs in a child process, which its crash, exit or hang cannot pass.
    const double limit = setting(keyTestLoadTime, DEFAULT_TEST_LOAD_TIME_MS);
    if (auto refused = ModuleTestLoad::refusal(file, _offer.sha256, moduleOptions(), limit)) {
        ModuleCache::refuse(_offer.sha256);
        return Refusal{kModuleRefused, "the test load of update " + _offer.version + " (" + _offer.sha256 +
                                           ") failed: " + *refused};
    }
    return std::nullopt;
}

// Failures

void LoaderView::loaderErrorHandler(const std::string& reason, const std::string& detail) {
    if (_state == S_LOAD_MODULE && _loadingCached) {
        LauncherLog::write(_moduleFile.string() + " does not load: " + detail);
        // An update on trial that does not load has failed its trial; any other
        // cached update that no longer loads (built for another runtime) gives way
        // to the packed module. Both off the failed loader's own call.
        const auto open = ModuleCache::trial();
        if (open && _loadingManifest && open->sha256 == _loadingManifest->sha256) {
            ModuleCache::failTrial(*open);
            _trialStartedHere.clear();
            later([this] { selectVersion(); });
            return;
        }
        later([this] { loadModule(rt::Files::installFile(MODULE_FILE)); });
        return;
    }
    if (!reason.empty()) MessageWindow::show(this, reason);
    std::string message;
    if (_state == S_DOWNLOAD_UPDATE_INFO)
        message = kUpdateInfoFailed;
    else if (_state == S_DOWNLOAD_MODULE)
        message = kDownloadFailed;
    else
        message = kLoadFailed;
    fatal(withReason(reason, message), detail);
}

void LoaderView::fatal(const std::string& message, const std::string& detail) {
    if (!detail.empty()) LauncherLog::write(detail);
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
