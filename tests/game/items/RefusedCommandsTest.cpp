// Commands the server refuses with a status of 1000 and above: the server's message
// is shown where the reply carries one, and nothing the player has changes.
#include <functional>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/JiangLingProxy.h"
#include "model/StoreProxy.h"
#include "support/GameHarness.h"

using rt::Json;
using RSE = ReceiveServerEvent;

// Runs a table of commands against one bag entry and one general, answering each with status 1005,
// first with a message and then without. Every row must raise the error tip only when there is a
// message, must not send its success notification, and must leave the bag and the general equal to
// snapshots taken before the loop. The listener therefore covers the success notifications as well
// as the error tip.
class RefusedCommandsTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        bag = facade().retrieve<BackageProxy>();
        generals = facade().retrieve<JiangLingProxy>();
        ASSERT_TRUE(bag && generals);
        alerts = listen({RSE::RECEIVE_ERROR_TIP, RSE::RECEIVE_SOLD_TOOL, RSE::RECEIVE_BUY_TOOL,
                         RSE::RECEIVE_FIRE_GENERAL},
                        "RefusalLog");
        bag->gs = 40;
        // The bag entry and the general are what the commands below name by wid 1 and gid 7, so a
        // change wrongly applied would show in them.
        bag->setList(Json::array({Json{{"wid", 1}, {"djid", 10}, {"num", 3}}}));
        generals->updateGen(
            {{"generals",
              Json::array({Json{{"gid", 7}, {"xm", "林冲"}, {"jniid1", "j1"}, {"jnmc1", "突袭"}}})}});
    }
    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<JiangLingProxy> generals;
    std::shared_ptr<NotificationLog> alerts;
};

TEST_F(RefusedCommandsTest, TheServersMessageIsShownAndNothingChanges) {
    // send is a callable because each row runs it twice, once for each form of the refusal.
    struct Row {
        const char* what;
        std::function<void()> send;
        std::string success; // the notification of a success ("" when none is checked)
    };
    auto store = ModelTable::ensure<StoreProxy>();
    const std::vector<Row> rows{
        {"purchase", [&] { store->buyTool(5, 1); }, RSE::RECEIVE_BUY_TOOL},
        {"sale", [&] { bag->soldTool(1, 1); }, RSE::RECEIVE_SOLD_TOOL},
        {"enhance information", [&] { bag->getQHinfo(1); }, ""},
        {"forge information", [&] { bag->getDZinfo(1); }, ""},
        {"forget",
         [&] {
             generals->sendForgetSkill({{"gid", 7}, {"jnbh", 1}});
         },
         ""},
        {"dismissal",
         [&] {
             generals->sendFireGeneral({{"gid", 7}});
         },
         RSE::RECEIVE_FIRE_GENERAL},
    };
    // These are copies, taken once. Later rows compare with the same state, so damage done by an
    // early row keeps failing.
    const Json bagBefore = bag->list();
    const Json generalBefore = *generals->getGenById(7);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The log is shared by the rows; an alert left from the one before would satisfy the check
        // for this one.
        alerts->log.clear();
        row.send();
        // One reply serves all the commands; the gid matches the general that the forget and
        // dismissal rows are about.
        reply({{"status", 1005}, {"message", "暂时无法操作"}, {"gid", 7}});
        ASSERT_TRUE(alerts->heard(RSE::RECEIVE_ERROR_TIP));
        EXPECT_EQ(alerts->last(RSE::RECEIVE_ERROR_TIP).value("msg", ""), "暂时无法操作");
        if (!row.success.empty()) {
            EXPECT_FALSE(alerts->heard(row.success));
        }
        // The alert is closed before the command is sent a second time, so the second round starts
        // without it.
        closeAlert();
        EXPECT_EQ(bag->list(), bagBefore);
        EXPECT_EQ(*generals->getGenById(7), generalBefore);

        // Without a message there is nothing to show.
        alerts->log.clear();
        row.send();
        reply({{"status", 1005}});
        EXPECT_FALSE(alerts->heard(RSE::RECEIVE_ERROR_TIP));
    }
}
