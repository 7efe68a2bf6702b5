// The announcement ticker: its cycle of lines, the sideways scroll of a long line,
// the event reminders in UTC+8 and the lines the home city gives it.
#include "game/home/HomeSteps.h"
#include "rt/Assets.h"
#include "view/GongGaoMediator.h"

using rt::Json;

namespace {

// Fixture for the ticker alone, without a home city around it. A test hands its lines to start(),
// moves the clock with advance() and then reads the text field, the scroll offset and the bar of
// the host clip.
class Ticker : public GameHarness {
  protected:
    // A host clip with the ticker's bar, on the stage.
    void SetUp() override {
        GameHarness::SetUp();
        host = rt::Assets::instance().createAs<rt::MovieClip>("ovra_home");
        // A fatal failure here ends SetUp and GoogleTest skips the test body, so no test runs with
        // a null host.
        ASSERT_TRUE(host);
        rt::Stage::instance().addChild(host);
    }
    // The caller's pointer keeps the mediator alive after the facade lets go of it, which is how a
    // test can still read the field after removeMediator. The 442 is the height the field takes on
    // the host.
    std::shared_ptr<GongGaoMediator> start(std::vector<std::string> lines) {
        auto ticker = std::make_shared<GongGaoMediator>(host, std::move(lines), 442);
        facade().registerMediator(ticker);
        return ticker;
    }
    bool barShown() const { return host->getChildByName("mcGonggao")->visible(); }

