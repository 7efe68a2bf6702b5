// Register, role login and role creation on the game server, and the spreading of
// the login reply over every model of the game.
#include <cmath>

#include "LoginFixture.h"
#include "lang/model/ServerConnectProxyLang.h"
#include "model/ChuangGuanProxy.h"
#include "view/ScreenRegistry.h"

namespace {

// get<std::string>() does not convert, so an entry that is a number or null throws and fails the
// calling test. A comparison through this helper therefore also proves that the entries are kept
// as texts.
std::vector<std::string> texts(const Json& list) {
    std::vector<std::string> out;
    for (const auto& v : list)
        out.push_back(v.get<std::string>());
    return out;
}

} // namespace

// Token and account id are set by hand in place of an account login. The key userId changes its
// meaning on the way: the register carries the account's id, 10086, and the login that follows
// carries the role's id from the reply, 880001.
TEST_F(LoginTest, RegisterSendsTheChannelCode) {
    start({.qd = "qd_77"});
    user()->token = "tok-1";
    user()->authUserid = "10086";
    login()->registerAccount();
    EXPECT_EQ(task(), "register");
    EXPECT_EQ(param("option"), "user");
    EXPECT_EQ(param("qd"), "qd_77");
    EXPECT_EQ(param("bs"), "1");
    EXPECT_EQ(param("client"), "2");
    EXPECT_EQ(param("token"), "tok-1");
    EXPECT_EQ(param("userId"), "10086");
    // The reply holds a single role, so the model sends the role login by itself. From here on
    // task() and param() read that second request, not the register.
    reply(fixture("register.json")["oneRole"]);
    EXPECT_EQ(task(), "login");
    EXPECT_EQ(param("option"), "role");
    EXPECT_EQ(param("qd"), "qd_77");
    EXPECT_EQ(param("bs"), "1");
    EXPECT_EQ(param("userId"), "880001");
    // The key holds "+", "/" and "=", which have a meaning of their own in a query. It has to
    // arrive exactly as the register reply gave it.
    EXPECT_EQ(param("loginKey"), "k3Yx+/9=aa");
}

// Walks one booted game through a table of register replies, each with the role id held before and
// the relogin flag. Each row is checked for three outcomes: a login is sent, the role choice
// opens, or the relogin is given up with a system error.
TEST_F(LoginTest, RegisterReplyDecidesWhatFollows) {
    // A role id held from before logs in only during a relogin: outside one it may
    // belong to another server. A relogin never switches a screen.
    struct Row {
        // Key of the case in register.json.
        std::string reply;
        std::optional<std::string> knownRole;
        bool relogin;
        bool logsIn;
        bool choosesRole;
        // The relogin cannot go on: its flag falls and the sysError alert is raised.
        bool endsRelogin;
    };
    // Example: with severalRoles and 880417 held, a row outside a relogin opens the role choice,
    // while the same reply within a relogin logs in as 880417 without asking. With no id held, the
    // relogin has nothing to pick by and ends.
    const std::vector<Row> rows{
        {"oneRole", std::nullopt, false, true, false, false},
        {"severalRoles", std::nullopt, false, false, true, false},
        {"severalRoles", std::string("880417"), false, false, true, false},
        {"severalRoles", std::string("880417"), true, true, false, false},
        {"severalRoles", std::nullopt, true, false, false, true},
        {"noRole", std::nullopt, false, false, false, false},
        {"noRole", std::string(""), false, false, false, false},
        {"noRole", std::string("880417"), false, false, false, false},
    };
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply + " " + row.knownRole.value_or("-") + (row.relogin ? " relogin" : ""));
        heard->log.clear();
        // The rows share one set of models, so what an earlier row left must be overwritten before
        // the register goes out: the role id, the role list and the relogin flag.
        user()->userid = row.knownRole;
        user()->multiRoleData = Json::array();
        conn()->relogin = row.relogin;
        login()->registerAccount();
        // Counted after the register has gone out and before its reply, so that a higher count
        // afterwards can only come from a request the reply itself set off.
        const size_t sent = http().requests().size();
        reply(fixture("register.json")[row.reply]);
        const bool loginSent = http().requests().size() > sent && task() == "login";
        EXPECT_EQ(loginSent, row.logsIn);
        if (loginSent) {
            // A row that logs in from several roles must give a knownRole, because it is
            // dereferenced here. With oneRole the id comes from the reply instead.
            EXPECT_EQ(param("userId"), row.reply == "oneRole" ? "880001" : *row.knownRole);
        }
        const Json chooseRole{{"targetMediator", "ChooseRoleMediator"}, {"showLevel", 1}};
        const auto sw = switches();
        // The last switch is compared with the role choice and nothing else. A noRole row may
        // therefore switch to another screen without failing here; the row only claims that it is
        // not this one.
        EXPECT_EQ(!sw.empty() && sw.back() == chooseRole, row.choosesRole);
        if (row.relogin) {
            // When the held role logs in, the flag is still set at this point, since the login has
            // been sent but not answered. It falls here just for the row that gives up.
            EXPECT_EQ(conn()->relogin, !row.endsRelogin);
            EXPECT_TRUE(sw.empty()) << "a relogin switches no screen";
        }
        const auto raised = alerts();
        EXPECT_EQ(!raised.empty() && raised.back()["tag"] == "sysError", row.endsRelogin);
        if (row.endsRelogin) {
            EXPECT_EQ(raised.back()["msg"], ServerConnectProxyLang::wlwt3);
        }
        // The roles are kept in the relogin rows too, even where the login goes on without showing
        // them.
        if (row.reply == "severalRoles") {
            EXPECT_EQ(user()->multiRoleData.size(), 2u);
        }
        // Answers the login before the next row starts, so that the next reply meets that row's
        // register and not this request.
        if (loginSent) reply({{"status", 1000}});
        conn()->relogin = false;
    }
}

