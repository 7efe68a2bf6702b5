#pragma once
// The story scenes for screen tests: a player logged in with a name and a sex, the
// scene player registered as its openers register it, scenes started and tapped
// through, and readers of the speech boxes.
#include <string>
#include <tuple>
#include <vector>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/SceneChatProxy.h"
#include "model/UserInfoProxy.h"
#include "support/LoginSteps.h"
#include "view/SceneChatMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"

using rt::Json;

class SceneSteps : public LoginSteps {
  protected:
    static constexpr const char* P = "p.SceneChatMediator.";

    void SetUp() override {
        LoginSteps::SetUp();
        bootToLogin();
        user = userInfo();
        user->nickname = "林冲";
        user->sex = 1;
        bag = facade().retrieve<BackageProxy>();
        heard = listen({ReceiveServerEvent::SCENE_CHAT_CLOSE, GameFacade::ON_PRESS, GameFacade::RENDER_OK},
                       "SceneLog");
        heard->onHear = [this](const mvc::Notification& n) {
            if (n.getName() == GameFacade::ON_PRESS) pressed.push_back(n.object() ? n.object()->name() : "");
        };
    }

    // Registers the scene player as the introduction and the campaign do.
    void openPlayer() {
        if (auto scenes = ScreenRegistry::makePopUp(SceneChatMediator::NAME))
            facade().registerMediator(scenes);
    }
    void start(const Json& n) {
        facade().sendNotification(ReceiveServerEvent::SCENE_CHAT_START, n);
        settle();
    }
    // Scene n made of these lines, then started.
    void play(const Json& lines, int n = 0) {
        openPlayer();
        table()->ChatList[static_cast<size_t>(n)] = lines;
        start(n);
    }
    static std::shared_ptr<SceneChatProxy> table() { return facade().retrieve<SceneChatProxy>(); }
    static std::shared_ptr<SceneChatMediator> player() {
        return facade().retrieveMediatorAs<SceneChatMediator>(SceneChatMediator::NAME);
    }

    // A tap on the scene, where neither box nor button lies.
    void tapScene() { tap(std::string(P) + "bk_mc.hint"); }
    // Taps until the scene has closed (at most n taps).
    void tapThrough(int n = 40) {
        for (int i = 0; i < n && find("p.SceneChatMediator"); ++i)
            tapScene();
    }
    std::string said(const std::string& box) const { return textOf(std::string(P) + box + ".contentTxt"); }
    std::string nameIn(const std::string& box) const { return textOf(std::string(P) + box + ".nameTxt"); }
    bool showing(const std::string& part) const { return shown(std::string(P) + part); }
    // The bodies of the closes heard so far.
    std::vector<int> closes() const {
        std::vector<int> out;
        for (const auto& h : heard->log)
            if (h.name == ReceiveServerEvent::SCENE_CHAT_CLOSE) out.push_back(rt::toInt(h.body));
        return out;
    }
    static Json line(const std::string& speaker, const std::string& portrait, const std::string& text) {
        return Json::array({speaker, portrait, text});
    }
    // Stage keys for the bag: [wid, name, description]; each its own kind of item.
    void giveKeys(const std::vector<std::tuple<int, std::string, std::string>>& keys) {
        Json list = Json::array();
        for (const auto& [wid, mc, sm] : keys)
            list.push_back(
                {{"wid", wid}, {"djid", wid}, {"mc", mc}, {"sm", sm}, {"num", 1}, {"lx", 2}, {"st", 87}});
        bag->setList(list);
    }

    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<NotificationLog> heard;
    // Instance names of the controls sent with ON_PRESS.
    std::vector<std::string> pressed;
};
