/*
 * Fetches quests, goals, activity boxes and events from the server, enters the rewards they bring
 * into the user, bag and other models, and notifies the screens. Quest rows and details meet in
 * rwData, a cache keyed by quest id, which lets a quest be shown without a new request. Events are
 * fetched once and paged locally, while quest pages come from the server; both use the same
 * curPage and totalPage. Claims depend on state left by an earlier call: tempRwid for a quest,
 * boxId for a box, huodongObj for an event.
 */
#include "model/RenwuProxy.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/RenwuProxyLang.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/JiangLingProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = RenwuProxyLang;

namespace {

Json quests(const char* task) {
    return Json{{"option", "quests"}, {"task", task}};
}

// Whole numbers of a reply held at the ends of the 32-bit range.
int32_t whole(const Json& record, const char* key) {
    return rt::clampToInt(asNumber(record, key));
}

bool opened(const Json& state) {
    return rt::toNumber(state) == 1;
}

} // namespace

// The user, general and status proxies are looked up once, here. One that is not registered yet
// stays null, which is why later code tests these pointers; only the connection is looked up
// again, in send().
RenwuProxy::RenwuProxy() : mvc::Proxy(NAME) {
    serverProxy = facade().retrieveProxy(ServerConnectProxy::NAME);
    userProxy = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    jiangLingProxy = facade().retrieve<JiangLingProxy>(JiangLingProxy::NAME);
    statusProxy = facade().retrieve<StatusProxy>(StatusProxy::NAME);
    registerHandler("setRenwuList", [this](const Json& r) { setRenwuList(r); });
    registerHandler("setRenwu", [this](const Json& r) { setRenwu(r); });
    registerHandler("getMubiaoInfoHandler", [this](const Json& r) { getMubiaoInfoHandler(r); });
    registerHandler("setRenwuJL", [this](const Json& r) { setRenwuJL(r); });
    registerHandler("setOpenBox", [this](const Json& r) { setOpenBox(r); });
    registerHandler("setHuodongList", [this](const Json& r) { setHuodongList(r); });
    registerHandler("setHuodongJL", [this](const Json& r) { setHuodongJL(r); });
    registerHandler("setHuodongDH", [this](const Json& r) { setHuodongDH(r); });
}

void RenwuProxy::send(Json request, const std::string& handler) {
    auto connection = std::dynamic_pointer_cast<ServerConnectProxy>(serverProxy);
    if (!connection) connection = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    if (!connection) return;
    connection->sendServerCommand(std::move(request), {.proxyName = NAME, .handlerName = handler});
}

// An id that reads as a number is written back from that number, so 7 and "7" share one cache
// entry. Other ids keep their own text.
std::string RenwuProxy::key(const Json& id) {
    const double n = rt::toNumber(id);
    return std::isnan(n) ? rt::toText(id) : rt::toText(n);
}

// Shows the refusal itself, so callers only have to return. Codes with a meaning or text of their
// own must be tested before this call, or the player would get the general alert.
bool RenwuProxy::refused(const Json& reply) {
    if (status(reply) == 0) return false;
    stage::showRefusal(reply);
    return true;
}

// Returns the rows as the new page and merges them into rwData on the way. A row without an id is
// still listed, but it is not cached.
Json RenwuProxy::takeRows(const Json& rows) {
    Json page = Json::array();
    for (const Json& row : records(rows)) {
        page.push_back(row);
        if (!carries(row, "id")) continue;
        const std::string id = key(field(row, "id"));
        if (!rwData.contains(id)) {
            rwData[id] = row;
            continue;
        }
        // Later sightings refresh the progress only: the name and the rewards stay.
        Json& cached = rwData[id];
        cached["rwjd"] = field(row, "rwjd");
        cached["status"] = field(row, "status");
    }
    return page;
}

// ---- the quest list ----

