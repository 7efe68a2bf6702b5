// What every command the player and city records carry puts on the wire: option,
// task and fields, in order, with the optional fields left out where they are.
#include <functional>

#include "CarriedFixture.h"

namespace {

// One case of the wire table: `what` names it in a failure, `send` calls one sender, and `fields`
// is what `sent()` must then return. `send` is handed both records, so one table serves the two of
// them and each lambda leaves the record it doesn't use unnamed. `fields` is an ordered list
// rather than a map because the order of the fields is part of the check; numbers appear as text,
// as they do in the query.
struct Row {
    const char* what;
    std::function<void(UserInfoProxy&, CityInfoProxy&)> send;
    Fields fields;
};

// Built on the first call and kept for the run. The rows are sent in this order on the same two
// records, so state set by one row is still there for those after it.
const std::vector<Row>& rows() {
    static const std::vector<Row> table{
        // Arena.
        {"arena information",
         [](auto& u, auto&) { u.getLeitaiInfoS(); },
         {{"option", "dalei"}, {"task", "hqltxx"}}},
        {"own ranking", [](auto& u, auto&) { u.getPaiHangS(); }, {{"option", "dalei"}, {"task", "wdph"}}},
        {"top list page 3",
         [](auto& u, auto&) {
             // The record holds a page counted from 0 and the wire carries one counted from 1: 2
             // here goes out as `ys` 3. The value stays on the record for the later rows.
             u.paihang100Page = 2;
             u.getTop100S();
         },
         {{"option", "dalei"}, {"task", "qybm"}, {"ys", "3"}}},
        {"title upgrade",
         [](auto& u, auto&) { u.upgradeJueWeiS(); },
         {{"option", "dalei"}, {"task", "tsjw"}}},
        {"challenge purchase", [](auto& u, auto&) { u.zjdlcsS(); }, {{"option", "dalei"}, {"task", "zjcs"}}},
        {"replay",
         [](auto& u, auto&) { u.lthfS(77); },
         {{"option", "dalei"}, {"task", "lthf"}, {"msgid", "77"}}},
        {"collection", [](auto& u, auto&) { u.lqclS(); }, {{"option", "dalei"}, {"task", "dhcl"}}},
        {"cool-down",
         [](auto& u, auto&) { u.mLeiTaiCDS(9); },
         {{"option", "dalei"}, {"task", "jscd"}, {"tuid", "9"}}},
        {"opponents drawn",
         [](auto& u, auto&) { u.updateLeiTaiDs(); },
         {{"option", "dalei"}, {"task", "sxds"}, {"type", "0"}}},
        {"opponents paid for",
         [](auto& u, auto&) { u.updateLeiTaiDs(1); },
         {{"option", "dalei"}, {"task", "sxds"}, {"type", "1"}}},
        // Chat: page 0 asks for page 1; the senders' own page is not sent.
        {"world page 0",
         [](auto& u, auto&) { u.getWorldMsg(0); },
         {{"option", "city"}, {"task", "ltjl"}, {"ym", "1"}, {"lx", "0"}}},
        {"channel page",
         [](auto& u, auto&) { u.getWorldMsg(3, 2); },
         {{"option", "city"}, {"task", "ltjl"}, {"ym", "3"}, {"lx", "2"}}},
        {"poll",
         [](auto& u, auto&) { u.circleWorldMsg(2, 1); },
         {{"option", "city"}, {"task", "ltjl"}, {"ym", "2"}, {"lx", "1"}}},
        {"world message",
         [](auto& u, auto&) { u.sendWorldMsg("同去 &=?", 4); },
         {{"option", "city"}, {"task", "fsltxx"}, {"nr", "同去 &=?"}, {"lx", "0"}}},
        {"private message",
         [](auto& u, auto&) { u.sendPrivateMsg("hi", 88, 3); },
         {{"option", "city"}, {"task", "fsltxx"}, {"nr", "hi"}, {"lx", "2"}, {"pid", "88"}}},
        {"private message by name",
         [](auto& u, auto&) { u.sendPrivateMsg2("hi", "林冲", 3); },
         {{"option", "city"}, {"task", "fsltxx"}, {"nr", "hi"}, {"lx", "3"}, {"mc", "林冲"}, {"ym", "3"}}},
        {"players of a name",
         [](auto& u, auto&) { u.GetChatChongMingList("林冲", 2); },
         {{"option", "city"}, {"task", "hqltcmxx"}, {"page", "2"}, {"mc", "林冲"}}},
        {"chat friends",
         [](auto& u, auto&) { u.GetChatFriendList(); },
         {{"option", "city"}, {"task", "hqlthyxx"}, {"page", "1"}}},
        {"block",
         [](auto& u, auto&) { u.PingBiChatMsg(88, 2); },
         {{"option", "city"}, {"task", "pbltwj"}, {"lx", "0"}, {"ym", "2"}, {"tuid", "88"}}},
        {"report",
         [](auto& u, auto&) { u.JuBaoChatMsg(88, 2, "骂人", 1); },
         {{"option", "city"}, {"task", "jbltxx"}, {"lx", "1"}, {"pid", "88"}, {"ym", "2"}, {"nr", "骂人"}}},
        {"open private chat",
         [](auto& u, auto&) { u.StartVipChatMsg(88); },
         {{"option", "city"}, {"task", "slkqxx"}, {"pid", "88"}}},
        {"blocked players",
         [](auto& u, auto&) { u.GetPingBiList(3); },
         {{"option", "city"}, {"task", "hqltpb"}, {"ym", "3"}}},
        {"lift every block",
         [](auto& u, auto&) { u.CancelPingBi(1); },
         {{"option", "city"}, {"task", "qxltpb"}, {"lx", "1"}, {"ym", "1"}, {"tuid", "0"}}},
        // Card lottery.
        {"draw of a won battle",
         [](auto& u, auto&) { u.getCJInfo(); },
         {{"option", "tools"}, {"task", "hqcjxx"}}},
        {"draw of a letter",
         [](auto& u, auto&) { u.getCJInfo(12); },
         {{"option", "tools"}, {"task", "hqcjxx"}, {"xxid", "12"}}},
        {"draw put off", [](auto& u, auto&) { u.lateCJ(); }, {{"option", "tools"}, {"task", "latecj"}}},
        {"first card",
         [](auto& u, auto&) { u.chouJiang(5, ""); },
         {{"option", "tools"}, {"task", "cqjl"}, {"xxid", "5"}}},
        {"further card",
         [](auto& u, auto&) { u.chouJiang(5, "1,3"); },
         {{"option", "tools"}, {"task", "cqjl"}, {"xxid", "5"}, {"qpbh", "1,3"}}},
        // VIP, intelligence, market.
        {"VIP information",
         [](auto& u, auto&) { u.sendGetVipInfo(); },
         {{"option", "city"}, {"task", "vipxx"}}},
        {"daily gift box",
         [](auto& u, auto&) { u.sendLQLB(2); },
         {{"option", "city"}, {"task", "kzjlb"}, {"lblx", "2"}}},
        {"own armies", [](auto& u, auto&) { u.getJunQing(0); }, {{"option", "zyd"}, {"task", "wfjq"}}},
        {"armies coming", [](auto& u, auto&) { u.getJunQing(1); }, {{"option", "zyd"}, {"task", "dfjq"}}},
        {"exchange",
         [](auto& u, auto&) {
             // The keys are given in another order than the expected `rId`, `tId`, `tAm`, so the
             // row shows that the sender fixes the order on the wire, not the object it is passed.
             u.exchange(Json{{"tAm", 500}, {"rId", 3}, {"tId", 2}});
         },
         {{"option", "city"}, {"task", "exchange"}, {"rId", "3"}, {"tId", "2"}, {"tAm", "500"}}},

        // Letters.
        {"letters page",
         [](auto&, auto& c) { c.getDailyList(1, 2); },
         {{"option", "letters"}, {"task", "getMessageList"}, {"zt", "1"}, {"page", "2"}}},
        {"help with training",
         [](auto&, auto& c) { c.agreePractice(31, 1, 2); },
         {{"option", "letters"},
          {"task", "agreePractice"},
          {"lettersid", "31"},
          {"xxlx", "1"},
          {"page", "2"}}},
        {"delete a letter",
         [](auto&, auto& c) { c.deleteLetters(31, 1, 2); },
         {{"option", "letters"},
          {"task", "deleteLetters"},
          {"lettersid", "31"},
          {"xxlx", "1"},
          {"page", "2"}}},
        {"return a gift",
         [](auto&, auto& c) { c.agreeGift(31, 1, 2); },
         {{"option", "letters"}, {"task", "agreeGift"}, {"lettersid", "31"}, {"xxlx", "1"}, {"page", "2"}}},
        {"claim a gift",
         [](auto&, auto& c) { c.takeGift(31, 1, 2, 2); },
         {{"option", "letters"},
          {"task", "takeGift"},
          {"lettersid", "31"},
          {"xxlx", "1"},
          {"page", "2"},
          {"sltype", "2"}}},
        {"claim a system item",
         [](auto&, auto& c) { c.lqxtriwp(31, 1, 2); },
         {{"option", "letters"}, {"task", "lqxtriwp"}, {"lettersid", "31"}, {"xxlx", "1"}, {"page", "2"}}},
        {"accept a friend",
         [](auto&, auto& c) { c.cljhysq(31, 1, 2, 88); },
         {{"option", "social"},
          {"task", "cljhysq"},
          {"sqid", "31"},
          {"xxlx", "1"},
          {"page", "2"},
          {"tuid", "88"}}},
        {"letter's battle",
         [](auto&, auto& c) { c.guanzhanFight(31); },
         {{"option", "letters"}, {"task", "qqzdhf"}, {"lettersid", "31"}}},
        {"claim all gifts",
         [](auto&, auto& c) { c.takeAllLQLW(); },
         {{"option", "letters"}, {"task", "lqsylw"}}},
        {"return all gifts",
         [](auto&, auto& c) { c.sendAllHZLW(); },
         {{"option", "letters"}, {"task", "hzsylw"}}},
        {"give all asked",
         [](auto&, auto& c) { c.agreeAllSQLW(); },
         {{"option", "letters"}, {"task", "zssylw"}}},
        {"help all", [](auto&, auto& c) { c.agreeAllLLYQ(); }, {{"option", "letters"}, {"task", "bzsyll"}}},
        {"accept all friends",
         [](auto&, auto& c) { c.agreeAllHYYQ(); },
         {{"option", "letters"}, {"task", "jssyhyqq"}}},
        {"refuse all training requests",
         [](auto&, auto& c) { c.refuseAll(3); },
         {{"option", "letters"}, {"task", "sczdlxtb"}, {"lx", "3"}}},
        // Message boards.
        {"board page",
         [](auto&, auto& c) { c.getMsgList(88, 2); },
         {{"option", "city"}, {"task", "hqly"}, {"tuid", "88"}, {"ym", "2"}}},
        {"write",
         [](auto&, auto& c) { c.sendMsg(88, "好汉 100%"); },
         {{"option", "city"}, {"task", "wjly"}, {"tuid", "88"}, {"msg", "好汉 100%"}}},
        {"answer",
         [](auto&, auto& c) { c.huifuLiuYan(88, "谢谢"); },
         {{"option", "city"}, {"task", "wjly"}, {"tuid", "88"}, {"msg", "谢谢"}, {"hf", "1"}}},
        {"blocked writers",
         [](auto&, auto& c) { c.getPingBiList(2); },
         {{"option", "city"}, {"task", "hqlypb"}, {"ym", "2"}}},
        {"delete a writer's messages",
         [](auto&, auto& c) { c.deleteLiuYan(1, 88, 2); },
         {{"option", "city"}, {"task", "scly"}, {"lx", "1"}, {"tuid", "88"}, {"ym", "2"}}},
        {"block a writer",
         [](auto&, auto& c) { c.pingbiWJ(88); },
         {{"option", "city"}, {"task", "pbly"}, {"tuid", "88"}}},
        {"unblock everyone",
         [](auto&, auto& c) { c.cancelPBWJ(1); },
         {{"option", "city"}, {"task", "qxlypb"}, {"lx", "1"}}},
        {"unblock one",
         [](auto&, auto& c) { c.cancelPBWJ(0, 77); },
         {{"option", "city"}, {"task", "qxlypb"}, {"lx", "0"}, {"tuid", "77"}}},
        // Treasure hunt, declaration, gift boxes.
        {"hunt state", [](auto&, auto& c) { c.tbxx(); }, {{"option", "city"}, {"task", "tbxx"}}},
        {"hunt ended", [](auto&, auto& c) { c.jhjs(); }, {{"option", "city"}, {"task", "tbjhjs"}}},
        {"dig", [](auto&, auto& c) { c.tb(); }, {{"option", "city"}, {"task", "tb"}}},
        {"declaration",
         [](auto&, auto& c) {
             // `jsid` is given first but `mid` must go out first: again the order is the sender's.
             c.setXY(Json{{"jsid", 88}, {"mid", 2}});
         },
         {{"option", "fight"}, {"task", "setWord"}, {"mid", "2"}, {"jsid", "88"}}},
        {"declaration without a line",
         [](auto&, auto& c) {
             // With no `mid` in the object the field is left out altogether, not sent empty or as
             // 0, and `jsid` moves up behind the task.
             c.setXY(Json{{"jsid", 88}});
         },
         {{"option", "fight"}, {"task", "setWord"}, {"jsid", "88"}}},
        {"gift boxes",
         [](auto&, auto& c) { c.getVipGiftInfo(); },
         {{"option", "city"}, {"task", "hqmrjllb"}}},
    };
    return table;
}

} // namespace

