// The facade's start-up order and the notification catalogue, checked through the
// dispatcher: routing is by value, so each value must be exactly as listed.
#include <set>

#include "CoreFixture.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/RenwuProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"

namespace {

using NameTable = std::vector<std::pair<const std::string*, const char*>>;

// Pairs the address of each constant with the text it must hold. The texts are written out a
// second time on purpose: a changed constant then disagrees with this table until both are
// changed. Blanks count, as in "cheng chi che  fang" with its two blanks in a row. A new entry
// also needs a value that neither table uses yet.
const NameTable& applicationNames() {
    static const NameTable t{
        {&GameFacade::STARTUP, "startup and prepare model and view"},
        {&GameFacade::EXIT, "exit game"},
        {&GameFacade::SWITCH_WINDOW, "switch window"},
        {&GameFacade::UPDATE_CLIP, "update clip"},
        {&GameFacade::SWITCH_TO_ROOT, "SWITCH_TO_ROOT"},
        {&GameFacade::DISABLE_ALL_FOCUS, "disable all focus"},
        {&GameFacade::ENABLE_ALL_FOCUS, "enable all focus"},
        {&GameFacade::ALERT_OK, "alert ok"},
        {&GameFacade::ALERT_CANCEL, "alert cancel"},
        {&GameFacade::CREATE_ROLE_OK, "create role ok"},
        {&GameFacade::ROLE_UPGRADE, "ROLE_UPGRADE"},
        {&GameFacade::CAOZUO_OK, "CAOZUO_OK"},
        {&GameFacade::SHOW_LOADING, "SHOW_LOADING"},
        {&GameFacade::HIDE_LOADING, "HIDE_LOADING"},
        {&GameFacade::RENDER_OK, "render ok"},
        {&GameFacade::ON_PRESS, "on press"},
        {&GameFacade::START_TISHI, "start tishi"},
        {&GameFacade::SHOW_TIP, "show tip"},
        {&GameFacade::SECOND_TIMER, "TIMER"},
        {&GameFacade::YP_BZ, "YP_BZ"},
        {&GameFacade::YB_BZ, "YB_BZ"},
        {&GameFacade::TQ_BZ, "TQ_BZ"},
        {&GameFacade::REMOVE_ALL_TWEEN, "REMOVE_ALL_TWEEN"},
        {&GameFacade::GO_QV_CENTER, "go qv c"},
        {&GameFacade::BACK_TO_LOGIN, "b t l"},
        {&GameFacade::SDK_PAY, "sdk pay"},
        {&GameFacade::ADD_TXT_LINK, "add txt link"},
        {&GameFacade::JIE_JIE, "cheng chi jie jiu"},
        {&GameFacade::ZHAN_LING, "cheng chi zhan ling"},
        {&GameFacade::CHE_FANG, "cheng chi che  fang"},
        {&GameFacade::CHANGE_FANGHOU_WJ, "change wujiang"},
        {&GameFacade::FAN_JI, "fan ji"},
        {&GameFacade::RECEIVE_WORLD_MSG, "load world chat message"},
        {&GameFacade::SEND_MSG_SUCCESS, "send message success"},
        {&GameFacade::FERESH_WORLD_MSG, "fresh world chat message"},
        {&GameFacade::PING_BI_CHAT, "ping bi chat message"},
        {&GameFacade::JUBAO_CHAT, "ju bao chat message"},
        {&GameFacade::START_PRIVATE_CHAT, "start private chat"},
        {&GameFacade::CHAT_PINGBI_LIST, "get ping bi list"},
        {&GameFacade::CANCEL_PINGBI_CHAT, "cancel ping bi chat"},
        {&GameFacade::CHAT_CHONGMING, "chat chong ming message"},
        {&GameFacade::CHAT_FRIEND, "chat friends message"},
    };
    // The table is built on the first call and lives until the program ends, so callers may keep
    // its address, as the loops over both tables do.
    return t;
}

// Same layout as applicationNames(), for the ReceiveServerEvent constants. Several texts differ
// from the constant's own name and must stay so: QH_INFO holds "QX_INFO", MIAO_LEITAI_CD holds
// "RECEIVE_LEITAI_MCD" and RECEIVE_CULTIVATE_FRIEND_LIST holds "SEND_CULTIVATE_FRIEND_LIST".
// Deriving a value from its name would therefore break the match.
const NameTable& replyNames() {
    static const NameTable t{
        {&ReceiveServerEvent::RECEIVE_ERROR_TIP, "RECEIVE_ERROR_TIP"},
        {&ReceiveServerEvent::RECEIVE_UNIT_LOGIN, "RECEIVE_UNIT_LOGIN"},
        {&ReceiveServerEvent::RECEIVE_GET_CITY_INFO, "RECEIVE_GET_CITY_INFO"},
        {&ReceiveServerEvent::RECEIVE_OBJ_UPGRADE, "RECEIVE_OBJ_UPGRADE"},
        {&ReceiveServerEvent::RECEIVE_LEVY_RESOURCE, "RECEIVE_LEVY_RESOURCE"},
        {&ReceiveServerEvent::RECEIVE_GET_GENERAL_TABLE_DATA, "RECEIVE_GET_GENERAL_TABLE_DATA"},
        {&ReceiveServerEvent::RECEIVE_GET_HIRE_GENERAL_INFO, "RECEIVE_GET_HIRE_GENERAL_INFO"},
        {&ReceiveServerEvent::RECEIVE_SET_GENERAL_NUMBER, "RECEIVE_SET_GENERAL_NUMBER"},
        {&ReceiveServerEvent::RECEIVE_RECRUIT_GENERAL, "RECEIVE_RECRUIT_GENERAL"},
        {&ReceiveServerEvent::RECEIVE_QUICK_UPDATE_HIRE_GENERAL, "RECEIVE_QUICK_UPDATE_HIRE_GENERAL"},
        {&ReceiveServerEvent::RECEIVE_QUICK_ADD_TROOPS, "RECEIVE_QUICK_ADD_TROOPS"},
        {&ReceiveServerEvent::RECEIVE_FIRE_GENERAL, "RECEIVE_FIRE_GENERAL"},
        {&ReceiveServerEvent::RECEIVE_CULTIVATE_GENERAL, "RECEIVE_CULTIVATE_GENERAL"},
        {&ReceiveServerEvent::RECEIVE_ASK_FRIEND_FOR_HELP_CULTIVATE, "RECEIVE_ASK_FRIEND_FOR_HELP_CULTIVATE"},
        {&ReceiveServerEvent::RECEIVE_CULTIVATE_FRIEND_LIST, "SEND_CULTIVATE_FRIEND_LIST"},
        {&ReceiveServerEvent::RECEIVE_CANCEL_CULTIVATE, "RECEIVE_CANCEL_CULTIVATE"},
        {&ReceiveServerEvent::RECEIVE_START_CULTIVATE_GENERAL, "RECEIVE_START_CULTIVATE_GENERAL"},
        {&ReceiveServerEvent::RECEIVE_START_PAY_CULTIVATE_GENERAL, "RECEIVE_START_PAY_CULTIVATE_GENERAL"},
        {&ReceiveServerEvent::RECEIVE_CULTIVATE_COLDTIME, "RECEIVE_CULTIVATE_COLDTIME"},
        {&ReceiveServerEvent::RECEIVE_CULTIVATE_CLEAN_COLDTIME, "RECEIVE_CULTIVATE_CLEAN_COLDTIME"},
        {&ReceiveServerEvent::RECEIVE_ATTACK_MONSTER, "RECEIVE_ATTACK_MONSTER"},
        {&ReceiveServerEvent::RECEIVE_GIVE_GIFT_TO_FRIEND, "RECEIVE_GIVE_GIFT_TO_FRIEND"},
        {&ReceiveServerEvent::RECEIVE_ROB, "RECEIVE_ROB"},
        {&ReceiveServerEvent::RECEIVE_GET_FRIEND_LIST, "RECEIVE_GET_FRIEND_LIST"},
        {&ReceiveServerEvent::RECEIVE_GET_SEARCH_NEIBOR_LIST, "RECEIVE_GET_SEARCH_NEIBOR_LIST"},
        {&ReceiveServerEvent::RECEIVE_GET_BLACK_LIST, "RECEIVE_GET_BLACK_LIST"},
        {&ReceiveServerEvent::RECEIVE_DELETE_FRIEND, "RECEIVE_DELETE_FRIEND"},
        {&ReceiveServerEvent::RECEIVE_GET_VIPINFO, "RECEIVE_GET_VIPINFO"},
        {&ReceiveServerEvent::RECEIVE_OPEN_BOX, "RECEIVE_OPEN_BOX"},
        {&ReceiveServerEvent::RECEIVE_EXCHANGE, "receive exchange"},
        {&ReceiveServerEvent::RECEIVE_OCCUPY_INFO, "r occupy info"},
        {&ReceiveServerEvent::RECEIVE_SET_OCCUPY, "r set occupy"},
        {&ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING, "r cancel zhanling"},
        {&ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING_1002, "r cancel zhanling1002"},
        {&ReceiveServerEvent::RECEIVE_OCCUPY, "r occupy"},
        {&ReceiveServerEvent::RECEIVE_ZI_JIU, "r zi jiu"},
        {&ReceiveServerEvent::RECEIVE_JIU_BR, "r jiu br"},
        {&ReceiveServerEvent::RECEIVE_SET_XY, "s xy"},
        {&ReceiveServerEvent::RECEIVE_PROFIT, "r pt"},
        {&ReceiveServerEvent::RECEIVE_All_GEN_ZL_INFO, "ragzli"},
        {&ReceiveServerEvent::RECEIVE_CAI_KUANG, "RECEIVE_CAI_KUANG"},
        {&ReceiveServerEvent::RECEIVE_BUY_TOOL, "RECEIVE_BUY_TOOL"},
        {&ReceiveServerEvent::RECEIVE_ST_LIST, "RECEIVE_ST_LIST"},
        {&ReceiveServerEvent::RECEIVE_BKG_LIST, "RECEIVE_BKG_LIST"},
        {&ReceiveServerEvent::RECEIVE_BKG_KR, "RECEIVE_BKG_KR"},
        {&ReceiveServerEvent::RECEIVE_SOLD_TOOL, "RECEIVE_SOLD_TOOL"},
        {&ReceiveServerEvent::RECEIVE_GET_WJXLINFO, "RECEIVE_GET_WJXLINFO"},
        {&ReceiveServerEvent::RECEIVE_WJXL, "RECEIVE_WJXL"},
        {&ReceiveServerEvent::RECEIVE_WJXL_COMPLETE, "RECEIVE_WJXL_COMPLETE"},
        {&ReceiveServerEvent::RECEIVE_JLCZ, "RECEIVE_JLCZ"},
        {&ReceiveServerEvent::RECEIVE_QX_JLCZ, "RECEIVE_QX_JLCZ"},
        {&ReceiveServerEvent::RECEIVE_JL_ZB, "RECEIVE_JL_ZB"},
        {&ReceiveServerEvent::RECEIVE_CG_INFO, "RECEIVE_CG_INFO"},
        {&ReceiveServerEvent::RECEIVE_XG_INFO, "RECEIVE_XG_INFO"},
        {&ReceiveServerEvent::RECEIVE_XGGW_INFO, "RECEIVE_XGGW_INFO"},
        {&ReceiveServerEvent::RECEIVE_EXIT_CG, "RECEIVE_EXIT_CG"},
        {&ReceiveServerEvent::RECEIVE_USED_JHL, "RECEIVE_USED_JHL"},
        {&ReceiveServerEvent::RECEIVE_USED_ZDHL, "RECEIVE_USED_ZDHL"},
        {&ReceiveServerEvent::CHOUJIANG_INFO, "CHOUJIANG_INFO"},
        {&ReceiveServerEvent::LATE_CHOUJIANG, "LATE_CHOUJIANG"},
        {&ReceiveServerEvent::CHOU_JIANG, "CHOU_JIANG"},
        {&ReceiveServerEvent::QH_INFO, "QX_INFO"},
        {&ReceiveServerEvent::QIANGHUA_ZB, "QIANGHUA_ZB"},
        {&ReceiveServerEvent::DZ_INFO, "DZ_INFO"},
        {&ReceiveServerEvent::DUANZHAO_ZB, "DUANZHAO_ZB"},
        {&ReceiveServerEvent::FENJIE_ZB, "FENJIE_ZB"},
        {&ReceiveServerEvent::BUQI_CAILIAO, "BUQI_CAILIAO"},
        {&ReceiveServerEvent::RECEIVE_KAIQI_XUNLIANWEI, "RECEIVE_KAIQI_XUNLIANWEI"},
        {&ReceiveServerEvent::RECEIVE_NOW_XUNLIANWEI, "RECEIVE_NOW_XUNLIANWEI"},
        {&ReceiveServerEvent::RECEIVE_GET_NEIGHBOR_LIST, "RECEIVE_GET_NEIGHBOR_LIST"},
        {&ReceiveServerEvent::RECEIVE_BE_MY_FRIEND, "RECEIVE_BE_MY_FRIEND"},
        {&ReceiveServerEvent::RECEIVE_ASKFOR_GIFT_OK, "RECEIVE_ASKFOR_GIFT_OK"},
        {&ReceiveServerEvent::RECEIVE_GET_JLHC_INFO, "RECEIVE_GET_JLHC_INFO"},
        {&ReceiveServerEvent::RECEIVE_JLHC_OK, "RECEIVE_JLHC_OK"},
        {&ReceiveServerEvent::RECEIVE_LINGQULIBAO, "RECEIVE_LINGQULIBAO"},
        {&ReceiveServerEvent::RECEIVE_DAILY_LIST, "RECEIVE_DAILY_LIST"},
        {&ReceiveServerEvent::RECEIVE_MESSAGE_LIST, "RECEIVE_MESSAGE_LIST"},
        {&ReceiveServerEvent::SEND_MESSAGE, "SEND_MESSAGE"},
        {&ReceiveServerEvent::RECEIVE_TANBAO_XINXI, "RECEIVE_TANBAO_XINXI"},
        {&ReceiveServerEvent::RECEIVE_TANBAO, "RECEIVE_TANBAO"},
        {&ReceiveServerEvent::RECEIVE_AGREE_PRACTICE, "RECEIVE_AGREE_PRACTICE"},
        {&ReceiveServerEvent::DEL_LETTERS, "DEL_LETTERS"},
        {&ReceiveServerEvent::AGREE_GIF, "AGREE_GIF"},
        {&ReceiveServerEvent::TAKE_GIF, "TAKE_GIF"},
        {&ReceiveServerEvent::AGREE_HAOYOU, "AGREE_HAOYOU"},
        {&ReceiveServerEvent::SET_FANGSHOU_CELUE, "SET_FANGSHOU_CELUE"},
        {&ReceiveServerEvent::COMBINE_TOOLS, "COMBINE_TOOLS"},
        {&ReceiveServerEvent::USE_TOOLS, "USE_TOOLS"},
        {&ReceiveServerEvent::GET_ONE_GENERAL_DATA, "GET_ONE_GENERAL_DATA"},
        {&ReceiveServerEvent::RECEIVE_SEND_FORGET_SKILL, "RECEIVE_SEND_FORGET_SKILL"},
        {&ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL, "RECEIVE_GET_UPGRADE_SKILL"},
        {&ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL_INFO, "RECEIVE_GET_UPGRADE_SKILL_INFO"},
        {&ReceiveServerEvent::RECEIVE_GET_SKILL_INFO, "RECEIVE_GET_SKILL_INFO"},
        {&ReceiveServerEvent::DA_LEI_TAT, "DA_LEI_TAT"},
        {&ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO, "RECEIVE_GET_LEITAI_INFO"},
        {&ReceiveServerEvent::RECEIVE_GET_LEITAI_PAIHANG, "RECEIVE_GET_LEITAI_PAIHANG"},
        {&ReceiveServerEvent::RECEIVE_GET_LEITAI_TOP100, "RECEIVE_GET_LEITAI_TOP100"},
        {&ReceiveServerEvent::RECEIVE_TISHENG_JUEWEI, "RECEIVE_TISHENG_JUEWEI"},
        {&ReceiveServerEvent::RECEIVE_DUIHUAN_XUANTIE, "RECEIVE_DUIHUAN_XUANTIE"},
        {&ReceiveServerEvent::MIAO_LEITAI_CD, "RECEIVE_LEITAI_MCD"},
        {&ReceiveServerEvent::SHUAXIN_LEITAI_DUISHOU, "SHUAXIN_LEITAI_DUISHOU"},
        {&ReceiveServerEvent::GET_LEITAI_ZHENRONG, "GET_LEITAI_ZHENRONG"},
        {&ReceiveServerEvent::RECEIVE_JUNQING, "RECEIVE_JUNQING"},
        {&ReceiveServerEvent::RECEIVE_AD_REGIST, "RECEIVE_AD_REGIST"},
        {&ReceiveServerEvent::RECEIVE_AD_LOGIN, "RECEIVE_AD_LOGIN"},
        {&ReceiveServerEvent::RECEIVE_AD_EDIT_PASSWORD, "RECEIVE_AD_EDIT_PASSWORD"},
        {&ReceiveServerEvent::RECEIVE_AD_EDIT_PHONENO, "RECEIVE_AD_EDIT_PHONENO"},
        {&ReceiveServerEvent::RECEIVE_AD_GET_VALIDATECODE, "RECEIVE_AD_GET_VALIDATECODE"},
        {&ReceiveServerEvent::RECEIVE_AD_RESET_PASSWORD, "RECEIVE_AD_RESET_PASSWORD"},
        {&ReceiveServerEvent::RECEIVE_GET_ZYZYD_LIST, "RECEIVE_GET_ZYZYD_LIST"},
        {&ReceiveServerEvent::RECEIVE_GET_ZLZYD_LIST, "RECEIVE_GET_ZLZYD_LIST"},
        {&ReceiveServerEvent::RECEIVE_REFRESH_ZYD, "RECEIVE_REFRESH_ZYD"},
        {&ReceiveServerEvent::RECEIVE_OCCUPY_ZYD, "RECEIVE_OCCUPY_ZYD"},
        {&ReceiveServerEvent::RECEIVE_PLUNDER_ZYD, "RECEIVE_PLUNDER_ZYD"},
        {&ReceiveServerEvent::RECEIVE_ABANDON_ZYD, "RECEIVE_ABANDON_ZYD"},
        {&ReceiveServerEvent::RECEIVE_LEAVE_ZYD, "RECEIVE_LEAVE_ZYD"},
        {&ReceiveServerEvent::RECEIVE_GET_ZYD_INFO, "RECEIVE_GET_ZYD_INFO"},
        {&ReceiveServerEvent::RECEIVE_COST_ABANDON_ZYD, "RECEIVE_COST_ABANDON_ZYD"},
        {&ReceiveServerEvent::RECEIVE_FORCE_PLUNDER_ZYD, "RECEIVE_FORCE_PLUNDER_ZYD"},
        {&ReceiveServerEvent::HUANGJIANG, "HUANGJIANG"},
        {&ReceiveServerEvent::RECEIVE_HARVEST_ZYD, "RECEIVE_HARVEST_ZYD"},
        {&ReceiveServerEvent::JIXINGJUN, "JIXINGJUN"},
        {&ReceiveServerEvent::RECEIVE_GET_ZHULU_INFO, "RECEIVE_GET_ZHULU_INFO"},
        {&ReceiveServerEvent::RECEIVE_OCCUPY_ZHULU, "RECEIVE_OCCUPY_ZHULU"},
        {&ReceiveServerEvent::RECEIVE_GET_ZHULU_HEROS, "RECEIVE_GET_ZHULU_HEROS"},
        {&ReceiveServerEvent::RECEIVE_ZHULU_JGLB, "RECEIVE_ZHULU_JGLB"},
        {&ReceiveServerEvent::RECEIVE_ZHULU_GJDL, "RECEIVE_ZHULU_GJDL"},
        {&ReceiveServerEvent::GUAN_ZHAN, "GUAN_ZHAN"},
        {&ReceiveServerEvent::ALL_LQLW, "ALL_LQLW"},
        {&ReceiveServerEvent::ALL_HZLW, "ALL_HZLW"},
        {&ReceiveServerEvent::ALL_LLYQ, "ALL_LLYQ"},
        {&ReceiveServerEvent::ALL_SQLW, "ALL_SQLW"},
        {&ReceiveServerEvent::ALL_HYYQ, "ALL_HYYQ"},
        {&ReceiveServerEvent::ALL_JJ, "ALL_JJ"},
        {&ReceiveServerEvent::SCENE_CHAT_CLOSE, "scene_chat_close"},
        {&ReceiveServerEvent::SCENE_CHAT_START, "SCENE_CHAT_START"},
        {&ReceiveServerEvent::RECEIVE_ZUOCI, "RECEIVE_ZUOCI"},
        {&ReceiveServerEvent::RECEIVE_ZUOCI_DETAIL, "RECEIVE_ZUOCI_DETAIL"},
        {&ReceiveServerEvent::RECEIVE_ZUOCI_FIGHT, "RECEIVE_ZUOCI_FIGHT"},
        {&ReceiveServerEvent::RECEIVE_ZUOCI_HERO_LIST, "RECEIVE_ZUOCI_HERO_LIST"},
        {&ReceiveServerEvent::RECEIVE_ZUOCI_REPLAY, "RECEIVE_ZUOCI_REPLAY"},
        {&ReceiveServerEvent::RECEIVE_ZUOCI_TIP, "RECEIVE_ZUOCI_TIP"},
        {&ReceiveServerEvent::RECEIVE_ZHANGONG_RIZHI, "RECEIVE_ZHANGONG_RIZHI"},
        {&ReceiveServerEvent::RECEIVE_PINGBI_LIST, "RECEIVE_PINGBI_LIST"},
        {&ReceiveServerEvent::RECEIVE_LIUYAN_HUIFU, "RECEIVE_LIUYAN_HUIFU"},
        {&ReceiveServerEvent::RECEIVE_LIUYAN_DELET, "RECEIVE_LIUYAN_DELET"},
        {&ReceiveServerEvent::RECEIVE_PINGBI_LIUYAN, "RECEIVE_PINGBI_LIUYAN"},
        {&ReceiveServerEvent::RECEIVE_PINGBI_QUXIAO, "RECEIVE_PINGBI_QUXIAO"},
        {&ReceiveServerEvent::RECEIVE_PEIYANG, "RECEIVE_PEIYANG"},
        {&ReceiveServerEvent::RECEIVE_SAVE_PEIYANG, "RECEIVE_SAVE_PEIYANG"},
        {&ReceiveServerEvent::RECEIVE_UPGRADE_JICHENG_BILI, "RECEIVE_UPGRADE_JICHENG_BILI"},
        {&ReceiveServerEvent::RECEIVE_JICHENG, "RECEIVE_JICHENG"},
        {&ReceiveServerEvent::RECEIVE_JIANHAOJS, "RECEIVE_JIANHAOJIUSHOU"},
        {&ReceiveServerEvent::CHATFRIEND_CHOOSED, "private chat friend choosed"},
        {&ReceiveServerEvent::CHAT_CHOOSED, "private chat choosed"},
        {&ReceiveServerEvent::RECEIVE_MUBIAO_INFO, "RECEIVE_MUBIAO_INFO"},
        {&ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI, "RECEIVE_MUBIAO_JIANGLI"},
        {&ReceiveServerEvent::RECEIVE_ZIMUBIAO_JIANGLI, "RECEIVE_ZIMUBIAO_JIANGLI"},
        {&ReceiveServerEvent::RECEIVE_TSYKRL, "RECEIVE_TSYKRL"},
    };
    return t;
}

// A core object standing in for one that is built elsewhere; it notes what was
// registered when it was made.
struct Log {
    // The names of the core objects whose replaced makers ran, in the order they ran.
    std::vector<std::string> made;
    // Runs parallel to made: entry i lists the core objects already registered when made[i] was
    // about to be built, so that object itself is not in it.
    std::vector<std::vector<std::string>> presentAtMaking;
};

// Walks coreOrder() and keeps the names the facade knows, either as a proxy or as a mediator. The
// result therefore always comes in coreOrder() sequence, whatever the order of registration, and
// names outside that list do not show up. To prove the real order a test has to compare snapshots
// taken along the way, which is what Log is for.
std::vector<std::string> registeredCore() {
    std::vector<std::string> out;
    for (const auto& name : GameFacade::coreOrder())
        if (GameFacade::getInstance().hasProxy(name) || GameFacade::getInstance().hasMediator(name))
            out.push_back(name);
    return out;
}

// A proxy with a name and nothing else, for tests that care only about whether and when it is
// made.
class StandInProxy : public mvc::Proxy {
  public:
    explicit StandInProxy(const std::string& name) : mvc::Proxy(name) {}
};

// Takes the place of the stage mediator, so the core can start up without building the real one.
class StandInMediator : public mvc::Mediator {
  public:
    explicit StandInMediator(const std::string& name) : mvc::Mediator(name) {}
};

} // namespace