void RenwuProxy::getRenwuList(bool again) {
    Json request = quests(again ? "reGetRWList" : "getRWList");
    request["page"] = curPage;
    request["type"] = 1;
    send(std::move(request), "setRenwuList");
}

void RenwuProxy::setRenwuList(const Json& reply) {
    const double code = status(reply);
    // Stands for an empty list, not an error: page 1 of 1 without rows, and the screen is still
    // notified. A real refusal keeps the page shown before.
    if (code == 1021) {
        curPage = 1;
        totalPage = 1;
        renwuArr = Json::array();
    } else if (refused(reply)) {
        return;
    } else {
        curPage = asNumber(reply, "curPage");
        totalPage = asNumber(reply, "totalPage");
        renwuArr = takeRows(field(reply, "rw"));
    }
    sendNotification(RECEIVE_RENWU_LIST);
}

// ---- showing a quest or goal ----

void RenwuProxy::getRenwu(const Json& id, int finish, bool hyb) {
    // A cached quest is shown at once; finish has no effect then, and tempRenwuId keeps the id of
    // the last quest asked from the server.
    if (auto cached = rwData.find(key(id)); cached != rwData.end()) {
        renwuObj = *cached;
        sendNotification(RECEIVE_RENWU, Json(hyb));
        return;
    }
    tempRenwuId = id;
    Json request = quests("getRWInfo");
    request["id"] = id;
    if (finish == 1) request["ht"] = 1;
    send(std::move(request), "setRenwu");
}

void RenwuProxy::setRenwu(const Json& reply) {
    // A refused detail is no quest to show: nothing is cached and no pop-up opens.
    if (status(reply) != 0) {
        stage::showAlert({.msg = asOptText(reply, "message"), .tag = "renwuJL"});
        return;
    }
    const Json& id = carries(reply, "id") ? field(reply, "id") : tempRenwuId;
    Json& entry = rwData[key(id)];
    if (!entry.is_object()) entry = Json::object();
    // Copies only what the reply has, so values cached from the list, such as the status, survive
    // a detail that lacks them.
    for (const char* k : {"rwjl", "name", "rwjd"})
        if (carries(reply, k)) entry[k] = field(reply, k);
    entry["id"] = id;
    renwuObj = reply;
    if (statusProxy) statusProxy->showQuest(tempRenwuId);
    sendNotification(RECEIVE_RENWU);
}

// ---- goal information ----

void RenwuProxy::getMubiaoInfo() {
    send(quests("hqmbxx"), "getMubiaoInfoHandler");
}

void RenwuProxy::getMubiaoInfoHandler(const Json& reply) {
    sendNotification(ReceiveServerEvent::RECEIVE_MUBIAO_INFO, reply);
}

// ---- claiming a reward ----

void RenwuProxy::getRenwuJL(const Json& id, double page, bool hyb) {
    tempRwid = rt::clampToInt(rt::toNumber(id));
    Json request = quests("OnAward");
    request["id"] = id;
    // An open board overrides the argument: with the board on page 3 and page given as 1, the
    // request says 3. Without the board a positive page is sent, and 0 or less sends none.
    if (facade().hasMediator(BOARD))
        request["page"] = curPage;
    else if (page > 0)
        request["page"] = page;
    if (hyb) request["hyb"] = 1;
    send(std::move(request), "setRenwuJL");
}

void RenwuProxy::setRenwuJL(const Json& reply) {
    const double code = status(reply);
    if (code == 1001) {
        stage::showAlert({.msg = L::lang1, .tag = "beibaoyiman"});
        return;
    }
    // Only status 0 grants the reward; every other refusal reads as 1002 does.
    if (code != 0) {
        stage::showAlert({.msg = asOptText(reply, "message"), .tag = "renwuJL"});
        return;
    }
    if (statusProxy) statusProxy->finishQuest(Json(tempRwid));
    // Kind 1 is a quest; everything else is paid as a goal, with 2 and the remaining kinds
    // differing only in the notification.
    const int32_t kind = rt::toInt(field(reply, "lx"));
    if (kind == 1) {
        questReward(reply);
    } else {
        goalReward(reply);
        sendNotification(kind == 2 ? ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI
                                   : ReceiveServerEvent::RECEIVE_ZIMUBIAO_JIANGLI,
                         reply);
    }
    sendNotification(asNumber(reply, "upgrade") == 1 ? GameFacade::ROLE_UPGRADE : GameFacade::RENDER_OK);
}

