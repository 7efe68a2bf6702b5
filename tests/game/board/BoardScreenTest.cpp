// A city's message board: the opening of the own and another's board, the rows'
// names, colours, day lines and buttons by board and author, the text check of
// both boxes, the replies to a message and an answer, the delete menu, blocking,
// the block-list view with its unblocking, paging, the tabs and the ways back.
#include <cmath>

#include "game/board/MessageBoardSteps.h"
#include "model/UserInfoProxy.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// The tests drive the screen by taps and answer by hand: a tap leaves a request pending,
// expectRequest checks it, and reply feeds the answer that redraws the view. The lists presses and
// alerts->log keep growing over a test, so they are cleared just before the step they are to
// prove.
class MessageBoard : public MessageBoardSteps {};

TEST_F(MessageBoard, OpeningAsksForTheBoardAndShowsNothingBeforeItsPage) {
    struct Case {
        int64_t tuid;
        std::string asked;
        bool own;
    };
    // An id of 0, a negative one and the player's own id all open the own board and ask for
    // 500123. Another player's id, 600777, is sent as it is.
    const Case cases[] = {{0, "500123", true}, {-7, "500123", true}, {500123, "500123", true},
                          {600777, "600777", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tuid);
        toHome();
        // Set again in each round, because the opening in the round before has brought the count
        // down to 0.
        cityRecord->xlysl = 3;
        LiuyanMediator::tuid = c.tuid;
        LiuyanMediator::initPage = 1;
        stage::switchTo(LiuyanMediator::NAME, stage::ShowLevel::Push);
        expectRequest({.option = "city", .task = "hqly", .fields = {{"tuid", c.asked}, {"ym", "1"}}});
        // Checked while the request is still unanswered: opening the board clears the count, not
        // the arrival of its page.
        EXPECT_EQ(cityRecord->xlysl, 0u) << "any board clears the count of new messages";
        EXPECT_EQ(layer("r"), Names{"userHome"}) << "nothing shows before the first page";
        const size_t renders = heardCount(GameFacade::RENDER_OK);
        reply(page(Json::array({byGaoQiu()})));
        EXPECT_EQ(layer("r"), Names{"LiuyanUI"});
        EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
        // Frame 2 marks the tab of the view on show and frame 1 the other one; in the block list
        // the two are the other way round.
        EXPECT_EQ(frameOf(ly("lyBtn")), 2);
        EXPECT_EQ(frameOf(ly("pbBtn.mc")), 1);
        EXPECT_EQ(shown(ly("pbBtn")), c.own) << "the block-list tab only on the own board";
        EXPECT_EQ(board()->ownBoard(), c.own);
    }
}

TEST_F(MessageBoard, ARefusedFirstPageShowsAnEmptyMessageView) {
    // The second answer carries a good list beside a status beyond the signed 32-bit range. It
    // must count as a refusal, neither wrapping round to another number nor filling the rows from
    // the list.
    for (const Json& answer : {Json{{"status", 1000}}, Json{{"status", 4294967295.0}, {"ly", Json::array({byGaoQiu()})}}}) {
        SCOPED_TRACE(answer.dump());
        openBoard(answer);
        EXPECT_FALSE(shown(row(1)));
        EXPECT_FALSE(shown(row(2)));
        EXPECT_FALSE(shown(ly("tipMc"))) << "not filled: no tip either";
    }
}

