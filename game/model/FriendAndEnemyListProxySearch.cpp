// The player search of the social lists' model.
#include <cmath>

#include "event/ReceiveServerEvent.h"
#include "lang/model/FriendAndEnemyListProxyLang.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

constexpr int32_t kByName = 0;
constexpr int32_t kById = 1;
constexpr double kNobody = 1001;

// Ids are compared by numeric value, names as exact text. A kind other than these two never counts
// as the player's own.
bool isOwn(const std::string& text, int32_t kind, const UserInfoProxy& user) {
    if (kind == kById) return rt::toNumber(Json(text)) == static_cast<double>(user.playerId);
    return kind == kByName && text == user.nickname;
}

} // namespace

void FriendAndEnemyListProxy::registerSearchHandlers() {
    registerHandler("searchFriendH", [this](const Json& r) { searchFriendH(r); });
}

void FriendAndEnemyListProxy::searchFriendS(const std::string& text, int32_t kind, int32_t page) {
    if (text.empty()) {
        stage::showAlert({.msg = FriendAndEnemyListProxyLang::sssr});
        return;
    }
    auto user = facade().retrieve<UserInfoProxy>();
    // Without user data the check is skipped and the search goes out.
    if (user && isOwn(text, kind, *user)) {
        stage::showAlert({.msg = FriendAndEnemyListProxyLang::srcw});
        return;
    }
    // Checked before the search is remembered: send() would drop the request silently, and ssStr
    // and ssType would then describe a search that never went out.
    if (!facade().retrieve<ServerConnectProxy>()) return;
    ssStr = text;
    ssType = kind;
    // The name goes raw: the connection encodes every value once.
    send(Json{{"option", "social"}, {"task", "sslj"}, {"type", kind}, {"tun", text}, {"page", page}},
         "searchFriendH");
}

void FriendAndEnemyListProxy::searchFriendH(const Json& reply) {
    // The reply does not say what was searched, so the wording follows the kind remembered from
    // the last search sent.
    const std::string& nobody =
        ssType == kById ? FriendAndEnemyListProxyLang::wzd2 : FriendAndEnemyListProxyLang::wzd1;
    const double code = status(reply);
    // Only the alert is shown; the former results and their paging stay, and no notification is
    // sent.
    if (code == kNobody) {
        stage::showAlert({.msg = nobody});
        return;
    }
    if (code != 0) {
        // Refused otherwise: the results the screens hold stay.
        showMessage(reply);
        return;
    }
    resultList = asList(reply, "lj");
    Paging& results = pagings_[kResultList];
    // The server counts pages from 1 and this list from 0, so curpage 3 is stored as 2. The page
    // count is not shifted: with 5 pages the last one is 4. The key is spelled curpage here, not
    // curPage as in the other lists.
    results.page = rt::subSat(rt::clampToInt(field(reply, "curpage")), 1);
    results.max = rt::clampToInt(field(reply, "totalPage"));
    // A successful reply without entries gets the same alert, but the list is now empty and the
    // screens are still notified.
    if (resultList.empty()) stage::showAlert({.msg = nobody});
    sendNotification(ReceiveServerEvent::RECEIVE_GET_SEARCH_NEIBOR_LIST);
}
