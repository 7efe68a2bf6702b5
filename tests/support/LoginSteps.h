#pragma once
// Steps of the way into the game for screen tests: a fresh storage directory (the
// remembered account lives there), stand-ins for the screens that come after the
// login, the alerts raised, and short ways to reach each login screen.
#include <filesystem>
#include <string>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/LoginProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/Files.h"
#include "rt/KeyValueStore.h"
#include "rt/SecretStore.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"
#include "view/FullScreenMediator.h"
#include "view/ScreenRegistry.h"
#include "zantor_main.h"

// A screen that is not built yet: shows an empty clip named after it and is ready
// at once.
class StandInScreen : public FullScreenMediator {
  public:
    StandInScreen(const std::string& name, std::shared_ptr<rt::DisplayObjectContainer> view)
        : FullScreenMediator(name, std::move(view), {"", name}) {}
    void onShow() override { ready(); }
};

class LoginSteps : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        std::filesystem::create_directories(dir.path / "storage");
        for (const char* name : {"UserMapMediator", "FirstGameMediator"})
            if (!ScreenRegistry::hasScreen(name)) standIn(name);
    }

    static void standIn(const std::string& name) {
        ScreenRegistry::addScreen(name, [name](const std::shared_ptr<rt::DisplayObjectContainer>& view) {
            return std::make_shared<StandInScreen>(name, view);
        });
    }

    // The remembered account as a previous start left it (the password protected).
    static void remember(const std::string& zh, const std::string& mm) {
        rt::KeyValueStore store(LoginProxy::STORE);
        store.set(LoginProxy::KEY_ZH, zh);
        std::string kept;
        if (!mm.empty()) {
            rt::SecretStore secrets;
            auto sealed = secrets.protect(mm);
            ASSERT_TRUE(sealed.ok());
            kept = *sealed;
        }
        store.set(LoginProxy::KEY_MM, kept);
        ASSERT_TRUE(store.flush().ok());
    }

    // Boots without a channel login: the account login screen comes first.
    void bootToLogin(uint32_t jcid = 0) {
        LauncherFacts f;
        f.jcid = jcid;
        f.haslogin = false;
        boot(f);
        alerts = listen({ReceiveServerEvent::RECEIVE_ERROR_TIP}, "AlertLog");
    }

    // Logs in from the login screen and answers with this server list.
    void loginWith(const rt::Json& slist, const std::string& zh = "player1",
                   const std::string& mm = "secret1") {
        setText("r.loginUI.txt_zh", zh);
        setText("r.loginUI.txt_mm", mm);
        tap("r.loginUI.btn_dlyx");
        ASSERT_EQ(task(), "drdyyhfuq");
        reply({{"status", 0}, {"userId", "A1"}, {"token", "T1"}, {"slist", slist}});
    }

    // Through the login to the server choice.
    void toServerChoice(const rt::Json& slist, uint32_t jcid = 0) {
        bootToLogin(jcid);
        loginWith(slist);
    }

    // A server entry.
    static rt::Json server(const std::string& mc, const std::string& url, int zt = 1, int tj = 0, int js = 0,
                           int sj = 0) {
        return {{"mc", mc}, {"zt", zt}, {"url", url}, {"tj", tj}, {"js", js}, {"sj", sj}};
    }
    // n plain servers s1.. sn at hosts h1 .. hn, listed in that order.
    static rt::Json servers(int n) {
        rt::Json list = rt::Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back(server("s" + std::to_string(i), "h" + std::to_string(i), 1, 0, 0, 100 - i));
        return list;
    }

    // The alert bodies raised since boot.
    std::shared_ptr<NotificationLog> alerts;
    rt::Json lastAlert() const {
        return alerts && !alerts->log.empty() ? alerts->log.back().body : rt::Json();
    }
    std::string lastAlertMsg() const {
        const auto body = lastAlert();
        return body.is_object() ? body.value("msg", std::string()) : std::string();
    }

    bool shown(std::string_view path) const {
        auto* obj = need(path);
        return obj && obj->visible();
    }
    int frameOf(std::string_view path) const {
        auto* clip = dynamic_cast<rt::MovieClip*>(need(path));
        return clip ? clip->currentFrame() : 0;
    }
    std::string textOf(std::string_view path) const {
        auto* tf = field(path);
        return tf ? tf->text() : std::string();
    }

    // Whether a player can tap the control: it lies on the 320 by 480 screen and a
    // tap at its centre reaches it (or something inside it), not a control above.
    ::testing::AssertionResult tappable(std::string_view path) const {
        auto* obj = find(path);
        if (!obj) return ::testing::AssertionFailure() << "nothing at " << path;
        const rt::Rect b = obj->getBounds(nullptr);
        if (b.x < 0 || b.y < 0 || b.x + b.width > 320 || b.y + b.height > 480)
            return ::testing::AssertionFailure() << path << " leaves the screen";
        const rt::Point at = centreOf(path);
        rt::DisplayObject* hit = rt::Stage::instance().objectUnderPoint(at.x, at.y);
        auto* box = dynamic_cast<rt::DisplayObjectContainer*>(obj);
        if (hit == obj || (box && box->contains(hit))) return ::testing::AssertionSuccess();
        const std::string under = hit && root ? rt::pathOf(*root, *hit) : std::string("nothing");
        return ::testing::AssertionFailure() << "a tap on " << path << " reaches " << under;
    }
    // A player's tap at a point of the stage.
    void tapAt(rt::Point at) {
        rt::Stage::instance().tap(at.x, at.y);
        settle();
    }

    template <class T> static std::shared_ptr<T> proxy(const std::string& name) {
        return facade().retrieve<T>(name);
    }
    static std::shared_ptr<LoginProxy> loginProxy() { return proxy<LoginProxy>(LoginProxy::NAME); }
    static std::shared_ptr<ServerConnectProxy> connection() {
        return proxy<ServerConnectProxy>(ServerConnectProxy::NAME);
    }
    static std::shared_ptr<UserInfoProxy> userInfo() { return proxy<UserInfoProxy>(UserInfoProxy::NAME); }

    TempDir dir{"zantor-login"};
};