TEST_F(MessageBoard, ButtonsByBoardAndAuthor) {
    struct Case {
        uint32_t owner;
        Json author;
        // One digit for each button of the row, 1 for shown and 0 for hidden; "-" stands for a row
        // that is itself hidden.
        std::string buttons;
    };
    // On the own board another's message has all four buttons and an own message none. On 600777's
    // board the player's and the owner's messages have none, and a third player's keeps a single
    // one. The ids given as text must be matched like numbers: "600777" gives the same "1111" as
    // 600777.
    const Case cases[] = {
        {kMe, byGaoQiu(), "1111"},
        {kMe, byMe(), "0000"},
        {kMe, byGaoQiu({{"pid", "600777"}}), "1111"},
        {600777, byMe({{"pid", "500123"}}), "0000"},
        {600777, byGaoQiu(), "0000"},
        {600777, message(600888, "鲁智深", "洒家来也！", 9003), "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.author.dump() + " on " + std::to_string(c.owner));
        openBoardOf(c.owner, page(Json::array({c.author})));
        EXPECT_EQ(buttons(1), c.buttons);
        EXPECT_EQ(buttons(2), "-");
    }
}

TEST_F(MessageBoard, NamesColoursAndDayLines) {
    openBoard(page(Json::array({byMe({{"rq", 0}, {"time", "10:40"}}),
                                byGaoQiu({{"nc", "<b>高&俅</b>"}, {"rq", 3}, {"time", "09:00"}})}),
                   1, 2));
    EXPECT_EQ(textOf(row(1, "_nameTxt")), "自己说：");
    // The colour covers the name alone: the field reads "自己说：" while the coloured part is "自己".
    EXPECT_EQ(inColour(row(1, "_nameTxt"), LiuyanMediator::OWN_COLOUR), "自己");
    EXPECT_EQ(textOf(row(1, "_msgTxt")), "众位兄弟！");
    EXPECT_EQ(inColour(row(1, "_msgTxt"), LiuyanMediator::OWN_COLOUR), "众位兄弟！");
    EXPECT_EQ(textOf(row(1, "_dayTxt")), "今天");
    EXPECT_EQ(textOf(row(1, "_timeTxt")), "10:40");

    // Another author's name is plain text: markup in it is read as it is written.
    EXPECT_EQ(textOf(row(2, "_nameTxt")), "<b>高&俅</b>说：");
    EXPECT_EQ(inColour(row(2, "_nameTxt"), LiuyanMediator::NAME_COLOUR), "<b>高&俅</b>");
    EXPECT_EQ(inColour(row(2, "_msgTxt"), LiuyanMediator::OWN_COLOUR), "") << "a row drawn before leaves no red";
    EXPECT_EQ(textOf(row(2, "_dayTxt")), "3天前");
    EXPECT_EQ(pageText(ly("")), "1/2");
    EXPECT_FALSE(shown(ly("tipMc")));

    // The next page reuses the rows: the own colours go with the own message.
    tap(ly("page._next"));
    expectRequest({.option = "city", .task = "hqly", .fields = {{"tuid", "500123"}, {"ym", "2"}}});
    // The day count is 2 to the power 31, sent as text, one more than a signed 32-bit number
    // holds. It is held at 2147483647 and must not turn negative.
    reply(page(Json::array({byGaoQiu({{"rq", "2147483648"}})}), 2, 2));
    EXPECT_EQ(textOf(row(1, "_nameTxt")), "高俅说：");
    // Row 1 held the player's own message on page 1, so a colour that was not reset would show up
    // here on 高俅's name and words.
    EXPECT_EQ(inColour(row(1, "_nameTxt"), LiuyanMediator::OWN_COLOUR), "");
    EXPECT_EQ(inColour(row(1, "_msgTxt"), LiuyanMediator::OWN_COLOUR), "");
    EXPECT_EQ(textOf(row(1, "_dayTxt")), "2147483647天前");
    EXPECT_FALSE(shown(row(2)));
    EXPECT_EQ(pageText(ly("")), "2/2");
}

TEST_F(MessageBoard, AnEmptyBoardShowsItsTipAndNoPager) {
    // Three ways to have no messages: an empty list, a list whose entries are not objects and are
    // passed over, and a value that is no list at all. All of them count as a filled board with no
    // rows, unlike a refused page, which has no tip.
    for (const Json& ly : {Json::array(), Json::array({1, "x", nullptr}), Json("none")}) {
        SCOPED_TRACE(ly.dump());
        openBoard(page(ly));
        // The loop variable ly hides the path helper of the same name, hence this-> in front of
        // the call.
        EXPECT_TRUE(shown(this->ly("tipMc")));
        EXPECT_EQ(buttons(1), "-");
        EXPECT_EQ(buttons(2), "-");
        EXPECT_FALSE(shown(this->ly("page"))) << "one page: no pager";
    }
}

// One table for the leave-message box and the reply box.
TEST_F(MessageBoard, TheTextCheckOfBothBoxes) {
    struct Case {
        std::string text;
        std::string refusal; // "" when it goes out
    };
    const std::string ideographs31 = [] {
        std::string s;
        for (int i = 0; i < 31; ++i)
            s += "好";
        return s;
    }();
    // Sixty letters pass, so the limit itself is allowed. The 31 ideographs are refused although
    // they are fewer than 60, so each weighs more than a letter; at two apiece they come to 62.
    // Blank text gets the request for input and not the complaint about characters. Plain "!", "?"
    // and spaces go out, while "#" and the emoji are refused.
    const Case cases[] = {
        {std::string(60, 'a'), ""},
        {ideographs31, "内容不能超过60个字符！"},
        {"   ", "请输入内容！"},
        {"", "请输入内容！"},
        {"好#", "抱歉，请不要输入不支持的字符,符号只能使用，。？！4种！！"},
        {"好😀", "抱歉，请不要输入不支持的字符,符号只能使用，。？！4种！！"},
        {"好！", ""},
        {"abc!", ""},
        {"你好，世界。 ok?", ""},
    };
    // The box is opened once for each kind and serves all the cases, each typing over the text
    // left by the one before.
    for (const bool replying : {false, true}) {
        openBoard(page(Json::array({byGaoQiu()})));
        const std::string box = replying ? ly("huifuUI") : ly("LiuyanInputUI");
        tap(replying ? row(1, "hfBtn") : ly("liuyanBtn"));
        ASSERT_TRUE(find(box));
        EXPECT_FALSE(shown(box + ".gxcj_txt"));
        for (const auto& c : cases) {
            SCOPED_TRACE((replying ? "reply: " : "message: ") + c.text);
            const size_t before = sent();
            // Cleared for each case, so that the empty log expected after a good text is not
            // spoilt by an earlier refusal.
            alerts->log.clear();
            setText(box + ".msgTxt", c.text);
            tap(box + ".okBtn");
            if (!c.refusal.empty()) {
                EXPECT_EQ(lastAlertMsg(), c.refusal);
                EXPECT_EQ(sent(), before) << "nothing is sent";
                EXPECT_EQ(textOf(box + ".msgTxt"), c.text) << "the text stays";
                closeAlert();
                continue;
            }
            EXPECT_TRUE(alerts->log.empty());
            expectRequest({.option = "city", .task = "wjly", .fields = {{"msg", c.text}}});
            // A new message goes to the owner of the open board, 500123, and a reply to the author
            // of the row, 600777.
            EXPECT_EQ(param("tuid"), replying ? "600777" : "500123");
            EXPECT_EQ(param("hf"), replying ? "1" : "");
            EXPECT_TRUE(find(box)) << "the box stays open until the reply";
            // Status 1003 leaves the box open and the board as it is, so the next case finds the
            // same box. A status of 0 would take the box off.
            reply({{"status", 1003}});
        }
    }
}

TEST_F(MessageBoard, TextsGoOutEncodedOnce) {
    openBoard(page(Json::array({byGaoQiu()})));
    tap(ly("liuyanBtn"));
    setText(ly("LiuyanInputUI.msgTxt"), "好! a");
    tap(ly("LiuyanInputUI.okBtn"));
    ASSERT_TRUE(pending());
    const std::string url = pending()->url;
    // The ideograph is the three bytes E5 A5 BD in UTF-8 and the space is %20, while "!" stays as
    // it is. Encoding twice would turn each "%" into "%25". The closing "&" pins the end of the
    // value, so nothing may follow the "a".
    EXPECT_NE(url.find("msg=%E5%A5%BD!%20a&"), std::string::npos) << url;
}

TEST_F(MessageBoard, TheRepliesToAMessage) {
    openBoard(page(Json::array({byGaoQiu()})));
    tap(ly("liuyanBtn"));
    setText(ly("LiuyanInputUI.msgTxt"), "你好");
    tap(ly("LiuyanInputUI.okBtn"));
    // With status 1001 the server sends its own wording in nr, which replaces the typed text and
    // is ready to be sent again.
    reply({{"status", 1001}, {"nr", "你好吗"}});
    EXPECT_EQ(lastAlertMsg(), "您的留言中包含敏感字符，不能发表，请修改！");
    EXPECT_EQ(textOf(ly("LiuyanInputUI.msgTxt")), "你好吗");
    closeAlert();

    tap(ly("LiuyanInputUI.okBtn"));
    reply({{"status", 1002}});
    EXPECT_EQ(lastAlertMsg(), "您的留言中包含非法字符，不能发表，请修改！");
    EXPECT_TRUE(find(ly("LiuyanInputUI")));
    closeAlert();

    alerts->log.clear();
    tap(ly("LiuyanInputUI.okBtn"));
    // The reply brings an empty list on purpose: drawn in spite of its status, it would clear 高俅's
    // row.
    reply({{"status", 1003}, {"ly", Json::array()}});
    EXPECT_TRUE(alerts->log.empty());
    EXPECT_TRUE(find(ly("LiuyanInputUI")));
    EXPECT_EQ(textOf(row(1, "_nameTxt")), "高俅说：") << "another status changes nothing";

    tap(ly("LiuyanInputUI.okBtn"));
    // A status of 0 does everything in one reply: the box goes, and the rows and the pager are
    // drawn from the page that came with it.
    reply(page(Json::array({byMe(), byGaoQiu()}), 1, 2));
    EXPECT_FALSE(find(ly("LiuyanInputUI")));
    EXPECT_EQ(textOf(row(1, "_nameTxt")), "自己说：");
    EXPECT_EQ(pageText(ly("")), "1/2");

    // Cancel takes the box off; opened again it is empty.
    tap(ly("liuyanBtn"));
    setText(ly("LiuyanInputUI.msgTxt"), "草稿");
    tap(ly("LiuyanInputUI.cancelBtn"));
    EXPECT_FALSE(find(ly("LiuyanInputUI")));
    tap(ly("liuyanBtn"));
    EXPECT_EQ(textOf(ly("LiuyanInputUI.msgTxt")), "");
}

TEST_F(MessageBoard, TheRepliesToAnAnswer) {
    // The second message carries pblx 1, which marks an author who has blocked the player; the
    // first is free to be answered.
    openBoard(page(Json::array({byGaoQiu(), message(600123, "林冲", "不见不散", 9002, {{"pblx", 1}})})));
    // An author who blocked the owner: nothing is sent.
    const size_t before = sent();
    tap(row(2, "hfBtn"));
    EXPECT_EQ(lastAlertMsg(), "您已经被该玩家屏蔽留言！");
    closeAlert();
    // The refusal comes at the tap on the row's button, before a box is opened, so no text can be
    // written in vain.
    EXPECT_FALSE(find(ly("huifuUI")));
    EXPECT_EQ(sent(), before);

    // The reply box, though the leave box was never opened, takes the words back.
    tap(row(1, "hfBtn"));
    setText(ly("huifuUI.msgTxt"), "多谢");
    tap(ly("huifuUI.okBtn"));
    expectRequest({.option = "city", .task = "wjly", .fields = {{"tuid", "600777"}, {"hf", "1"}}, .absent = {"lyid"}});
    reply({{"status", 1001}, {"nr", "多谢了"}});
    EXPECT_EQ(lastAlertMsg(), "您的回复中包含敏感字符，不能发表，请修改！");
    EXPECT_EQ(textOf(ly("huifuUI.msgTxt")), "多谢了");
    closeAlert();
    EXPECT_FALSE(find(ly("LiuyanInputUI")));

    tap(ly("huifuUI.okBtn"));
    reply({{"status", 1002}});
    EXPECT_EQ(lastAlertMsg(), "您的回复中包含非法字符，不能发表，请修改！");
    closeAlert();
    EXPECT_TRUE(find(ly("huifuUI")));

    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(ly("huifuUI.okBtn"));
    // The list is empty although two rows are on show. If the reply were drawn like the one to a
    // new message, both rows would vanish and RENDER_OK would be heard once more.
    reply({{"status", 0}, {"ly", Json::array()}, {"ym", 1}, {"ys", 1}});
    EXPECT_FALSE(find(ly("huifuUI")));
    EXPECT_EQ(textOf(row(1, "_nameTxt")), "高俅说：") << "a reply does not redraw the board";
    EXPECT_TRUE(shown(row(2)));
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders);
}

