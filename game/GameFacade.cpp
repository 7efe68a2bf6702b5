#include "GameFacade.h"

#include "ModelTable.h"
#include "rt/Loop.h"

GameFacade& GameFacade::getInstance() {
    // The loop and the stage are made first so that they outlive the facade.
    rt::Loop::instance();
    rt::Stage::instance();
    static GameFacade facade;
    return facade;
}

GameFacade::GameFacade() {
    mvc::Facade::setInstance(this);
}

GameFacade::~GameFacade() {
    clear();
    mvc::Facade::setInstance(nullptr);
}

const std::vector<std::string>& GameFacade::coreOrder() {
    static const std::vector<std::string> order = ModelTable::names(ModelTable::When::Core);
    return order;
}

void GameFacade::startup(const std::shared_ptr<rt::MovieClip>& root) {
    ModelTable::registerAll(ModelTable::When::Core, root);
    sendNotification(STARTUP);
}
