// The recharge records: two rows a page with the pager, the recipient and the state
// of each recharge, and the tabs.
#include "RechargeSteps.h"
#include "plus/android/ChongzhiJLMediator.h"
#include "ui/Page.h"

namespace {

// Null for zt or df leaves the key out altogether, and a message is added only when given. A
// record without df is one the player made for himself, and its row shows his own ID and name.
Json record(const char* name, int amount, Json zt, Json df = nullptr, const char* message = nullptr) {
    Json r{{"mc", name}, {"je", amount}, {"sj", "2024-07-01 20:31"}};
    if (!zt.is_null()) r["zt"] = zt;
    if (!df.is_null()) r["df"] = df;
    if (message) r["message"] = message;
    return r;
}

} // namespace

class RechargeRecords : public RechargeSteps {
  protected:
    void openRecords() {
        stage::switchTo(ChongzhiJLMediator::NAME, stage::ShowLevel::Push);
        settle();
    }
    static constexpr const char* JL = "r.ChongzhijiluUI.";
    // Without a child this is the row's own clip: row(2) is r.ChongzhijiluUI.item2, and row(2,
    // "lxTxt") is the text in it.
    std::string row(int n, const char* child = "") const {
        std::string path = std::string(JL) + "item" + std::to_string(n);
        return *child ? path + "." + child : path;
    }
};

TEST_F(RechargeRecords, AsksForTheFirstPageWithBothRowsHidden) {
    openRecords();
    EXPECT_TRUE(facade().hasProxy(ChongzhiProxy::NAME));
    EXPECT_EQ(task(), "dyczjl");
    EXPECT_EQ(param("ym"), "1");
    EXPECT_EQ(pending()->path, ADDRESS);
    EXPECT_FALSE(shown(row(1)));
    EXPECT_FALSE(shown(row(2)));
    EXPECT_EQ(frame(std::string(JL) + "tabCZ"), 1);
    EXPECT_EQ(frame(std::string(JL) + "tabJL"), 1);
    EXPECT_EQ(stack().back(), ChongzhiJLMediator::NAME);
    EXPECT_EQ(layer("r"), (std::vector<std::string>{"HomeStandIn", "ChongzhijiluUI"}))
        << "until the first reply";

    reply({{"status", 0}, {"zys", 1}, {"page", 1}, {"czjl", {record("神州行充值卡", 100, 1)}}});
    EXPECT_EQ(layer("r"), std::vector<std::string>{"ChongzhijiluUI"});
    EXPECT_TRUE(shown(row(1)));
    EXPECT_FALSE(shown(row(2))) << "one record, one row";
    EXPECT_FALSE(shown(std::string(JL) + "page")) << "one page needs no pager";
}

