// The recharge screen: the methods from the recharge address, the two pages, the
// pickers, the card checks and rules, the confirm panel, the recipient and the
// online payment link.
#include "RechargeSteps.h"

TEST_F(RechargeSteps, OpensOnceTheMethodsArrive) {
    auto connection = facade().retrieve<ServerConnectProxy>();
    // Set before opening, since the method page copies the server name into svname when it is
    // drawn.
    connection->srvName = "聚义厅";
    open(ChongzhiMediator::NAME);
    EXPECT_EQ(task(), "dyczfs");
    EXPECT_EQ(param("option"), "chongzhi");
    EXPECT_EQ(pending()->path, ADDRESS) << "the recharge address, not the game server";
    EXPECT_EQ(layer("r"), std::vector<std::string>{"HomeStandIn"}) << "nothing shown before the methods";

    reply({{"status", 0}, {"czfs", methods()}});
    EXPECT_EQ(layer("r"), std::vector<std::string>{"ChongzhiUI"});
    EXPECT_EQ(frame(at("tabCZ")), 2);
    EXPECT_EQ(frame(at("tabJL")), 1);
    EXPECT_FALSE(shown(at("buycard")));
    EXPECT_TRUE(shown(at("fangshiMc")));
    EXPECT_FALSE(shown(at("kahaoMc")));
    EXPECT_TRUE(shown(at("nextBtn")));
    EXPECT_FALSE(shown(at("okBtn")));
    EXPECT_EQ(text(at("fangshiMc.fsbBtn.txt")), "神州行充值卡");
    EXPECT_EQ(text(at("fangshiMc.svname")), "聚义厅");
    EXPECT_EQ(text(at("fangshiMc.idTxt")), "500123");
    EXPECT_EQ(text(at("fangshiMc.ncTxt")), "宋江");
    EXPECT_EQ(text(at("fangshiMc.dj_txt")), "12");
    EXPECT_EQ(frame(at("smTitle")), 1);
    // me_txt goes to the frame labelled with the method's code, here SZX as the first of the list.
    EXPECT_EQ(dynamic_cast<rt::MovieClip*>(need(at("me_txt")))->currentLabel(), "SZX");
    EXPECT_GE(presses->count(GameFacade::RENDER_OK), 1u);
}

TEST_F(RechargeSteps, MethodsAreAskedAgainOnlyAfterAFailure) {
    open(ChongzhiMediator::NAME);
    // A failed request keeps nothing: the screen stays undrawn, and opening it again has to send
    // dyczfs anew.
    reply({{"status", 1005}});
    EXPECT_EQ(layer("r"), std::vector<std::string>{"HomeStandIn"});
    stage::switchTo("", stage::ShowLevel::Back);
    settle();

    open(ChongzhiMediator::NAME);
    ASSERT_EQ(task(), "dyczfs");
    reply({{"status", 0}, {"czfs", methods()}});
    tap(at("backBtn"));
    // Counted after leaving the screen, so an equal count proves that the third opening used the
    // methods already held.
    const size_t sent = http().requests().size();
    open(ChongzhiMediator::NAME);
    EXPECT_EQ(http().requests().size(), sent) << "kept for the game";
    EXPECT_EQ(layer("r"), std::vector<std::string>{"ChongzhiUI"});
}

TEST_F(RechargeSteps, AFirstOnlineMethodOpensWithItsTitle) {
    // The first method in the list is the one chosen on opening. With ZFB in front, smTitle stands
    // on frame 2, where a card method has frame 1.
    openRecharge(Json::array({method("ZFB", "在线支付", "10,50"), method("SZX", "神州行充值卡", "10")}));
    EXPECT_EQ(frame(at("smTitle")), 2);
    EXPECT_EQ(dynamic_cast<rt::MovieClip*>(need(at("me_txt")))->currentLabel(), "ZFB");
}

