#include "GameFacade.h"

#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/RenwuProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Loop.h"
#include "view/StageMediator.h"

GameFacade& GameFacade::getInstance() {
    // The loop and the stage are made first so that they outlive the facade.
    rt::Loop::instance();
    rt::Stage::instance();
    static GameFacade facade;
    return facade;
}

GameFacade::GameFacade() {
    mvc::Facade::setInstance(this);
    using Root = std::shared_ptr<rt::MovieClip>;
    proxyMakers_[GameProxy::NAME] = [](const Root& root) { return std::make_shared<GameProxy>(root); };
    proxyMakers_[StatusProxy::NAME] = [](const Root&) { return std::make_shared<StatusProxy>(); };
    proxyMakers_[UserInfoProxy::NAME] = [](const Root&) { return std::make_shared<UserInfoProxy>(); };
    proxyMakers_[ServerConnectProxy::NAME] = [](const Root& root) {
        return std::make_shared<ServerConnectProxy>(root);
    };
    proxyMakers_[BackageProxy::NAME] = [](const Root&) { return std::make_shared<BackageProxy>(); };
    proxyMakers_[CityInfoProxy::NAME] = [](const Root&) { return std::make_shared<CityInfoProxy>(); };
    proxyMakers_[JiangLingProxy::NAME] = [](const Root&) { return std::make_shared<JiangLingProxy>(); };
    proxyMakers_[RenwuProxy::NAME] = [](const Root&) { return std::make_shared<RenwuProxy>(); };
    mediatorMakers_[StageMediator::NAME] = [](const Root& root) {
        return std::make_shared<StageMediator>(root);
    };
}

GameFacade::~GameFacade() {
    clear();
    mvc::Facade::setInstance(nullptr);
}

const std::vector<std::string>& GameFacade::coreOrder() {
    static const std::vector<std::string> order{
        "GameProxy",     "StatusProxy",    "UserInfoProxy", "ServerConnectProxy", "BackageProxy",
        "CityInfoProxy", "JiangLingProxy", "RenwuProxy",    "StageMediator",
    };
    return order;
}

void GameFacade::setCoreProxy(const std::string& name, ProxyMaker maker) {
    proxyMakers_[name] = std::move(maker);
}

void GameFacade::setCoreMediator(const std::string& name, MediatorMaker maker) {
    mediatorMakers_[name] = std::move(maker);
}

void GameFacade::startup(const std::shared_ptr<rt::MovieClip>& root) {
    for (const auto& name : coreOrder())
        registerCore(name, root);
    sendNotification(STARTUP);
}

void GameFacade::registerCore(const std::string& name, const std::shared_ptr<rt::MovieClip>& root) {
    if (hasProxy(name) || hasMediator(name)) return;
    if (auto p = proxyMakers_.find(name); p != proxyMakers_.end()) {
        if (auto proxy = p->second(root)) registerProxy(proxy);
        return;
    }
    if (auto m = mediatorMakers_.find(name); m != mediatorMakers_.end())
        if (auto mediator = m->second(root)) registerMediator(mediator);
}