TEST_F(MessageBoard, TheDeleteMenu) {
    struct Case {
        int entry;
        std::string target;
    };
    // The entry's index goes out as lx and decides what tuid means: 0 sends the id of the message,
    // 9001, 1 sends the id of its author, 600777, and 2 sends a plain 0.
    const Case cases[] = {{0, "9001"}, {1, "600777"}, {2, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Page 2 of 3 and row 2 are chosen so that a wrong page or row shows: the request must
        // carry ym 2, and the ids must not be those of the own message in row 1.
        openBoard(page(Json::array({byMe(), byGaoQiu()}), 2, 3));
        presses.clear();
        tap(row(2, "scBtn"));
        EXPECT_EQ(presses, Names{"scBtn"});
        ASSERT_TRUE(find(ly("deleteMenu")));
        ASSERT_TRUE(find(ly("menuMask")));
        // The mask and the menu are up together, so the entry can be tapped only if the menu lies
        // above the mask.
        EXPECT_TRUE(tappable(ly("deleteMenu.btn" + std::to_string(c.entry))));
        // At the pressed button, on the screen.
        const rt::Rect menu = need(ly("deleteMenu"))->getBounds(nullptr);
        const rt::Rect button = need(row(2, "scBtn"))->getBounds(nullptr);
        // The lower edge of the menu meets the upper edge of the button, within one unit for
        // rounding.
        EXPECT_LE(std::abs(menu.y + menu.height - button.y), 1.0);
        tap(ly("deleteMenu.btn" + std::to_string(c.entry)));
        EXPECT_FALSE(find(ly("deleteMenu")));
        EXPECT_FALSE(find(ly("menuMask")));
        expectRequest({.option = "city",
                       .task = "scly",
                       .fields = {{"lx", std::to_string(c.entry)}, {"tuid", c.target}, {"ym", "2"}}});
        reply(page(Json::array({message(600888, "鲁智深", "洒家来也！", 9003)}), 2, 2));
        EXPECT_EQ(textOf(row(1, "_nameTxt")), "鲁智深说：");
        EXPECT_FALSE(shown(row(2)));
        EXPECT_EQ(lastToast(), "") << "no toast";
    }
}

TEST_F(MessageBoard, TheMaskClosesTheMenuWithoutARequest) {
    openBoard(page(Json::array({byGaoQiu()})));
    tap(row(1, "scBtn"));
    const size_t before = sent();
    tap(ly("menuMask"));
    EXPECT_FALSE(find(ly("deleteMenu")));
    EXPECT_FALSE(find(ly("menuMask")));
    EXPECT_EQ(sent(), before);
    // The mask lay over the whole row's button; once it is gone the menu can be opened again.
    EXPECT_TRUE(tappable(row(1, "scBtn")));
}

TEST_F(MessageBoard, BlockingAsksNothingFirst) {
    openBoard(page(Json::array({byGaoQiu(), message(600123, "林冲", "不见不散", 9002)})));
    presses.clear();
    tap(row(1, "pbBtn"));
    EXPECT_EQ(presses, Names{"pbBtn"});
    expectRequest({.option = "city", .task = "pbly", .fields = {{"tuid", "600777"}}});
    EXPECT_FALSE(find("a.alert"));
    reply({{"status", 1005}});
    EXPECT_EQ(textOf(row(1, "_nameTxt")), "高俅说：") << "a refusal changes nothing";
    tap(row(1, "pbBtn"));
    // The new rows are those of the reply: it no longer lists the blocked author, so 林冲 moves up
    // to row 1 and row 2 is hidden.
    reply(page(Json::array({message(600123, "林冲", "不见不散", 9002)})));
    EXPECT_EQ(textOf(row(1, "_nameTxt")), "林冲说：");
    EXPECT_FALSE(shown(row(2)));
    EXPECT_EQ(lastToast(), "");
}

TEST_F(MessageBoard, AVisitFromARow) {
    standIns({UserMapOtherMediator::NAME});
    openBoardOf(600777, page(Json::array({message(600888, "鲁智深", "洒家来也！", 9003)})));
    tap(row(1, "ccBtn"));
    EXPECT_EQ(stack().back(), UserMapOtherMediator::NAME);
    // The row hands its author over in the static members of the visit screen: the id and the name
    // from the message, and the type 6 that the merit log uses for its visits too.
    EXPECT_EQ(UserMapOtherMediator::tuid, 600888u);
    EXPECT_EQ(UserMapOtherMediator::tuname, "鲁智深");
    EXPECT_EQ(UserMapOtherMediator::type, 6u);
}

TEST_F(MessageBoard, TheBlockList) {
    openBoard(page(Json::array({byGaoQiu()})));
    presses.clear();
    tap(ly("pbBtn"));
    EXPECT_EQ(presses, Names{"pbBtn"});
    expectRequest({.option = "city", .task = "hqlypb", .fields = {{"ym", "1"}}});
    Json list = Json::array();
    // Seven entries for six rows, so the last one must find no place without upsetting the others.
    for (int i = 1; i <= 7; ++i)
        list.push_back(blocked(600000 + i, "好汉" + std::to_string(i), 10 + i, i - 1));
    // Index 2 is row 3, which gets the player's own id and so no unblock button. Row 5 has a vip
    // value beyond the signed 32-bit range and must still be shown. Row 6 has a level of 2 to the
    // power 31, given as text.
    list[2]["pid"] = kMe;
    list[4]["vip"] = 4294967295.0;
    list[5]["level"] = "2147483648";
    reply({{"status", 0}, {"ly", list}, {"ym", 1}, {"ys", 2}});
    EXPECT_EQ(layer("r"), Names{"PingBiUI"});
    EXPECT_EQ(frameOf(pb("lyBtn")), 1);
    EXPECT_EQ(frameOf(pb("pbBtn")), 2);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shown(pbRow(i)));
        EXPECT_EQ(textOf(pbRow(i, "ncTxt")), "好汉" + std::to_string(i)) << "entry i in row item i";
        EXPECT_EQ(shown(pbRow(i, "qx_btn")), i != 3) << "no unblock on the own id";
    }
    EXPECT_EQ(frameOf(pbRow(1, "vip")), 1);
    EXPECT_EQ(frameOf(pbRow(2, "vip")), 2);
    // A level is shown in full, unlike the day count of a message, where the same number is held
    // at 2147483647.
    EXPECT_EQ(textOf(pbRow(6, "lvTxt")), "2147483648");
    EXPECT_TRUE(shown(pb("qx_btn")));
    EXPECT_FALSE(shown(pb("tipMc")));
    EXPECT_EQ(pageText(pb("")), "1/2");

    // The pager asks by the view drawn last.
    tap(pb("page._next"));
    // The task must be hqlypb here and not hqly: one pager step has to follow the view on show.
    expectRequest({.option = "city", .task = "hqlypb", .fields = {{"ym", "2"}}});
    reply({{"status", 0}, {"ly", Json::array({blocked(600321, "王英")})}, {"ym", 2}, {"ys", 2}});
    EXPECT_TRUE(shown(pbRow(1)));
    EXPECT_FALSE(shown(pbRow(2)));

    // Unblocking one asks nothing first.
    presses.clear();
    tap(pbRow(1, "qx_btn"));
    EXPECT_EQ(presses, Names{"qx_btn"});
    // No page is sent when unblocking. The reply names the page to show, here page 1 although page
    // 2 was open.
    expectRequest({.option = "city", .task = "qxlypb", .fields = {{"lx", "0"}, {"tuid", "600321"}}, .absent = {"ym"}});
    reply({{"status", 0}, {"ly", Json::array({blocked(600001, "好汉1")})}, {"ym", 1}, {"ys", 1}});
    EXPECT_EQ(lastToast(), "已取消对此人的屏蔽！");
    EXPECT_EQ(textOf(pbRow(1, "ncTxt")), "好汉1");
    EXPECT_FALSE(shown(pb("page")));

    // Unblocking all: an empty page with one page hides unblock-all.
    tap(pb("qx_btn"));
    // With lx 1 the request carries no tuid, since it concerns the whole list.
    expectRequest({.option = "city", .task = "qxlypb", .fields = {{"lx", "1"}}, .absent = {"tuid", "ym"}});
    reply({{"status", 0}, {"ly", Json::array()}, {"ym", 1}, {"ys", 1}});
    EXPECT_EQ(lastToast(), "已取消所有留言屏蔽！");
    EXPECT_TRUE(shown(pb("tipMc")));
    EXPECT_FALSE(shown(pb("qx_btn")));
    EXPECT_FALSE(shown(pbRow(1)));
}

