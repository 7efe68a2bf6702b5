// The bag's and the shop's commands: what each sends, and what each handler stores,
// shows and announces for the statuses that reach it; the cache of the enhance and
// forge information.
#include <functional>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/JiangLingProxy.h"
#include "model/StatusProxy.h"
#include "model/StoreProxy.h"
#include "model/UserInfoProxy.h"
#include "support/GameHarness.h"

using rt::Json;
using RSE = ReceiveServerEvent;

namespace {

// The equipment strip as the bag sees it: the items it lists.
class StripStandIn : public mvc::Mediator, public EquipStripItems {
  public:
    StripStandIn() : mvc::Mediator("EquipListMediator") {}
    const Json& backageArray() const override { return items; }
    Json items = Json::array();
};

} // namespace

// Runs the senders against a booted game: a test calls one on the bag or the store, answers with
// reply, then compares the models and the log of notifications. Every test starts with capacity 40
// and one entry, wid 1 of kind 10.
class BagCommandsTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        bag = facade().retrieve<BackageProxy>();
        user = facade().retrieve<UserInfoProxy>();
        // A null model ends SetUp with a fatal failure, and GoogleTest then skips the test body,
        // so the lines below and the tests dereference both pointers without checks.
        ASSERT_TRUE(bag && user);
        // Listening starts after boot, so what booting announces stays out of the log. Tests that
        // compare names() whole see the names listed here, in the order they were sent.
        heard = listen({RSE::RECEIVE_BKG_LIST, RSE::RECEIVE_BKG_KR, RSE::USE_TOOLS, RSE::RECEIVE_SOLD_TOOL,
                        RSE::COMBINE_TOOLS, RSE::QH_INFO, RSE::QIANGHUA_ZB, RSE::DZ_INFO, RSE::DUANZHAO_ZB,
                        RSE::BUQI_CAILIAO, RSE::RECEIVE_ST_LIST, RSE::RECEIVE_BUY_TOOL,
                        RSE::RECEIVE_ERROR_TIP, GameFacade::ROLE_UPGRADE, GameFacade::CAOZUO_OK},
                       "BagLog");
        bag->gs = 40;
        bag->setList(Json::array({item(1, 10)}));
    }
    static Json item(int wid, int djid, Json extra = Json::object()) {
        Json r{{"wid", wid}, {"djid", djid}, {"num", 1}};
        r.update(extra);
        return r;
    }
    std::vector<std::string> names() const { return heard->names(); }
    Json last(const std::string& name) const { return heard->last(name); }
    std::string alertText() const { return last(RSE::RECEIVE_ERROR_TIP).value("msg", ""); }
    // A running total: the cache test notes it before a query and compares after. No change means
    // the answer came without a request.
    size_t sent() const { return http().requests().size(); }

    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<NotificationLog> heard;
};

