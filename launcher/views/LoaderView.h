#pragma once
// The launcher's only view: starts the channel SDK, learns the channel's facts
// from its records, chooses, loads and shows the game module, answers the game's
// codes, and fetches, checks and stores a newer module when the game asks.
#include <filesystem>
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

class LoaderView : public rt::shell::View {
  public:
    static constexpr int S_INIT = 0;
    static constexpr int S_DOWNLOAD_UPDATE_INFO = 1;
    static constexpr int S_DOWNLOAD_MODULE = 2;
    static constexpr int S_LOAD_MODULE = 3;

    static inline const std::string MODULE_FILE = "ZantorWeb.so";
    static inline const std::string CONFIG_FILE = "config.xml";
    // The update's signature, stored beside the cached module.
    static inline const std::string SIGNATURE_FILE = "ZantorWeb.so.sig";
    static inline const std::string ASSET_DIRECTORY = "assets";
    static inline const std::string CHANNEL_CODE = "pellow1_1";
    // The error event that ends the launcher once its message is read.
    static inline const std::string FATAL_ERROR = "fatalError";
    static constexpr double LOGIN_BUTTON_DELAY_MS = 30000;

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
    void fetch(const std::string& url);
    void loaderCompleteHandler(const std::string& body);
    void loaderProgressHandler(int64_t loaded, int64_t total);
    void loaderErrorHandler(const std::string& description, const std::string& message);
    void extReloadGameHandler();
    void quitHandler();

    // The channel facts handed to every module.
    int jcid = -1;
    bool haslogin = true;
    bool haspay = true;
    bool hascenter = false;
    std::string sid;

    int state() const { return _state; }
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

    std::shared_ptr<rt::shell::Picture> _backgroundImage;
    std::shared_ptr<rt::shell::Button> _loginButton;
    std::shared_ptr<rt::shell::ProgressBar> _progressBar;
    std::shared_ptr<rt::shell::Label> _progressLabel;
    std::shared_ptr<rt::shell::Pattern> bgComponent;
    std::shared_ptr<rt::Sprite> _component;

  private:
    void layoutControls();
    void readInitRecord(const rt::XmlRecord& record);
    void readLoginRecord(const std::string& level);
    void chooseModule();
    void loadModuleBytes(rt::Bytes bytes, const std::filesystem::path& file, std::optional<double> version);
    std::optional<rt::Bytes> verifiedCachedModule();
    void showModule();
    void listenToRoot(rt::DisplayObject& root);
    void sendToGame(const std::string& code, const std::string& level = {});
    void storeUpdate(const std::string& body);
    void fatal(const std::string& message);
    void fatalErrorHandler(const std::string& message);
    // Runs fn on the next turn of the loop, off the module's stack.
    void later(std::function<void()> fn);
    std::filesystem::path storedModule() const;
    std::string resolveUpdateURL(const std::string& url) const;

    rt::shell::Application& _app;
    int _state = S_INIT;
    std::optional<double> _packedVersion;
    std::optional<double> _cachedVersion;
    std::optional<double> _latestVersion;
    std::optional<double> _currentVersion;
    std::string _updateInfoURL;
    std::string _downloadURL;
    std::string _updateSignature;
    bool _updatedSucceeded = false;
    std::filesystem::path _moduleFile;
    std::optional<double> _loadingVersion;
    int _moduleDispatchDepth = 0;

    std::weak_ptr<rt::shell::PopUpWindow> _fatalWindow;
    std::unique_ptr<rt::ModuleLoader> _loader;
    rt::HttpRequest _fetcher;
    rt::TaskHandle _loginButtonTimer;
    std::vector<rt::TaskHandle> _later;
    rt::Listeners _listeners;     // the view's own, for its whole life
    rt::Listeners _rootListeners; // on the shown module's root
};