// Holds the game root and the log that the replaced makers write to. The tests that start the
// facade call standIns() first and then read the log or ask the facade what is registered.
class CoreFacadeTest : public CoreTest {
  protected:
    std::shared_ptr<rt::MovieClip> root = std::make_shared<rt::MovieClip>();
    Log log;

    void standIns() {
        ModelTable::setProxy("ServerConnectProxy", [this](const std::shared_ptr<rt::MovieClip>&) {
            note("ServerConnectProxy");
            return std::make_shared<ServerConnectProxy>();
        });
        ModelTable::setProxy("CityInfoProxy", [this](const std::shared_ptr<rt::MovieClip>&) {
            note("CityInfoProxy");
            return std::make_shared<CityInfoProxy>();
        });
        ModelTable::setMediator("StageMediator", [this](const std::shared_ptr<rt::MovieClip>&) {
            note("StageMediator");
            return std::make_shared<StandInMediator>("StageMediator");
        });
    }
    // Both lists grow together, which keeps their indexes aligned.
    void note(const std::string& name) {
        log.made.push_back(name);
        log.presentAtMaking.push_back(registeredCore());
    }
};

// Checks the order from three sides: the snapshots taken in the makers, the full list seen while
// STARTUP is being heard, and the pointers that later records took from earlier ones.
TEST_F(CoreFacadeTest, StartupRegistersTheCoreInOrderThenSendsStartup) {
    standIns();
    // The recorder has to be registered before startup(), or it would miss the notification.
    auto startup = record({GameFacade::STARTUP});
    // Runs inside the sending of STARTUP, so it sees the facade at that very moment. A check after
    // startup() returns could not tell whether something was registered only after the
    // notification.
    startup->onHear = [](const mvc::Notification&) { EXPECT_EQ(registeredCore(), GameFacade::coreOrder()); };
    facade().startup(root);

    EXPECT_EQ(log.made, (std::vector<std::string>{"ServerConnectProxy", "CityInfoProxy", "StageMediator"}));
    // Three core objects come before the first replaced maker runs.
    EXPECT_EQ(log.presentAtMaking[0],
              (std::vector<std::string>{"GameProxy", "StatusProxy", "UserInfoProxy"}));
    // BackageProxy has no replaced maker and so no entry in made; it shows up here because it is
    // registered between the server proxy and the city proxy.
    EXPECT_EQ(log.presentAtMaking[1], (std::vector<std::string>{"GameProxy", "StatusProxy", "UserInfoProxy",
                                                                "ServerConnectProxy", "BackageProxy"}));
    // The five above plus CityInfoProxy, JiangLingProxy and RenwuProxy make eight, so the stage
    // mediator is the last of the nine core objects.
    EXPECT_EQ(log.presentAtMaking[2].size(), 8u);
    // This also proves that the check in onHear ran; with no notification heard it would have been
    // skipped without a failure.
    EXPECT_EQ(startup->heard.size(), 1u);

    // Each later record took the ones before it when it was made.
    auto bag = facade().retrieve<BackageProxy>(BackageProxy::NAME);
    // The bag can hold this pointer only if ServerConnectProxy was registered before it, so moving
    // the bag forward in the core order breaks this line.
    EXPECT_EQ(bag->serverProxy, facade().retrieve<ServerConnectProxy>());
    EXPECT_EQ(bag->userProxy, facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME));
    auto generals = facade().retrieve<JiangLingProxy>(JiangLingProxy::NAME);
    // The same dependence one step on: JiangLingProxy needs the city, server and bag proxies in
    // place when it is made.
    EXPECT_EQ(generals->cityProxy, facade().retrieve<CityInfoProxy>());
    EXPECT_EQ(generals->serverProxy, bag->serverProxy);
    EXPECT_EQ(generals->bagProxy, bag);
    EXPECT_TRUE(generals->gameProxy);
    auto quests = facade().retrieve<RenwuProxy>(RenwuProxy::NAME);
    // RenwuProxy in turn takes JiangLingProxy, which ends the chain from server to bag to generals
    // to quests.
    EXPECT_EQ(quests->jiangLingProxy, generals);
    EXPECT_TRUE(quests->statusProxy);
    EXPECT_EQ(facade().retrieve<GameProxy>(GameProxy::NAME)->theStage, root);
}