TEST_F(MessageBoard, AnEmptyBlockListPageOfSeveralKeepsUnblockAll) {
    openBoard(page(Json::array({byGaoQiu()})));
    tap(ly("pbBtn"));
    // Page 2 of 3 is empty, but the other pages may still hold blocked players, so the button for
    // all of them has to stay.
    reply({{"status", 0}, {"ly", Json::array()}, {"ym", 2}, {"ys", 3}});
    EXPECT_TRUE(shown(pb("tipMc")));
    EXPECT_TRUE(shown(pb("qx_btn")));
    // A list reply without entries draws nothing.
    tap(pb("lyBtn"));
    reply(page(Json::array({byGaoQiu()})));
    tap(ly("pbBtn"));
    // The answer has no ly at all, which is not the same as an empty one: the view comes up, but
    // with neither rows nor tip.
    reply({{"status", 0}, {"ym", 1}, {"ys", 1}});
    EXPECT_EQ(layer("r"), Names{"PingBiUI"});
    EXPECT_FALSE(shown(pb("tipMc")));
    EXPECT_FALSE(shown(pbRow(1)));
}

TEST_F(MessageBoard, TheTabsSwitchAndRebuildTheViews) {
    openBoard(page(Json::array({byGaoQiu()}), 1, 2));
    // Moves on to page 2 and leaves a box open, so that the reset of the page and the removal of
    // the box can both be seen after the change of tabs.
    tap(ly("page._next"));
    reply(page(Json::array({byMe()}), 2, 2));
    tap(ly("liuyanBtn"));
    ASSERT_TRUE(find(ly("LiuyanInputUI")));
    tap(ly("pbBtn"));
    EXPECT_EQ(LiuyanMediator::initPage, 1u);
    reply({{"status", 0}, {"ly", Json::array({blocked(600321, "王英")})}, {"ym", 1}, {"ys", 1}});
    EXPECT_EQ(layer("r"), Names{"PingBiUI"}) << "one view at a time";
    EXPECT_EQ(board()->type(), LiuyanMediator::BLOCK_LIST);

    presses.clear();
    tap(pb("lyBtn"));
    EXPECT_EQ(presses, Names{"lyBtn"});
    // The messages start again at page 1, although they were left at page 2.
    expectRequest({.option = "city", .task = "hqly", .fields = {{"tuid", "500123"}, {"ym", "1"}}});
    reply(page(Json::array({byGaoQiu()}), 1, 2));
    EXPECT_EQ(layer("r"), Names{"LiuyanUI"});
    EXPECT_FALSE(find(ly("LiuyanInputUI"))) << "the boxes left with the view";
    EXPECT_EQ(board()->type(), LiuyanMediator::MESSAGES);
    EXPECT_EQ(pageText(ly("")), "1/2");
    tap(ly("page._next"));
    // The pager has changed back with the view and asks for messages again, not for the block
    // list.
    expectRequest({.option = "city", .task = "hqly", .fields = {{"ym", "2"}}});
}