// The third part of an Expected lists parameters the request must carry, the fourth those it must
// not. useTool(9001) leaves all out, while useTool(9001, 1) sends it as 1. A zero hyb is left out
// by duanZhaoZB but sent as 0 by qingHuaZB.
TEST_F(BagCommandsTest, SendersCarryTheEntryIdAsDjid) {
    auto store = ModelTable::ensure<StoreProxy>();
    ASSERT_TRUE(store);
    struct Row {
        std::function<void()> send;
        Expected request;
    };
    // clang-format off
    std::vector<Row> rows{
        {[&] { bag->getBackageList(); }, {"tools", "bglb", {}, {"djid"}}},
        {[&] { bag->kuoRong(2); }, {"tools", "bgkr", {{"type", "2"}}, {}}},
        {[&] { bag->useTool(9001); }, {"tools", "sydj", {{"djid", "9001"}}, {"all"}}},
        {[&] { bag->useTool(9001, 1); }, {"tools", "sydj", {{"djid", "9001"}, {"all", "1"}}, {}}},
        {[&] { bag->soldTool(9001, 3); }, {"tools", "csdj", {{"djid", "9001"}, {"djsl", "3"}}, {}}},
        {[&] { bag->combineTools(9002); }, {"tools", "djhc", {{"djid", "9002"}}, {"all"}}},
        {[&] { bag->combineTools(9002, 1); }, {"tools", "djhc", {{"djid", "9002"}, {"all", "1"}}, {}}},
        {[&] { bag->getQHinfo(9003); }, {"tools", "qqqhxx", {{"djid", "9003"}}, {}}},
        {[&] { bag->qingHuaZB(9003, 0); }, {"tools", "qhzb", {{"djid", "9003"}, {"hyb", "0"}}, {}}},
        {[&] { bag->qingHuaZB(9003, 1); }, {"tools", "qhzb", {{"djid", "9003"}, {"hyb", "1"}}, {}}},
        {[&] { bag->getDZinfo(9003); }, {"tools", "qqdzxx", {{"djid", "9003"}}, {}}},
        {[&] { bag->duanZhaoZB(9003, 0); }, {"tools", "dzzb", {{"djid", "9003"}}, {"hyb"}}},
        {[&] { bag->duanZhaoZB(9003, 1); }, {"tools", "dzzb", {{"djid", "9003"}, {"hyb", "1"}}, {}}},
        {[&] { bag->sendBUQI_CAILIAO(4); }, {"city", "bqsjcl", {{"buildId", "4"}}, {}}},
        {[&] { store->getStoreList(); }, {"tools", "sclb", {}, {"djid"}}},
        {[&] { store->buyTool(77, 5); }, {"tools", "gmdj", {{"djid", "77"}, {"djsl", "5"}}, {}}},
    };
    // clang-format on
    for (const Row& row : rows) {
        row.send();
        expectRequest(row.request);
        // The six names expected below follow the order of the rows: getQHinfo gives QH_INFO,
        // getDZinfo gives DZ_INFO, the two duanZhaoZB rows give an alert each, and
        // sendBUQI_CAILIAO gives an alert and then BUQI_CAILIAO.
        reply({{"status", 1500}});
    }
    // A status no handler knows does nothing, but for the information refusals passed
    // on to the blacksmith, the forge's and the top-up's alerts and the top-up's notice.
    EXPECT_EQ(names(),
              (std::vector<std::string>{RSE::QH_INFO, RSE::DZ_INFO, RSE::RECEIVE_ERROR_TIP,
                                        RSE::RECEIVE_ERROR_TIP, RSE::RECEIVE_ERROR_TIP, RSE::BUQI_CAILIAO}));
}

TEST_F(BagCommandsTest, ListAndExpansionByStatus) {
    bag->getBackageList();
    reply({{"status", 0}, {"gs", 30}, {"list", {item(2, 20), item(3, 30)}}});
    EXPECT_EQ(bag->gs, 30);
    EXPECT_EQ(bag->yygs(), 2);
    EXPECT_EQ(last(RSE::RECEIVE_BKG_LIST)["status"], 0);

    bag->getBackageList();
    // Status 1021 is the empty bag: the capacity is still stored, and the two entries of the reply
    // before must go although this reply has no list.
    reply({{"status", 1021}, {"gs", 35}});
    EXPECT_EQ(bag->gs, 35);
    EXPECT_EQ(bag->yygs(), 0);
    EXPECT_TRUE(last(RSE::RECEIVE_BKG_LIST).is_null()) << "an empty bag has no body";

    // Gold ingots: only the capacity. An expansion item: the list too.
    bag->setList(Json::array({item(1, 10)}));
    bag->kuoRong(1);
    // Both expansion replies carry an empty list, so the type alone makes the difference: type 1
    // leaves the one entry in place, type 2 below replaces the list and yygs() drops to 0.
    reply({{"status", 0}, {"gs", 45}, {"type", 1}, {"list", Json::array()}});
    EXPECT_EQ(bag->gs, 45);
    EXPECT_EQ(bag->yygs(), 1);
    EXPECT_EQ(last(RSE::RECEIVE_BKG_KR), 1);
    bag->kuoRong(2);
    reply({{"status", 0}, {"gs", 50}, {"type", 2}, {"list", Json::array()}});
    EXPECT_EQ(bag->gs, 50);
    EXPECT_EQ(bag->yygs(), 0);
    EXPECT_EQ(last(RSE::RECEIVE_BKG_KR), 2);

    struct Refusal {
        int status;
        const char* text;
    };
    // Neither reply has a message, so the texts are the client's own, picked by status. The gs of
    // 99 shows that a refusal leaves the capacity at 50.
    for (const Refusal& r : {Refusal{1001, "您的背包已达最大容量，不能再扩容了！"},
                             Refusal{1002, "您没有扩包道具，先去商店购买吧！"}}) {
        bag->kuoRong(2);
        reply({{"status", r.status}, {"gs", 99}});
        EXPECT_EQ(alertText(), r.text);
        EXPECT_EQ(bag->gs, 50);
    }
}