// Two reasons for startup to pass over a core object: its maker returns null, or its name is
// registered already. Neither may stop the rest of the list or the closing STARTUP.
TEST_F(CoreFacadeTest, StartupSkipsWhatIsNotBuiltAndWhatIsRegistered) {
    // Must come before the next setProxy, which replaces the CityInfoProxy maker set here; the
    // other way round the real proxy would be built again.
    standIns();
    // A maker that gives nothing leaves its core object out.
    ModelTable::setProxy("CityInfoProxy",
                         [](const std::shared_ptr<rt::MovieClip>&) { return std::shared_ptr<mvc::Proxy>(); });
    // Registered ahead of startup, so that the pointer comparison below shows whether startup kept
    // this object or put its own in its place.
    auto own = std::make_shared<UserInfoProxy>();
    facade().registerProxy(own);
    auto startup = record({GameFacade::STARTUP});
    facade().startup(root);

    // Eight of the nine names: only CityInfoProxy is missing. JiangLingProxy is still registered
    // although the city proxy it looks for is not there.
    EXPECT_EQ(registeredCore(),
              (std::vector<std::string>{"GameProxy", "StatusProxy", "UserInfoProxy", "ServerConnectProxy",
                                        "BackageProxy", "JiangLingProxy", "RenwuProxy", "StageMediator"}));
    // The list above would look the same with a new UserInfoProxy; only the pointer shows that the
    // earlier one stayed.
    EXPECT_EQ(facade().retrieveProxy(UserInfoProxy::NAME), own);
    EXPECT_EQ(startup->heard.size(), 1u);
}

