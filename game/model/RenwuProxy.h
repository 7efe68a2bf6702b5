#pragma once
// The quests' model: the daily quests with their cache, today's activity points and
// boxes, the claims of quest and goal rewards, the goal information, the current
// goal and the goal whose reward waits, and the server's events, paged here.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mvc/Mvc.h"

using rt::Json;

class UserInfoProxy;
class JiangLingProxy;
class StatusProxy;

class RenwuProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "RenwuProxy";

    // Notifications of the quest model (value equals name).
    static inline const std::string RECEIVE_RENWU = "RECEIVE_RENWU";
    static inline const std::string RECEIVE_RENWU_LIST = "RECEIVE_RENWU_LIST";
    static inline const std::string RECEIVE_RENWU_JIANGLI = "RECEIVE_RENWU_JIANGLI";
    static inline const std::string REWU_REFRESH_USERINFO = "REWU_REFRESH_USERINFO";
    static inline const std::string RECEIVE_HUODONG_LIST = "RECEIVE_HUODONG_LIST";
    static inline const std::string RECEIVE_HUODONG = "RECEIVE_HUODONG";
    static inline const std::string RECEIVE_RENWUBOX_JIANGLI = "RECEIVE_RENWUBOX_JIANGLI";

    // The quest board's screen: while it is registered a claim names the board's page.
    static inline const std::string BOARD = "RenwuListMediator";
    static constexpr uint32_t MAX_ACTIVITY = 150; // a reward adds activity only below it
    static constexpr uint32_t ACTIVITY_STEP = 5;
    static constexpr size_t EVENTS_PER_PAGE = 5;

    // An event record; the page and the detail share the records of the whole list,
    // so a mark set on the one shown shows on its row too.
    using Event = std::shared_ptr<Json>;

    RenwuProxy();

    // Quest and goal records by id (as text); never cleared.
    Json rwData = Json::object();
    Json renwuArr;   // the current page of quests (records); null until a list came
    Json renwuObj;   // the quest or goal whose completion pop-up is shown
    double curPage = 1;   // of the quest list (the server's) and of the events (counted here)
    double totalPage = 1;
    uint32_t dqhyd = 0;         // today's activity points
    Json djhyd = Json::array(); // activity needed for box 1 to 5, rising
    Json bxzt = Json::array();  // box states, "1" (or 1) opened
    std::map<uint32_t, Json> boxjl; // each box's rewards, by box number
    uint32_t boxId = 0;             // the box asked for last
    std::string mbTitle;            // the current goal's title
    std::string mbtx = "YX009";     // the current goal's icon class
    uint32_t dlqMbId = 0;           // the goal whose reward can be claimed, 0 none
    std::optional<std::vector<Event>> allHuodongArr; // every event; none until fetched
    std::vector<Event> huodongArr;                   // the events of the current page
    Event huodongObj;                                // the event the detail shows

    // Commands (option "quests", the events "hd").
    void getRenwuList(bool again = false);
    // Shows a quest or goal: from the cache at once, else asked of the server
    // (finish 1: as finished). hyb: the claim finishes the quest now.
    void getRenwu(const Json& id, int finish = 0, bool hyb = false);
    void getMubiaoInfo();
    void getRenwuJL(const Json& id, double page = 0, bool hyb = false);
    void getOpenBox(uint32_t n);
    void getHuodongList();
    void getHuodongJL(const Json& id);
    void getHuodongDH(const Json& id);
    // The event at that index of the page becomes the one shown.
    void getHuodong(size_t index);

    // Replies.
    void setRenwuList(const Json& reply);
    void setRenwu(const Json& reply);
    void getMubiaoInfoHandler(const Json& reply);
    void setRenwuJL(const Json& reply);
    void setOpenBox(const Json& reply);
    void setHuodongList(const Json& reply);
    void setHuodongJL(const Json& reply);
    void setHuodongDH(const Json& reply);

    std::shared_ptr<mvc::Proxy> serverProxy;
    std::shared_ptr<UserInfoProxy> userProxy;
    std::shared_ptr<JiangLingProxy> jiangLingProxy;
    std::shared_ptr<StatusProxy> statusProxy;

  private:
    void send(Json request, const std::string& handler);
    // The cache's key of a quest or goal id.
    static std::string key(const Json& id);
    // The rows of a list: each into the cache by its first sighting; the page keeps
    // only the rows that are records.
    Json takeRows(const Json& rows);
    // The parts of a reward shared by quests and goals; the experience part of the
    // toast when asked for.
    std::string takeExperience(const Json& reply);
    void takeBagAndVip(const Json& reply);
    void questReward(const Json& reply);
    void goalReward(const Json& reply);
    void cutEventPage();
    void updateEvent(const Json& reply);
    static bool refused(const Json& reply);

    int32_t tempRwid = 0;  // the reward claim sent last
    Json tempRenwuId;      // the quest or goal asked of the server last
};