TEST_F(BagCommandsTest, UseLevelsUpBeforeItAnnouncesAndLeavesTheCampaignAlone) {
    // Checked first because the reply below carries kqnd, kqdgk and cgcs, and the test must show
    // that handling them does not create the model.
    ASSERT_FALSE(facade().hasProxy(ChuangGuanProxy::NAME));
    bag->useTool(1);
    reply({{"status", 0},
           {"upgrade", 1},
           {"level", 13},
           {"xjjy", 5000},
           {"jlsx", 130},
           {"jy", 20},
           {"sw", 0},
           {"gs", 0},
           {"kqnd", 1},
           {"kqdgk", 1},
           {"cgcs", 2},
           {"message", "开启第1章"},
           {"list", {item(5, 50)}}});
    // A listener of USE_TOOLS runs after ROLE_UPGRADE has gone out. These two are the whole log,
    // so replacing the bag here sends no RECEIVE_BKG_LIST.
    EXPECT_EQ(names(), (std::vector<std::string>{GameFacade::ROLE_UPGRADE, RSE::USE_TOOLS}));
    EXPECT_EQ(last(RSE::USE_TOOLS), "开启第1章");
    EXPECT_EQ(user->level, 13u);
    EXPECT_EQ(user->xjjy, 5000u);
    EXPECT_EQ(user->jlsx, 130u);
    EXPECT_EQ(user->jingyan, 20u);
    EXPECT_EQ(bag->gs, 40) << "a zero capacity is not taken";
    EXPECT_EQ(bag->list()[0]["wid"], 5);
    EXPECT_EQ(facade().retrieve<StatusProxy>()->getStatus(8), 1);
    EXPECT_FALSE(facade().hasProxy(ChuangGuanProxy::NAME)) << "no campaign model is made";

    // With the campaign model: runs and the open chapter follow the reply.
    facade().registerProxy(std::make_shared<ChuangGuanProxy>());
    auto campaign = facade().retrieve<ChuangGuanProxy>();
    // The starting values make the changes visible: cgsx comes out as 9, the 5 held plus the 4
    // received, and t has to leave 3 for 2.
    campaign->cgcs = 5;
    campaign->t = 3;
    bag->useTool(5);
    reply({{"status", 0}, {"cgcs", 4}, {"kqnd", 2}, {"kqdgk", 0}});
    EXPECT_EQ(campaign->cgsx, 9);
    EXPECT_EQ(campaign->t, 2);
    EXPECT_EQ(campaign->kqnd, 2u);
    EXPECT_EQ(campaign->kqdgk, 0u);

    bag->useTool(5);
    reply({{"status", 1001}});
    EXPECT_EQ(alertText(), "您的背包已达最大容量，不能再扩容了！");
}