// A model outside the core list is not built by startup. The first ensure() makes and registers
// it, and later calls give back the same object.
TEST_F(CoreFacadeTest, ModelsOnDemandAreMadeOnceWhenFirstAskedFor) {
    standIns();
    // Counts the runs of the maker, since a second object that was built and then dropped would
    // not show in the pointers.
    int made = 0;
    ModelTable::setProxy("LaterProxy", [&](const std::shared_ptr<rt::MovieClip>& stage) {
        ++made;
        // The maker receives the root that was passed to startup(), although it runs only later,
        // from ensure().
        EXPECT_EQ(stage, root) << "made with the game root";
        return std::make_shared<StandInProxy>("LaterProxy");
    });
    facade().startup(root);
    // Setting a maker registers nothing by itself, and startup leaves this one alone.
    EXPECT_FALSE(facade().hasProxy("LaterProxy"));
    EXPECT_EQ(ModelTable::names(ModelTable::When::WayIn), std::vector<std::string>{"LoginProxy"});

    auto later = ModelTable::ensure("LaterProxy");
    // Compares with the facade's own entry, so ensure() must have registered the object and not
    // just returned it.
    EXPECT_EQ(later, facade().retrieveProxy("LaterProxy"));
    EXPECT_EQ(ModelTable::ensure("LaterProxy"), later);
    // Still one after two calls to ensure(). It also rules out that the comparisons above passed
    // with null on both sides.
    EXPECT_EQ(made, 1);
    // An unknown name gives a null pointer and no failure, so a caller that is unsure of the name
    // has to check the result.
    EXPECT_EQ(ModelTable::ensure("NoSuchProxy"), nullptr);
}

