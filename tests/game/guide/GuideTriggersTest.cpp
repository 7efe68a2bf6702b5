// When a guide starts: the introductory chain and the claim prompt on the home
// screen, a help button's start, the availability test and the end of a guide.
#include "game/guide/GuideSteps.h"

using rt::Json;

namespace {

// None stands both for no start and for a script that what() doesn't recognise, so a test that
// expects it also checks isGuiding or the start count.
enum class Started {
    None,
    Script0,
    Script1,
    Script2,
    Script4,
    FirstGoalClaim,
    ShortClaim,
    ClaimAndClose,
    Prompt
};

// The table test compares these words with EXPECT_STREQ, so a failed row prints which script came
// instead of an enumerator's number.
const char* nameOf(Started s) {
    switch (s) {
    case Started::None:
        return "nothing";
    case Started::Script0:
        return "script 0";
    case Started::Script1:
        return "script 1";
    case Started::Script2:
        return "script 2";
    case Started::Script4:
        return "script 4";
    case Started::FirstGoalClaim:
        return "first-goal claim";
    case Started::ShortClaim:
        return "short claim";
    case Started::ClaimAndClose:
        return "claim and close";
    case Started::Prompt:
        return "claim prompt";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "?";
}

} // namespace

class GuideTriggers : public GuideSteps {
  protected:
    // What the last start handed to the runner, by its content or its identity.
    Started what() const {
        if (starts() == 0) return Started::None;
        const GuideScript s = lastStarted();
        if (!s) return Started::None;
        // Scripts of the table are matched by pointer, so a start must hand over the table's own
        // object and not an equal copy. This comes before the comparison by content below.
        const std::vector<std::pair<size_t, Started>> table{
            {0, Started::Script0}, {1, Started::Script1}, {2, Started::Script2}, {4, Started::Script4}};
        for (const auto& [n, name] : table)
            if (s == script(n)) return name;
        // The claim scripts are matched by content: both pointers are dereferenced, so a script
        // built anew for each call still counts as the same one.
        if (*s == *StatusProxy::firstGoalClaim()) return Started::FirstGoalClaim;
        if (*s == *StatusProxy::shortClaim()) return Started::ShortClaim;
        if (*s == *StatusProxy::claimAndClose()) return Started::ClaimAndClose;
        if (*s == *StatusProxy::claimPrompt()) return Started::Prompt;
        return Started::None;
    }
    // Reads the flags back in the form flags() takes, so a row can be compared as text. A flag
    // given as 2 comes back as "2" and isn't reduced to 1.
    std::string firstFlags() const {
        std::string out;
        for (int i = 0; i < 5; ++i)
            out += std::to_string(guide->getStatus(i));
        return out;
    }
};

// Runs every row on the same model, so each one sets flags, goal, level and bag before the try.
// With flags "10000" and goal 5002031 the first unset flag is 1: the short claim starts and the
// flags become "11000".
TEST_F(GuideTriggers, TheChainAndTheClaimPromptOnTheHomeScreen) {
    struct Row {
        std::string flags;
        uint32_t rw;
        uint32_t level;
        int32_t capacity;
        int records;
        Started started;
        std::string after;
    };
    // An unset flag 3 stops the chain without being set, while flags 0, 1, 2 and 4 are set by the
    // try that starts their script. The prompt rows pin its edges: levels 4 and 10 pass, 3 and 11
    // don't, and 18 records in a bag of 20 leave room enough where 19 don't.
    const std::vector<Row> rows{
        // The introductory chain: the first unset flag is set at once.
        {"00000", 0, 1, 20, 0, Started::Script0, "10000"},
        {"00000", 5002030, 1, 20, 0, Started::FirstGoalClaim, "10000"},
        {"00000", 5002031, 1, 20, 0, Started::Script0, "10000"},
        {"10000", 0, 1, 20, 0, Started::Script1, "11000"},
        {"10000", 5002031, 1, 20, 0, Started::ShortClaim, "11000"},
        {"11000", 0, 1, 20, 0, Started::Script2, "11100"},
        {"11000", 5002032, 1, 20, 0, Started::ClaimAndClose, "11100"},
        {"01000", 0, 1, 20, 0, Started::Script0, "11000"},
        // The main goal not claimed: nothing, whatever the goal.
        {"11100", 0, 4, 20, 0, Started::None, "11100"},
        {"11100", 5002041, 4, 20, 0, Started::None, "11100"},
        {"11100", 5002033, 4, 20, 0, Started::None, "11100"},
        {"11101", 5002041, 4, 20, 0, Started::None, "11101"},
        // Claimed: the bag guide, then the prompt.
        {"11110", 0, 4, 20, 0, Started::Script4, "11111"},
        {"11110", 5002033, 4, 20, 0, Started::ShortClaim, "11111"},
        {"11111", 5002041, 4, 20, 18, Started::Prompt, "11111"},
        {"11111", 5002041, 3, 20, 18, Started::None, "11111"},
        {"11111", 5002041, 10, 20, 18, Started::Prompt, "11111"},
        {"11111", 5002041, 11, 20, 18, Started::None, "11111"},
        {"11111", 5002041, 4, 20, 19, Started::None, "11111"},
        {"11111", 5002041, 4, 20, 25, Started::None, "11111"},
        {"11111", 5002041, 4, 2147483647, 0, Started::Prompt, "11111"},
        {"11111", 5002041, 4, -2147483647 - 1, 0, Started::None, "11111"},
        {"11111", 5002033, 4, 20, 0, Started::None, "11111"},
        {"11111", 0, 4, 20, 0, Started::None, "11111"},
        {"11111", 5009999, 40, 20, 0, Started::None, "11111"},
        {"11111", 4294967295u, 4, 20, 0, Started::None, "11111"},
        {"22222", 5002030, 4, 20, 0, Started::Prompt, "22222"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flags + " rw " + std::to_string(row.rw) + " level " + std::to_string(row.level) +
                     " bag " + std::to_string(row.records) + "/" + std::to_string(row.capacity));
        flags(row.flags);
        // A row that started a guide leaves this true, and a running guide would block the next
        // row's try.
        guide->isGuiding = false;
        city->rw = row.rw;
        user->level = row.level;
        bagOf(row.capacity, row.records);
        // The log grows over all rows. Without this count a row that starts nothing would be
        // judged by the script an earlier row left last.
        const size_t before = starts();
        guide->tryGuideOrTip();
        const Started got = starts() == before ? Started::None : what();
        EXPECT_STREQ(nameOf(got), nameOf(row.started));
        EXPECT_EQ(guide->isGuiding, row.started != Started::None);
        EXPECT_EQ(firstFlags(), row.after);
    }
}

// The flags are checked as well as the log: a flag set here without a start would lose script 0
// for good, because the chain passes over set flags.
TEST_F(GuideTriggers, NothingStartsWhileAGuideRuns) {
    flags("00000");
    guide->isGuiding = true;
    guide->tryGuideOrTip();
    EXPECT_EQ(starts(), 0u);
    EXPECT_EQ(firstFlags(), "00000");
}

TEST_F(GuideTriggers, AHelpButtonStartsItsGoalsScriptWhateverRuns) {
    // The introductory ids, one of them also as text, an unknown id and null all start nothing and
    // leave isGuiding alone.
    for (const Json id : {Json(5002030), Json(5002031), Json(5002032), Json(5002033), Json("5002033"),
                          Json(5009999), Json(nullptr)})
        guide->startTishi(id);
    EXPECT_EQ(starts(), 0u) << "the introductory goals start only through the chain";
    EXPECT_FALSE(guide->isGuiding);

    user->level = 0; // the start on request asks no level
    guide->startTishi(5002041);
    EXPECT_EQ(lastStarted(), script(6));
    EXPECT_TRUE(guide->isGuiding);
    // An id given as text is taken like the number. isGuiding is still true from the start before,
    // which tryGuideOrTip() would respect and startTishi() doesn't.
    guide->startTishi("5002036");
    EXPECT_EQ(lastStarted(), script(7)) << "a running guide is replaced";
    EXPECT_EQ(starts(), 2u);
    guide->startTishi(5002036);
    // The comparison is by pointer, so a repeated start hands over the very same script object.
    EXPECT_EQ(lastStarted(), script(7)) << "the same body each time";
}

// The level is a lower bound that belongs to the goal: 5002078 is offered at 32 and not at 31.
// Level 99 doesn't help an unknown id, null or 0. An introductory goal such as 5002030 is offered
// from level 0, although startTishi() starts nothing for it.
TEST_F(GuideTriggers, TheGoalsScreenOffersAGuideFromItsLevel) {
    const std::vector<std::tuple<Json, uint32_t, bool>> rows{
        {5002041, 4, true},   {5002041, 3, false},  {"5002041", 4, true}, {5002078, 32, true},
        {5002078, 31, false}, {5002051, 18, true},  {5002030, 0, true},   {5001005, 0, true},
        {5009999, 99, false}, {nullptr, 99, false}, {0, 99, false},
    };
    for (const auto& [id, level, offered] : rows) {
        SCOPED_TRACE(id.dump() + " at level " + std::to_string(level));
        user->level = level;
        EXPECT_EQ(guide->hasTishi(id), offered);
    }
}

TEST_F(GuideTriggers, TheEndOfAGuideTriesTheNextOnlyOnTheHomeAndGoalsScreens) {
    const std::vector<std::pair<std::string, bool>> rows{
        {"UserMapMediator", true},
        {"MuBiaoMediator", true},
        {"JiangLingMediator", false},
        {"BackageMediator", false},
        {"", false},
    };
    for (const auto& [screen, follows] : rows) {
        SCOPED_TRACE(screen);
        // Flag 1 is unset again for each row, so script 1 is waiting and a try after the end has
        // something to start.
        flags("10000");
        guide->startTishi(5002041);
        const size_t before = starts();
        if (screen.empty())
            game->MODEL_STACK.clear();
        else
            onTop(screen);
        guide->end();
        if (follows) {
            EXPECT_EQ(starts(), before + 1);
            EXPECT_EQ(lastStarted(), script(1));
            // The guide that ended and the one that follows share this flag; true here belongs to
            // script 1, which the log shows as just started.
            EXPECT_TRUE(guide->isGuiding);
            EXPECT_EQ(guide->getStatus(1), 1);
        } else {
            EXPECT_EQ(starts(), before);
            EXPECT_FALSE(guide->isGuiding);
            EXPECT_EQ(guide->getStatus(1), 0);
        }
    }
}

// With flag 0 unset and the home screen on top, a try would start script 0. That nothing starts
// shows that end() does nothing unless a guide is running.
TEST_F(GuideTriggers, AnEndWhileIdleChangesNothing) {
    flags("00000");
    onTop("UserMapMediator");
    guide->end();
    EXPECT_EQ(starts(), 0u);
    EXPECT_FALSE(guide->isGuiding);
    EXPECT_EQ(firstFlags(), "00000");
}
