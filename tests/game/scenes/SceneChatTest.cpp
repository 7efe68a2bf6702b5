// The story-scene player: typing on the virtual clock, the two speech boxes and
// the narration box, portraits, the scene table, closing and skipping.
#include "SceneSteps.h"
#include "lang/model/ChuangGuanProxyLang.h"
#include "lang/model/SceneChatProxyLang.h"
#include "model/ChuangGuanProxy.h"
#include "utils/CatalogueClip.h"

namespace {

class SceneChat : public SceneSteps {};

// The scene's text of scene n, line i.
std::string lineText(int n, int i) {
    // A line of the table is an array of speaker, portrait and text, so index 2 is the text.
    return SceneChatProxyLang::lang1[static_cast<size_t>(n)][static_cast<size_t>(i)][2].get<std::string>();
}

// The first character stands there as soon as the scene starts, so a line of n characters is whole
// after n - 1 ticks and tick n stops the timer. With ten characters the line is complete after 9
// ticks but still counts as typing until the tenth.
TEST_F(SceneChat, TypingShowsWholeCharactersOneTickAtATimeAndStopsTheTickAfter) {
    struct Case {
        std::string text;
        std::vector<std::string> chars; // the characters the player sees, in order
    } cases[] = {
        {"一二三四五六七八九十", {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"}},
        // A Chinese and an astral character are never split.
        {"a中😀b", {"a", "中", "😀", "b"}},
        // Typed after the name is in.
        {"{XXX}说", {"林", "冲", "说"}},
    };
    openPlayer();
    for (const auto& c : cases) {
        // Puts a scene of one line in place of scene 0, so a single tap at the end of the round
        // closes it.
        table()->ChatList[0] = Json::array({line("头领", "jqtx_touling", c.text)});
        start(0);
        std::string typed;
        for (size_t tick = 0; tick < c.chars.size(); ++tick) {
            typed += c.chars[tick];
            // No tick before the first check: the first character is expected without any wait.
            if (tick > 0) advance(SceneChatMediator::TYPING_MS);
            EXPECT_EQ(said("upMc"), typed) << c.text << " after " << tick << " ticks";
            EXPECT_TRUE(player()->typing()) << c.text;
        }
        advance(SceneChatMediator::TYPING_MS);
        EXPECT_FALSE(player()->typing()) << c.text << ": the tick after the whole line stops the timer";
        EXPECT_EQ(said("upMc"), typed);
        tapScene();
    }
    EXPECT_EQ(closes(), (std::vector<int>{0, 0, 0}));
}

TEST_F(SceneChat, ATapWhileTypingWritesTheLineAndOnTheLastLineCloses) {
    play(Json::array({line("头领", "jqtx_touling", "甲乙丙丁"), line("军师", "jqtx_junshi", "戊己庚")}));
    advance(SceneChatMediator::TYPING_MS);
    EXPECT_EQ(said("upMc"), "甲乙");
    // One tap does two things: it completes the running line and starts the next. It does not take
    // a second tap to move on.
    tapScene();
    EXPECT_EQ(said("upMc"), "甲乙丙丁") << "the whole line at once";
    EXPECT_EQ(said("downMc"), "戊") << "the next speaker types in the other box";
    EXPECT_TRUE(player()->typing());

    // The last line is still typing, yet the tap closes the scene. The body 0 means read to the
    // end; skipping sends 1.
    tapScene();
    EXPECT_EQ(closes(), std::vector<int>{0});
    EXPECT_FALSE(player()->typing());
    EXPECT_TRUE(layer("p").empty());
    EXPECT_TRUE(facade().hasMediator(SceneChatMediator::NAME)) << "the player waits for its registrant";
}

TEST_F(SceneChat, SpeakersTakeTheBoxesByTurnAndNarrationStartsAgainAtTheTop) {
    // One line with the boxes it should leave visible. A speaker who goes on keeps the box, a new
    // speaker takes the other one, and narration hides both. After narration the upper box comes
    // first, so the adviser of the third line, then below, speaks above in the fifth.
    struct Step {
        Json line;
        bool up, down, tip;
        const char* speaksIn; // nullptr: narration
        const char* name;
    } steps[] = {
        {line("头领", "jqtx_touling", "一"), true, false, false, "upMc", "头领"},
        {line("头领", "jqtx_touling", "二"), true, false, false, "upMc", "头领"},
        {line("军师", "jqtx_junshi", "三"), true, true, false, "downMc", "军师"},
        {line("", "", "四"), false, false, true, nullptr, nullptr},
        {line("军师", "jqtx_junshi", "五"), true, false, false, "upMc", "军师"},
        {line("玩家", "", "六"), true, true, false, "downMc", "林冲"},
        {line("玩家", "", "七"), true, true, false, "downMc", "林冲"},
    };
    Json lines = Json::array();
    for (const auto& s : steps)
        lines.push_back(s.line);
    // The texts have one character each and so are whole at once, which lets the loop tap from
    // line to line without moving the clock.
    play(lines);
    for (size_t i = 0; i < std::size(steps); ++i) {
        const auto& s = steps[i];
        // The first line is already shown when the scene opens, so the first round must not tap.
        if (i > 0) tapScene();
        EXPECT_EQ(showing("upMc"), s.up) << "line " << i;
        EXPECT_EQ(showing("downMc"), s.down) << "line " << i;
        EXPECT_EQ(showing("tipMc"), s.tip) << "line " << i;
        EXPECT_TRUE(showing("bk_mc") && showing("jumpBtn")) << "line " << i;
        const std::string text = s.line[2].get<std::string>();
        if (!s.speaksIn) {
            EXPECT_EQ(said("tipMc"), text);
            continue;
        }
        EXPECT_EQ(said(s.speaksIn), text) << "line " << i;
        EXPECT_EQ(nameIn(s.speaksIn), s.name) << "line " << i;
    }
    tapScene();
    EXPECT_EQ(closes(), std::vector<int>{0});
}

TEST_F(SceneChat, PortraitsFitTheirHolderEvenlyAndCentred) {
    // A class wider than high, a class the catalogue lacks, the player's own.
    play(Json::array(
        {line("头领", "cgTab", "一"), line("军师", "NoSuchClass", "二"), line("玩家", "", "三")}));
    const std::string up = std::string(P) + "upMc.touxiang.icon";
    auto* icon = need(up);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->className(), "cgTab");
    // The clip is 70 wide and 26 high and the holder 64 each way. The width decides the scale, 64
    // / 70 or about 0.914, and both axes use it. The height becomes about 23.8, which leaves about
    // 20.1 above.
    const double scale = 64.0 / 70;
    EXPECT_DOUBLE_EQ(icon->scaleX(), scale);
    EXPECT_DOUBLE_EQ(icon->scaleY(), scale);
    EXPECT_DOUBLE_EQ(icon->x(), 0);
    EXPECT_DOUBLE_EQ(icon->y(), (64 - 26 * scale) / 2);

    tapScene();
    // An unknown class still gives an icon object, only without children, so the scene goes on.
    auto* empty = dynamic_cast<rt::DisplayObjectContainer*>(need(std::string(P) + "downMc.touxiang.icon"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->numChildren(), 0) << "an empty portrait";

    // The third speaker is back in the upper box, where the first portrait was. That lets the
    // count below show whether the old one was removed.
    tapScene();
    auto* own = dynamic_cast<rt::MovieClip*>(need(up));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->className(), "WJIcon");
    EXPECT_EQ(own->currentFrame(), 2) << "sex 1 at frame 2";
    auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(need(std::string(P) + "upMc.touxiang"));
    size_t icons = 0;
    for (const auto& c : holder->children())
        icons += c->name() == "icon";
    EXPECT_EQ(icons, 1u) << "the earlier portrait is taken out";
}

TEST_F(SceneChat, TheSceneTableHasItsKindsNamesAndEveryClassInTheCatalogue) {
    // S speaker, P player, N narration, U unlock box; lines with the name.
    const struct {
        // One letter for each line of the scene, in order, so the string also fixes the number of
        // lines.
        const char* kinds;
        int named;
    } scenes[] = {{"SSSN", 0},     {"N", 0},        {"PSPNSPSSN", 1}, {"SPSPN", 1},
                  {"UPSPSSS", 0},  {"USPSPSSP", 0}, {"UPSSPSSP", 0},  {"UPSSSSP", 0},
                  {"SSUSPSPS", 0}, {"UPSP", 0},     {"USSSP", 0},     {"SPSSSSPSPSNU", 1},
                  {"S", 1}};
    const Json& all = SceneChatProxyLang::lang1;
    // Asserted, since the loop uses the scene's number to index the expected rows as well.
    ASSERT_EQ(all.size(), std::size(scenes));
    for (size_t n = 0; n < all.size(); ++n) {
        std::string kinds;
        int named = 0;
        for (const auto& l : all[n]) {
            ASSERT_EQ(l.size(), 3u) << "scene " << n;
            const std::string speaker = l[0], portrait = l[1], text = l[2];
            // Adds one for each line that has the mark, not for each mark: scene 12 shows the name
            // twice in its line and counts as 1.
            named += text.find("{XXX}") != std::string::npos;
            // The player's lines leave the portrait empty, because the picture comes from the
            // player's own icon and not from the table.
            if (speaker == "玩家") {
                kinds += 'P';
                EXPECT_TRUE(portrait.empty());
            } else if (!speaker.empty()) {
                kinds += 'S';
                EXPECT_TRUE(catalogueClip(portrait)) << "scene " << n << ": portrait " << portrait;
            } else {
                // Without a speaker, the portrait field tells the two remaining kinds apart: the
                // marker for the unlock box or plain narration.
                kinds += portrait == SceneChatProxyLang::kaiqiKuang ? 'U' : 'N';
            }
            EXPECT_FALSE(text.empty()) << "scene " << n;
        }
        EXPECT_EQ(kinds, scenes[n].kinds) << "scene " << n;
        EXPECT_EQ(named, scenes[n].named) << "scene " << n;
    }
    EXPECT_TRUE(catalogueClip("WJIcon"));
    for (const auto& row : ChuangGuanProxyLang::lang1)
        EXPECT_TRUE(catalogueClip(row[1].get<std::string>())) << row[1];
}

TEST_F(SceneChat, TheNameStandsForEveryMarkOfALine) {
    openPlayer();
    start(12);
    // A hundred ticks are more than the line has characters, so it is certainly typed out.
    advance(SceneChatMediator::TYPING_MS * 100);
    EXPECT_EQ(said("upMc"), "林冲，恭喜完成了第一个目标！林冲的名号，已在江湖上传开了。");
    EXPECT_EQ(nameIn("upMc"), "军师");
}

// Narration is written whole and starts no timer. A scene number the table lacks is answered with
// the ordinary closing, so whoever asked for the scene is not left waiting.
TEST_F(SceneChat, ANarrationSceneShowsAtOnceAndAMissingSceneClosesAtOnce) {
    openPlayer();
    start(1);
    EXPECT_TRUE(showing("tipMc"));
    EXPECT_FALSE(showing("upMc") || showing("downMc"));
    EXPECT_EQ(said("tipMc"), lineText(1, 0));
    EXPECT_FALSE(player()->typing());
    tapScene();
    EXPECT_EQ(closes(), std::vector<int>{0});
    EXPECT_TRUE(layer("p").empty());

    // The table ends at 12, so 13 is the first number past it. The others are a negative number,
    // one far beyond any integer type, the lowest 32-bit integer, and 4294967295, which would turn
    // into -1 if cut to 32 bits.
    for (const Json& n : {Json(13), Json(-1), Json(1e300), Json(-2147483648.0), Json(4294967295.0)}) {
        heard->log.clear();
        start(n);
        EXPECT_EQ(closes(), std::vector<int>{0}) << n;
        EXPECT_TRUE(layer("p").empty()) << n;
    }
}

// The second start neither replaces the running scene nor waits behind it: reading scene 0 to its
// end gives one closing and no other scene.
TEST_F(SceneChat, AStartWhileASceneIsShownIsIgnored) {
    openPlayer();
    start(0);
    start(2);
    EXPECT_EQ(player()->scene(), 0);
    EXPECT_EQ(nameIn("upMc"), "老丈");
    EXPECT_EQ(layer("p"), std::vector<std::string>{"SceneChatMediator"});
    tapThrough();
    EXPECT_EQ(closes(), std::vector<int>{0});
}

TEST_F(SceneChat, SkippingAChapterSceneAtDifficultyOneIsReportedWithTheNextRequest) {
    const struct {
        int scene;
        int nd; // 0: no campaign model
        // What the skip should add to the history. At difficulty 1 scenes 4, 7 and 11 give the
        // scene number less 3, so 7 gives 4. Scenes 3 and 12 give nothing, nor does scene 7 at
        // difficulty 2 or without the campaign model.
        std::vector<int32_t> skipped;
    } cases[] = {{7, 1, {4}}, {4, 1, {1}}, {11, 1, {8}}, {7, 2, {}}, {7, 0, {}}, {3, 1, {}}, {12, 1, {}}};
    auto game = facade().retrieve<GameProxy>();
    openPlayer();
    // The bag needs a key, since the unlock box of scenes 4, 7 and 11 opens only with one; an
    // empty bag would bring up an alert.
    giveKeys({{7001, "钥匙", "开门"}});
    for (const auto& c : cases) {
        // The history stays until a request has carried it, so each case begins by emptying it.
        game->tghistory.clear();
        if (c.nd == 0)
            facade().removeProxy(ChuangGuanProxy::NAME);
        else
            ModelTable::ensure<ChuangGuanProxy>()->nd = c.nd;
        start(c.scene);
        // A waiting unlock box hides the skip button: its close button moves on.
        if (showing("tgk_mc")) tap(std::string(P) + "tgk_mc.ok_btn");
        tap(std::string(P) + "jumpBtn");
        EXPECT_EQ(closes().back(), 1) << "scene " << c.scene;
        EXPECT_EQ(game->tghistory, c.skipped) << "scene " << c.scene << " at " << c.nd;
    }

    game->tghistory.clear();
    ModelTable::ensure<ChuangGuanProxy>()->nd = 1;
    start(7);
    tap(std::string(P) + "tgk_mc.ok_btn");
    tap(std::string(P) + "jumpBtn");
    // A request that has nothing to do with scenes. The skip has none of its own and travels as an
    // extra field on whichever comes next.
    bag->useTool(7001);
    EXPECT_EQ(param("jqtgtj"), "4");
    reply({{"status", 0}, {"list", Json::array()}});
    // The same call again, after a successful reply: the field is gone, so the reply has cleared
    // the history.
    bag->useTool(7001);
    EXPECT_FALSE(pending()->has("jqtgtj")) << "sent once";
}

TEST_F(SceneChat, ClosingAndRemovalTidyEverything) {
    openPlayer();
    start(0);
    advance(SceneChatMediator::TYPING_MS);
    ASSERT_TRUE(player()->typing());
    // Holds the clip by a shared pointer, so its parent and listeners can still be looked at after
    // the player has let it go.
    auto scene = find("p.SceneChatMediator")->self();
    tap(std::string(P) + "jumpBtn");
    EXPECT_EQ(closes(), std::vector<int>{1});
    EXPECT_FALSE(player()->typing()) << "the timer stops";
    EXPECT_TRUE(layer("p").empty()) << "the clip leaves the pop-up layer";
    EXPECT_EQ(scene->parent(), nullptr);
    auto* bk = dynamic_cast<rt::DisplayObjectContainer*>(scene.get())->getChildByName("bk_mc").get();
    EXPECT_FALSE(bk->hasListener(rt::ev::CLICK)) << "the taps are dropped";

    // A scene removed while it types: no notification, nothing left to run.
    start(2);
    advance(SceneChatMediator::TYPING_MS);
    facade().removeMediator(SceneChatMediator::NAME);
    EXPECT_TRUE(layer("p").empty());
    // Time passes after the player is gone. A timer left behind would fire here, and a closing
    // sent by the removal would appear in the list below.
    advance(2000);
    EXPECT_EQ(closes(), std::vector<int>{1});
}

// ---- the unlock box ----

class UnlockBox : public SceneSteps {};

// Scene 4 opens with the unlock box. While the box waits, the rest of the scene is hidden, and
// taps on the screen outside its buttons neither move the scene on nor send a request.
TEST_F(UnlockBox, WaitsForItsButtonsWhileTheSceneTakesNoTap) {
    giveKeys({{7001, "庄上账簿", "记着往来的账簿"}});
    openPlayer();
    start(4);
    EXPECT_TRUE(showing("tgk_mc"));
    for (const char* hidden : {"jumpBtn", "bk_mc", "upMc", "downMc", "tipMc"})
        EXPECT_FALSE(showing(hidden)) << hidden;
    EXPECT_EQ(textOf(std::string(P) + "tgk_mc.name_txt"), "庄上账簿") << "row 1 of the keys";
    EXPECT_EQ(textOf(std::string(P) + "tgk_mc.info_txt"), "记着往来的账簿");
    EXPECT_EQ(textOf(std::string(P) + "tgk_mc.txt"), lineText(4, 0));
    EXPECT_EQ(need(std::string(P) + "tgk_mc.icon.icon")->className(), "Ico065");

    for (rt::Point at : {rt::Point{60, 30}, rt::Point{160, 455}, rt::Point{160, 100}})
        tapAt(at);
    EXPECT_TRUE(showing("tgk_mc"));
    // Shows that the three taps met no button, so the box stayed open because nothing was pressed.
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(pending(), nullptr);
}

TEST_F(UnlockBox, EitherButtonMovesExactlyOneLineOn) {
    for (const std::string button : {"kq_btn", "ok_btn"}) {
        giveKeys({{7001, "庄上账簿", "记着往来的账簿"}});
        openPlayer();
        start(4);
        // Emptied after the scene has opened, so the names below come from this one tap.
        heard->log.clear();
        pressed.clear();
        tap(std::string(P) + "tgk_mc." + button);
        EXPECT_EQ(pressed, std::vector<std::string>{button});
        // The list is exact: a press and a redraw with no closing between them, so the tap did not
        // run on through the scene.
        EXPECT_EQ(heard->names(), (std::vector<std::string>{GameFacade::ON_PRESS, GameFacade::RENDER_OK}));
        EXPECT_FALSE(showing("tgk_mc"));
        EXPECT_TRUE(showing("upMc") && showing("jumpBtn"));
        // A Chinese character takes three bytes in UTF-8, so the first three bytes are the first
        // character, which is what shows before any tick.
        EXPECT_EQ(said("upMc"), lineText(4, 1).substr(0, 3)) << button << ": line 1 starts to type";
        if (button == "kq_btn") {
            expectRequest({.option = "tools", .task = "sydj", .fields = {{"djid", "7001"}}});
            reply({{"status", 0}, {"list", Json::array()}});
        } else {
            EXPECT_EQ(pending(), nullptr) << "the close button uses nothing";
        }
        // The next round opens the player again and needs the old one gone.
        facade().removeMediator(SceneChatMediator::NAME);
    }
}

TEST_F(UnlockBox, TheBoxUsesTheKeyItNames) {
    const struct {
        // Each key is its id, its name and its description, in the order they lie in the bag.
        std::vector<std::tuple<int, std::string, std::string>> keys;
        std::string info, djid;
    } cases[] = {
        {{{7001, "古旧钥匙", "旧钥匙"}, {7002, "庄上账簿", "账簿"}}, "账簿", "7002"},
        // No key of that name: the bag's first key.
        {{{7001, "古旧钥匙", "旧钥匙"}, {7003, "布防图纸", "图纸"}}, "旧钥匙", "7001"},
    };
    // In the first case the wanted key lies second, so the choice goes by name and not by
    // position. In the second the name is missing and the first key is taken. The description
    // shown and the id sent must belong to the same key.
    for (const auto& c : cases) {
        giveKeys(c.keys);
        openPlayer();
        start(4);
        EXPECT_EQ(textOf(std::string(P) + "tgk_mc.info_txt"), c.info);
        tap(std::string(P) + "tgk_mc.kq_btn");
        EXPECT_EQ(param("djid"), c.djid);
        reply({{"status", 0}, {"list", Json::array()}});
        facade().removeMediator(SceneChatMediator::NAME);
    }
}

// With an empty bag the box gives way to an alert, and the scene stands still until that alert is
// closed. Then it goes on with the next line and no key is used.
TEST_F(UnlockBox, WithoutAKeyTheAlertTellsAndItsClosingMovesOn) {
    bag->setList(Json::array());
    openPlayer();
    start(4);
    EXPECT_FALSE(showing("tgk_mc"));
    EXPECT_EQ(lastAlertMsg(),
              "您完美击杀此关BOSS，获得庄上账簿\n请到探报中领取此道具！\n背包已满，请先整理或扩容！");
    EXPECT_EQ(lastAlert()["tag"], "scenechatempty");
    EXPECT_EQ(lastAlert()["type"], 1);

    // The answer carries the tag of its alert. The player compares it with its own, so an answer
    // meant for another one does not move the scene.
    facade().sendNotification(GameFacade::ALERT_CANCEL, Json("other"));
    EXPECT_FALSE(showing("upMc")) << "another alert's answer changes nothing";
    closeAlert();
    EXPECT_TRUE(showing("upMc"));
    EXPECT_EQ(said("upMc"), lineText(4, 1).substr(0, 3));
    EXPECT_EQ(pending(), nullptr);
}

// A missing bag model differs from an empty bag: there is no alert to wait for, and the scene goes
// straight to its next line.
TEST_F(UnlockBox, WithoutABagModelTheBoxIsPassedOver) {
    facade().removeProxy(BackageProxy::NAME);
    openPlayer();
    start(4);
    EXPECT_FALSE(showing("tgk_mc"));
    EXPECT_TRUE(showing("upMc"));
    EXPECT_EQ(said("upMc"), lineText(4, 1).substr(0, 3));
    EXPECT_TRUE(alerts->log.empty());
}

TEST_F(UnlockBox, TheLastSceneOpensWithItsLastLineAndClosesInTheSameTap) {
    giveKeys({{7001, "古旧钥匙", "旧钥匙"}});
    openPlayer();
    start(11);
    // Scene 11 has twelve lines and the box is the last, so eleven taps lead to it. Each tap moves
    // one line on even while the text is typing.
    for (int i = 0; i < 11; ++i)
        tapScene();
    ASSERT_TRUE(showing("tgk_mc"));
    EXPECT_EQ(textOf(std::string(P) + "tgk_mc.name_txt"), "古旧钥匙") << "row 0 for scene 11";
    heard->log.clear();
    tap(std::string(P) + "tgk_mc.kq_btn");
    EXPECT_EQ(closes(), std::vector<int>{0});
    EXPECT_TRUE(layer("p").empty());
    // The closing comes between the press and the redraw, all within the one tap.
    EXPECT_EQ(heard->names(),
              (std::vector<std::string>{GameFacade::ON_PRESS, ReceiveServerEvent::SCENE_CHAT_CLOSE,
                                        GameFacade::RENDER_OK}));
    // The key is used even though the scene has already closed.
    expectRequest({.option = "tools", .task = "sydj", .fields = {{"djid", "7001"}}});
}

} // namespace
