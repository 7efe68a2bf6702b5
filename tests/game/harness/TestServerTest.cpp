// The local server's account book: what the account server answers to the login,
// the registration, the password and phone changes, the code and the reset, the
// hostile replies it gives when told to, and the cases that wait for an earlier
// request.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "rt/Value.h"
#include "server/TestGameServer.h"

namespace {

using Query = std::vector<std::pair<std::string, std::string>>;

// GoogleTest builds a new fixture object for each test, so accounts, hostile mode and hit count
// start afresh and nothing carries over from one test to another.
class TestServer : public ::testing::Test {
  protected:
    // Calls answer() directly and parses its text. The parse throws on malformed JSON, so replies
    // meant to be broken are read through server.answer() instead.
    rt::Json ask(const Query& query) {
        return rt::Json::parse(server.answer("/authserver/index.php", query));
    }
    double status(const Query& query) { return rt::toNumber(ask(query)["status"]); }
    TestGameServer server{ZANTOR_SERVER_FIXTURES};
};

TEST_F(TestServer, TheAccountBookAnswersEveryAccountTask) {
    struct Row {
        Query query;
        double status;
    };
    // The rows are one story and their order matters. wusong01 registers with pw_1, changes to
    // pw_2, after which pw_1 gets 1021, then sets a phone. The code request gives 1001 before the
    // phone and 0 after it. The reset is refused with 1003 for a wrong code, then sets pw_3, which
    // the last login uses.
    const std::vector<Row> rows{
        {{{"task", "drdyyhfuq"}, {"zh", "player1"}, {"mm", "wrong"}}, 1021},
        {{{"task", "zcdyyhfuw"}, {"zh", "player1"}, {"mm", "x"}}, 1030},
        {{{"task", "zcdyyhfuw"}, {"zh", "wusong01"}, {"mm", "pw_1"}}, 0},
        {{{"task", "drdyyhfuq"}, {"zh", "wusong01"}, {"mm", "pw_1"}}, 0},
        {{{"task", "xgmm"}, {"zh", "wusong01"}, {"mm", "bad"}, {"xmm", "pw_2"}}, 1021},
        {{{"task", "xgmm"}, {"zh", "wusong01"}, {"mm", "pw_1"}, {"xmm", "pw_2"}}, 0},
        {{{"task", "drdyyhfuq"}, {"zh", "wusong01"}, {"mm", "pw_1"}}, 1021},
        {{{"task", "hqyzm"}, {"zh", "wusong01"}}, 1001}, // no phone yet
        {{{"task", "xgsjhm"}, {"zh", "wusong01"}, {"mm", "pw_2"}, {"sjhm", "13812345678"}}, 0},
        {{{"task", "hqyzm"}, {"zh", "wusong01"}}, 0},
        {{{"task", "hqyzm"}, {"zh", "nobody"}}, 1002},
        {{{"task", "zhmm"}, {"zh", "wusong01"}, {"yzm", "000000"}, {"xmm", "pw_3"}}, 1003},
        {{{"task", "zhmm"}, {"zh", "wusong01"}, {"yzm", TestGameServer::kValidationCode}, {"xmm", "pw_3"}},
         0},
        {{{"task", "drdyyhfuq"}, {"zh", "wusong01"}, {"mm", "pw_3"}}, 0},
    };
    for (const auto& row : rows) {
        // The trace names a row by its first two pairs, so task and zh have to come first in each
        // query.
        SCOPED_TRACE(row.query[0].second + " " + row.query[1].second);
        EXPECT_EQ(status(row.query), row.status);
    }
    const auto made = server.account("wusong01");
    ASSERT_TRUE(made);
    // pw_3 is the password the last rows left behind, so this login depends on the whole table
    // having run.
    const rt::Json login = ask({{"task", "drdyyhfuq"}, {"zh", "wusong01"}, {"mm", "pw_3"}});
    EXPECT_EQ(login["userId"], made->userId);
    EXPECT_EQ(login["token"], made->token);
    EXPECT_EQ(login["slist"][0]["url"], server.host());
    EXPECT_EQ(ask({{"task", "xgmm"}, {"zh", "player1"}, {"mm", "secret1"}, {"xmm", "s2"}})["bdsj"], 1);
}

TEST_F(TestServer, HostileRepliesOnRequest) {
    server.setHostile(TestGameServer::Hostile::NonRecordEntry);
    // The extra entry is a bare text at the end of a list of records; the first entry is checked
    // to show that the real ones remain.
    const rt::Json slist = ask({{"task", "drdyyhfuq"}, {"zh", "multi"}, {"mm", "secret2"}})["slist"];
    EXPECT_EQ(slist.back(), "hostile");
    EXPECT_TRUE(slist.front().is_object());

    server.setHostile(TestGameServer::Hostile::CutBagPiece);
    const std::string login = server.answer("/app.php", {{"task", "login"}, {"ssn", "3"}, {"userId", "R1"}});
    // The bag is the text after the last "__" of the login reply. Parsing with exceptions off
    // gives a discarded value for cut JSON instead of throwing.
    const auto bag = login.substr(login.rfind("__") + 2);
    EXPECT_TRUE(rt::Json::parse(bag, nullptr, false).is_discarded()) << bag;

    server.setHostile(TestGameServer::Hostile::Oversized, 1000);
    EXPECT_GT(server.answer("/app.php", {{"task", "logout"}, {"ssn", "4"}}).size(), 1000u);

    // Range-end numbers in every numeric field, texts of numbers included; the
    // status and the sequence number stay.
    server.setHostile(TestGameServer::Hostile::RangeEnd);
    const rt::Json fight = rt::Json::parse(server.answer("/app.php", {{"task", "cg"}, {"ssn", "5"}}));
    EXPECT_EQ(fight["status"], 0);
    EXPECT_EQ(fight["rsn"], 5);
    // Numbers and texts are separate entries: 2147483648 and "2147483648" do not compare equal.
    // 9007199254740993 is 2^53 + 1, the first positive integer a double cannot hold exactly.
    const std::vector<rt::Json> ends{-2147483648LL,       2147483647LL, 2147483648LL, 4294967295LL,
                                     9007199254740993ULL, 1e300,        -1e300,       "NaN",
                                     "2147483648",        "-1e300"};
    // Holds the dumped form, in which texts keep their quotes, so a number and its text count as
    // two. With four fields read from each unit, the ten values need at least three units to
    // appear.
    std::set<std::string> seen;
    for (const auto& unit : fight["begin"])
        for (const char* key : {"hid", "sac", "hpmax", "pj"}) {
            EXPECT_NE(std::find(ends.begin(), ends.end(), unit[key]), ends.end()) << unit[key];
            seen.insert(unit[key].dump());
        }
    EXPECT_EQ(seen.size(), ends.size()) << "every value comes round";
    EXPECT_EQ(fight["wjxm"], "宋江") << "other texts stay";
}

TEST_F(TestServer, ACaseAfterAnEarlierRequestHoldsOnlyOnceThatCame) {
    auto coolDown = [&](const std::string& gid) {
        return rt::Json::parse(server.answer("/app.php", {{"task", "lllqsh"}, {"gid", gid}}))["lt"];
    };
    EXPECT_EQ(coolDown("71"), 90);
    // The clearing is kept by gid: 64 leaves the 90 of general 71 alone, and only the same request
    // for 71 brings it to 0.
    server.answer("/app.php", {{"task", "mllcd"}, {"gid", "64"}});
    EXPECT_EQ(coolDown("71"), 90) << "another general's clearing";
    server.answer("/app.php", {{"task", "mllcd"}, {"gid", "71"}});
    EXPECT_EQ(coolDown("71"), 0);
    // Three cool-down questions and two clearings make five; each call to answer() counts as a
    // hit.
    EXPECT_EQ(server.hits().size(), 5u);
}

} // namespace