    std::shared_ptr<rt::MovieClip> host;
};

TEST_F(Ticker, WithNoLinesTheBarHidesAndNothingRuns) {
    auto ticker = start({});
    EXPECT_FALSE(barShown());
    EXPECT_EQ(ticker->field()->text(), "");
    EXPECT_FALSE(ticker->cycling());
    // A minute is more than eleven cycles of 5.2 seconds, so a timer started by mistake would have
    // fired.
    advance(60000);
    EXPECT_EQ(ticker->field()->text(), "");
}

TEST_F(Ticker, TheFieldLiesAtTheHostsHeightAcrossTheScreen) {
    auto ticker = start({"公告"});
    const auto& field = *ticker->field();
    EXPECT_EQ(field.parent(), host.get());
    EXPECT_EQ(field.x(), 3);
    EXPECT_EQ(field.y(), 442);
    EXPECT_EQ(field.box().width, 314);
    EXPECT_EQ(field.box().height, 20);
    EXPECT_EQ(field.textColor(), 0xFFBA2Eu);
    EXPECT_FALSE(field.selectable());
    // Removal has to undo both things the start did: the field leaves the host and the cycle
    // stops.
    facade().removeMediator(GongGaoMediator::NAME);
    EXPECT_EQ(ticker->field()->parent(), nullptr);
    EXPECT_FALSE(ticker->cycling());
}

TEST_F(Ticker, AShortLineShowsFiveSecondsThenABlankOfAFifth) {
    auto ticker = start({"欢迎"});
    EXPECT_TRUE(barShown());
    const auto& field = *ticker->field();
    EXPECT_EQ(field.text(), "欢迎");
    // The checks sit one millisecond either side of each change: the line goes at 5000 ms and is
    // back at 5200 ms. With a single line the cycle wraps round to the same one.
    advance(4999);
    EXPECT_EQ(field.text(), "欢迎");
    advance(1);
    EXPECT_EQ(field.text(), "");
    advance(199);
    EXPECT_EQ(field.text(), "");
    advance(1);
    EXPECT_EQ(field.text(), "欢迎");
    advance(5000);
    EXPECT_EQ(field.text(), "");
}

TEST_F(Ticker, ALineTooWideWaitsScrollsToItsEndAndWaitsAgain) {
    // 82 characters of 5 px: 410 px in a field that shows 310.
    auto ticker = start({"<font size='10'>" + std::string(82, 'a') + "</font>", "下一条"});
    const auto& field = *ticker->field();
    // 410 px of text less the 310 px visible leaves 100 px to scroll.
    ASSERT_EQ(field.maxScrollH(), 100);
    advance(1999);
    EXPECT_EQ(field.scrollH(), 0);
    std::vector<double> steps;
    // The wait ends at 2000 ms and the first step of 15 comes at once, not 300 ms later. The
    // seventh step therefore falls at 2000 + 6 * 300 = 3800 ms, where 105 is cut to 100, and the
    // last sample is taken at 4100 ms.
    advance(1);
    steps.push_back(field.scrollH());
    for (int i = 0; i < 7; ++i) {
        advance(300);
        steps.push_back(field.scrollH());
    }
    // Seven steps of 15, the seventh reaching the end, then two seconds more.
    EXPECT_EQ(steps, (std::vector<double>{15, 30, 45, 60, 75, 90, 100, 100}));
    // The field reads its lines as markup, so the font tag is not part of the text.
    EXPECT_EQ(field.text(), std::string(82, 'a'));
    // The closing wait runs from the seventh step: 3800 + 2000 = 5800 ms. The clock stands at
    // 4100, so this stops one millisecond short.
    advance(5800 - 4100 - 1);
    EXPECT_NE(field.text(), "");
    advance(1);
    EXPECT_EQ(field.text(), "");
    advance(200);
    EXPECT_EQ(field.text(), "下一条");
    // The offset has to go back to zero, or the next line would start with its beginning out of
    // view.
    EXPECT_EQ(field.scrollH(), 0);
}

TEST_F(Ticker, WrittenOutReturnsAreDropped) {
    // The literal holds a backslash and the letter r, two characters, not a real carriage return.
    auto ticker = start({"第一段\\r第二段"});
    EXPECT_EQ(ticker->field()->text(), "第一段第二段");
}

TEST_F(Ticker, TheAnnouncementSplitsAtSevenBlanks) {
    using Lines = std::vector<std::string>;
    // Seven blanks split, six stay as part of the line. Matching goes from the left without
    // trimming: fourteen blanks are two separators with an empty line between, and of nine blanks
    // two are left at the head of the second line.
    EXPECT_EQ(GongGaoMediator::announcementLines("甲       乙"), (Lines{"甲", "乙"}));
    EXPECT_EQ(GongGaoMediator::announcementLines("甲      乙"), (Lines{"甲      乙"}));
    EXPECT_EQ(GongGaoMediator::announcementLines("甲" + std::string(14, ' ') + "乙"),
              (Lines{"甲", "", "乙"}));
    EXPECT_EQ(GongGaoMediator::announcementLines("甲" + std::string(9, ' ') + "乙"), (Lines{"甲", "  乙"}));
}

// 2024-07-01 at h:m:s in UTC+8, in epoch seconds.
double utc8(int h, int m, int s = 0) {
    // The constant is midnight in UTC+8, which is 16:00 UTC on the day before. 20:03 adds 72180
    // seconds and gives 1719835380.
    return 1719763200.0 + h * 3600 + m * 60 + s;
}

// One row: the hour an event starts, the moment asked about and the reminders expected then. An
// empty list means that nothing is said.
struct ReminderCase {
    int eventHour;
    double at;
    std::vector<std::string> lines;
};

// The parameter is the device's offset from UTC in minutes.
class TickerReminders : public Ticker, public ::testing::WithParamInterface<int> {};

TEST_P(TickerReminders, FollowTheEventsHourInUtc8WhateverTheDevicesZone) {
    rt::Loop::instance().setTimeZoneOffset(GetParam());
    const std::string name = "群雄逐鹿";
    // An event lasts one hour. The rows probe the edges: 19:56 is announced and 19:54 is not,
    // 21:02 still tells of the end and 21:05 does not. Minutes left are rounded down, so at
    // 20:57:10 the remaining 2:50 reads as 2, and under one minute the wording changes.
    const std::vector<ReminderCase> table{
        {20, utc8(20, 3), {"【群雄逐鹿】“群雄逐鹿活动”开始了"}},
        {20, utc8(20, 57, 10), {"【群雄逐鹿】“群雄逐鹿活动”将于“2分钟”后结束"}},
        {20, utc8(20, 59, 30), {"【群雄逐鹿】“群雄逐鹿活动”马上就要结束了"}},
        {20, utc8(21, 2), {"【群雄逐鹿】“群雄逐鹿活动”本日活动结束，明天的活动将在“20:00”开始"}},
        {20, utc8(19, 56), {"【群雄逐鹿】“群雄逐鹿活动”将于20:00开始"}},
        {20, utc8(20, 30), {}},
        {20, utc8(19, 54), {}},
        {20, utc8(21, 5), {}},
        // No wrap at midnight.
        {23, utc8(0, 2), {}},
        {0, utc8(23, 56), {}},
        {23, utc8(23, 56), {"【群雄逐鹿】“群雄逐鹿活动”将于“4分钟”后结束"}},
    };
    for (const auto& c : table) {
        const Json events = Json::array({{{"time", c.eventHour}, {"mc", name}}});
        EXPECT_EQ(GongGaoMediator::reminders(events, c.at), c.lines)
            << "event at " << c.eventHour << ", " << static_cast<int64_t>(c.at);
    }
}
// The first zone agrees with UTC+8. The other two would shift the hours if the device's local time
// were used.
INSTANTIATE_TEST_SUITE_P(DeviceZones, TickerReminders, ::testing::Values(8 * 60, -5 * 60, 0));

TEST_F(Ticker, RemindersComeLastEventFirstWithTheirNamesEscaped) {
    const Json events = Json::array({{{"time", 20}, {"mc", "逐鹿"}}, {{"time", 21}, {"mc", "<擂台>"}}});
    // At 20:58 the first event has two minutes left and the second starts in two, so both speak
    // and their order shows. The angle brackets must be escaped because the field reads markup.
    EXPECT_EQ(GongGaoMediator::reminders(events, utc8(20, 58)),
              (std::vector<std::string>{"【群雄逐鹿】“&lt;擂台&gt;活动”将于21:00开始",
                                        "【群雄逐鹿】“逐鹿活动”将于“2分钟”后结束"}));
}

class HomeTicker : public HomeSteps {};

TEST_F(HomeTicker, ShowsTheDaysRemindersThenTheAnnouncementThenTheChat) {
    rt::Loop::instance().setTimeZoneOffset(-5 * 60);
    bootHome();
    // The server's time and the event list are set before the city is entered, because the lines
    // are put together on entry.
    game->srvsj = static_cast<uint32_t>(utc8(20, 1));
    game->zllist = Json::array({{{"time", 20}, {"mc", "逐鹿"}}});
    // The seven blanks cut the announcement in two, so the list has one reminder, two announcement
    // lines and one chat line: four in all.
    enterHome(city(
        {{"gbnr", "欢迎       今晚八点"}, {"ltjl", Json::array({{{"mc", "林冲"}, {"nr", "<b>来</b>"}}})}}));
    auto ticker = facade().retrieveMediatorAs<GongGaoMediator>(GongGaoMediator::NAME);
    ASSERT_TRUE(ticker);
    ASSERT_EQ(ticker->lines().size(), 4u);
    EXPECT_EQ(ticker->lines()[0], "【群雄逐鹿】“逐鹿活动”开始了");
    EXPECT_EQ(ticker->lines()[1], "欢迎");
    EXPECT_EQ(ticker->lines()[2], "今晚八点");
    EXPECT_NE(ticker->lines()[3].find("林冲说：&lt;b&gt;来&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(ticker->field()->y(), 442);
    EXPECT_TRUE(shown(at("mcGonggao")));
    EXPECT_EQ(ticker->field()->text(), "【群雄逐鹿】“逐鹿活动”开始了");
}

TEST_F(HomeTicker, WithoutAnAnnouncementTheChatAloneRuns) {
    openHome(city({{"ltjl", Json::array({{{"mc", "武松"}, {"nr", "好"}}})}}));
    auto ticker = facade().retrieveMediatorAs<GongGaoMediator>(GongGaoMediator::NAME);
    // A missing announcement adds no empty line, which would otherwise show as a blank turn in the
    // cycle.
    ASSERT_EQ(ticker->lines().size(), 1u);
    EXPECT_EQ(ticker->field()->text(), "武松说：好");
}

} // namespace
