// Sending from the chat: the text rules, the rate rules on the virtual clock with
// their shared stamps, the wire form of a message, the private recipient by name,
// by a picked friend's id, from the player's own line and among namesakes, and the
// server's answers to a send.
#include "game/chat/ChatSteps.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// Adds one helper that turns a send into a word or an alert text, so that rules can be listed as
// tables of input and result.
class ChatSend : public ChatSteps {
  protected:
    // Sent: a send request went out (answered so the next can go); else the alert.
    std::string outcome(const std::string& text) {
        // Both counts are taken before the send, so an older request or alert cannot be mistaken
        // for its result.
        const size_t before = sent();
        const size_t alertsBefore = alerts->log.size();
        send(text);
        if (sent() > before && task() == "fsltxx") {
            // An empty page is answer enough. Without it the request would stay out and block the
            // next case.
            reply(page(0, Json::array()));
            return "sent";
        }
        if (alerts->log.size() == alertsBefore) return "nothing";
        const std::string msg = lastAlertMsg();
        // The alert is closed before returning so that it does not stay over the chat for the next
        // send.
        closeAlert();
        return msg;
    }
};

// Takes a string and not a char because a Chinese character is several bytes in UTF-8.
std::string repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

TEST_F(ChatSend, TheTextRules) {
    struct Case {
        std::string text, outcome;
    };
    const std::string tooWide = "输入内容最多30个汉字长度！";
    const std::string unsupported = "抱歉，请不要输入不支持的字符,符号只能使用，。？！4种！";
    const std::string empty = "输入内容不能为空！";
    // A Chinese character counts as two and an ASCII one as one, up to 60: 29 characters and "ab"
    // make 60 and go, "abc" makes 61 and is refused. Blanks and tabs alone count as empty. The
    // four marks pass in both their Chinese and ASCII forms, while full-width letters are refused.
    const Case cases[] = {
        {repeat("好", 30), "sent"},
        {repeat("好", 31), tooWide},
        {repeat("a", 60), "sent"},
        {repeat("好", 29) + "ab", "sent"},
        {repeat("好", 29) + "abc", tooWide},
        {"abc!", "sent"},
        {"abc;", unsupported},
        {"   ", empty},
        {"\t \t", empty},
        {"", empty},
        {"。，？！", "sent"},
        {"Hi, you! ok? 1.5", "sent"},
        {"好\xF0\x9F\x98\x80", unsupported},
        {"龦", unsupported},
        {"<b>", unsupported},
        {"100%", unsupported},
        {"ｈｉ", unsupported},
    };
    openChat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Time and last text are both cleared, so that only the text rules decide and not the case
        // before.
        ChatMediator::lsgtime = 0;
        ChatMediator::lstmsg.clear();
        EXPECT_EQ(outcome(c.text), c.outcome);
        if (c.outcome != "sent") {
            EXPECT_EQ(textOf(w("txtMsg")), c.text) << "a refused text stays";
            EXPECT_EQ(ChatMediator::lsgtime, 0) << "no stamp";
            EXPECT_TRUE(enabled(w("btnSend")));
        } else {
            EXPECT_EQ(textOf(w("txtMsg")), "");
        }
    }
}

TEST_F(ChatSend, TheRateRulesOnTheVirtualClock) {
    struct Step {
        double at; // ms after the first message
        std::string text, outcome;
    };
    const std::string tooSoon = "您的发言频率过高，发言间隔时间为30秒！";
    const std::string repeated = "2分钟内请不要发送重复消息！";
    // Times are measured from the last message that went out; refused tries do not move them. 再见
    // at 211000 is 30 s after the last one, so the gap is met but the text repeats. 你好 then goes,
    // though it was last sent only 90 s before: just the latest text is remembered. At 240999 only
    // 29999 ms have passed.
    const Step steps[] = {
        {0, "你好", "sent"},         {29000, "再见", tooSoon},   {60000, "你好", repeated},
        {119999, "你好", repeated},  {121000, "你好", "sent"},   {181000, "再见", "sent"},
        {211000, "再见", repeated},  {211000, "你好", "sent"},   {240999, "好的", tooSoon},
    };
    openChat();
    double now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.at) + " " + s.text);
        // The table holds absolute times, so the clock moves by the difference, which is zero
        // between the two steps at 211000.
        passTime(s.at - now);
        now = s.at;
        EXPECT_EQ(outcome(s.text), s.outcome);
    }
}