// Entries are filtered before they are counted. Of the first reply's four entries one is a record,
// so it counts as a single role and R9 logs in at once; of the second's three, two remain, in
// their order, and are kept as the role list.
TEST_F(LoginTest, RoleEntriesThatAreNoRecordsAreSkipped) {
    start();
    login()->registerAccount();
    reply({{"status", 0}, {"jsxx", {"text", 7, {{"userId", "R9"}, {"nc", "花荣"}}, nullptr}}});
    EXPECT_EQ(task(), "login") << "one role among the entries";
    EXPECT_EQ(param("userId"), "R9");
    reply({{"status", 1000}});

    login()->registerAccount();
    reply({{"status", 0}, {"jsxx", {{{"userId", "R1"}}, "x", {{"userId", "R2"}}}}});
    EXPECT_EQ(user()->multiRoleData, (Json{{{"userId", "R1"}}, {{"userId", "R2"}}}));
}

// Sends four registers in a row on one game, and each step builds on the values the one before
// left behind. Changing or reordering a reply changes what the later checks mean by "kept".
TEST_F(LoginTest, RegisterSettingsAreTakenOnlyWhenPresent) {
    start();
    login()->registerAccount();
    reply(fixture("register.json")["oneRole"]);
    EXPECT_EQ(user()->userid, "880001");
    EXPECT_EQ(user()->nickname, "及时雨");
    EXPECT_EQ(user()->loginKey, "k3Yx+/9=aa");
    EXPECT_EQ(GameProxy::topUpURL, "http://pay.game.example.net/recharge.php");
    EXPECT_EQ(GameProxy::feedBackURL, "http://www.game.example.net/feedback.php");
    EXPECT_EQ(GameProxy::helpDocumentUrl, "http://www.game.example.net/help.html");
    EXPECT_EQ(GameProxy::FWQDM, "s9");
    EXPECT_EQ(GameProxy::zfbdz, "http://pay.game.example.net/alipay.php");
    EXPECT_EQ(GameProxy::payCardURL, "http://pay.game.example.net/card.html");
    EXPECT_EQ(GameProxy::TomPay, "tp-7731");
    EXPECT_EQ(GameProxy::sgpayurl, "http://pay.game.example.net/sg.php");
    EXPECT_EQ(GameProxy::brpayurl, "http://pay.game.example.net/br.php");
    EXPECT_EQ(GameProxy::email, "kefu@game.example.net");
    EXPECT_EQ(GameProxy::vipMode, 1u);
    EXPECT_EQ(GameProxy::kfcz, 1u);
    EXPECT_FALSE(LoginProxy::debug);

    // A second register reply with empty or zero values keeps them, except the two
    // taken always; `sex` is taken whenever it is there, 0 included.
    user()->sex = 1;
    // The text "0" counts as empty just like "" and the number 0: the reply's nc "0" leaves the
    // nickname 及时雨 standing.
    login()->registerAccount();
    reply({{"status", 0},
           {"jsxx", {{{"userId", "880001"}, {"nc", ""}}}},
           {"loginKey", ""},
           {"czdz", ""},
           {"fkdz", 0},
           {"nc", "0"},
           {"fwqdm", ""},
           {"sex", 0},
           {"_DEBUG", 1}});
    EXPECT_EQ(user()->nickname, "及时雨");
    EXPECT_EQ(user()->loginKey, "k3Yx+/9=aa");
    EXPECT_EQ(GameProxy::topUpURL, "http://pay.game.example.net/recharge.php");
    EXPECT_EQ(GameProxy::feedBackURL, "http://www.game.example.net/feedback.php");
    EXPECT_EQ(GameProxy::FWQDM, "s9");
    // It was set to 1 just before the register, so 0 here shows that the reply's zero was taken
    // and not skipped like the other zeros.
    EXPECT_EQ(user()->sex, 0u);
    EXPECT_EQ(GameProxy::vipMode, 0u) << "missing vipmode gives 0";
    EXPECT_EQ(GameProxy::kfcz, 0u) << "missing kfcz closes the recharge";
    EXPECT_TRUE(LoginProxy::debug);
    // Once on, debug stays on.
    user()->sex = 1;
    login()->registerAccount();
    reply({{"status", 0}, {"jsxx", Json::array()}, {"_DEBUG", 0}, {"nc", "宋江"}});
    EXPECT_TRUE(LoginProxy::debug);
    EXPECT_EQ(user()->nickname, "宋江");
    EXPECT_EQ(user()->sex, 1u) << "no sex in the reply keeps it";

    // A refused register shows the server's text and goes nowhere.
    heard->log.clear();
    login()->registerAccount();
    reply({{"status", 1001}, {"message", "服务器维护中"}});
    // The log was cleared before this register, so the count and the empty switch list speak of
    // the refusal alone.
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0], (Json{{"type", 1}, {"msg", "服务器维护中"}}));
    EXPECT_TRUE(switches().empty());
}