TEST_F(RechargeSteps, MethodPickerChangesTheMethod) {
    openRecharge();
    tap(at("fangshiMc.fsbBtn.bg_btn"));
    ASSERT_TRUE(find(at("picker")));
    EXPECT_EQ(text(at("picker.item5._txt")), "在线支付");
    EXPECT_TRUE(shown(at("picker.item0._bg"))) << "the method chosen is selected";
    EXPECT_FALSE(shown(at("picker.item5._bg")));
    // A tap on a row moves the mark from item0 to item5 and leaves the picker open. OK then closes
    // it, and the method's text, title and label are read after that.
    tap(at("picker.item5"));
    EXPECT_TRUE(shown(at("picker.item5._bg")));
    EXPECT_FALSE(shown(at("picker.item0._bg")));
    EXPECT_EQ(frame(at("picker.item5._btn")), 2);
    tap(at("picker.okBtn"));
    EXPECT_FALSE(find(at("picker")));
    EXPECT_EQ(text(at("fangshiMc.fsbBtn.txt")), "在线支付");
    EXPECT_EQ(frame(at("smTitle")), 2);
    EXPECT_EQ(dynamic_cast<rt::MovieClip*>(need(at("me_txt")))->currentLabel(), "ZFB");
}

TEST_F(RechargeSteps, CardPageAndItsAmounts) {
    openRecharge();
    tap(at("nextBtn"));
    EXPECT_FALSE(shown(at("fangshiMc")));
    EXPECT_TRUE(shown(at("kahaoMc")));
    EXPECT_FALSE(shown(at("nextBtn")));
    EXPECT_TRUE(shown(at("okBtn")));
    EXPECT_EQ(text(at("kahaoMc.czk")), "神州行充值卡");
    EXPECT_EQ(frame(at("smTitle")), 2);
    // The card page has its own label, skm, in place of the method's code.
    EXPECT_EQ(dynamic_cast<rt::MovieClip*>(need(at("me_txt")))->currentLabel(), "skm");
    EXPECT_TRUE(field(at("kahaoMc.mima"))->displayAsPassword());

    // Rows count from 0. For this method row 4 is 100, and in the tests below row 1 is 20 and row
    // 2 is 30.
    chooseAmount(4);
    EXPECT_EQ(text(at("kahaoMc.jeBtn.txt")), "100");

    // Back on the method page, a method with fewer amounts: the amount chosen
    // before is none of its rows, so OK chooses nothing and the picker stays.
    tap(at("backBtn"));
    EXPECT_TRUE(shown(at("fangshiMc")));
    EXPECT_TRUE(shown(at("nextBtn")));
    chooseMethod(1);
    tap(at("nextBtn"));
    EXPECT_EQ(text(at("kahaoMc.jeBtn.txt")), "") << "the card page starts without an amount";
    tap(at("kahaoMc.jeBtn.bg_btn"));
    tap(at("picker.okBtn"));
    EXPECT_TRUE(find(at("picker")));
    tap(at("picker.item2"));
    tap(at("picker.okBtn"));
    EXPECT_FALSE(find(at("picker")));
    EXPECT_EQ(text(at("kahaoMc.jeBtn.txt")), "50");
}