// Sends the whole table through one pair of records without answering anything in between. It
// therefore relies on `pending()` giving the newest request, not the oldest one still unanswered.
// A new sender needs just a new row in the table.
TEST_F(CarriedCommands, EachSenderPutsItsFieldsOnTheWireInOrder) {
    for (const Row& row : rows()) {
        // The loop shares its assertions between the rows, so without the trace a failure would
        // not say which command it belongs to.
        SCOPED_TRACE(row.what);
        // Taken anew for each row, since the transport's list of requests keeps growing through
        // the loop.
        const size_t before = http().requests().size();
        row.send(*user, *city);
        // Exactly one request per command. This one stops the test: had a sender sent nothing,
        // `pending()` could still be an earlier row's request and the comparison below would blame
        // the wrong fields.
        ASSERT_EQ(http().requests().size(), before + 1);
        // Compares length, order, names and values at once, so an optional field sent when it
        // should be absent fails just like a missing one. The fields the connection adds are
        // already taken out by `sent()`. Texts such as `同去 &=?` must come back whole, with their
        // separators not taken for further fields. A mismatch here lets the remaining rows run.
        EXPECT_EQ(sent(), row.fields);
        // Texts travel once percent-encoded, whatever they hold.
        EXPECT_EQ(pending()->url.find(' '), std::string::npos);
    }
}