// The experience of a reward: with a level-up the rest of the old level counts too,
// and the new level's record comes with it. Gives the toast's part.
std::string RenwuProxy::takeExperience(const Json& reply) {
    if (!carries(reply, "jy") || !userProxy) return {};
    const double jy = asNumber(reply, "jy");
    const double before = userProxy->jingyan;
    double gained = jy - before;
    if (asNumber(reply, "upgrade") == 1) {
        // With 80 of 100 points before and jy at 30 after the level-up, the gain is 100 - 80 + 30
        // = 50. This needs the old level's xjjy, so it must stay above the line that replaces it.
        // Without a level-up, 80 to 95 is simply 15.
        gained = static_cast<double>(userProxy->xjjy) - before + jy;
        if (jiangLingProxy && carries(reply, "lsdj")) jiangLingProxy->lsdj = asNumber(reply, "lsdj");
        if (carries(reply, "tqzzl")) userProxy->tqzzl = asNumber(reply, "tqzzl");
        if (carries(reply, "xjjy")) userProxy->xjjy = asUint(reply, "xjjy");
        if (carries(reply, "level")) userProxy->level = asUint(reply, "level");
        if (carries(reply, "jlsx")) userProxy->jlsx = asUint(reply, "jlsx");
        if (carries(reply, "jzzt"))
            if (auto city = facade().retrieve<CityInfoProxy>()) city->jzzt = split(asText(reply, "jzzt"), ',');
    }
    userProxy->jingyan = asUint(reply, "jy");
    return Lang::sprintf(L::lang2, rt::clampToInt(gained));
}

// A vip of 0 or less leaves the level alone, and the gift boxes are replaced only by an array, so
// a reply without them does no harm to either.
void RenwuProxy::takeBagAndVip(const Json& reply) {
    if (carries(reply, "list"))
        if (auto bag = facade().retrieve<BackageProxy>()) bag->setList(field(reply, "list"));
    if (!userProxy) return;
    // A rise makes the city record fetch the daily gift boxes anew.
    if (const int32_t vip = whole(reply, "vip"); vip > 0) userProxy->setVipLevel(vip);
    if (field(reply, "bxlist").is_array()) userProxy->bxlist = field(reply, "bxlist");
}

void RenwuProxy::questReward(const Json& reply) {
    std::string text;
    // Activity grows by a step only while it is below the maximum; once there, neither the count
    // nor the toast gets one.
    if (dqhyd < MAX_ACTIVITY) {
        dqhyd += ACTIVITY_STEP;
        text = Lang::sprintf(L::lang10, ACTIVITY_STEP);
    }
    text += takeExperience(reply);
    if (carries(reply, "tq")) {
        // hqtq is the amount gained and goes into the toast, while tq is the new total and
        // replaces the user's value.
        text += Lang::sprintf(L::lang3, valueOr(reply, "hqtq", 0));
        if (userProxy) userProxy->tq = asUint(reply, "tq");
    }
    if (carries(reply, "curPage")) {
        curPage = asNumber(reply, "curPage");
        totalPage = asNumber(reply, "totalPage");
    }
    if (text.empty()) text = L::lang4;
    renwuArr = takeRows(field(reply, "rw"));
    takeBagAndVip(reply);
    sendNotification(REWU_REFRESH_USERINFO);
    stage::toast(text);
    sendNotification(RECEIVE_RENWU_JIANGLI);
}