// Needs no screen: the three functions are static and work on plain values.
TEST(RechargeCardRules, ByMethodAndLengths) {
    // number and password are lengths, not contents. atOnce means that the card goes out without
    // the confirm panel.
    struct Row {
        const char* method;
        size_t number, password;
        bool atOnce;
    };
    // Lengths count as a pair, in order and per method: QQCARD passes with 9/12 but not 12/9, and
    // 15/19 passes for UNICOM but not for SZX. JUNNET has no accepted pair here.
    for (const Row& row :
         {Row{"SZX", 17, 18, true}, Row{"SZX", 17, 17, false}, Row{"SZX", 10, 8, true},
          Row{"SZX", 16, 17, true}, Row{"SZX", 16, 21, true}, Row{"SZX", 15, 19, false},
          Row{"UNICOM", 15, 19, true}, Row{"UNICOM", 17, 18, false}, Row{"TELECOM", 19, 18, true},
          Row{"QQCARD", 9, 12, true}, Row{"QQCARD", 12, 9, false}, Row{"JUNNET", 17, 18, false}})
        EXPECT_EQ(ChongzhiMediator::acceptedAtOnce(row.method, row.number, row.password), row.atOnce)
            << row.method << " " << row.number << "/" << row.password;
    // Hyphens stand only between groups: ten digits end in a short group, eight digits get no
    // hyphen at the end, and an empty text stays empty.
    EXPECT_EQ(ChongzhiMediator::splitByFour("1234567890"), "1234-5678-90");
    EXPECT_EQ(ChongzhiMediator::splitByFour("12345678"), "1234-5678");
    EXPECT_EQ(ChongzhiMediator::splitByFour(""), "");
    // 18 characters give 14 stars and the last four. A text of just four has nothing to mask and
    // comes back whole.
    EXPECT_EQ(ChongzhiMediator::maskAllButLastFour("123456789012345678"), "**************5678");
    EXPECT_EQ(ChongzhiMediator::maskAllButLastFour("1234"), "1234");
}

TEST_F(RechargeSteps, CardChecksInOrder) {
    openRecharge();
    tap(at("nextBtn"));
    struct Row {
        bool amount;
        const char* number;
        const char* password;
        const char* notice; // null: sent
    };
    // The order matters: the first row needs a page without an amount, although its card is good,
    // to show that the amount is checked before the card. Spaces and line breaks do not count as
    // input, so a blank number is treated as empty.
    const std::vector<Row> rows{
        {false, "12345678901234567", "123456789012345678", "请选择充值金额！"},
        {true, "", " \n", "请输入充值卡号和密码！"},
        {true, " ", "123456789012345678", "卡号不能为空！"},
        {true, "12345678901234567", "", "密码不能为空！"},
        {true, "abcdefghijklmnopq", "123456789012345678", "输入有误，请核对后重新输入！"},
        {true, "12345678901234567", "abcdefghijklmnopqr", "输入有误，请核对后重新输入！"},
        {true, "1234567890123456-", "123456789012345678", "输入有误，请核对后重新输入！"},
        {true, "1234 5678 9012 34567", "12345678\n9012345678", nullptr},
        {true, "a2345678901234567", "123456789012345678", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.number) + " / " + row.password);
        // The first row runs without an amount. Later rows choose one only if the field is empty,
        // since the picker would otherwise be opened again for nothing.
        if (row.amount && text(at("kahaoMc.jeBtn.txt")).empty()) chooseAmount(2);
        typeCard(row.number, row.password);
        // Both counts are taken for each row: a refused row must add one notice and no recharge, a
        // sent one exactly one recharge.
        const size_t before = recharges().size();
        const size_t noticesBefore = notices().size();
        tap(at("okBtn"));
        if (row.notice) {
            ASSERT_EQ(notices().size(), noticesBefore + 1);
            EXPECT_EQ(notices().back(), row.notice);
            EXPECT_EQ(recharges().size(), before);
            closeAlert();
            continue;
        }
        ASSERT_EQ(recharges().size(), before + 1) << "an SZX card of 17 and 18 goes out at once";
        EXPECT_FALSE(find(at("ChongzhiConfirm")));
        EXPECT_EQ(text(at("kahaoMc.kahao")), "") << "the inputs are emptied";
        reply({{"status", 0}});
        // A tap closes the tip, so that it does not lie over the card page when the next row is
        // typed.
        tap(at("ChongzhiTS"));
    }
    // The first recharge sent is the row with spaces and a line break inside its numbers, which is
    // why the clean digits are compared here.
    const auto* sent = recharges().front();
    EXPECT_EQ(sent->param("czfsid"), "SZX");
    EXPECT_EQ(sent->param("kh"), "12345678901234567") << "spaces and line breaks removed";
    EXPECT_EQ(sent->param("mm"), "123456789012345678");
    EXPECT_EQ(sent->param("je"), "30");
    // Without another recipient the key is left out of the request, not sent empty.
    EXPECT_FALSE(sent->has("dfid"));
}

