#pragma once
// The seasoning model: the seasoning of one general at a time (the subject), the
// pages of friends that can be invited to help it, and the seasoning commands:
// the information, its cool-down and the clearing of it, the friend pages, the
// invitations, and the free and the paid seasoning. A general whose information
// came is marked under seasoning in the generals model.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class JiangLingProxy;
class UserInfoProxy;
class ServerConnectProxy;

class JiangLingLiLianProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "JiangLingLiLianProxy";
    // A page of invitable friends: one list shared by the current page and the
    // cache, so a mark made on the page shown stays in the page kept.
    using Page = std::shared_ptr<Json>;

    JiangLingLiLianProxy();

    // The information of the general of that id; its cool-down; clearing it.
    void SendCultivateGeneral(const Json& gid);
    void sendGetCultivateTime(const Json& gid);
    void sendCleanCultivateTime(const Json& gid);
    // The rest act on the subject. {page}: from the cache when it holds the page.
    void sendCultivateFriendList(const Json& args);
    // {toplayersid: one jsid or several joined by ",", page}.
    void sendAskFriendForHelpCultivate(const Json& args);
    void sendStartCultivateGeneral();
    void sendStartPayCultivateGeneral();

    void receiveCultivateGeneral(const Json& reply);
    void receiveCultivateFriendList(const Json& reply);
    void receiveAskFriendForHelpCultivate(const Json& reply);
    void receiveStartCultivateGeneral(const Json& reply);
    void receiveStartPayCultivateGeneral(const Json& reply);
    void receiveCleanCultivateTime(const Json& reply);
    void receiveGetCultivateTime(const Json& reply);

    // The helps given so far: the positive `s` of the invited friends.
    int32_t getYyqhyrc() const;

    // The subject, as the last information with status 0 left it.
    int32_t wjid = 0;
    std::string mc;
    std::string tx;
    int32_t zy = 0;
    int32_t lv = 0;   // the level of the general selected in the generals model
    int32_t tf = 0;   // talent, seasonings included
    int32_t llcs = 0; // seasonings done
    int32_t jj = 0;   // military rank
    int32_t llrs = 0; // helps needed for the next seasoning
    int32_t gj = 0, fy = 0, tl = 0, mj = 0;
    int32_t gj_a = 0, fy_a = 0, tl_a = 0, mj_a = 0;
    int32_t color = 0, star = 0;
    // The friends invited for this seasoning (records); null before any came.
    Json yyqhy;

    // The invitable friends: the current page, their number over all pages, the
    // pages fetched since the cache was emptied, the page last asked of the server.
    Page kyqhy = std::make_shared<Json>(Json::array());
    int32_t kyqhysl = 0;
    std::map<int32_t, Page> kyqhyCache;
    int32_t tempPage = 0;

  private:
    void send(Json request, const std::string& handler, bool generalsOverlay = false);
    void takeSubject(const Json& reply);
    void seasoned(const Json& reply, const std::string& notification);

    std::shared_ptr<ServerConnectProxy> serverProxy_;
    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<UserInfoProxy> user_;
};