// Sends one role login, answers it with the three-piece fixture (main part, generals, bag) and
// reads the result back from the models one by one. The login must go out before
// replyLoginFixture(), which writes the pending request's ssn into the text.
TEST_F(LoginTest, LoginReplySpreadsOverEveryModel) {
    start();
    user()->userid = "880001";
    login()->login();
    replyLoginFixture();

    auto u = user();
    EXPECT_EQ(u->playerId, 500123u);
    EXPECT_EQ(u->nickname, "及时雨");
    EXPECT_EQ(u->sex, 0u);
    EXPECT_EQ(u->level, 12u);
    EXPECT_EQ(u->junliang(), 48u);
    EXPECT_EQ(u->jlsx, 120u);
    EXPECT_EQ(u->jingyan, 3150u);
    EXPECT_EQ(u->xjjy, 4200u);
    EXPECT_EQ(u->yb, 260u);
    EXPECT_EQ(u->yl, 1380u);
    EXPECT_EQ(u->tq, 45210u);
    EXPECT_EQ(u->vipLevel(), 2);
    EXPECT_EQ(u->vipLeftTime, "2024-08-31");
    EXPECT_EQ(u->bxlist.size(), 2u);
    EXPECT_EQ(u->ltjf, 36);
    EXPECT_EQ(u->lscc, 2);
    EXPECT_EQ(u->qlcs, 1);
    EXPECT_EQ(u->frd, 15);
    EXPECT_EQ(u->zc, 88);
    EXPECT_EQ(u->zg, 940);
    EXPECT_EQ(u->tbycs, 3);
    EXPECT_EQ(u->juewei, "校尉");
    EXPECT_EQ(u->jueweiNext, "都尉");
    EXPECT_EQ(u->jwjc, 5);
    EXPECT_EQ(u->jwjcNext, 8);
    EXPECT_EQ(u->shengwang, 1260);
    EXPECT_DOUBLE_EQ(u->tqzzl, 0.35);

    auto c = get<CityInfoProxy>();
    EXPECT_EQ(c->qzcs, 3);
    EXPECT_EQ(c->qzyb, 10u);
    EXPECT_EQ(c->qztq, 2000u);
    EXPECT_EQ(c->jlsl, 7) << "the main part's count wins over the generals piece's";
    EXPECT_EQ(c->kzwjsx, 8);
    EXPECT_EQ(c->ykjbrl, 333u);
    EXPECT_EQ(c->dwsszl, 90u);
    EXPECT_EQ(c->tstj, Json::array({2, 300}));
    EXPECT_EQ(c->xjykjc, 5u);
    EXPECT_EQ(c->ykjc, 10u);
    EXPECT_EQ(c->ykrl, 366u);
    EXPECT_EQ(c->ct, 5000u);
    EXPECT_EQ(c->xYMsgArr, (std::vector<std::string>{"替天行道!", "一个都不能少", "聚义厅见"}));

    auto q = get<RenwuProxy>();
    EXPECT_EQ(q->dqhyd, 40u);
    EXPECT_EQ(q->djhyd, Json::array({20, 40, 60, 80}));
    EXPECT_EQ(texts(q->bxzt), (std::vector<std::string>{"1", "0", "0", "0"}));
    EXPECT_EQ(q->mbTitle, "升级铁匠铺");
    EXPECT_EQ(q->mbtx, "YX021");

    auto g = get<GameProxy>();
    EXPECT_EQ(g->jltqhyp.size(), 1u);
    EXPECT_EQ(g->jlhf, 5);
    EXPECT_EQ(g->sjclhl.size(), 1u);
    EXPECT_EQ(g->hydyp, 6u);
    EXPECT_EQ(g->djtdjsx, 40);
    EXPECT_EQ(g->lddjsx, 6);
    EXPECT_EQ(g->zljbxz, 20);
    EXPECT_EQ(g->srvsj, 1719830000u);
    EXPECT_EQ(g->zllist[0]["mc"], "逐鹿祝家庄");
    EXPECT_EQ(g->tjhf, "10,50,200");
    EXPECT_DOUBLE_EQ(g->jcbl, 60);
    EXPECT_DOUBLE_EQ(g->jcblyb, 20);
    EXPECT_DOUBLE_EQ(g->yjblyb, 150);
    EXPECT_DOUBLE_EQ(g->jctqhf, 5000);
    EXPECT_EQ(g->pyybhf, Json::array({2, 5, 10}));
    EXPECT_EQ(GameProxy::pfdz, "http://www.game.example.net/rate");
    EXPECT_EQ(GameProxy::getPfjl(), "10元宝,1小还丹");
    EXPECT_EQ(ChuangGuanProxy::tgzd, 1);

    // Generals from the second piece, sorted by px, split by czzt2.
    auto j = get<JiangLingProxy>();
    EXPECT_DOUBLE_EQ(j->lsdj, 0.5);
    ASSERT_EQ(j->workingGenerals.size(), 2u);
    EXPECT_EQ((*j->workingGenerals[0])["xm"], "林冲");
    EXPECT_EQ(j->fightGenerals.size(), 1u);
    // The bag from the third piece, the kinds of the worn items known.
    auto b = get<BackageProxy>();
    ASSERT_EQ(b->list().size(), 3u);
    EXPECT_EQ(b->list()[2]["mc"], "攻城令");
    EXPECT_EQ(b->gs, 40);
    for (const char* kind : {"501", "601", "702", "31", "44"})
        EXPECT_TRUE(b->baseData.contains(kind)) << kind;
    EXPECT_EQ(b->baseData["702"]["mc"], "丈八蛇矛");

    auto s = get<StatusProxy>();
    // Past the introductory guides: flags 0 to 4 set, the next ones as they were.
    EXPECT_EQ(std::vector<int>({s->getStatus(0), s->getStatus(1), s->getStatus(2), s->getStatus(3),
                                s->getStatus(4), s->getStatus(5)}),
              std::vector<int>({1, 1, 1, 1, 1, 0}));

    // Done: the login is handed over, then the announcement (gg 2) with its links; a
    // "__" inside its text does not shift the pieces.
    auto names = heard->names();
    auto unit = std::find(names.begin(), names.end(), ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    ASSERT_NE(unit, names.end());
    auto shown = alerts();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(),
              (Json{{"type", 1},
                    {"msg", "欢迎来到__新区聚义厅！"},
                    {"tag", "gg"},
                    {"links", Json::array({Json::array({"http://www.game.example.net/news", 0, 3})})}}));
    // The log keeps the order in which notifications were sent, so the smaller distance means the
    // hand-over came first. Had no alert been raised, the second search would give the end and the
    // comparison would hold for nothing; the check above that alerts exist rules that out.
    EXPECT_LT(unit - names.begin(),
              std::find(names.begin(), names.end(), ReceiveServerEvent::RECEIVE_ERROR_TIP) - names.begin());
}

