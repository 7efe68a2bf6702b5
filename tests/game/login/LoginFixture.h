#pragma once
// The game booted on the harness with a fresh storage directory of its own, and
// short ways to reach the login model, the records it fills and the fixtures of
// account and game server replies.
#include <string>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/LoginProxy.h"
#include "model/RenwuProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Files.h"
#include "rt/KeyValueStore.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

using rt::Json;

class LoginTest : public GameHarness {
  protected:
    // Boots the game and starts hearing what the login model tells the screens.
    void start(const LauncherFacts& f = {}) {
        boot(f);
        heard = listen({ReceiveServerEvent::RECEIVE_ERROR_TIP, ReceiveServerEvent::RECEIVE_AD_LOGIN,
                        ReceiveServerEvent::RECEIVE_AD_REGIST, ReceiveServerEvent::RECEIVE_UNIT_LOGIN,
                        GameFacade::SWITCH_WINDOW, GameFacade::CREATE_ROLE_OK, GameFacade::BACK_TO_LOGIN});
    }

    template <class T> static std::shared_ptr<T> get() { return facade().retrieve<T>(T::NAME); }
    static std::shared_ptr<LoginProxy> login() { return get<LoginProxy>(); }
    static std::shared_ptr<UserInfoProxy> user() { return get<UserInfoProxy>(); }
    static std::shared_ptr<ServerConnectProxy> conn() { return get<ServerConnectProxy>(); }

    static std::string fixtureText(const std::string& name) {
        auto text = rt::readTextFile(std::string(ZANTOR_SOURCE_DIR "/tests/fixtures/login/") + name);
        if (!text) ADD_FAILURE() << "no fixture " << name;
        return text ? *text : std::string();
    }
    static Json fixture(const std::string& name) { return Json::parse(fixtureText(name)); }

    // Answers the pending login with the three-piece reply of the fixture.
    void replyLoginFixture() {
        std::string text = fixtureText("login_reply.txt");
        text.replace(text.find("@RSN@"), 5, param("ssn"));
        replyText(text);
    }

    // The alerts raised since start, oldest first.
    std::vector<Json> alerts() const {
        std::vector<Json> out;
        for (const auto& h : heard->log)
            if (h.name == ReceiveServerEvent::RECEIVE_ERROR_TIP) out.push_back(h.body);
        return out;
    }
    // Switch requests since start.
    std::vector<Json> switches() const {
        std::vector<Json> out;
        for (const auto& h : heard->log)
            if (h.name == GameFacade::SWITCH_WINDOW) out.push_back(h.body);
        return out;
    }

    // The remembered account's file as it lies on the device ("" when none).
    std::string storeFile() const {
        auto text = rt::readTextFile(rt::Files::storageFile(rt::KeyValueStore::fileName(LoginProxy::STORE)));
        return text ? *text : std::string();
    }
    // Writes the remembered account's file as an older client left it.
    void seedStore(const Json& values) const {
        rt::KeyValueStore store(LoginProxy::STORE);
        for (const auto& [k, v] : values.items())
            store.set(k, v.get<std::string>());
        ASSERT_TRUE(store.flush().ok());
    }

    std::shared_ptr<NotificationLog> heard;

  private:
    TempDir dir_{"login-test"};
};