TEST_F(RechargeSteps, OneConfirmationSendsOneRecharge) {
    openRecharge();
    // Method row 0 and amount row 1, so SZX with 20. A password of 17 digits instead of 18 brings
    // up the confirm panel.
    toCardPage(0, 1);
    typeCard("12345678901234567", "12345678901234567");
    tap(at("okBtn"));
    ASSERT_TRUE(find(at("ChongzhiConfirm"))) << "SZX 17/17 is not a known card";
    EXPECT_TRUE(recharges().empty());
    EXPECT_EQ(text(at("ChongzhiConfirm.kahao")), "1234-5678-9012-3456-7");
    // Masked first and grouped afterwards: 17 digits become 13 stars and 4567, and cutting by four
    // then splits the visible digits into *456 and 7.
    EXPECT_EQ(text(at("ChongzhiConfirm.mima")), "****-****-****-*456-7")
        << "the password masked but its last four";

    tap(at("ChongzhiConfirm.ok_btn"));
    ASSERT_EQ(recharges().size(), 1u);
    EXPECT_EQ(recharges()[0]->param("je"), "20");
    // A second tap while the answer is awaited sends nothing.
    ASSERT_TRUE(find(at("ChongzhiConfirm.ok_btn")));
    // Sent to the button itself instead of tapped by position, so it arrives whatever lies above.
    // What is tested is that the button's own handling lets only one recharge out.
    need(at("ChongzhiConfirm.ok_btn"))->dispatch(rt::Event(rt::ev::CLICK));
    EXPECT_EQ(recharges().size(), 1u);

    // Refused: the panel closes, the server says why, the card stays for correcting.
    reply({{"status", 1005}, {"message", "卡号或密码错误"}});
    EXPECT_FALSE(find(at("ChongzhiConfirm")));
    EXPECT_EQ(notices().back(), "卡号或密码错误");
    EXPECT_EQ(text(at("kahaoMc.kahao")), "12345678901234567");
    EXPECT_FALSE(find(at("ChongzhiTS")));
    closeAlert();

    // Again through the panel, taken this time: the tip, and the card cleared.
    tap(at("okBtn"));
    tap(at("ChongzhiConfirm.ok_btn"));
    // The reply ended the wait, refused or not, so a new confirmation can send again: one refused
    // and one accepted make two.
    ASSERT_EQ(recharges().size(), 2u);
    reply({{"status", 0}});
    EXPECT_FALSE(find(at("ChongzhiConfirm")));
    EXPECT_TRUE(find(at("ChongzhiTS")));
    EXPECT_EQ(text(at("kahaoMc.kahao")), "");
    EXPECT_EQ(text(at("kahaoMc.mima")), "");
    tap(at("ChongzhiTS"));
    EXPECT_FALSE(find(at("ChongzhiTS")));
}

TEST_F(RechargeSteps, ConfirmPanelCancelsAndSendsNothingEmpty) {
    openRecharge();
    // Method row 4 is a kind without length rules, so even 17/18, which SZX sends at once, goes to
    // the panel.
    toCardPage(4, 0);
    typeCard("12345678901234567", "123456789012345678");
    tap(at("okBtn"));
    ASSERT_TRUE(find(at("ChongzhiConfirm"))) << "a card kind without rules always asks";
    tap(at("ChongzhiConfirm.cancel"));
    EXPECT_FALSE(find(at("ChongzhiConfirm")));
    EXPECT_TRUE(recharges().empty());

    // The cancelled card is still in the inputs, so the panel opens again. The inputs are then
    // emptied beneath it, which means that the confirmation has to check them once more before
    // sending.
    tap(at("okBtn"));
    typeCard("", "");
    tap(at("ChongzhiConfirm.ok_btn"));
    EXPECT_TRUE(recharges().empty());
}