// The first login fills the models with values other than zero; the later, nearly empty replies
// then show two kinds of field. Some fall to zero or empty when their key is missing, others keep
// the earlier value. A field moved from one kind to the other breaks a check here.
TEST_F(LoginTest, LoginReplyWithoutKeysGivesZerosAndKeepsTheConditionalOnes) {
    start();
    user()->userid = "880001";
    login()->login();
    replyLoginFixture();
    login()->login();
    reply({{"status", 0}, {"vip", 0}, {"vTime", "2030-01-01"}, {"ct", 6000}});
    auto u = user();
    EXPECT_EQ(u->playerId, 0u);
    EXPECT_EQ(u->nickname, "");
    EXPECT_EQ(u->level, 0u);
    EXPECT_EQ(u->vipLevel(), 0);
    EXPECT_EQ(u->vipLeftTime, "2024-08-31") << "vTime is taken only with a VIP level";
    EXPECT_EQ(u->juewei, "");
    EXPECT_TRUE(u->bxlist.empty());
    EXPECT_EQ(u->zc, 88) << "zc only when carried";
    EXPECT_EQ(u->zg, 940);
    EXPECT_EQ(u->tbycs, 3);
    EXPECT_DOUBLE_EQ(u->tqzzl, 0.35);
    auto c = get<CityInfoProxy>();
    EXPECT_EQ(c->ykrl, 0u);
    EXPECT_TRUE(c->tstj.empty());
    EXPECT_EQ(c->ct, 5000u) << "6000 leaves the throttle";
    EXPECT_TRUE(c->xYMsgArr.empty());
    EXPECT_EQ(get<RenwuProxy>()->mbtx, "");
    EXPECT_EQ(get<GameProxy>()->hydyp, 6u) << "no hydyp keeps the price of a help";
    EXPECT_EQ(GameProxy::pfdz, "http://www.game.example.net/rate");
    EXPECT_EQ(ChuangGuanProxy::tgzd, 1) << "no tgzd keeps the permission";
    EXPECT_EQ(get<JiangLingProxy>()->workingGenerals.size(), 2u) << "no generals keeps the roster";
    EXPECT_EQ(get<BackageProxy>()->list().size(), 3u) << "no list keeps the bag";

    // A key that is there with the value 0 differs from a missing key: tgzd and zc drop to 0 here,
    // although both were kept when the reply did not name them. The list follows another rule,
    // where empty counts as missing.
    login()->login();
    reply({{"status", 0}, {"tgzd", 0}, {"zc", 0}, {"list", Json::array()}});
    EXPECT_EQ(ChuangGuanProxy::tgzd, 0);
    EXPECT_EQ(u->zc, 0);
    EXPECT_EQ(get<BackageProxy>()->list().size(), 3u) << "an empty list is not present: the bag stays";
    login()->login();
    reply({{"status", 0}, {"list", Json::array({{{"djid", 31}, {"num", 1}}})}});
    // A list with entries replaces the bag and is not added to it: three items become one.
    EXPECT_EQ(get<BackageProxy>()->list().size(), 1u);
}

