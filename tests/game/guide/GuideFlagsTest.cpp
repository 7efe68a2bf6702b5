// The guide's progress flags beyond the login text: the quests whose details set a
// flag, the claimed goals, and the report of flags to the server with its reply.
#include "event/ReceiveServerEvent.h"
#include "game/guide/GuideSteps.h"

using rt::Json;

// These tests drive the flags from three sides: showQuest and finishQuest set them locally by
// quest id, and setRemoteStatus reports them to the server and marks them only when a good reply
// arrives. Flags are counted from 0 and loaded by init from a text with one digit each.
class GuideFlags : public GuideSteps {
  protected:
    // Listing the indexes of all set flags lets one comparison catch a flag set by mistake as well
    // as a missing one.
    std::vector<int> setFlags() const {
        std::vector<int> out;
        for (int i = 0; i < StatusProxy::FLAG_COUNT; ++i)
            if (guide->getStatus(i)) out.push_back(i);
        return out;
    }
};

TEST_F(GuideFlags, QuestDetailsSetTheFlagsTiedToThem) {
    // An id given as text counts like the number, while null and "x" set nothing. 5002030 sets a
    // flag when claimed, but not when its details are shown.
    const std::vector<std::pair<Json, std::vector<int>>> rows{
        {1001500, {3}}, {1001507, {4}}, {1001502, {5}}, {"1001507", {4}},
        {1001501, {}},  {5002030, {}},  {nullptr, {}},  {"x", {}},
    };
    for (const auto& [id, flags] : rows) {
        SCOPED_TRACE(id.dump());
        // Flags stay set once raised, so each row starts again from all zeros.
        guide->init(std::string(StatusProxy::FLAG_COUNT, '0'));
        guide->showQuest(id);
        EXPECT_EQ(setFlags(), flags);
    }
    EXPECT_EQ(starts(), 0u);
}

TEST_F(GuideFlags, AClaimedGoalSetsItsFlag) {
    // The ids do not run in step with the flags: 5003003 sets 7, 5003007 sets 8 and 5003004 sets
    // none. The last two rows are numbers at the edge of the integer ranges, which must match no
    // goal.
    const std::vector<std::pair<Json, std::vector<int>>> rows{
        {5002030, {0}}, {5002031, {1}}, {"5002032", {2}}, {5001001, {3}},      {5002033, {4}},
        {5003001, {5}}, {5003002, {6}}, {5003003, {7}},   {5003007, {8}},      {5003004, {}},
        {1001500, {}},  {5002041, {}},  {4294967295, {}}, {-2147483648.0, {}},
    };
    for (const auto& [id, flags] : rows) {
        SCOPED_TRACE(id.dump());
        guide->init(std::string(StatusProxy::FLAG_COUNT, '0'));
        guide->finishQuest(id);
        EXPECT_EQ(setFlags(), flags);
    }
}

TEST_F(GuideFlags, TheMainGoalsClaimStartsItsGuideEvenWhileAnotherRuns) {
    // Another script is running first, so the claim has to replace it rather than wait for its
    // end.
    guide->startTishi(5002041);
    ASSERT_EQ(lastStarted(), script(6));
    guide->finishQuest(5001001);
    EXPECT_EQ(guide->getStatus(3), 1);
    EXPECT_EQ(lastStarted(), script(3)) << "the main goal's own script, not a copy";
    EXPECT_TRUE(guide->isGuiding);
    EXPECT_EQ(starts(), 2u);

    // This goal does set flag 1, but only the main goal's claim also starts a script.
    guide->finishQuest(5002031);
    EXPECT_EQ(starts(), 2u) << "another goal starts nothing";
}

TEST_F(GuideFlags, AReportSendsTheKeysOfItsUnsetFlagsAndItsReplyMarksThem) {
    auto heard = listen({ReceiveServerEvent::SET_REMOTE_STATUS});
    guide->setRemoteStatus({27, 28});
    // The server's keys count from 1, so flags 27 and 28 go out as 28 and 29.
    expectRequest({"role", "sstt", {{"keys", "28,29"}}});
    reply({{"status", 0}});
    EXPECT_EQ(guide->getStatus(27), 1);
    EXPECT_EQ(guide->getStatus(28), 1);
    // The notification carries the flag indexes, not the keys that were sent.
    EXPECT_EQ(heard->last(ReceiveServerEvent::SET_REMOTE_STATUS), Json::array({27, 28}));

    const size_t sent = http().requests().size();
    guide->setRemoteStatus({27, 28});
    EXPECT_EQ(http().requests().size(), sent) << "both set: nothing to report";
    // Twenty-eight zeros put the 2 at index 28.
    guide->init(std::string(28, '0') + "2");
    guide->setRemoteStatus({28});
    EXPECT_EQ(http().requests().size(), sent) << "a 2 counts as set";
}

TEST_F(GuideFlags, ARefusedReportMarksNothingAndIsSentAgain) {
    auto heard = listen({ReceiveServerEvent::SET_REMOTE_STATUS});
    guide->setRemoteStatus({27});
    expectRequest({"role", "sstt", {{"keys", "28"}}});
    reply({{"status", 1001}, {"message", "稍后再试"}});
    // The flag stays unset after a refusal, and that is why the same call below sends again
    // instead of finding nothing to report.
    EXPECT_EQ(guide->getStatus(27), 0);
    EXPECT_FALSE(heard->heard(ReceiveServerEvent::SET_REMOTE_STATUS));
    EXPECT_EQ(lastAlertMsg(), "稍后再试");

    const size_t sent = http().requests().size();
    guide->setRemoteStatus({27});
    EXPECT_EQ(http().requests().size(), sent + 1);
    expectRequest({"role", "sstt", {{"keys", "28"}}});
    reply({{"status", 0}});
    EXPECT_EQ(guide->getStatus(27), 1);
}

TEST_F(GuideFlags, ACallThatSendsNothingLeavesTheReplyMarkingWhatWasSent) {
    guide->setRemoteStatus({27});
    ASSERT_EQ(task(), "sstt");
    // Flag 28 is set by hand so that the next call finds nothing to report while the request for
    // 27 is still waiting.
    guide->setStatus(28, true);
    const size_t sent = http().requests().size();
    guide->setRemoteStatus({28});
    EXPECT_EQ(http().requests().size(), sent);
    // Cleared again so that a reply marking the later call's flag instead of the sent one would
    // show up in the checks below.
    guide->setStatus(28, false);

    reply({{"status", 0}});
    EXPECT_EQ(guide->getStatus(27), 1) << "the flags of the request it answers";
    EXPECT_EQ(guide->getStatus(28), 0);
}
