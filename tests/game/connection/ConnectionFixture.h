#pragma once
// The connection with the core records it talks to and stand-ins for the login
// model, the city record and a commanding proxy, on the fake transport and the
// virtual clock. Alerts, overlays and prompts are read from a notification log.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/ServerConnectProxyLang.h"
#include "model/GameProxy.h"
#include "model/RenwuProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "support/GameHarness.h"
#include "zantor_main.h"

// Stands in for the login model: records what the connection hands it.
class StubLogin : public mvc::Proxy, public LoginHooks {
  public:
    StubLogin() : mvc::Proxy("LoginProxy") {
        registerHandler("getServerListHandler", [this](const Json& r) { serverLists.push_back(r); });
        registerHandler("loginHandler", [this](const Json& r) { logins.push_back(r); });
    }
    void getLoginPackageAndGenData(Json bag, Json generals) override {
        pieces.push_back({bag, generals});
        if (onPieces) onPieces();
    }
    void sdkLogin(const std::optional<std::string>& sid) override { sdkLogins.push_back(sid); }
    void adLogin(const std::optional<std::string>& name, const std::optional<std::string>& pass) override {
        adLogins.push_back({name, pass});
    }
    bool isDebug() const override { return debug; }

    struct Pieces {
        Json bag, generals;
    };
    std::vector<Pieces> pieces;
    std::vector<Json> serverLists, logins;
    std::vector<std::optional<std::string>> sdkLogins;
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> adLogins;
    std::function<void()> onPieces;
    bool debug = false;
};

// Stands in for the city record's quest id.
class StubCity : public mvc::Proxy, public CityQuestMarker {
  public:
    StubCity() : mvc::Proxy("CityInfoProxy") {}
    void setRw(uint32_t id) override { rw = id; }
    uint32_t rw = 0;
};

// A commanding proxy whose handler "onReply" keeps every reply.
class StubCommand : public mvc::Proxy {
  public:
    explicit StubCommand(std::string name = "StubCommand") : mvc::Proxy(std::move(name)) {
        registerHandler("onReply", [this](const Json& r) {
            replies.push_back(r);
            if (onReply) onReply(r);
        });
    }
    std::vector<Json> replies;
    std::function<void(const Json&)> onReply;
};

// The "again" alert of a failed request, as the stage receives it.
inline Json againAlert(const std::string& msg) {
    return Json{{"type", 1}, {"msg", msg}, {"tag", "again"}, {"top", 1}};
}

class ConnectionTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        zantor_main::haslogin = false;
        zantor_main::SID.reset();
        stageRoot = std::make_shared<rt::MovieClip>();
        auto& f = facade();
        f.registerProxy(std::make_shared<GameProxy>(stageRoot));
        f.registerProxy(std::make_shared<UserInfoProxy>());
        f.registerProxy(std::make_shared<ServerConnectProxy>(stageRoot));
        f.registerProxy(std::make_shared<RenwuProxy>());
        login = std::make_shared<StubLogin>();
        city = std::make_shared<StubCity>();
        command = std::make_shared<StubCommand>();
        f.registerProxy(login);
        f.registerProxy(city);
        f.registerProxy(command);
        conn = f.retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
        user = f.retrieve<UserInfoProxy>(UserInfoProxy::NAME);
        game = f.retrieve<GameProxy>(GameProxy::NAME);
        renwu = f.retrieve<RenwuProxy>(RenwuProxy::NAME);
        log = listen({GameFacade::SHOW_LOADING, GameFacade::HIDE_LOADING,
                      ReceiveServerEvent::RECEIVE_ERROR_TIP, GameFacade::YP_BZ, GameFacade::TQ_BZ});
    }

    void TearDown() override {
        conn.reset();
        user.reset();
        game.reset();
        renwu.reset();
        login.reset();
        city.reset();
        command.reset();
        GameHarness::TearDown();
    }

    // Sends a command of the given task to the stand-in's handler and settles.
    void sendTask(const std::string& task, Json fields = Json::object(), bool noLoading = false,
                  bool autoHandle = true, const std::string& rurl = {}) {
        Json record{{"option", "test"}, {"task", task}};
        for (auto& [k, v] : fields.items())
            record[k] = v;
        conn->sendServerCommand(std::move(record), {.proxyName = "StubCommand",
                                                    .handlerName = "onReply",
                                                    .noLoading = noLoading,
                                                    .autoHandle = autoHandle,
                                                    .rurl = rurl});
        settle();
    }

    // The alerts raised so far.
    std::vector<Json> alerts() const {
        std::vector<Json> out;
        for (const auto& h : log->log)
            if (h.name == ReceiveServerEvent::RECEIVE_ERROR_TIP) out.push_back(h.body);
        return out;
    }
    Json lastAlert() const {
        auto all = alerts();
        return all.empty() ? Json() : all.back();
    }

    // Answers a given request (not only the newest open one) with raw text.
    void answer(uint64_t requestId, const std::string& text) {
        http().answer(requestId, rt::FakeHttpReply::text(text));
        settle();
    }

    std::shared_ptr<rt::MovieClip> stageRoot;
    std::shared_ptr<ServerConnectProxy> conn;
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<GameProxy> game;
    std::shared_ptr<RenwuProxy> renwu;
    std::shared_ptr<StubLogin> login;
    std::shared_ptr<StubCity> city;
    std::shared_ptr<StubCommand> command;
    std::shared_ptr<NotificationLog> log;
};