// The accepted values lie above 0 and below 6000. The loop's replies leave the 60000 of a fresh
// start untouched, whereas 5999 is taken, even when it comes as a text.
TEST_F(LoginTest, ThrottleTakesOnlyShortValuesOfCt) {
    start();
    user()->userid = "880001";
    for (Json ct : {Json(0), Json(6000), Json(60000), Json(-5), Json()}) {
        login()->login();
        Json r{{"status", 0}};
        // A null entry in the loop stands for a reply without the key, not for a key holding null.
        if (!ct.is_null()) r["ct"] = ct;
        reply(r);
        EXPECT_EQ(get<CityInfoProxy>()->ct, 60000u) << ct;
    }
    login()->login();
    reply({{"status", 0}, {"ct", "5999"}});
    EXPECT_EQ(get<CityInfoProxy>()->ct, 5999u);
}

TEST_F(LoginTest, DailyGiftIsRegisteredHiddenAfterTheHandOver) {
    bool handedOver = false;
    std::shared_ptr<rt::MovieClip> giftClip;
    // A bare mediator that owns a clip and reports its registration through a callback. The
    // callback has to be set before the mediator is registered, as onRegister() calls it without a
    // check.
    struct Gift : mvc::Mediator {
        std::shared_ptr<rt::MovieClip> clip = std::make_shared<rt::MovieClip>();
        std::function<void()> registered;
        Gift() : mvc::Mediator("EveryDayGiftMediator") {}
        void onRegister() override { registered(); }
        std::shared_ptr<rt::DisplayObject> getViewComponent() const override { return clip; }
    };
    ScreenRegistry::addPopUp("EveryDayGiftMediator", [&](const ScreenRegistry::PopUpArgs&) {
        auto gift = std::make_shared<Gift>();
        giftClip = gift->clip;
        // Runs at the moment of registration and notes whether the hand-over had been heard by
        // then; asking after the reply could not tell the order. It reads heard through the
        // fixture, so it may be set up before start() creates the log.
        gift->registered = [&] { handedOver = heard->heard(ReceiveServerEvent::RECEIVE_UNIT_LOGIN); };
        return gift;
    });
    start();
    user()->userid = "880001";
    login()->login();
    reply({{"status", 0}, {"gg", 1}, {"ggnr", "不显示"}});
    ASSERT_TRUE(facade().hasMediator("EveryDayGiftMediator"));
    EXPECT_TRUE(handedOver);
    ASSERT_TRUE(giftClip);
    EXPECT_FALSE(giftClip->visible());
    // The reply does carry an announcement text, but with gg 1 it is not shown; the fixture's
    // reply with gg 2 does raise it.
    for (const auto& a : alerts())
        EXPECT_NE(a.value("tag", ""), "gg");
}

