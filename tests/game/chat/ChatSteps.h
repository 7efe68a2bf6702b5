#pragma once
// The chat for screen tests: the home city of the level-12 player 500123 (宋江),
// chat lines and pages as the server sends them, the chat opened from the home
// city with its first page answered, and short readers of the rows.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/home/HomeSteps.h"
#include "view/ChatMediator.h"
#include "view/FriendChatChooserMediator.h"
#include "view/PrivateChatChooserMediator.h"

class ChatSteps : public HomeSteps {
  public:
    static rt::Json line(const rt::Json& pid, const std::string& mc, const std::string& nr,
                         const rt::Json& with = rt::Json::object()) {
        rt::Json l{{"pid", pid}, {"mc", mc}, {"nr", nr}, {"dt", "10:0" + std::to_string(nr.size() % 10)}};
        l.update(with);
        return l;
    }
    // The player's own line: on the private tab it names its recipient.
    static rt::Json own(const std::string& nr, const std::string& to = "") {
        rt::Json l = line(600001, "我", nr);
        if (!to.empty()) l["to"] = to;
        return l;
    }
    static rt::Json page(int lx, const rt::Json& lines, int dqys = 1, int zys = 1,
                         const rt::Json& with = rt::Json::object()) {
        rt::Json p{{"status", 0}, {"lx", lx}, {"dqys", dqys}, {"zys", zys}, {"xslxx", 0}, {"ltlist", lines}};
        p.update(with);
        return p;
    }
    static rt::Json worldPage(int dqys = 1, int zys = 1) {
        return page(0, rt::Json::array({line(600002, "鲁智深", "洒家来也"), line(600003, "武松", "打虎去")}), dqys,
                    zys);
    }
    static rt::Json privatePage() {
        return page(2, rt::Json::array({line(600001, "林冲", "哥哥好"), own("兄弟好", "林冲")}));
    }
    // A picker's list of n players from id 600101 on.
    static rt::Json players(int n, int dqys = 1, int zys = 1, const std::string& name = "") {
        rt::Json list = rt::Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back({{"pid", 600100 + i},
                            {"mc", name.empty() ? "好汉" + std::to_string(i) : name},
                            {"dj", 20 + i},
                            {"vip", i % 3}});
        return {{"status", 0}, {"dqys", dqys}, {"zys", zys}, {"lj", list}};
    }

  protected:
    void SetUp() override {
        HomeSteps::SetUp();
        ChatMediator::lstmsg.clear();
        ChatMediator::lsgtime = 0;
        PrivateChatChooserMediator::mc.clear();
        chatLog = listen({GameFacade::RECEIVE_WORLD_MSG, GameFacade::FERESH_WORLD_MSG, GameFacade::SEND_MSG_SUCCESS,
                          "startLinkMenu", ReceiveServerEvent::CHATFRIEND_CHOOSED, ReceiveServerEvent::CHAT_CHOOSED},
                         "ChatLog");
    }

    // The home city, then the chat from its button with this first page.
    void openChat(const rt::Json& first = worldPage()) {
        openHome();
        tap(at("btnChat"));
        ASSERT_EQ(task(), "ltjl");
        ASSERT_EQ(param("lx"), "0");
        reply(first);
        ASSERT_TRUE(chat());
    }
    // The chat on its private tab.
    void openPrivate(const rt::Json& page = privatePage()) {
        openChat();
        tap(w("type2Btn"));
        ASSERT_EQ(task(), "ltjl");
        ASSERT_EQ(param("lx"), "2");
        reply(page);
        ASSERT_TRUE(find("r.VipChat"));
    }
    // Types a message and taps send on the tab on show.
    void send(const std::string& text) {
        const std::string tab = find("r.VipChat") ? "r.VipChat." : "r.WorldChat.";
        setText(tab + "txtMsg", text);
        tap(tab + "btnSend");
    }
    // The friend picker opened from the private tab with this list.
    void openFriends(const rt::Json& list) {
        tap(v("btnHY"));
        ASSERT_EQ(task(), "hqlthyxx");
        reply(list);
    }

    // Time passes with the chat open: each poll is answered with the page asked for,
    // its lines gone.
    void passTime(double ms) {
        while (ms > 0) {
            const double step = std::min(ms, 1000.0);
            advance(step);
            ms -= step;
            if (pending() && task() == "ltjl")
                reply({{"status", 0}, {"lx", rt::toInt(rt::Json(param("lx")))}, {"dqys", rt::toInt(rt::Json(param("ym")))},
                       {"zys", chat() ? chat()->totalPage() : 1}});
        }
    }
    bool enabled(const std::string& path) const {
        auto* button = dynamic_cast<rt::SimpleButton*>(need(path));
        return button && button->enabled();
    }

    static std::shared_ptr<ChatMediator> chat() {
        return facade().retrieveMediatorAs<ChatMediator>(ChatMediator::NAME);
    }
    static std::string w(const std::string& path) { return "r.WorldChat." + path; }
    static std::string v(const std::string& path) { return "r.VipChat." + path; }
    static std::string fp(const std::string& path) { return "p.friendChooser." + path; }
    static std::string np(const std::string& path) { return "p.chatChooser." + path; }

    // The header's text as the player reads it, its markup gone.
    std::string headOf(const std::string& tab, int i) const {
        auto* head = field(tab + "headTxt" + std::to_string(i));
        return head ? head->shownText() : std::string();
    }
    std::string htmlOf(const std::string& path) const {
        auto* f = field(path);
        return f ? f->htmlText() : std::string();
    }
    // Which rows show ("1" shown), and of them which have a visit button and a tap area.
    std::string rows(const std::string& tab, const char* stem = "headTxt", const char* tail = "") const {
        std::string out;
        for (int i = 0; i < ChatMediator::ROWS; ++i)
            out += shown(tab + stem + std::to_string(i) + tail) ? "1" : "0";
        return out;
    }
    size_t sent() const { return http().requests().size(); }
    std::string lastToast() const {
        const rt::Json body = pressed->last(GameFacade::CAOZUO_OK);
        return body.is_string() ? body.get<std::string>() : "";
    }

    std::shared_ptr<NotificationLog> chatLog;
};
