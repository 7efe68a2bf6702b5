#pragma once
// The social lists for screen tests: the home city of the level-12 player 500123
// (宋江, VIP 2), friend, neighbour, enemy and search rows and pages as the server
// sends them, and the request's own fields in order.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ModelTable.h"
#include "game/home/OtherCitySteps.h"
#include "model/FriendAndEnemyListProxy.h"
#include "view/FriendSearchResultMediator.h"
#include "view/FriendsListMediator.h"

class SocialSteps : public OtherCitySteps {
  public:
    // n players from id `from` + 1 on, named prefix + number.
    static rt::Json rows(int n, const std::string& prefix = "友", uint32_t from = 600500,
                         const rt::Json& with = rt::Json::object()) {
        rt::Json list = rt::Json::array();
        for (int i = 1; i <= n; ++i) {
            rt::Json row{{"jsid", from + static_cast<uint32_t>(i)}, {"mc", prefix + std::to_string(i)},
                         {"dj", 20 + i}, {"vip", 0}, {"sex", i % 2}};
            row.update(with);
            list.push_back(row);
        }
        return list;
    }
    // A page of a friend, neighbour or enemy list.
    static rt::Json page(const rt::Json& list, const rt::Json& cur = 1, const rt::Json& total = 1) {
        return {{"status", 0}, {"list", list}, {"curPage", cur}, {"totalPage", total}};
    }
    // A page of search results: `curpage` counts from 1.
    static rt::Json found(const rt::Json& list, const rt::Json& cur = 1, const rt::Json& total = 1) {
        return {{"status", 0}, {"lj", list}, {"curpage", cur}, {"totalPage", total}};
    }

  protected:
    void SetUp() override {
        OtherCitySteps::SetUp();
        FriendsListMediator::defTab = 1;
        FriendsListMediator::firstFriend = true;
        FriendsListMediator::firstNeighbor = true;
        FriendsListMediator::firstBlack = true;
        socialLog = listen({ReceiveServerEvent::RECEIVE_GET_FRIEND_LIST, ReceiveServerEvent::RECEIVE_GET_NEIGHBOR_LIST,
                            ReceiveServerEvent::RECEIVE_GET_BLACK_LIST,
                            ReceiveServerEvent::RECEIVE_GET_SEARCH_NEIBOR_LIST,
                            ReceiveServerEvent::RECEIVE_BE_MY_FRIEND, ReceiveServerEvent::RECEIVE_DELETE_FRIEND,
                            ReceiveServerEvent::RECEIVE_GIVE_GIFT_TO_FRIEND,
                            ReceiveServerEvent::RECEIVE_ASKFOR_GIFT_OK, ReceiveServerEvent::RECEIVE_ROB,
                            ReceiveServerEvent::RECEIVE_OPEN_BOX},
                           "SocialLog");
    }
    // The home city with the model made.
    void openModel() {
        openHome();
        social = ModelTable::ensure<FriendAndEnemyListProxy>();
    }

    // The home city, then the social screen from the more menu's button, on the
    // neighbours tab with this neighbour reply.
    void openSocial(const rt::Json& neighbours = page(rows(3, "邻", 600400))) {
        openHome();
        UserMapOtherMediator::depth = 0;
        tap(at("btnMore"));
        tap(at("menuMc.btnShejiao"));
        ASSERT_EQ(task(), "getRandFriend");
        reply(neighbours);
        ASSERT_TRUE(screen()) << "no social screen";
        social = facade().retrieve<FriendAndEnemyListProxy>();
    }
    // A tab of the social screen, answering its request when it asks.
    void openTab(int tab, const rt::Json& answer) {
        tap(fl("topBtn" + std::to_string(tab)));
        ASSERT_TRUE(pending()) << "tab " << tab << " asked nothing";
        reply(answer);
    }
    static std::shared_ptr<FriendsListMediator> screen() {
        return facade().retrieveMediatorAs<FriendsListMediator>(FriendsListMediator::NAME);
    }
    static std::shared_ptr<FriendSearchResultMediator> results() {
        return facade().retrieveMediatorAs<FriendSearchResultMediator>(FriendSearchResultMediator::NAME);
    }
    static std::string fl(const std::string& path) { return "r.FriendsListMediator." + path; }
    static std::string sr(const std::string& path) { return "r.FriendSearchResultMediator." + path; }
    static std::string typePanel(const std::string& path) { return fl("searchTypePanel." + path); }
    static std::string inputPanel(const std::string& path) { return fl("searchInputPanel." + path); }

    // A row as the player reads it: "-" empty, else name and level, then
    // "V<n>" for a badge, "J" wine, "B" box, "~<feel>" friendship, "!" robbable,
    // "S<frame>" the sex mark.
    std::string rowText(const std::string& row) const {
        if (textOf(row + ".nameTxt").empty()) return "-";
        std::string out = textOf(row + ".nameTxt") + " " + textOf(row + ".lvTxt");
        if (const int vip = frameOf(row + ".vipTxt"); vip > 1) out += " V" + std::to_string(vip - 1);
        const auto mark = [&](const char* child, const char* as) {
            if (find(row + "." + child) && shown(row + "." + child)) out += std::string(" ") + as;
        };
        mark("mcJiu", "J");
        mark("mcBox", "B");
        if (find(row + ".shipBG") && shown(row + ".shipBG")) out += " ~" + textOf(row + ".shipTxt");
        mark("mcDJ", "!");
        if (shown(row + ".sexMc")) out += " S" + std::to_string(frameOf(row + ".sexMc"));
        return out;
    }
    std::vector<std::string> rowsOf(const std::string& base) const {
        std::vector<std::string> out;
        for (int k = 0; k < FriendsListMediator::ROWS; ++k)
            out.push_back(rowText(base + "bar" + std::to_string(k)));
        return out;
    }
    std::vector<std::string> screenRows() const { return rowsOf(fl("")); }
    std::vector<std::string> resultRows() const { return rowsOf(sr("")); }
    // What the pager shows: "<text>" when the page text shows, "<" and ">" the arrows.
    std::string pager(const std::string& base) const {
        std::string out;
        if (shown(base + "prevBtn")) out += "<";
        if (shown(base + "pageTxt")) out += textOf(base + "pageTxt");
        if (shown(base + "nextBtn")) out += ">";
        return out;
    }

    // The pending request's own fields after its task, in order ("key=value").
    std::vector<std::string> ownFields() const {
        std::vector<std::string> out;
        if (!pending()) return out;
        bool after = false;
        for (const auto& [key, value] : pending()->query) {
            if (key == "userId" || key == "loginKey" || key == "jqtgtj" || key == "r" || key == "ssn") break;
            if (after) out.push_back(key + "=" + value);
            after = after || key == "task";
        }
        return out;
    }
    // The top n entries of the screen stack, bottom first.
    std::vector<std::string> top(size_t n) const {
        const auto all = stack();
        return std::vector<std::string>(all.end() - static_cast<long>(std::min(n, all.size())), all.end());
    }
    size_t sent() const { return http().requests().size(); }
    size_t heardSocial(const std::string& name) const { return socialLog->count(name); }
    // What the player was told last: the toast text ("" none).
    std::string lastToast() const {
        const rt::Json body = pressed->last(GameFacade::CAOZUO_OK);
        return body.is_string() ? body.get<std::string>() : std::string();
    }

    std::shared_ptr<FriendAndEnemyListProxy> social;
    std::shared_ptr<NotificationLog> socialLog;
};