// A repeated startup must find the core in place and leave it untouched, with the same objects and
// the same number of children under the root, and still send its notification.
TEST_F(CoreFacadeTest, SecondStartupRegistersNothingNewButSendsStartupAgain) {
    standIns();
    auto startup = record({GameFacade::STARTUP});
    facade().startup(root);
    // Pointers to void let proxies and mediators share one list. Holding them also keeps the first
    // objects alive, so a new object cannot land on an old address and pass for the same one.
    std::vector<std::shared_ptr<void>> first;
    for (const auto& name : GameFacade::coreOrder())
        first.push_back(facade().hasProxy(name) ? std::shared_ptr<void>(facade().retrieveProxy(name))
                                                : std::shared_ptr<void>(facade().retrieveMediator(name)));
    // Taken after the first startup, so the later comparison shows only what the second one adds
    // to the root.
    const int layers = root->numChildren();

    facade().startup(root);

    // Three makers ran in the first startup; a second round would make it six.
    EXPECT_EQ(log.made.size(), 3u);
    for (size_t i = 0; i < first.size(); ++i) {
        // first was filled by walking coreOrder(), so index i means the same core object in both
        // lists.
        const auto& name = GameFacade::coreOrder()[i];
        auto now = facade().hasProxy(name) ? std::shared_ptr<void>(facade().retrieveProxy(name))
                                           : std::shared_ptr<void>(facade().retrieveMediator(name));
        EXPECT_EQ(now, first[i]) << name;
    }
    EXPECT_EQ(root->numChildren(), layers);
    // One recorder, registered once, hears both sends: the notification does not depend on
    // anything new having been registered.
    EXPECT_EQ(startup->heard.size(), 2u);
}

