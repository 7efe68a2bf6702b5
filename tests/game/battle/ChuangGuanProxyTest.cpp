// The campaign model: what each campaign reply keeps, the stage-opponent cache,
// and the dialogue table.
#include "model/ChuangGuanProxy.h"
#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "support/GameHarness.h"

using rt::Json;
using RSE = ReceiveServerEvent;

// Drives the campaign model through its requests without a screen: a test calls the model, checks
// the request, feeds a reply, then reads the model's fields and the log of its notifications.
class CampaignModelTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        heard = listen({RSE::RECEIVE_CG_INFO, RSE::RECEIVE_XG_INFO, RSE::RECEIVE_XGGW_INFO,
                        RSE::RECEIVE_EXIT_CG, RSE::RECEIVE_USED_JHL},
                       "CampaignLog");
        cg = ModelTable::ensure<ChuangGuanProxy>();
        ASSERT_TRUE(cg);
    }
    size_t requests() const { return http().requests().size(); }
    std::shared_ptr<NotificationLog> heard;
    std::shared_ptr<ChuangGuanProxy> cg;
};

TEST_F(CampaignModelTest, StartsAtTheFirstDifficultyWithNothingOpen) {
    EXPECT_EQ(cg->kqnd, 1u);
    EXPECT_EQ(cg->kqdgk, 0u);
    EXPECT_FALSE(cg->re);
    EXPECT_EQ(cg->mode, 0);
    EXPECT_FALSE(cg->bossDJ.has_value());
    EXPECT_TRUE(cg->xgList.empty());
    EXPECT_EQ(ChuangGuanProxy::KQList.size(), 8u);
    EXPECT_EQ(ChuangGuanProxy::KQList[4][1], "Ico006");
}

TEST_F(CampaignModelTest, CampaignInformationWithEveryFieldAndWithFieldsMissing) {
    cg->getCGInfo();
    EXPECT_EQ(task(), "qqcgxx");
    EXPECT_EQ(param("option"), "fight");
    reply({{"status", 0},
           {"nd", 2},
           {"dqdgk", 3},
           {"xgkjd", 2},
           {"kqnd", 2},
           {"kqdgk", 4},
           {"cgsx", 5},
           {"cgcs", 1},
           {"btimes", 1},
           {"t", 2},
           {"zbmc", "虎头盔"},
           {"zbiid", "Ico070"},
           {"pj", 3},
           {"rw", 2}});
    EXPECT_EQ(cg->nd, 2);
    EXPECT_EQ(cg->dqdgk, 3);
    EXPECT_EQ(cg->xgkjd, 2u);
    EXPECT_EQ(cg->kqnd, 2u);
    EXPECT_EQ(cg->kqdgk, 4u);
    EXPECT_EQ(cg->cgsx, 5);
    EXPECT_EQ(cg->cgcs, 1);
    EXPECT_EQ(cg->buytimes, 1);
    EXPECT_EQ(cg->t, 2);
    // Asserted, since the fields below are read through an optional that must hold a value.
    ASSERT_TRUE(cg->bossDJ);
    EXPECT_EQ(cg->bossDJ->zbmc, "虎头盔");
    EXPECT_EQ(cg->bossDJ->zbiid, "Ico070");
    EXPECT_EQ(cg->bossDJ->pj, 3);
    ASSERT_TRUE(heard->heard(RSE::RECEIVE_CG_INFO));
    // The notification carries the reply's body, so a listener can read fields such as rw from it
    // directly.
    EXPECT_EQ(heard->log.back().body["rw"], 2);

    // Missing: nd, dqdgk (and so xgkjd), btimes, t and the drop keep their values;
    // the whole numbers become 0.
    cg->getCGInfo();
    // A zero or an empty text counts as missing here: btimes 0, t 0 and the empty zbmc leave 1, 2
    // and the old drop in place. kqnd, kqdgk and cgsx have no such guard and fall to 0.
    reply({{"status", 0}, {"xgkjd", 4}, {"btimes", 0}, {"t", 0}, {"zbmc", ""}});
    EXPECT_EQ(cg->nd, 2);
    EXPECT_EQ(cg->dqdgk, 3);
    EXPECT_EQ(cg->xgkjd, 2u) << "no run in the reply: the stage stays";
    EXPECT_EQ(cg->kqnd, 0u);
    EXPECT_EQ(cg->kqdgk, 0u);
    EXPECT_EQ(cg->cgsx, 0);
    EXPECT_EQ(cg->buytimes, 1);
    EXPECT_EQ(cg->t, 2);
    ASSERT_TRUE(cg->bossDJ);
    EXPECT_EQ(cg->bossDJ->zbmc, "虎头盔");

    // A refusal changes nothing and tells nobody.
    heard->log.clear();
    cg->getCGInfo();
    // Carries a kqnd of 6 so that a refusal taken over by mistake would show.
    reply({{"status", 1001}, {"kqnd", 6}});
    EXPECT_EQ(cg->kqnd, 0u);
    EXPECT_TRUE(heard->log.empty());
}

