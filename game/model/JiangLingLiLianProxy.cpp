#include "model/JiangLingLiLianProxy.h"

#include "event/ReceiveServerEvent.h"
#include "model/JiangLingProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

JiangLingLiLianProxy::JiangLingLiLianProxy() : mvc::Proxy(NAME) {
    serverProxy_ = facade().retrieve<ServerConnectProxy>();
    generals_ = facade().retrieve<JiangLingProxy>();
    user_ = facade().retrieve<UserInfoProxy>();
    registerHandler("receiveCultivateGeneral", [this](const Json& r) { receiveCultivateGeneral(r); });
    registerHandler("receiveCultivateTime", [this](const Json& r) { receiveCultivateTime(r); });
    registerHandler("receiveCleanCultivateTime", [this](const Json& r) { receiveCleanCultivateTime(r); });
}

void JiangLingLiLianProxy::send(Json request, const std::string& handler) {
    if (!serverProxy_) return;
    serverProxy_->sendServerCommand(std::move(request), {.proxyName = NAME, .handlerName = handler});
}

void JiangLingLiLianProxy::SendCultivateGeneral(const Json& gid) {
    asked_ = gid;
    send({{"option", "social"}, {"task", "getPracticeInfo"}, {"generalid", gid}}, "receiveCultivateGeneral");
}

void JiangLingLiLianProxy::sendGetCultivateTime(const Json& gid) {
    send({{"option", "city"}, {"task", "lllqsh"}, {"gid", gid}}, "receiveCultivateTime");
}

void JiangLingLiLianProxy::sendCleanCultivateTime(const Json& gid) {
    send({{"option", "city"}, {"task", "mllcd"}, {"gid", gid}}, "receiveCleanCultivateTime");
}

void JiangLingLiLianProxy::receiveCultivateGeneral(const Json& reply) {
    if (status(reply) != 0) return;
    data = reply;
    level = nullptr;
    if (generals_) {
        const auto& list = generals_->workingGenerals;
        if (generals_->curIndex >= 0 && static_cast<size_t>(generals_->curIndex) < list.size())
            level = field(*list[static_cast<size_t>(generals_->curIndex)], "jb");
        generals_->updateGenProperty(asked_, "sfll", 1);
    }
    sendNotification(ReceiveServerEvent::RECEIVE_CULTIVATE_GENERAL);
}

void JiangLingLiLianProxy::receiveCultivateTime(const Json& reply) {
    if (status(reply) == 0) sendNotification(ReceiveServerEvent::RECEIVE_CULTIVATE_COLDTIME, reply);
}

void JiangLingLiLianProxy::receiveCleanCultivateTime(const Json& reply) {
    if (status(reply) != 0) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    if (user_ && carries(reply, "yp")) user_->yl = asUint(reply, "yp");
    sendNotification(ReceiveServerEvent::RECEIVE_CULTIVATE_CLEAN_COLDTIME, Json(field(reply, "status")));
}