TEST_F(BagCommandsTest, SellCombineTopUpAndPurchase) {
    bag->soldTool(1, 1);
    // The refusal brings an empty list on purpose: a handler that stored the list before looking
    // at the status would leave 0 entries.
    reply({{"status", 1001}, {"list", Json::array()}});
    EXPECT_EQ(bag->yygs(), 1) << "a refused sale changes nothing";
    bag->soldTool(1, 1);
    reply({{"status", 0}, {"list", Json::array()}, {"mdtq", 30}});
    EXPECT_EQ(bag->yygs(), 0);
    EXPECT_EQ(last(RSE::RECEIVE_SOLD_TOOL)["mdtq"], 30);

    bag->combineTools(3);
    reply({{"status", 1001}, {"message", "碎片不足"}});
    EXPECT_EQ(alertText(), "碎片不足");
    bag->combineTools(3);
    reply({{"status", 0}, {"message", "合成成功"}, {"list", {item(4, 40)}}});
    EXPECT_EQ(last(RSE::COMBINE_TOOLS), "合成成功");
    EXPECT_EQ(bag->yygs(), 1);

    // The top-up: a toast on success, the server's text otherwise; the home screen
    // and the upgrade pop-up hear of it either way, after the alert.
    bag->sendBUQI_CAILIAO(4);
    reply({{"status", 0}, {"yb", 90}});
    EXPECT_EQ(user->yb, 90u);
    EXPECT_EQ(last(GameFacade::CAOZUO_OK), "材料已补齐");
    EXPECT_EQ(bag->yygs(), 1);
    // Cleared so that names() below holds the refused top-up alone and its order can be compared
    // exactly.
    heard->log.clear();
    bag->sendBUQI_CAILIAO(4);
    reply({{"status", 1001}, {"message", "材料无法购买"}});
    EXPECT_EQ(names(), (std::vector<std::string>{RSE::RECEIVE_ERROR_TIP, RSE::BUQI_CAILIAO}));
    EXPECT_EQ(alertText(), "材料无法购买");

    auto store = ModelTable::ensure<StoreProxy>();
    store->getStoreList();
    reply({{"status", 0},
           {"list", {{{"wid", 7}, {"sclx", 1}}, {{"wid", 8}, {"sclx", 2}}, {{"wid", 9}, {"sclx", 1}}}}});
    EXPECT_EQ(store->list.size(), 3u);
    // Of wids 7, 8 and 9 the tab keeps 7 and 9, in the order of the list. The call also has a side
    // effect: it stores the type asked for in cType.
    Json tab = store->getItemByType(1);
    ASSERT_EQ(tab.size(), 2u);
    EXPECT_EQ(tab[1]["wid"], 9);
    EXPECT_EQ(store->cType, 1);
    store->buyTool(7, 1);
    reply({{"status", 0}});
    EXPECT_EQ(bag->yygs(), 1) << "no list keeps the bag";
    EXPECT_EQ(last(RSE::RECEIVE_BUY_TOOL)["status"], 0);
    store->buyTool(7, 1);
    // A list in the reply replaces the bag. Adding these two to the entry already held would give
    // 3.
    reply({{"status", 0}, {"list", {item(4, 40), item(6, 60)}}});
    EXPECT_EQ(bag->yygs(), 2);
}

TEST_F(BagCommandsTest, InformationIsCachedByIconAndLevelUntilThePieceChanges) {
    auto strip = std::make_shared<StripStandIn>();
    // 21 and 22 are separate pieces that agree in iconid and qhcs, so one answer serves both; 23
    // differs in qhcs, 3 against 2, and needs its own.
    strip->items = {item(21, 500, {{"iconid", "tb_tiekui"}, {"qhcs", 2}}),
                    item(22, 500, {{"iconid", "tb_tiekui"}, {"qhcs", 2}}),
                    item(23, 501, {{"iconid", "tb_tiekui"}, {"qhcs", 3}})};
    facade().registerMediator(strip);

    bag->getQHinfo(21);
    reply({{"status", 0}, {"cgl", 80}});
    size_t before = sent();
    bag->getQHinfo(22); // same icon, same level
    EXPECT_EQ(sent(), before);
    // A cached answer is announced just as a reply is, so the screen needs no separate path for
    // it.
    EXPECT_EQ(heard->count(RSE::QH_INFO), 2u);
    EXPECT_EQ(last(RSE::QH_INFO)["cgl"], 80);
    bag->getQHinfo(23); // another level
    EXPECT_EQ(sent(), before + 1);
    reply({{"status", 1001}});
    EXPECT_EQ(heard->count(RSE::QH_INFO), 3u) << "a refusal reaches the screen, which goes back";
    EXPECT_EQ(last(RSE::QH_INFO)["status"], 1001);
    before = sent();
    bag->getQHinfo(23);
    EXPECT_EQ(sent(), before + 1) << "and is not kept";
    reply({{"status", 0}, {"cgl", 70}});

    // Forge refusals reach the screen but are asked again next time.
    bag->getDZinfo(21);
    // The enhance answer for this icon and level is already kept, yet the forge question goes out:
    // one kind of information does not stand in for the other.
    reply({{"status", 1002}});
    EXPECT_EQ(last(RSE::DZ_INFO)["status"], 1002);
    before = sent();
    bag->getDZinfo(21);
    EXPECT_EQ(sent(), before + 1);
    reply({{"status", 0}, {"cgl", 50}});
    bag->getDZinfo(22);
    EXPECT_EQ(sent(), before + 1);
    EXPECT_EQ(heard->count(RSE::DZ_INFO), 3u);

    // An enhance or forge reply drops what was known of the piece: a forge that
    // keeps the icon and the level asks again.
    bag->duanZhaoZB(21, 0);
    // cdata comes back with the same icon and qhcs, so the cache key does not change. Without a
    // removal the kept cgl of 50 would be announced instead of the new 40.
    reply({{"status", 0}, {"cdata", item(21, 500, {{"iconid", "tb_tiekui"}, {"qhcs", 2}})}});
    before = sent();
    bag->getDZinfo(21);
    EXPECT_EQ(sent(), before + 1);
    reply({{"status", 0}, {"cgl", 40}});
    EXPECT_EQ(last(RSE::DZ_INFO)["cgl"], 40);
    bag->qingHuaZB(22, 0);
    // A failed attempt counts too. The question is then put for 21, which shares icon and level
    // with 22: what is dropped belongs to that pair, not to one wid.
    reply({{"status", 1001}, {"cdata", item(22, 500, {{"iconid", "tb_tiekui"}, {"qhcs", 2}})}});
    before = sent();
    bag->getQHinfo(21);
    EXPECT_EQ(sent(), before + 1);
    reply({{"status", 0}});

    // A piece the strip does not list: asked for, not kept.
    bag->getQHinfo(99);
    reply({{"status", 0}, {"cgl", 10}});
    before = sent();
    bag->getQHinfo(99);
    EXPECT_EQ(sent(), before + 1);
}