TEST_F(CampaignModelTest, StageOpponentsAreCachedUnderTheRunsChapter) {
    // The model's chapter is made equal to the one asked for below, so the reply is stored where
    // the second call looks for it.
    cg->dqdgk = 2;
    cg->getXGGWInfo(1, 2, 3);
    EXPECT_EQ(task(), "qqxggwxx");
    EXPECT_EQ(param("nd"), "1");
    EXPECT_EQ(param("dgbh"), "2");
    EXPECT_EQ(param("xgbh"), "3");
    reply({{"status", 0}, {"nd", 1}, {"xgkjd", 3}, {"hpmax", 900}, {"npcdj", 7}});
    EXPECT_EQ(cg->xgkjd, 3u);
    EXPECT_EQ(cg->hpmax, 900u);
    EXPECT_EQ(heard->count(RSE::RECEIVE_XGGW_INFO), 1u);

    // Asked again: answered at once, inside the call, with the stored reply.
    const size_t sent = requests();
    // Both values are spoiled first; finding 3 and 900 again proves that the stored reply is
    // applied anew and not just announced.
    cg->xgkjd = 1;
    cg->hpmax = 0;
    cg->getXGGWInfo(1, 2, 3);
    EXPECT_EQ(requests(), sent);
    EXPECT_EQ(heard->count(RSE::RECEIVE_XGGW_INFO), 2u);
    EXPECT_EQ(heard->log.back().body["npcdj"], 7);
    EXPECT_EQ(cg->xgkjd, 3u);
    EXPECT_EQ(cg->hpmax, 900u);

    // Stored under the model's chapter, looked up under the one asked for: a reply
    // that came while the model held another chapter is not found under this one.
    cg->dqdgk = 5;
    cg->getXGGWInfo(1, 2, 4);
    reply({{"status", 0}, {"nd", 1}, {"xgkjd", 4}, {"hpmax", 1200}});
    // The key is difficulty, chapter and stage; its 5 is the model's chapter, though chapter 2 was
    // asked for.
    EXPECT_TRUE(cg->xgList.count("1_5_4"));
    cg->getXGGWInfo(1, 2, 4);
    // One request for the first call about stage 4 and one for the repeat that missed the cache.
    EXPECT_EQ(requests(), sent + 2) << "asked for chapter 2, stored under 5";
    reply({{"status", 1001}});
    EXPECT_EQ(cg->hpmax, 1200u) << "a refusal keeps the values";
    // Two for stage 3 and one for the success at stage 4; the refusal adds none.
    EXPECT_EQ(heard->count(RSE::RECEIVE_XGGW_INFO), 3u);
}

// Refusals are treated differently: entering a chapter and buying attempts notify their listeners
// even then, because the answer has to reach them, while leaving the campaign is announced only on
// success.
TEST_F(CampaignModelTest, ChapterEntryAndPurchasesTellEveryStatusLeavingOnlySuccess) {
    cg->getXGInfo(2, 5);
    EXPECT_EQ(task(), "qqxgxx");
    EXPECT_EQ(param("dgbh"), "5");
    reply({{"status", 1001}, {"xyyb", 20}, {"nd", 6}});
    // 0 is the value nd starts with, so the 6 in the refusal was not taken over.
    EXPECT_EQ(cg->nd, 0) << "a refusal takes nothing";
    EXPECT_EQ(heard->count(RSE::RECEIVE_XG_INFO), 1u);
    cg->getXGInfo(2, 5);
    reply({{"status", 0}, {"nd", 2}, {"dqdgk", 5}, {"btimes", 2}, {"zbmc", "宝刀"}, {"zbiid", "Ico001"}});
    EXPECT_EQ(cg->nd, 2);
    EXPECT_EQ(cg->dqdgk, 5);
    EXPECT_EQ(cg->buytimes, 2);
    EXPECT_EQ(cg->bossDJ->zbmc, "宝刀");

    cg->zjcgcs(2, 5, 1);
    EXPECT_EQ(task(), "zjcgcs");
    EXPECT_EQ(param("type"), "1");
    reply({{"status", 1002}, {"message", "元宝不足"}});
    EXPECT_EQ(heard->count(RSE::RECEIVE_USED_JHL), 1u);

    cg->exitCG();
    EXPECT_EQ(task(), "tccg");
    reply({{"status", 1001}});
    EXPECT_EQ(heard->count(RSE::RECEIVE_EXIT_CG), 0u);
    cg->exitCG();
    reply({{"status", 0}, {"cs", 2}});
    EXPECT_EQ(heard->count(RSE::RECEIVE_EXIT_CG), 1u);
}

TEST_F(CampaignModelTest, DialogueByChapterAndStageOrThreeEmptyTexts) {
    const Json none = Json::array({"", "", ""});
    // Chapters 0, 9 and -3 and stages 0 and 5 lie outside the table. They give three empty texts
    // instead of an empty list, so the first three entries can be read without a size check.
    for (auto [dg, xg] : {std::pair{0, 1}, {9, 1}, {1, 0}, {1, 5}, {-3, 2}})
        EXPECT_EQ(ChuangGuanProxy::getCGMsg(dg, xg), none) << dg << "," << xg;
    const Json boss = ChuangGuanProxy::getCGMsg(8, 4);
    // The number of texts isn't fixed at three: this stage has four.
    ASSERT_EQ(boss.size(), 4u);
    EXPECT_FALSE(boss[0].get<std::string>().empty());
    EXPECT_EQ(ChuangGuanProxy::key(2, 3, 1), "2_3_1");
    EXPECT_EQ(ChuangGuanProxy::key(6, 8), "6_8");
}
