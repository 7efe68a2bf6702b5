// The way into the game against a server that answers with hostile replies: the
// real launcher, module and libcurl, the local server told to spoil its replies.
// Whatever comes, the player stays in the game: no quit, the module shown, the
// screen reached still there and still answering taps.
#include "LauncherRoad.h"

namespace {

using Hostile = TestGameServer::Hostile;

class HostileServerThroughLauncher : public LauncherRoad {
  protected:
    // A small cap, so an oversized reply is given up early; it reaches the module
    // as the launcher's setting.
    void beforeStart() override { rt::Settings::set(rt::Settings::keyReplyMaxBytes, "1048576"); }

    void logIn() {
        ASSERT_TRUE(appears("r.loginUI")) << "screens: " << layer("r");
        typeInto("r.loginUI.txt_zh", "player1");
        typeInto("r.loginUI.txt_mm", "secret1");
        tap("r.loginUI.btn_dlyx");
    }
    bool settled(size_t requests) {
        return runUntil([&] { return server.hits().size() >= requests && rt::Http::pendingCount() == 0; });
    }
    void stillInTheGame(const std::string& screen) {
        EXPECT_TRUE(quits.empty()) << "the game ended";
        EXPECT_TRUE(view().moduleShown());
        EXPECT_TRUE(showing("r." + screen)) << "screens: " << layer("r");
    }
    // Closes the alert on the top layer with its only button.
    void closeAlert() {
        ASSERT_TRUE(showing("e.alert")) << "alerts: " << layer("e");
        tap("e.alert.ok_btn");
    }
};

TEST_F(HostileServerThroughLauncher, EntriesThatAreNoRecordsAreSkippedAllTheWayIn) {
    server.setHostile(Hostile::NonRecordEntry);
    logIn();
    ASSERT_TRUE(appears("r.chooseSrvUi")) << "alerts: " << layer("e") << layer("a");
    EXPECT_EQ(textOf("r.chooseSrvUi.mc_tj.txt_name"), "聚义厅");
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(appears("r.userHome")) << "screens: " << layer("r") << "; alerts: " << layer("e");
    ASSERT_TRUE(settled(4));
    EXPECT_EQ(tasks(), (std::vector<std::string>{"drdyyhfuq", "register", "login", "getCityInfo"}));
    runFor(300);
    EXPECT_EQ(layer("e"), "") << "nothing in these replies is an error";
    EXPECT_EQ(layer("a"), "");
    stillInTheGame("userHome");
}

TEST_F(HostileServerThroughLauncher, ACutBagPieceGivesItsAlertAndNoSecondLogin) {
    server.setHostile(Hostile::CutBagPiece);
    logIn();
    ASSERT_TRUE(appears("r.chooseSrvUi"));
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(settled(3));
    ASSERT_TRUE(appears("e.alert")) << "the bag piece does not parse";
    closeAlert();
    ASSERT_TRUE(appears("r.userHome")) << "screens: " << layer("r");
    ASSERT_TRUE(settled(4));
    runFor(300);
    EXPECT_EQ(tasks(), (std::vector<std::string>{"drdyyhfuq", "register", "login", "getCityInfo"}))
        << "the login was acted on: it is not sent again";
    EXPECT_EQ(layer("e"), "");
    stillInTheGame("userHome");
    // The home city still answers taps: a building's menu opens.
    server.setHostile(Hostile::None);
    tap("r.userHome.btnJL");
    ASSERT_TRUE(appears("r.userHome.btnJLm", 2000));
    stillInTheGame("userHome");
}

TEST_F(HostileServerThroughLauncher, AnOversizedReplyIsATransportFailureThatCanBeSentAgain) {
    server.setHostile(Hostile::Oversized, 2 * 1024 * 1024); // above the cap set, below the built-in one
    logIn();
    ASSERT_TRUE(appears("e.alert")) << "screens: " << layer("r");
    stillInTheGame("loginUI");
    EXPECT_EQ(rt::Http::pendingCount(), 0u) << "the transfer was stopped";
    // Sent again, within bounds this time, the login goes on.
    server.setHostile(Hostile::None);
    closeAlert();
    ASSERT_TRUE(appears("r.chooseSrvUi")) << "alerts: " << layer("e");
    EXPECT_EQ(tasks(), (std::vector<std::string>{"drdyyhfuq", "drdyyhfuq"}));
    stillInTheGame("chooseSrvUi");
}

TEST_F(HostileServerThroughLauncher, RangeEndNumbersEverywhereLeaveThePlayerInTheGame) {
    server.setHostile(Hostile::RangeEnd);
    logIn();
    ASSERT_TRUE(appears("r.chooseSrvUi")) << "alerts: " << layer("e") << layer("a");
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(appears("r.userHome")) << "screens: " << layer("r") << "; alerts: " << layer("e");
    ASSERT_TRUE(settled(4));
    runFor(1500); // the home city counts its seconds on these numbers
    stillInTheGame("userHome");
    // The city still answers taps: the portrait opens the profile of these numbers.
    tap("r.userHome.mcHead.mcRWTX");
    ASSERT_TRUE(appears("r.userinfomc")) << "screens: " << layer("r") << "; alerts: " << layer("e");
    runFor(300);
    stillInTheGame("userinfomc");
}

} // namespace
