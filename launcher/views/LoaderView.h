#pragma once
// The launcher's only view: starts the channel SDK, learns the channel's facts
// from its records, chooses, loads and shows the game module, answers the game's
// codes, and fetches, checks and stores a newer module when the game asks.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "rt/Event.h"
#include "rt/Files.h"
#include "rt/Http.h"
#include "rt/Loop.h"
#include "rt/ModuleLoader.h"
#include "rt/Shell.h"
#include "rt/Xml.h"
#include "utils/UpdateManifest.h"
#include "utils/file/ModuleCache.h"
#include "utils/file/StorageLock.h"

class MessageWindow;

class LoaderView : public rt::shell::View {
  public:
    // Which request the shared completion, progress and error handlers hear of.
    enum class State { S_INIT = 0, S_DOWNLOAD_UPDATE_INFO = 1, S_DOWNLOAD_MODULE = 2, S_LOAD_MODULE = 3 };
    using enum State;

    static inline const std::string MODULE_FILE = "ZantorWeb.so";
    static inline const std::string CONFIG_FILE = "config.xml";
    static inline const std::string ASSET_DIRECTORY = "assets";
    static inline const std::string CHANNEL_CODE = "pellow1_1";
    // The error event that ends the launcher once its message is read.
    static inline const std::string FATAL_ERROR = "fatalError";
    static constexpr double LOGIN_BUTTON_DELAY_MS = 30000;

    // The update information is a few lines; a module is capped by a setting.
    static constexpr int64_t MAX_UPDATE_INFO_BYTES = 64 * 1024;
    static constexpr const char* keyMaxModuleSize = "updateMaxModuleSize";
    static constexpr int64_t DEFAULT_MAX_MODULE_BYTES = 64 * 1024 * 1024;
    // Update fetches give up on a connection not made in time, and on one that
    // brings less than the low-speed limit (bytes a second) over the low-speed time.
    static constexpr const char* keyConnectTimeout = "updateConnectTimeout";
    static constexpr double DEFAULT_CONNECT_TIMEOUT_MS = 15000;
    static constexpr const char* keyLowSpeedLimit = "updateLowSpeedLimit";
    static constexpr int64_t DEFAULT_LOW_SPEED_LIMIT = 1024;
    static constexpr const char* keyLowSpeedTime = "updateLowSpeedTime";
    static constexpr double DEFAULT_LOW_SPEED_TIME_MS = 30000;
    // Each fetch ends at an overall time limit in ms: the download time, or when the
    // reply gives its size, the time that size takes at the download rate (bytes
    // a second), if that is longer.
    static constexpr const char* keyDownloadTime = "updateDownloadTime";
    static constexpr double DEFAULT_DOWNLOAD_TIME_MS = 600000;
    static constexpr const char* keyDownloadRate = "updateDownloadRate";
    static constexpr double DEFAULT_DOWNLOAD_RATE = 32768;
    // The test load of a downloaded module is refused when it takes longer (ms).
    static constexpr const char* keyTestLoadTime = "updateTestLoadTime";
    static constexpr double DEFAULT_TEST_LOAD_TIME_MS = 10000;
    // How long (ms) a committed module must be shown before its trial ends.
    static constexpr const char* keyTrialTime = "updateTrialTime";
    static constexpr double DEFAULT_TRIAL_TIME_MS = 30000;

    explicit LoaderView(rt::shell::Application& application);
    ~LoaderView() override;

    void creationCompleteHandler();

    // SDK
    void statusHandler(const rt::StatusEvent& e);
    void loginHandler();
    // Game
    void statusEventHandler(const rt::StatusEvent& e);
    void handleButtons(rt::KeyboardEvent& e);
    // Module
    void selectVersion();
    void loadModule(const std::filesystem::path& file);
    void unloadModule();
    void extNewVersionFoundHandler();
    void downloadUpdateInfo();
    void downloadModule();
    void loaderCompleteHandler(const std::string& body);
    void loaderProgressHandler(int64_t loaded, int64_t total);
    // A failure of the current state: the reason shown to the player (may be
    // empty), then the state's fatal message; the detail goes to the log.
    void loaderErrorHandler(const std::string& reason, const std::string& detail);
    void extReloadGameHandler();
    void quitHandler();

    // Hears of each step of storing an update; false stops the storing there, as
    // a process killed at that point would.
    std::function<bool(ModuleCache::Step)> onCommitStep;

    // The channel facts handed to every module.
    int jcid = -1;
    bool haslogin = true;
    bool haspay = true;
    bool hascenter = false;
    std::string sid;