TEST_F(MessageBoard, BackFromEitherViewGoesBackOneScreen) {
    // The block list is opened over the tab and adds no screen of its own, so one press of back
    // leaves the board from there as well.
    for (const bool blockList : {false, true}) {
        SCOPED_TRACE(blockList);
        openBoard(page(Json::array({byGaoQiu()})));
        std::string back = ly("backBtn");
        if (blockList) {
            tap(ly("pbBtn"));
            reply({{"status", 0}, {"ly", Json::array()}, {"ym", 1}, {"ys", 1}});
            back = pb("backBtn");
        }
        presses.clear();
        tap(back);
        EXPECT_EQ(presses, Names{"backBtn"});
        // The home screen may ask for its city on the way back. The request is answered if there
        // is one, so that none is left pending for the next round.
        if (pending() && task() == "getCityInfo") reply(city());
        EXPECT_EQ(stack().back(), "UserMapMediator");
        EXPECT_FALSE(facade().hasMediator(LiuyanMediator::NAME));
    }
}

TEST_F(MessageBoard, ClosingAFailAlertLeavesTheBoard) {
    // The first page fails: the board goes as soon as the alert is closed.
    toHome();
    tap(at("btnLY"));
    reply({{"status", 500}, {"message", "服务器忙"}});
    EXPECT_EQ(lastAlertMsg(), "服务器忙");
    closeAlert();
    // The board leaves the stack when the alert is closed, before the home city has been answered.
    EXPECT_EQ(stack().back(), "UserMapMediator");
    if (pending() && task() == "getCityInfo") reply(city());
    EXPECT_FALSE(facade().hasMediator(LiuyanMediator::NAME));

    // A later command's failure too.
    tap(at("btnLY"));
    reply(page(Json::array({byGaoQiu()})));
    tap(row(1, "pbBtn"));
    // Unlike the 1005 in the blocking test, which changes nothing, this status brings up an alert
    // with the server's message. The board stays beneath it and goes when the alert is closed.
    reply({{"status", 300}, {"message", "稍后再试"}});
    EXPECT_EQ(stack().back(), LiuyanMediator::NAME);
    closeAlert();
    if (pending() && task() == "getCityInfo") reply(city());
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

} // namespace