// Follows a new role from a login reply with scdl 1 to the creation screen, then through a refused
// and an accepted creation. The accepted reply fills the models much as a login does, but ends in
// CREATE_ROLE_OK instead of the login's hand-over.
TEST_F(LoginTest, NewRoleIsCreatedFromTheLoginReply) {
    start();
    allowMissingScreen("FirstGameMediator"); // the introduction the creation leads to
    user()->userid = "880001";
    user()->nickname = "一丈青";
    login()->login();
    reply({{"status", 0}, {"scdl", 1}, {"sex", 1}, {"pid", 77}, {"level", 3}});
    EXPECT_EQ(user()->sex, 1u);
    EXPECT_EQ(user()->playerId, 0u) << "nothing else is read";
    EXPECT_FALSE(heard->heard(ReceiveServerEvent::RECEIVE_UNIT_LOGIN));
    ASSERT_FALSE(switches().empty());
    EXPECT_EQ(switches().back(), (Json{{"targetMediator", "CreateRoleMediator"}, {"showLevel", 2}}));

    // The name goes as typed; the connection encodes it once.
    login()->createRole("扈三娘&x=1", 1, true);
    EXPECT_EQ(task(), "createRole");
    EXPECT_EQ(param("option"), "role");
    EXPECT_EQ(param("nickname"), "扈三娘&x=1");
    EXPECT_EQ(param("sex"), "1");
    EXPECT_EQ(param("jcmgc"), "1");
    EXPECT_EQ(param("bs"), "1");
    reply({{"status", 1001}, {"message", "昵称已存在"}});
    EXPECT_EQ(alerts().back(), (Json{{"type", 1}, {"msg", "昵称已存在"}}));
    EXPECT_FALSE(heard->heard(GameFacade::CREATE_ROLE_OK));

    heard->log.clear();
    login()->createRole("扈三娘", 1, false);
    // jcmgc follows the third argument: true gave "1" in the first attempt, false gives "0" here.
    EXPECT_EQ(param("jcmgc"), "0");
    reply({{"status", 0},
           {"pid", 500777},
           {"roleName", "扈三娘"},
           {"level", 1},
           {"ct", 3000},
           {"msglist", "a;b"},
           {"gg", 2},
           {"ggnr", "x"},
           {"generals",
            {{{"gid", 1},
              {"px", 1},
              {"tf", 6},
              {"llcs", 0},
              {"tuid", 0},
              {"czzt2", "1"},
              {"zb1", {{"djid", 909}, {"mc", "布帽"}}}}}}});
    EXPECT_EQ(user()->playerId, 500777u);
    EXPECT_EQ(get<CityInfoProxy>()->ct, 3000u);
    // The message list comes as one text and is split at the semicolon: "a;b" gives two entries.
    EXPECT_EQ(get<CityInfoProxy>()->xYMsgArr, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(get<JiangLingProxy>()->workingGenerals.size(), 1u);
    EXPECT_FALSE(get<BackageProxy>()->baseData.contains("909")) << "creation does not learn worn items";
    EXPECT_TRUE(heard->heard(GameFacade::CREATE_ROLE_OK));
    EXPECT_FALSE(heard->heard(ReceiveServerEvent::RECEIVE_UNIT_LOGIN));
    // The reply has gg 2 and a text, which would raise the announcement after a login. The log was
    // cleared after the refused attempt, so that attempt's alert does not count here.
    EXPECT_TRUE(alerts().empty()) << "no announcement after a creation";
}

// Uses the same general as the creation test, wearing item 909, but in a login reply, where the
// worn item's kind is learned. zb2 holds 0 instead of a record, so reading the worn items has to
// get past a value that is no object.
TEST_F(LoginTest, LoginWithGeneralsInTheMainPartLearnsTheirWornItems) {
    start();
    user()->userid = "880001";
    login()->login();
    reply({{"status", 0},
           {"generals",
            {{{"gid", 1},
              {"px", 1},
              {"tf", 6},
              {"llcs", 0},
              {"tuid", 0},
              {"czzt2", "1"},
              {"zb1", {{"djid", 909}, {"mc", "布帽"}}},
              {"zb2", 0}}}}});
    EXPECT_TRUE(get<BackageProxy>()->baseData.contains("909"));
    // This reply names no count of its own, so the 1 comes from the single general. When the
    // generals come as a separate piece, the main part's count stands instead, as with the 7 in
    // LoginReplySpreadsOverEveryModel.
    EXPECT_EQ(get<CityInfoProxy>()->jlsl, 1) << "the roster's count comes after the main part's";
}

// A refusal ends in the server's alert and must not send the hand-over, which would tell its
// listeners that the role is in the game.
TEST_F(LoginTest, RefusedLoginShowsTheServerText) {
    start();
    user()->userid = "880001";
    login()->login();
    reply({{"status", 1001}, {"message", "角色被封"}});
    EXPECT_EQ(alerts().back(), (Json{{"type", 1}, {"msg", "角色被封"}}));
    EXPECT_FALSE(heard->heard(ReceiveServerEvent::RECEIVE_UNIT_LOGIN));
}

// EXIT only sends the request; the way back to the login waits for a reply with status 0. The
// second EXIT also shows that a refused logout can be tried again.
TEST_F(LoginTest, LogoutReturnsToTheLoginOnlyWhenAccepted) {
    start();
    facade().sendNotification(GameFacade::EXIT);
    EXPECT_EQ(task(), "logout");
    reply({{"status", 1001}});
    EXPECT_FALSE(heard->heard(GameFacade::BACK_TO_LOGIN));
    facade().sendNotification(GameFacade::EXIT);
    reply({{"status", 0}});
    EXPECT_TRUE(heard->heard(GameFacade::BACK_TO_LOGIN));
}