TEST_F(BagCommandsTest, EnhanceAndForgeResults) {
    auto generals = facade().retrieve<JiangLingProxy>();
    generals->updateGen({{"generals", {{{"gid", 7}, {"px", 1}, {"tf", 11}, {"llcs", 0}, {"jb", 3}}}}});
    Json piece = item(30, 600, {{"iconid", "tb_tiekui"}, {"qhcs", 4}, {"mc", "铁盔"}, {"st", 1}});
    // Status 1001 is handled like 0: costs, general and list are all stored. jb is 4 + code, so 4
    // and then 1005, and the 1005 found at the end proves that the second reply was taken as well.
    for (int code : {0, 1001}) {
        bag->qingHuaZB(30, 0);
        reply({{"status", code},
               {"yb", 11},
               {"tq", 222},
               {"cdata", piece},
               {"gid", 7},
               {"ginfo", {{{"gid", 7}, {"tf", 11}, {"llcs", 0}, {"jb", 4 + code}}}},
               {"list", {item(31, 601)}}});
        EXPECT_EQ(last(RSE::QIANGHUA_ZB)["status"], code);
    }
    EXPECT_EQ(user->yb, 11u);
    EXPECT_EQ(user->tq, 222u);
    EXPECT_TRUE(bag->baseData.contains("600"));
    EXPECT_EQ((*generals->getGenById(7))["jb"], 1005);
    EXPECT_EQ(bag->list()[0]["wid"], 31);

    bag->qingHuaZB(30, 0);
    // Unlike 1001, this status is not announced as a result, so the count stays at the 2 of the
    // loop.
    reply({{"status", 1002}});
    EXPECT_EQ(heard->count(RSE::QIANGHUA_ZB), 2u);

    bag->duanZhaoZB(30, 1);
    reply({{"status", 0}, {"cdata", piece}});
    EXPECT_EQ(heard->count(RSE::DUANZHAO_ZB), 1u);
    EXPECT_EQ(facade().retrieve<StatusProxy>()->getStatus(19), 1);
    bag->duanZhaoZB(30, 1);
    reply({{"status", 1003}, {"message", "锻造失败，装备等级不足"}});
    EXPECT_EQ(heard->count(RSE::DUANZHAO_ZB), 1u);
    EXPECT_EQ(alertText(), "锻造失败，装备等级不足");
}