// Which commands cover the screen while they wait, read from the `SHOW_LOADING` bodies told at the
// moment of sending. A poll that runs by itself must not cover the screen, whereas a page the
// player asks for does.
TEST_F(CarriedCommands, OverlaysByCommand) {
    // No further names are needed, as `hear` adds `SHOW_LOADING` itself. It must come before the
    // loop because it creates `heard`, which the loop clears and `bodies` reads.
    hear({});
    // The sender takes no arguments here: each lambda reaches the records through the fixture, so
    // the cases can't outlive the test.
    struct Case {
        const char* what;
        std::function<void()> send;
        Json overlay; // null: none
    };
    // The numbers are the bodies expected with the notification: 1 for the two pages, 2 for the
    // battle. `nullptr` becomes a JSON null, which the loop reads as no overlay, so it differs
    // from an expected body of 0.
    const std::vector<Case> cases{
        {"the chat's poll", [&] { user->circleWorldMsg(); }, nullptr},
        {"a chat page", [&] { user->getWorldMsg(); }, 1},
        {"a letter's battle", [&] { city->guanzhanFight(31); }, 2},
        {"a board page", [&] { city->getMsgList(88, 1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the case before told, including anything its reply set off, so the count
        // below belongs to this command alone.
        heard->log.clear();
        c.send();
        // A copy taken before the reply, so it holds what sending told and nothing that the answer
        // may add.
        const auto shown = bodies(GameFacade::SHOW_LOADING);
        // Expecting no overlay means no notification at all, not one with an empty body.
        if (c.overlay.is_null()) {
            EXPECT_TRUE(shown.empty());
        } else {
            // Must hold before `shown[0]` is read, and also catches an overlay told twice.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], c.overlay);
        }
        // Answers this command before the next one is sent, so the cases don't pile up unanswered
        // requests.
        reply({{"status", 0}});
    }
}

// Senders called on a record that has not been set up must return quietly and send nothing,
// instead of failing on the channel they lack.
TEST_F(CarriedCommands, NothingGoesOutBeforeThePlayerRecordHasItsChannel) {
    // Made directly and not retrieved from the facade like the fixture's `user`, which `boot()`
    // has already made ready to send.
    auto fresh = std::make_shared<UserInfoProxy>();
    // Counted first, so requests already in the transport's list don't matter.
    const size_t before = http().requests().size();
    fresh->getLeitaiInfoS();
    fresh->sendGetVipInfo();
    // One count covers both calls, which belong to different options, `dalei` and `city`; a
    // request from either would raise it.
    EXPECT_EQ(http().requests().size(), before);
}
