/*
 * Drives channel SDK objects without a real extension: a scripted fake, the factory that picks an
 * implementation by id, and the local channel that reads channel.xml. A test calls a function by
 * name and gets an int back at once, while results arrive as status events whose level is an XML
 * record. StatusLog listens for those events and keeps them parsed. The local channel's answers
 * wait in the Loop, so runPending() has to come between a call and a look at the log.
 */
#include <gtest/gtest.h>

#include "ServiceTestDir.h"
#include "rt/ChannelSdk.h"
#include "rt/Files.h"
#include "rt/Loop.h"
#include "rt/Xml.h"
#include "rt/testing/FakeChannelSdk.h"
#include "rt/testing/VirtualClock.h"

namespace {

// Every status event an extension sends, in order.
struct StatusLog {
    struct Entry {
        std::string code;
        rt::XmlRecord record;
    };
    std::vector<Entry> entries;
    // Owns the registration, so listening ends with the log. The handler captures this, so a
    // StatusLog has to stay where it was built.
    rt::Listener listener;

    explicit StatusLog(rt::ChannelSdk& sdk) {
        listener = sdk.listen(rt::ev::STATUS, [this](rt::Event& e) {
            auto& status = dynamic_cast<rt::StatusEvent&>(e);
            auto record = rt::parseXmlRecord(status.level);
            // A failed assertion leaves only this handler, not the test. The record is then not
            // logged, so the size checks in the tests fail as well.
            ASSERT_TRUE(record) << status.level;
            entries.push_back({status.code, *record});
        });
    }
};

class SvcChannel : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the virtual clock is there before the directory
    // and outlasts it.
    rt::VirtualClockScope clock;
    ServiceTestDir dir;

    // Tests call this before they build or read the local channel, which takes its settings from
    // this file.
    void writeChannel(std::string_view xml) {
        ASSERT_TRUE(rt::saveFile(rt::Files::installFile("channel.xml"), xml));
    }
};

} // namespace

TEST_F(SvcChannel, FakeRecordsCallsAndSendsWhatTheTestSays) {
    rt::FakeChannelSdk fake("ext.id");
    StatusLog log(fake);
    fake.setResult("Pay", 7);
    // Init is answered from this hook, so its status event is in the log without a turn of the
    // Loop.
    fake.onCall = [&](const rt::FakeChannelSdk::Call& call) {
        if (call.function == "Init") fake.emitStatus("SDKInit", "<root><code>0</code><jcid>3</jcid></root>");
    };

    // Init has no result set and gives 0. The 7 set for Pay holds for repeated calls, whatever the
    // argument.
    EXPECT_EQ(fake.call("Init"), 0);
    EXPECT_EQ(fake.call("Pay", "{\"money\":6}"), 7);
    EXPECT_EQ(fake.call("Pay", "{}"), 7);
    fake.emitStatus("SDKLogin", "<root><code>0</code></root>");

    ASSERT_EQ(fake.calls().size(), 3u);
    EXPECT_EQ(fake.calls()[1].function, "Pay");
    EXPECT_EQ(fake.calls()[1].argument, "{\"money\":6}");
    EXPECT_EQ(fake.count("Pay"), 2u);
    EXPECT_EQ(fake.count("Login"), 0u);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].code, "SDKInit");
    EXPECT_EQ(log.entries[0].record.get("jcid"), "3");
    EXPECT_EQ(log.entries[1].code, "SDKLogin");
    EXPECT_EQ(fake.extensionId(), "ext.id");
}

TEST_F(SvcChannel, FactoryByExtensionId) {
    // The registered factory hands out this one object, so create() can be checked by comparing
    // pointers.
    auto fake = std::make_shared<rt::FakeChannelSdk>("with.fake");
    rt::ChannelSdk::registerExtension("with.fake", [&](const std::string&) { return fake; });
    rt::ChannelSdk::registerExtension("broken", [](const std::string&) { return nullptr; });

    EXPECT_EQ(rt::ChannelSdk::create("with.fake"), fake);
    // A registered factory that returns null is taken at its word. Only an id without a factory
    // falls back to LocalChannelSdk, which keeps the id it was asked for.
    EXPECT_EQ(rt::ChannelSdk::create("broken"), nullptr);
    auto local = rt::ChannelSdk::create("any.other");
    ASSERT_NE(std::dynamic_pointer_cast<rt::LocalChannelSdk>(local), nullptr);
    EXPECT_EQ(local->extensionId(), "any.other");

    // Once the factories are cleared, the id that gave null gives a local channel. This also drops
    // the lambda that refers to the local variable fake before that variable ends.
    rt::ChannelSdk::clearExtensions();
    EXPECT_NE(std::dynamic_pointer_cast<rt::LocalChannelSdk>(rt::ChannelSdk::create("broken")), nullptr);
}