// Sends each constant through the facade to one recorder that listens for the listed texts. A
// constant whose text is not listed reaches nobody and leaves the count at 0; one that holds
// another entry's text arrives, but under the wrong name.
TEST_F(CoreFacadeTest, EveryNameReachesWhoListsItsValue) {
    std::vector<std::string> values;
    for (const auto* table : {&applicationNames(), &replyNames()})
        for (const auto& [name, value] : *table)
            values.push_back(value);
    // The interests come from the written-out texts and not from the constants; otherwise sender
    // and listener would agree whatever a constant held.
    auto all = record(values);
    for (const auto* table : {&applicationNames(), &replyNames()})
        for (const auto& [name, value] : *table) {
            // Cleared for each name, so that the count of 1 belongs to this send alone.
            all->heard.clear();
            facade().sendNotification(*name);
            // Stops the test when nothing arrived, because the next line reads the first entry.
            ASSERT_EQ(all->heard.size(), 1u) << value;
            EXPECT_EQ(all->heard[0].name, value);
        }
    // No two names share a value.
    EXPECT_EQ(std::set<std::string>(values.begin(), values.end()).size(), values.size());
}

// Sends near misses and then the real constant to a recorder that lists only the exact text, to
// show that routing neither trims blanks, nor joins them, nor ignores case.
TEST_F(CoreFacadeTest, ValuesAreExactBlanksAndCaseIncluded) {
    struct Case {
        // Refers to the constant itself, so the text sent is the one the game uses and not a copy
        // made here.
        const std::string& name;
        const char* value;
        // Texts that resemble the value and must not reach its listener: blanks added or removed,
        // other case, or the name of the constant in place of its value.
        std::vector<const char*> others;
    };
    // For CHE_FANG the value has two blanks before "fang", and the near misses have one and three.
    // For SECOND_TIMER the value is "TIMER", so neither the constant's own name nor the lower-case
    // form may arrive.
    const std::vector<Case> cases{
        {GameFacade::CHE_FANG, "cheng chi che  fang", {"cheng chi che fang", "cheng chi che   fang"}},
        {ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING_1002,
         "r cancel zhanling1002",
         {"r cancel zhanling 1002"}},
        {GameFacade::SECOND_TIMER, "TIMER", {"SECOND_TIMER", "timer"}},
        {GameFacade::BACK_TO_LOGIN, "b t l", {"BACK_TO_LOGIN", "b t  l", "btl"}},
        {ReceiveServerEvent::RECEIVE_All_GEN_ZL_INFO, "ragzli", {"RECEIVE_All_GEN_ZL_INFO", "RAGZLI"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, c.value);
        // Each recorder gets a name of its own, because those from earlier rows are still
        // registered when the next one is added.
        auto r = record({c.value}, std::string("exact ") + c.value);
        for (const char* other : c.others)
            facade().sendNotification(other);
        // Checked before the real send; afterwards a near miss that got through could no longer be
        // told apart by an empty list.
        EXPECT_TRUE(r->heard.empty()) << c.value;
        facade().sendNotification(c.name);
        // Shows that the recorder was listening all along, so the empty list above means the near
        // misses were turned away and not that nothing could arrive.
        EXPECT_EQ(r->heard.size(), 1u) << c.value;
    }
}