    State state() const { return _state; }
    std::optional<double> packedVersion() const { return _packedVersion; }
    std::optional<double> cachedVersion() const { return _cachedVersion; }
    std::optional<double> latestVersion() const { return _latestVersion; }
    // The version of the module shown or last loaded.
    std::optional<double> currentVersion() const { return _currentVersion; }
    const std::string& updateInfoURL() const { return _updateInfoURL; }
    const std::string& downloadURL() const { return _downloadURL; }
    bool updatedSucceeded() const { return _updatedSucceeded; }
    // The file the shown module was read from.
    const std::filesystem::path& moduleFile() const { return _moduleFile; }
    rt::Module* module() const { return _loader ? _loader->content() : nullptr; }
    bool moduleShown() const { return _component != nullptr; }

    const rt::shell::Picture& backgroundImage() const { return *_backgroundImage; }
    const rt::shell::Button& loginButton() const { return *_loginButton; }
    const rt::shell::ProgressBar& progressBar() const { return *_progressBar; }
    const rt::shell::Label& progressLabel() const { return *_progressLabel; }
    // The pattern background (bgComponent); null before the view's creation.
    const rt::shell::Pattern* pattern() const { return bgComponent.get(); }
    // The shown module's holder; null when none is shown.
    const rt::Sprite* component() const { return _component.get(); }

  private:
    void layoutControls();
    void readInitRecord(const rt::XmlRecord& record);
    void readLoginRecord(const std::string& level);
    void chooseModule();
    void loadModuleBytes(rt::Bytes bytes, const std::filesystem::path& file, std::optional<double> version,
                         std::optional<UpdateManifest> cached);
    rt::ModuleOptions moduleOptions() const;
    void showModule();
    void listenToRoot(rt::DisplayObject& root);
    void sendToGame(const std::string& code, const std::string& level = {});
    void takeUpdateInfo(const std::string& body);
    bool isNewer(std::optional<double> version) const;
    void fetch(const std::string& url, rt::HttpOptions options);
    rt::HttpOptions fetchOptions(int64_t maxBytes) const;
    void cancelUpdate();
    void startDeadline();
    void sizeDeadline(int64_t total);
    void deadlinePassed();
    void storeUpdate();
    struct Refusal {
        std::string reason; // for the player
        std::string detail; // for the log
    };
    // Why the downloaded module may not be stored; none when it may.
    std::optional<Refusal> refusalOfDownload();
    // Loads a verified cached module, marking its trial as begun when it is on one.
    void loadCached(ModuleCache::Cached cached);
    void settleTrial();
    void endTrial();
    bool holdStorage();
    void fatal(const std::string& message, const std::string& detail = {});
    void fatalErrorHandler(const std::string& message);
    // Runs fn on the next turn of the loop, off the module's stack.
    void later(std::function<void()> fn);
    std::string resolveUpdateURL(const std::string& url) const;

    rt::shell::Application& _app;
    State _state = S_INIT;
    std::optional<double> _packedVersion;
    std::optional<double> _cachedVersion;
    std::optional<double> _latestVersion;
    std::optional<double> _currentVersion;
    std::string _updateInfoURL;
    std::string _downloadURL;
    UpdateManifest _offer;
    bool _updatedSucceeded = false;
    std::filesystem::path _moduleFile;
    std::optional<double> _loadingVersion;
    bool _loadingCached = false;
    // The manifests of the cached module being loaded and of the one shown; none
    // for the packed module.
    std::optional<UpdateManifest> _loadingManifest;
    std::optional<UpdateManifest> _currentManifest;
    // The module whose trial this process began; empty when none.
    std::string _trialStartedHere;
    double _fetchStartedAt = 0;
    bool _deadlineSized = false;
    // How deep the view is inside a dispatch of the game's own: what would pull
    // the module's code from under it waits for the loop.
    int _moduleDispatchDepth = 0;

    std::shared_ptr<rt::shell::Picture> _backgroundImage;
    std::shared_ptr<rt::shell::Button> _loginButton;
    std::shared_ptr<rt::shell::ProgressBar> _progressBar;
    std::shared_ptr<rt::shell::Label> _progressLabel;
    std::shared_ptr<rt::shell::Pattern> bgComponent;
    std::shared_ptr<rt::Sprite> _component;

    std::weak_ptr<MessageWindow> _fatalWindow;
    std::unique_ptr<rt::ModuleLoader> _loader;
    rt::HttpRequest _fetcher;
    rt::TaskHandle _loginButtonTimer;
    rt::TaskHandle _deadline;
    rt::TaskHandle _trialTimer;
    std::unique_ptr<StorageLock> _storageLock;
    std::vector<rt::TaskHandle> _later;
    rt::Listeners _listeners;     // the view's own, for its whole life
    rt::Listeners _rootListeners; // on the shown module's root
};
