/*
 * Keeps the guide's progress flags in step with the login text, events in the game and the server.
 * init fills the flags, showQuest and finishQuest set those tied to an id, and setRemoteStatus
 * sends a list whose reply returns by handler name to setRemoteStatusHandle. That handler takes
 * the flags from reported_, not from the reply, then sets and announces them.
 */
#include "model/StatusProxy.h"

#include <utility>

#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

namespace {

// Quests whose details, when they arrive, set a flag.
const std::pair<uint32_t, int> kQuestFlags[] = {{1001500, 3}, {1001507, 4}, {1001502, 5}};
// Goals whose claimed reward sets a flag.
const std::pair<uint32_t, int> kGoalFlags[] = {{5002030, 0}, {5002031, 1}, {5002032, 2},
                                               {5001001, 3}, {5002033, 4}, {5003001, 5},
                                               {5003002, 6}, {5003003, 7}, {5003007, 8}};
// Needs its own row in kGoalFlags, since finishQuest compares it only after a row has matched.
constexpr uint32_t kMainGoal = 5001001;

} // namespace

StatusProxy::StatusProxy() : mvc::Proxy(NAME), scripts_(buildScripts()) {
    registerHandler("setRemoteStatusHandle", [this](const Json& r) { setRemoteStatusHandle(r); });
}

void StatusProxy::init(const Json& xwzt) {
    gameProxy = facade().retrieve<GameProxy>(GameProxy::NAME);
    cityProxy = facade().retrieve<CityInfoProxy>(CityInfoProxy::NAME);
    userProxy = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    bagProxy = facade().retrieve<BackageProxy>(BackageProxy::NAME);
    if (xwzt.is_null()) return;
    std::string text = rt::toText(xwzt);
    // A short text leaves the flags past its end as they were: "102" sets flags 0 to 2 to 1, 0 and
    // 2. A character that is no digit counts as 0.
    for (size_t i = 0; i < text.size() && i < flags_.size(); ++i)
        flags_[i] = (text[i] >= '0' && text[i] <= '9') ? text[i] - '0' : 0;
}

// Numbers below 0 and from 35 to 999 belong to neither store: setting one does nothing, and
// getStatus gives 0 for it.
void StatusProxy::setStatus(int flag, bool on) {
    if (flag >= 0 && flag < FLAG_COUNT) {
        flags_[static_cast<size_t>(flag)] = on ? 1 : 0;
    } else if (flag >= FIRST_LOCAL_FLAG) {
        localFlags_[flag] = on ? 1 : 0;
    }
}

int32_t StatusProxy::getStatus(int flag) const {
    if (flag >= 0 && flag < FLAG_COUNT) return flags_[static_cast<size_t>(flag)];
    auto it = localFlags_.find(flag);
    return it == localFlags_.end() ? 0 : it->second;
}

// Flags 3, 4 and 5 also have goals in kGoalFlags, so a quest's details or a goal's reward,
// whichever comes first, sets them.
void StatusProxy::showQuest(const Json& questId) {
    for (const auto& [quest, flag] : kQuestFlags)
        if (replyfields::sameId(Json(quest), questId)) setStatus(flag, true);
}

void StatusProxy::finishQuest(const Json& goalId) {
    for (const auto& [goal, flag] : kGoalFlags) {
        if (!replyfields::sameId(Json(goal), goalId)) continue;
        setStatus(flag, true);
        if (goal == kMainGoal) startTishi(Json(goal));
        return;
    }
}

// A report goes out only while one of its flags is unset, and only the report sent
// is remembered: its reply marks the flags it was sent for.
void StatusProxy::setRemoteStatus(const std::vector<int>& flags) {
    std::string keys;
    bool unset = false;
    for (int flag : flags) {
        unset |= getStatus(flag) == 0;
        if (!keys.empty()) keys += ",";
        // Keys count from 1 while flags count from 0: flags 0 and 3 go out as "1,4". Widening
        // first keeps the addition from overflowing int.
        keys += std::to_string(static_cast<int64_t>(flag) + 1);
    }
    // An empty list has no unset flag either, so it sends nothing.
    if (!unset) return;
    auto connection = facade().retrieve<ServerConnectProxy>();
    if (!connection) return;
    reported_ = flags;
    connection->sendServerCommand(Json{{"option", "role"}, {"task", "sstt"}, {"keys", keys}},
                                  {.proxyName = NAME, .handlerName = "setRemoteStatusHandle"});
}

// A refusal marks nothing, so the next call reports again.
void StatusProxy::setRemoteStatusHandle(const Json& reply) {
    if (replyfields::status(reply) != 0) {
        const auto message = replyfields::asOptText(reply, "message");
        if (message && !message->empty()) stage::showAlert({.msg = *message});
        return;
    }
    Json marked = Json::array();
    for (int flag : reported_) {
        setStatus(flag, true);
        marked.push_back(flag);
    }
    sendNotification(ReceiveServerEvent::SET_REMOTE_STATUS, marked);
}
