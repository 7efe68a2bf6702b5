/*
 * Holds the single facade and starts the game's models through it. The first getInstance call
 * builds the facade, whose constructor also makes it the instance of the mvc base; startup then
 * fills it from the model table and sends the notification that sets the rest going.
 */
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
    // Clearing comes first, while the base still points at this facade.
    clear();
    mvc::Facade::setInstance(nullptr);
}

const std::vector<std::string>& GameFacade::coreOrder() {
    // Taken from the table once, on the first call; later changes to the table do not show here,
    // though startup does follow them.
    static const std::vector<std::string> order = ModelTable::names(ModelTable::When::Core);
    return order;
}

const std::vector<std::string>& GameFacade::applicationNames() {
    // Kept by hand: a name added to the header appears here only when it is listed too.
    static const std::vector<std::string> names{
        STARTUP,
        EXIT,
        SWITCH_WINDOW,
        UPDATE_CLIP,
        SWITCH_TO_ROOT,
        DISABLE_ALL_FOCUS,
        ENABLE_ALL_FOCUS,
        ALERT_OK,
        ALERT_CANCEL,
        CREATE_ROLE_OK,
        ROLE_UPGRADE,
        ADD_TXT_LINK,
        CAOZUO_OK,
        SHOW_LOADING,
        HIDE_LOADING,
        RENDER_OK,
        ON_PRESS,
        START_TISHI,
        SHOW_TIP,
        SECOND_TIMER,
        YP_BZ,
        YB_BZ,
        TQ_BZ,
        REMOVE_ALL_TWEEN,
        GO_QV_CENTER,
        BACK_TO_LOGIN,
        SDK_PAY,
        JIE_JIE,
        ZHAN_LING,
        CHE_FANG,
        CHANGE_FANGHOU_WJ,
        FAN_JI,
        RECEIVE_WORLD_MSG,
        SEND_MSG_SUCCESS,
        FERESH_WORLD_MSG,
        PING_BI_CHAT,
        JUBAO_CHAT,
        START_PRIVATE_CHAT,
        CHAT_PINGBI_LIST,
        CANCEL_PINGBI_CHAT,
        CHAT_CHONGMING,
        CHAT_FRIEND,
    };
    return names;
}

void GameFacade::startup(const std::shared_ptr<rt::MovieClip>& root) {
    // Registration must come first, since the stage mediator is itself a core entry and would
    // otherwise miss the notification.
    ModelTable::registerAll(ModelTable::When::Core, root);
    sendNotification(STARTUP);
}