TEST_F(RechargeSteps, ARefusedCardSentAtOnceShowsTheServersMessage) {
    openRecharge();
    // UNICOM with 15 and 19 digits is a known pair, so the refusal arrives with no confirm panel
    // to close.
    toCardPage(1, 0);
    typeCard("123456789012345", "1234567890123456789");
    tap(at("okBtn"));
    ASSERT_EQ(recharges().size(), 1u);
    EXPECT_EQ(recharges()[0]->param("czfsid"), "UNICOM");
    reply({{"status", 1003}, {"message", "充值卡已被使用"}});
    EXPECT_EQ(notices().back(), "充值卡已被使用");
}

TEST_F(RechargeSteps, TheRecipientShownIsTheRecipientPaid) {
    openRecharge();
    chooseRecipient(600018, "好汉八", 18);
    EXPECT_EQ(text(at("fangshiMc.idTxt")), "600018");
    EXPECT_EQ(text(at("fangshiMc.ncTxt")), "好汉八");
    EXPECT_EQ(text(at("fangshiMc.dj_txt")), "18");

    // Going to the card page and back draws the method page again, which must not put the player's
    // own ID and name in place of the recipient's.
    tap(at("nextBtn"));
    tap(at("backBtn"));
    EXPECT_EQ(text(at("fangshiMc.idTxt")), "600018") << "back on the method page the recipient stays";
    EXPECT_EQ(text(at("fangshiMc.ncTxt")), "好汉八");

    toCardPage(0, 0);
    typeCard("12345678901234567", "123456789012345678");
    tap(at("okBtn"));
    ASSERT_EQ(recharges().size(), 1u);
    // dfid carries the same ID that the method page shows. It is present only because the
    // recipient is someone else.
    EXPECT_EQ(recharges()[0]->param("dfid"), "600018");
}

TEST_F(RechargeSteps, OnlineLinkWithAndWithoutAnotherRecipient) {
    openRecharge();
    // Row 5 is the online method: the next button opens a link for it and never reaches the card
    // page.
    chooseMethod(5);
    tap(at("nextBtn"));
    ASSERT_EQ(opened.size(), 1u);
    // With no other recipient tavn_pid is the player's own ID. Once one is chosen, tavn_pid takes
    // the recipient's ID and the player's own moves to an added tavn_myid.
    EXPECT_EQ(opened[0], "http://pay.example.net/zfb.php?uri=index.php&tavn_pid=500123&tavn_sid=s1");
    EXPECT_TRUE(shown(at("fangshiMc"))) << "the screen does not change";

    chooseRecipient(600018, "好汉八", 18);
    tap(at("nextBtn"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1],
              "http://pay.example.net/zfb.php?uri=index.php&tavn_pid=600018&tavn_sid=s1&tavn_myid=500123");
}

TEST_F(RechargeSteps, BackAndTheRecordsTab) {
    standIn("ChongzhiJLMediator");
    openRecharge();
    tap(at("tabJL"));
    // The records take the place of the recharge on the stack, so a later back from there leads
    // home.
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "HomeStandIn", "ChongzhiJLMediator"}));

    stage::switchTo(ChongzhiMediator::NAME, stage::ShowLevel::Replace);
    settle();
    // Emptied after the switch has settled, so the names checked below belong to the back tap
    // alone: the press first, then the home screen drawn.
    presses->log.clear();
    tap(at("backBtn"));
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "HomeStandIn"}));
    EXPECT_EQ(presses->names(), (std::vector<std::string>{GameFacade::ON_PRESS, GameFacade::RENDER_OK}));
}