// Updates the models without a toast, so the text from takeExperience is dropped. setRenwuJL sends
// the goal's own notification after this returns.
void RenwuProxy::goalReward(const Json& reply) {
    if (const Json& mb = field(reply, "mb"); mb.is_object()) {
        mbTitle = asText(mb, "bt");
        mbtx = asText(mb, "mbiid");
    }
    takeExperience(reply);
    if (carries(reply, "tq") && userProxy) userProxy->tq = asUint(reply, "tq");
    takeBagAndVip(reply);
    sendNotification(REWU_REFRESH_USERINFO);
}

// ---- activity boxes ----

void RenwuProxy::getOpenBox(uint32_t n) {
    boxId = n;
    // Boxes count from 1 and the arrays from 0, so box 3 is read at index 2. For n = 0 the index
    // lands past the end of bxzt and the opened test is skipped.
    const size_t at = n > 0 ? n - 1 : bxzt.size();
    if (at < bxzt.size() && opened(bxzt[at])) {
        stage::toast(L::lang11);
        return;
    }
    const double threshold = at < djhyd.size() ? rt::toNumber(djhyd[at]) : 0;
    // With activity 40, a threshold of 60 and the contents already known, the cached contents are
    // shown without a request. Unknown contents are asked for even below the threshold, because a
    // refusal brings them too.
    if (boxjl.count(n) && dqhyd < threshold) {
        sendNotification(RECEIVE_RENWUBOX_JIANGLI);
        return;
    }
    Json request = quests("openRWBox");
    request["id"] = n;
    send(std::move(request), "setOpenBox");
}

// A refused box still tells what it gives; only status 0 opens it.
void RenwuProxy::setOpenBox(const Json& reply) {
    if (carries(reply, "boxjl")) boxjl[boxId] = field(reply, "boxjl");
    if (status(reply) == 0) {
        if (carries(reply, "list"))
            if (auto bag = facade().retrieve<BackageProxy>()) bag->setList(field(reply, "list"));
        if (const int32_t sw = whole(reply, "sw"); sw != 0 && userProxy) userProxy->shengwang = sw;
        // Makes the next getOpenBox for this box stop at its toast. The range test keeps box 0 and
        // numbers beyond the list from writing outside bxzt.
        if (boxId > 0 && boxId <= bxzt.size()) bxzt[boxId - 1] = 1;
    }
    sendNotification(RECEIVE_RENWUBOX_JIANGLI, field(reply, "status"));
}

// ---- events ----

void RenwuProxy::cutEventPage() {
    static const std::vector<Event> none;
    const auto& all = allHuodongArr ? *allHuodongArr : none;
    const size_t count = all.size();
    totalPage = count == 0 ? 1 : static_cast<double>((count + EVENTS_PER_PAGE - 1) / EVENTS_PER_PAGE);
    // Pages count from 1, and a curPage below 1 is cut as the first page. Supposing 4 events to a
    // page, 9 events make (9 + 3) / 4 = 3 pages, and page 3 runs from index 8 to 9. A page past
    // the end comes out empty.
    const double first = std::max(0.0, std::floor(curPage) - 1) * EVENTS_PER_PAGE;
    const size_t from = first >= static_cast<double>(count) ? count : static_cast<size_t>(first);
    const size_t to = std::min(count, from + EVENTS_PER_PAGE);
    huodongArr.assign(all.begin() + static_cast<std::ptrdiff_t>(from),
                      all.begin() + static_cast<std::ptrdiff_t>(to));
}

void RenwuProxy::getHuodongList() {
    // Unset means not fetched yet. A list that was fetched but is empty counts as set, so paging
    // through it sends no further request.
    if (!allHuodongArr) {
        send(Json{{"option", "hd"}, {"task", "hqhdlb"}}, "setHuodongList");
        return;
    }
    cutEventPage();
    sendNotification(RECEIVE_HUODONG_LIST);
}