TEST_F(ChatSend, TheStampsAreSharedByBothTabsAndCountWhenTheServerRefuses) {
    openPrivate();
    tap(v("type0Btn"));
    reply(worldPage());
    send("你好");
    ASSERT_EQ(task(), "fsltxx");
    // The stamps are set when the message goes out, not when it is accepted, so this refusal does
    // not take them back.
    reply({{"status", 1001}, {"lx", 0}, {"nr", "你好"}});
    EXPECT_EQ(lastAlertMsg(), "您的消息中包含敏感字符，不能发表，请修改！");
    EXPECT_EQ(textOf(w("txtMsg")), "你好") << "the refused text is back";
    closeAlert();

    passTime(10000);
    tap(w("type2Btn"));
    reply(privatePage());
    setText(v("chatuserTxt"), "林冲");
    // Both the text and the tab differ from the first send, so only a shared time stamp can refuse
    // this one.
    EXPECT_EQ(outcome("兄弟"), "您的发言频率过高，发言间隔时间为30秒！") << "world then private";
    tap(v("type0Btn"));
    reply(worldPage());
    // Now 40 s after the first send: past the 30 s gap but inside the two minutes, so the repeat
    // rule answers.
    passTime(30000);
    EXPECT_EQ(outcome("你好"), "2分钟内请不要发送重复消息！") << "the refused send still counts";
}

TEST_F(ChatSend, AMessageGoesOutPercentEncodedOnce) {
    openChat();
    send("好汉 a!");
    ASSERT_EQ(task(), "fsltxx");
    expectRequest({.option = "city", .task = "fsltxx", .fields = {{"nr", "好汉 a!"}, {"lx", "0"}}, .absent = {"ym", "pid", "mc"}});
    // The raw address is checked as well as the fields. The message has no percent sign, so a %25
    // could only come from encoding the escapes a second time.
    const std::string url = pending()->url;
    EXPECT_NE(url.find("%E5%A5%BD%E6%B1%89"), std::string::npos) << url;
    EXPECT_EQ(url.find("%25"), std::string::npos) << "encoded twice: " << url;
    EXPECT_EQ(presses.back(), "btnSend");
    EXPECT_FALSE(tappable(w("btnSend"))) << "the overlay takes the taps while the send is out";
}

TEST_F(ChatSend, APrivateMessageGoesByNameOrByTheIdOfTheRecipientInTheInput) {
    openPrivate();
    EXPECT_EQ(textOf(v("chatuserTxt")), "");
    EXPECT_TRUE(shown(v("idmc")));

    // No recipient: nothing goes, the text stays.
    EXPECT_EQ(outcome("你好"), "私聊对象不能为空！");
    EXPECT_EQ(textOf(v("txtMsg")), "你好");

    // A typed name goes by name, and the text stays for a namesake choice.
    setText(v("chatuserTxt"), "李逵");
    send("你好");
    // By name a message goes as lx 3 with mc, by id as lx 2 with pid. The absent fields make sure
    // the two forms never mix.
    expectRequest({.option = "city", .task = "fsltxx", .fields = {{"nr", "你好"}, {"lx", "3"}, {"mc", "李逵"}, {"ym", "1"}}, .absent = {"pid"}});
    EXPECT_EQ(textOf(v("txtMsg")), "你好");
    reply(privatePage());

    // A picked friend with his name unchanged goes by id.
    openFriends(players(2));
    tap(fp("item1"));
    EXPECT_EQ(textOf(v("chatuserTxt")), "好汉2");
    EXPECT_EQ(textOf(v("txtMsg")), "") << "a pick fills only the recipient";
    // Enough time for both rate rules, so that only the choice of recipient is tested.
    passTime(ChatMediator::REPEAT_GAP);
    send("明日再会");
    expectRequest({.option = "city", .task = "fsltxx", .fields = {{"nr", "明日再会"}, {"lx", "2"}, {"pid", "600102"}}, .absent = {"mc", "ym"}});
    // Sent by id there can be no question of namesakes, so the input is emptied at once instead of
    // on the reply.
    EXPECT_EQ(textOf(v("txtMsg")), "");
    EXPECT_TRUE(shown(v("nrmc")));
    reply(privatePage());

    // An edited name goes by name again.
    setText(v("chatuserTxt"), "好汉3");
    passTime(ChatMediator::MIN_GAP);
    // The input no longer matches the picked friend's name, so his id must not be used, or the
    // message would reach him instead of 好汉3.
    send("还在吗");
    expectRequest({.option = "city", .task = "fsltxx", .fields = {{"lx", "3"}, {"mc", "好汉3"}}, .absent = {"pid"}});
    reply(privatePage());

    // The recipient taken from the player's own line goes by id.
    chat()->chooseRecipient(own("兄弟好", "林冲"));
    EXPECT_EQ(textOf(v("chatuserTxt")), "林冲");
    passTime(ChatMediator::MIN_GAP);
    send("在吗");
    expectRequest({.option = "city", .task = "fsltxx", .fields = {{"lx", "2"}, {"pid", "600001"}}, .absent = {"mc"}});
}

