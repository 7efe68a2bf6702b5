#pragma once
// The military intelligence for screen tests: the home city of 宋江 (500123),
// entries of both lists, the list replies, the screen opened from the home city
// with its first list answered, and what a row shows as the player reads it.
#include <string>
#include <vector>

#include "game/territory/ResPointSteps.h"
#include "view/AlertWindowMediator.h"
#include "view/JunQingMediator.h"

class JunQingSteps : public ResPointSteps {
  public:
    // 2024-07-01 10:33:20 UTC, the server time of the replies.
    static constexpr double kNow = 1719830000;

    // An entry of kind lx: general "将<jqid>" of 高俅's point marching for 30
    // minutes, made ten minutes before kNow; fields given replace these.
    static rt::Json entry(int jqid, int lx, const rt::Json& with = rt::Json::object()) {
        rt::Json e{{"jqid", jqid},
                   {"lx", lx},
                   {"rq", (kNow - 600) * 1000},
                   {"zydid", 300 + jqid},
                   {"tuid", 600777},
                   {"zydlx", 1},
                   {"zydj", 3},
                   {"zymc", "大名府"},
                   {"jlid2", 70 + jqid},
                   {"jlmc2", "将" + std::to_string(jqid)},
                   {"wjmc1", "高俅"},
                   {"wjmc2", "扈三娘"},
                   {"ddsj", 1800},
                   {"zssj", -1}};
        e.update(with);
        return e;
    }
    // n marches 1 .. n of that kind.
    static rt::Json entries(int n, int lx = 2) {
        rt::Json list = rt::Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back(entry(i, lx));
        return list;
    }
    static rt::Json ownReply(const rt::Json& list, const rt::Json& with = rt::Json::object()) {
        rt::Json r{{"status", 0}, {"fwqsj", kNow}, {"xwfjq", 0}, {"xdfjq", 0}, {"wfjqlist", list}};
        r.update(with);
        return r;
    }
    static rt::Json enemyReply(const rt::Json& list, const rt::Json& with = rt::Json::object()) {
        rt::Json r{{"status", 0}, {"fwqsj", kNow}, {"xwfjq", 0}, {"xdfjq", 0}, {"dfjqlist", list}};
        r.update(with);
        return r;
    }

  protected:
    void SetUp() override {
        ResPointSteps::SetUp();
        toasts = listen({GameFacade::CAOZUO_OK, GameFacade::YB_BZ}, "IntelLog");
    }

    // The home city, then the intelligence pushed from it with its list answered.
    void openIntel(const rt::Json& answer) {
        openHomeWith();
        pushIntel(answer);
    }
    void pushIntel(const rt::Json& answer) {
        tap("r.userHome.btnJunqing");
        ASSERT_EQ(stack().back(), JunQingMediator::NAME);
        ASSERT_EQ(task(), "wfjq");
        reply(answer);
        ASSERT_TRUE(find("r.junqing_mc")) << "the clip did not come";
    }
    static std::shared_ptr<JunQingMediator> intel() {
        return facade().retrieveMediatorAs<JunQingMediator>(JunQingMediator::NAME);
    }
    static void second(double seconds = 1) { facade().sendNotification(GameFacade::SECOND_TIMER, rt::Json(seconds)); }

    static std::string jq(const std::string& path) { return "r.junqing_mc." + path; }
    static std::string row(int i, const std::string& part = "") {
        return jq("item" + std::to_string(i)) + (part.empty() ? "" : "." + part);
    }
    // The row's message as the player reads it ("-" when the row is hidden).
    std::string message(int i) const {
        if (!shown(row(i))) return "-";
        return textOf(row(i, "_msgTxt"));
    }
    std::string html(int i) const {
        auto* f = field(row(i, "_msgTxt"));
        return f ? f->htmlText() : "";
    }
    // The row's buttons that show: detail, recall, paid recall, speed-up.
    std::string buttons(int i) const {
        std::string out;
        for (const char* b : {"_info_btn", "_back_btn", "_fastback_btn", "_fastgo_btn"})
            out += shown(row(i, b)) ? "1" : "0";
        return out;
    }
    std::string pageText() const { return shown(jq("page")) ? textOf(jq("page._txt")) : "-"; }
    std::string lastToast() const {
        const rt::Json body = toasts->last(GameFacade::CAOZUO_OK);
        return body.is_string() ? body.get<std::string>() : "";
    }
    std::shared_ptr<AlertWindowMediator> openAlert() const {
        return facade().retrieveMediatorAs<AlertWindowMediator>(AlertWindowMediator::NAME);
    }
    std::string alertTag() const {
        auto alert = openAlert();
        return alert && alert->tag().is_string() ? alert->tag().get<std::string>() : "";
    }

    std::shared_ptr<NotificationLog> toasts;
};