TEST_F(SvcChannel, LocalDefaultChannelHasNoLoginNorPayment) {
    rt::LocalChannelSdk sdk("local");
    StatusLog log(sdk);
    EXPECT_EQ(sdk.call("Init"), 0);
    EXPECT_TRUE(log.entries.empty()); // only on the next turn
    rt::Loop::instance().runPending();

    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].code, "SDKInit");
    const rt::XmlRecord& init = log.entries[0].record;
    EXPECT_EQ(init.root(), "root");
    EXPECT_EQ(init.get("code"), "0");
    EXPECT_EQ(init.get("jcid"), "0");
    EXPECT_EQ(init.get("haslogin"), "0");
    EXPECT_EQ(init.get("haspay"), "0");
    EXPECT_EQ(init.get("hascenter"), "0");

    // A refused call returns -1 and queues nothing, so the log still holds just the SDKInit entry
    // after another turn.
    EXPECT_EQ(sdk.call("Login"), -1);
    EXPECT_EQ(sdk.call("Pay", "{}"), -1);
    EXPECT_EQ(sdk.call("Unknown"), -1);
    rt::Loop::instance().runPending();
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(SvcChannel, LocalChannelFromSettingsLogsIn) {
    writeChannel("<channel><jcid>10</jcid><haslogin>1</haslogin><haspay>1</haspay><hascenter>0</hascenter>"
                 "<uid>tester</uid></channel>");
    rt::LocalChannelSdk sdk("local");
    StatusLog log(sdk);
    EXPECT_EQ(sdk.call("Init"), 0);
    rt::Loop::instance().runPending();
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].record.get("jcid"), "10");
    EXPECT_EQ(log.entries[0].record.get("haslogin"), "1");
    EXPECT_EQ(log.entries[0].record.get("haspay"), "1");
    EXPECT_EQ(log.entries[0].record.get("hascenter"), "0");

    // The settings allow both calls, so both return 0, but only Login sends an event: SDKInit plus
    // SDKLogin makes two entries.
    EXPECT_EQ(sdk.call("Login"), 0);
    EXPECT_EQ(sdk.call("Pay", "{}"), 0);
    EXPECT_EQ(log.entries.size(), 1u);
    rt::Loop::instance().runPending();
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1].code, "SDKLogin");
    EXPECT_EQ(log.entries[1].record.get("code"), "0");
    EXPECT_EQ(log.entries[1].record.get("uid"), "tester");
}

TEST_F(SvcChannel, DamagedSettingsGiveTheDefaultChannel) {
    struct Case {
        const char* xml;
        int jcid;
        bool haslogin;
    };
    // Fields fall back one by one: 2.5 is no whole number, so jcid is 0, yet the haslogin beside
    // it is still read. The lowest int is written as -2147483647 - 1 because 2147483648 does not
    // fit an int before the minus applies. The first element names Case so that the list has a
    // type to deduce.
    for (const Case& c : {Case{"<channel><jcid>10", 0, false},
                          {"not xml", 0, false},
                          {"<channel><jcid>abc</jcid><haslogin>yes</haslogin></channel>", 0, false},
                          {"<channel><jcid>2.5</jcid><haslogin>1</haslogin></channel>", 0, true},
                          {"<channel><jcid> 13 </jcid></channel>", 13, false},
                          // Past int's range: no channel rather than a wrapped one.
                          {"<channel><jcid>99999999999999999999</jcid></channel>", 0, false},
                          {"<channel><jcid>3000000000</jcid></channel>", 0, false},
                          {"<channel><jcid>-2147483648</jcid></channel>", -2147483647 - 1, false},
                          {"<channel><jcid>-7</jcid></channel>", -7, false}}) {
        SCOPED_TRACE(c.xml);
        writeChannel(c.xml);
        auto channel = rt::LocalChannelSdk::readChannel();
        EXPECT_EQ(channel.jcid, c.jcid);
        EXPECT_EQ(channel.haslogin, c.haslogin);
        // None of the rows sets haspay or uid, so both must keep their defaults.
        EXPECT_FALSE(channel.haspay);
        EXPECT_EQ(channel.uid, "local");
    }
}

TEST_F(SvcChannel, RecordsOfADestroyedExtensionAreNeverSent) {
    auto sdk = std::make_unique<rt::LocalChannelSdk>("local");
    // The answer to Init is still queued when the channel is destroyed, so its destruction has to
    // cancel the task.
    EXPECT_EQ(sdk->call("Init"), 0);
    sdk.reset();
    rt::Loop::instance().runPending(); // would reach a dead object if the task survived
}