TEST_F(RechargeRecords, RowsShowRecipientAndState) {
    openRecords();
    // Three records for two rows: the third must be dropped. The first two cover state 0 and state
    // 2, where the server's message follows the failure text after a comma. State 1 is read on the
    // next page.
    reply({{"status", 0},
           {"zys", 3},
           {"page", 1},
           {"czjl",
            {record("神州行充值卡", 100, 0),
             record("联通充值卡", 50, 2, {{"id", 600018}, {"nc", "好汉八"}}, "卡号或密码错误"),
             record("电信充值卡", 30, 1)}}});
    EXPECT_EQ(text(row(1, "lxTxt")), "神州行充值卡");
    EXPECT_EQ(text(row(1, "jeTxt")), "100");
    EXPECT_EQ(text(row(1, "sjTxt")), "2024-07-01 20:31");
    EXPECT_EQ(text(row(1, "dxTxt")), "ID:500123  宋江") << "the player's own recharge";
    EXPECT_EQ(text(row(1, "ztTxt")), "正在处理");
    EXPECT_EQ(text(row(2, "dxTxt")), "ID:600018  好汉八");
    EXPECT_EQ(text(row(2, "ztTxt")), "充值失败,卡号或密码错误");
    EXPECT_FALSE(find(row(3))) << "never more than two rows";

    auto* pager = dynamic_cast<Page*>(need(std::string(JL) + "page"));
    ASSERT_TRUE(pager);
    EXPECT_TRUE(pager->visible());
    // On page 1 of 3 only the next button shows; on page 3 it is the other way round.
    EXPECT_FALSE(shown(std::string(JL) + "page._pre"));
    EXPECT_TRUE(shown(std::string(JL) + "page._next"));

    // The next page: the pager asks for it; a state the records do not know keeps
    // the text the row had.
    presses->log.clear();
    tap(std::string(JL) + "page._next");
    EXPECT_EQ(param("ym"), "2");
    EXPECT_EQ(presses->names(), (std::vector<std::string>{GameFacade::ON_PRESS, GameFacade::RENDER_OK}));
    // Page 2 was asked for but the reply says 3, so the page() check below shows that the pager
    // follows the reply.
    reply(
        {{"status", 0}, {"zys", 3}, {"page", 3}, {"czjl", {record("Q币卡", 10, 7), record("Q币卡", 20, 1)}}});
    EXPECT_EQ(text(row(1, "lxTxt")), "Q币卡");
    EXPECT_EQ(text(row(1, "ztTxt")), "正在处理") << "state 7 leaves the text";
    EXPECT_EQ(text(row(2, "ztTxt")), "充值成功");
    EXPECT_EQ(pager->page(), 3u);
    EXPECT_TRUE(shown(std::string(JL) + "page._pre"));
    EXPECT_FALSE(shown(std::string(JL) + "page._next")) << "the last page";
}

TEST_F(RechargeRecords, ARefusalOrARecordlessReplyLeavesTheRows) {
    openRecords();
    reply({{"status", 0},
           {"zys", 2},
           {"page", 1},
           {"czjl", {record("神州行充值卡", 100, 1), record("Q币卡", 10, 1)}}});
    tap(std::string(JL) + "page._next");
    // The counts in a refusal must be ignored: 9 pages and page 5 leave the pager at 2 of 2. It
    // had already stepped to 2 on the tap, before this reply.
    reply({{"status", 1002}, {"zys", 9}, {"page", 5}});
    auto* pager = dynamic_cast<Page*>(need(std::string(JL) + "page"));
    EXPECT_EQ(pager->pageMax(), 2u);
    EXPECT_EQ(pager->page(), 2u) << "the pager's own step stays";
    EXPECT_EQ(text(row(1, "lxTxt")), "神州行充值卡");
    EXPECT_TRUE(shown(row(2)));

    // Asked through the proxy, not the pager. The reply succeeds but has no czjl, so the page
    // count is taken while the rows are left alone.
    facade().retrieve<ChongzhiProxy>()->chongzhiJL(1);
    reply({{"status", 0}, {"zys", 0}});
    EXPECT_FALSE(pager->visible()) << "no pages hide the pager";
    EXPECT_TRUE(shown(row(1))) << "no records in the reply: the rows stay";
}

TEST_F(RechargeRecords, TabsLeadBackToTheRecharge) {
    openRecharge();
    tap(at("tabJL"));
    EXPECT_EQ(stack().back(), ChongzhiJLMediator::NAME);
    reply({{"status", 0}, {"zys", 1}, {"page", 1}, {"czjl", Json::array()}});
    tap(std::string(JL) + "tabCZ");
    // The tab replaces the records instead of stacking on them, so the recharge stands directly on
    // the home screen. It is drawn without a reply, as the methods were fetched by openRecharge.
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "HomeStandIn", "ChongzhiMediator"}));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"ChongzhiUI"});

    tap(at("tabJL"));
    reply({{"status", 0}, {"zys", 1}, {"page", 1}, {"czjl", Json::array()}});
    tap(std::string(JL) + "backBtn");
    // Back leads home and not to the recharge, because the tab had replaced that screen too.
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "HomeStandIn"}));
}