TEST_F(ChatSend, SeveralPlayersOfTheNameOpenTheNamesakePickerWhosePickResendsById) {
    openPrivate();
    setText(v("chatuserTxt"), "好汉");
    send("相会");
    ASSERT_EQ(param("lx"), "3");
    // Status 1003 says that several players bear the name. The chat answers by asking for the list
    // of them.
    reply({{"status", 1003}, {"lx", 3}});
    EXPECT_EQ(PrivateChatChooserMediator::mc, "好汉");
    expectRequest({.option = "city", .task = "hqltcmxx", .fields = {{"page", "1"}, {"mc", "好汉"}}});
    reply(players(6, 1, 2, "好汉"));
    EXPECT_TRUE(shown(np("btnDown")));
    // The input is changed while the picker is open. Page 2 must still be asked for 好汉, the name
    // kept in the picker's mc when it opened.
    setText(v("chatuserTxt"), "别人");
    tap(np("btnDown"));
    expectRequest({.option = "city", .task = "hqltcmxx", .fields = {{"page", "2"}, {"mc", "好汉"}}});
    reply(players(2, 2, 2, "好汉"));
    EXPECT_EQ(textOf(np("pgTxt")), "2/2");

    // The pick sends the text still in the input by id at once, without the rate rules.
    advance(1000);
    // Only a second after the first send and with the same text, both rate rules would refuse
    // this. The pick completes that first message, so they are passed over.
    tap(np("item1"));
    EXPECT_FALSE(find("p.chatChooser"));
    expectRequest({.option = "city", .task = "fsltxx", .fields = {{"nr", "相会"}, {"lx", "2"}, {"pid", "600102"}}});
    EXPECT_EQ(textOf(v("txtMsg")), "");
    EXPECT_FALSE(chat()->pollPending());
    // The recipient is now the picked player, not the 别人 typed in between.
    EXPECT_EQ(chat()->recipient().value("mc", ""), "好汉");
    reply(privatePage());
    EXPECT_EQ(lastToast(), "发送成功");
}

TEST_F(ChatSend, ANamesakePickStillPassesTheTextRules) {
    openPrivate();
    setText(v("chatuserTxt"), "好汉");
    send("相会");
    reply({{"status", 1003}, {"lx", 3}});
    reply(players(2, 1, 1, "好汉"));
    // The text is changed while the picker is open, so the check made at the first send no longer
    // covers it and must be made again at the pick.
    setText(v("txtMsg"), "相会;");
    const size_t before = sent();
    tap(np("item0"));
    EXPECT_EQ(sent(), before);
    EXPECT_EQ(lastAlertMsg(), "抱歉，请不要输入不支持的字符,符号只能使用，。？！4种！");
    EXPECT_TRUE(enabled(v("btnSend")));
}

TEST_F(ChatSend, TheServersAnswersToASend) {
    struct Case {
        Json reply;
        std::string alert, toast, input;
        int page;
    };
    // The cases share one screen, and page carries over: replies without dqys leave it as it was,
    // hence 3 and 4 twice. A refused text returns to the input of the tab named by lx; 7 names no
    // tab, so there it is not put back.
    const Case cases[] = {
        {page(0, Json::array({own("你好")}), 2, 2), "", "发送成功", "", 2},
        {{{"status", 1001}, {"lx", 0}, {"nr", "坏话"}, {"dqys", 3}}, "您的消息中包含敏感字符，不能发表，请修改！", "",
         "坏话", 3},
        {{{"status", 1001}, {"lx", 7}, {"nr", "坏话"}}, "您的消息中包含敏感字符，不能发表，请修改！", "", "", 3},
        {{{"status", 1002}, {"lx", 0}, {"dqys", 4}}, "您的消息中包含非法字符，不能发表，请修改！", "", "", 4},
        {{{"status", 1300}, {"lx", 0}, {"message", "禁言中"}}, "禁言中", "", "", 4},
    };
    openChat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        // Zeroing the time lifts the repeat rule too: the second and third cases both send 你好3.
        ChatMediator::lsgtime = 0;
        const size_t toasts = heardCount(GameFacade::CAOZUO_OK);
        const size_t alertsBefore = alerts->log.size();
        send("你好" + std::to_string(c.page));
        ASSERT_EQ(task(), "fsltxx");
        reply(c.reply);
        EXPECT_EQ(alerts->log.size() > alertsBefore ? lastAlertMsg() : "", c.alert);
        if (alerts->log.size() > alertsBefore) closeAlert();
        EXPECT_EQ(heardCount(GameFacade::CAOZUO_OK) > toasts ? lastToast() : "", c.toast);
        EXPECT_EQ(textOf(w("txtMsg")), c.input);
        EXPECT_EQ(chat()->page(), c.page) << "stored whatever the status";
        EXPECT_TRUE(chat()->pollPending());
        setText(w("txtMsg"), "");
    }
}

TEST_F(ChatSend, APrivateSendAnsweredDrawsThePrivateTabAndEmptiesItsInput) {
    openPrivate();
    setText(v("chatuserTxt"), "李逵");
    send("你好");
    ASSERT_EQ(textOf(v("txtMsg")), "你好");
    // The message went by name and its text was kept for a namesake choice. This reply settles it,
    // so only now is the input emptied.
    reply(page(2, Json::array({own("你好", "李逵")})));
    EXPECT_EQ(textOf(v("headTxt0")), "[私聊] 你对李逵 说：");
    EXPECT_EQ(textOf(v("txtMsg")), "");
    EXPECT_TRUE(shown(v("nrmc")));
    EXPECT_EQ(textOf(v("chatuserTxt")), "李逵") << "the recipient stays";
}

} // namespace