void RenwuProxy::setHuodongList(const Json& reply) {
    const double code = status(reply);
    if (code == 1021) {
        curPage = 1;
        totalPage = 1;
        allHuodongArr.emplace();
    } else if (code != 0) {
        stage::showAlert({.msg = Lang::sprintf(L::lang5, field(reply, "status"))});
        return;
    } else {
        allHuodongArr.emplace();
        // Events are held by shared pointer, so huodongObj, the page and the whole list refer to
        // the same record and a change through one shows in the others.
        for (const Json& event : records(reply, "hdlist"))
            allHuodongArr->push_back(std::make_shared<Json>(event));
    }
    cutEventPage();
    sendNotification(RECEIVE_HUODONG_LIST);
}

void RenwuProxy::getHuodong(size_t index) {
    if (index >= huodongArr.size()) return;
    huodongObj = huodongArr[index];
    sendNotification(RECEIVE_HUODONG);
}

void RenwuProxy::getHuodongJL(const Json& id) {
    send(Json{{"option", "hd"}, {"task", "lqhdjl"}, {"hdid", id}}, "setHuodongJL");
}

// The reply is applied to huodongObj, not looked up by this id, so the event has to be opened with
// getHuodong first.
void RenwuProxy::getHuodongDH(const Json& id) {
    send(Json{{"option", "hd"}, {"task", "dhdj"}, {"exid", id}}, "setHuodongDH");
}

void RenwuProxy::setHuodongJL(const Json& reply) {
    const double code = status(reply);
    if (code == 1001) {
        stage::showAlert({.msg = L::lang6});
        return;
    }
    if (refused(reply)) return;
    stage::toast(L::lang7);
    updateEvent(reply);
}

void RenwuProxy::setHuodongDH(const Json& reply) {
    const double code = status(reply);
    if (code == 1001 || code == 1002) {
        stage::showAlert({.msg = code == 1001 ? L::lang6 : L::lang8});
        return;
    }
    if (refused(reply)) return;
    stage::toast(L::lang9);
    updateEvent(reply);
}

void RenwuProxy::updateEvent(const Json& reply) {
    if (userProxy) {
        if (carries(reply, "tq")) userProxy->tq = asUint(reply, "tq");
        if (carries(reply, "yp")) userProxy->yl = asUint(reply, "yp");
        if (carries(reply, "yb")) userProxy->yb = asUint(reply, "yb");
        if (carries(reply, "jl")) userProxy->setJunliang(asUint(reply, "jl"));
        if (carries(reply, "sw")) userProxy->shengwang = whole(reply, "sw");
    }
    if (carries(reply, "list"))
        if (auto bag = facade().retrieve<BackageProxy>()) bag->setList(field(reply, "list"));
    // The default of -1 keeps a missing lq apart from 0, which would otherwise reset the event's
    // mark.
    const double lq = asNumberOr(reply, "lq", -1);
    if (lq == 1 && huodongObj) (*huodongObj)["lq"] = 1;
    if (lq == 0 && huodongObj) {
        (*huodongObj)["lq"] = 0;
        sendNotification(RECEIVE_HUODONG_LIST);
    }
    if (asNumber(reply, "sc") != 1) return;
    if (allHuodongArr && huodongObj) {
        auto& all = *allHuodongArr;
        // This reference stays valid after the erase, because huodongObj keeps its own share of
        // the event.
        const Json& id = field(*huodongObj, "id");
        auto gone = std::find_if(all.begin(), all.end(), [&](const Event& e) { return sameId(field(*e, "id"), id); });
        if (gone != all.end()) all.erase(gone);
    }
    cutEventPage();
    // Removing the only event on the last page leaves curPage too high. Supposing 4 to a page, 9
    // events become 8, totalPage drops from 3 to 2, and page 2 is cut instead of an empty page 3.
    if (curPage > totalPage) {
        curPage = totalPage;
        cutEventPage();
    }
    sendNotification(RECEIVE_HUODONG_LIST);
}
