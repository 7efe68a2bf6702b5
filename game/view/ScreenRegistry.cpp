#include "view/ScreenRegistry.h"

#include <map>
#include <type_traits>

#include "plus/android/ChongzhiJLMediator.h"
#include "plus/android/ChongzhiMediator.h"
#include "utils/ReplyFields.h"
#include "view/AdAllSrvMediator.h"
#include "view/AdEditPwMediator.h"
#include "view/AdFindPwMediator.h"
#include "view/AdLoginMediator.h"
#include "view/AdRegistMediator.h"
#include "view/AdSrvMediator.h"
#include "view/BackageMediator.h"
#include "view/ChooseRoleMediator.h"
#include "view/ChuangGuanMediator.h"
#include "view/CreateRoleMediator.h"
#include "view/DuanZhaoMediator.h"
#include "view/FirstGameMediator.h"
#include "view/FullScreenMediator.h"
#include "view/JiangLingZhuangBeiMediator.h"
#include "view/RoleLevelUpInfoMediator.h"
#include "view/UpgradeMediator.h"
#include "view/SceneChatMediator.h"
#include "view/PingFenDetailMediator.h"
#include "view/PingFenInstructionMediator.h"
#include "view/SearchMediator.h"
#include "view/StoreMediator.h"
#include "view/TieJiangPuMediator.h"
#include "view/UserInfoMediator.h"
#include "view/UserMapMediator.h"
#include "view/VipInfoMediator_0.h"
#include "view/VipInfoMediator_1.h"
#include "view/VipMediator.h"
#include "view/JiangLingMediator.h"
#include "view/YinkuMediator.h"
#include "view/XuanYanMediator.h"
#include "view/ZhanDouMediator.h"
#include "view/UserMapOtherMediator.h"
#include "view/ZhuShouMediator.h"
#include "view/JiangLingAllListMediator.h"
#include "view/WuJiangInfo_messageBox_Mediator.h"
#include "view/ZhanDouResultMediator.h"
#include "view/ZhuLuListMediator.h"
#include "view/ZhuLuInfoMediator.h"
#include "view/HeroListMediator.h"
#include "view/ZhuLuJglbMediator.h"
#include "view/ZhuLuGjdlMediator.h"
#include "view/instance/MarketMediator.h"
#include "view/JiangLingInfoMediator.h"
#include "view/JiangLingHeChengMediator.h"
#include "view/JiangLingJiuGuanMediator.h"
#include "view/JiuGuanGuiZeMediator.h"
#include "view/RefreshWJMediator.h"
#include "view/XunLianWuJiangMediator.h"
#include "view/XunLian_ChooseHeroMediator.h"
#include "view/XunLian_ChooseTypeMediator.h"
#include "view/XunLian_getExpMediator.h"
#include "view/JiangLingLiLianMediator.h"
#include "view/JiangLingTongYiMediator.h"
#include "view/JiangLingYaoQingMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/JiangLingPeiYangMediator.h"
#include "view/JiangLingJiChengMediator.h"
#include "view/TiShiMediator.h"
#include "view/ResListMediator.h"
#include "view/LingdiListMediator.h"
#include "view/GongChengMediator.h"
#include "view/FriendSearchResultMediator.h"
#include "view/FriendsListMediator.h"
#include "view/ZydInfoMediator.h"
#include "view/JunQingMediator.h"
#include "view/LiuyanMediator.h"
#include "view/ZhangGongRizhiMediator.h"
#include "view/RenwuWanChengMediator.h"
#include "view/RenwuIconsMediator.h"
#include "view/EveryDayGiftMediator.h"
#include "view/RollMediator.h"
#include "view/TanbaoMediator.h"
#include "view/MuBiaoMediator.h"
#include "view/LeitaiMainMediator.h"
#include "view/LeitaiTiaoZhanMediator.h"
#include "view/LeitaiUpgradeJueweiMediator.h"
#include "view/LeitaiPaihangMediator.h"
#include "view/LeitaiGuizeMediator.h"
#include "view/ChatMediator.h"
#include "view/FriendChatChooserMediator.h"
#include "view/PrivateChatChooserMediator.h"
#include "view/ZuoCiGuiZeMediator.h"
#include "view/ZuoCiHeroListMediator.h"
#include "view/ZuoCiInfoMediator.h"
#include "view/RenwuListMediator.h"
#include "view/RizhiMediator.h"
#include "view/FriendHelperMediator.h"
#include "view/GiftOperationMediator.h"
#include "view/AskforGiftMediator.h"

struct ScreenRegistry::Tables {
    std::map<std::string, ScreenMaker> screens;
    std::map<std::string, PopUpMaker> popUps;
};

namespace {

// The game's own classes, by the names the stack and the stage ask for.
void builtIns(ScreenRegistry::Tables& t) {
    // The way in: account login, server choice, role choice and creation.
    auto screen = [&t]<class T>(std::type_identity<T>) {
        t.screens[T::NAME] = [](const std::shared_ptr<rt::DisplayObjectContainer>& view) {
            return std::make_shared<T>(view);
        };
    };
    screen(std::type_identity<AdLoginMediator>{});
    screen(std::type_identity<AdSrvMediator>{});
    screen(std::type_identity<AdAllSrvMediator>{});
    screen(std::type_identity<ChooseRoleMediator>{});
    screen(std::type_identity<CreateRoleMediator>{});
    // The first-game introduction after a role is created.
    screen(std::type_identity<FirstGameMediator>{});
    // The home city.
    screen(std::type_identity<UserMapMediator>{});
    // The player: profile and VIP.
    screen(std::type_identity<UserInfoMediator>{});
    screen(std::type_identity<VipMediator>{});
    screen(std::type_identity<VipInfoMediator_0>{});
    screen(std::type_identity<VipInfoMediator_1>{});
    // The recharge and its records.
    screen(std::type_identity<ChongzhiMediator>{});
    screen(std::type_identity<ChongzhiJLMediator>{});
    // A general's equipment, and the blacksmith's enhance and forge tabs.
    screen(std::type_identity<JiangLingZhuangBeiMediator>{});
    screen(std::type_identity<TieJiangPuMediator>{});
    screen(std::type_identity<DuanZhaoMediator>{});
    t.popUps[SearchMediator::NAME] = [](const ScreenRegistry::PopUpArgs&) {
        return std::make_shared<SearchMediator>();
    };
    // Registration, password change and recovery, pushed above the account login.
    screen(std::type_identity<AdRegistMediator>{});
    screen(std::type_identity<AdEditPwMediator>{});
    screen(std::type_identity<AdFindPwMediator>{});
    // The generals.
    screen(std::type_identity<JiangLingMediator>{});
    // The home city's pop-ups: a building's upgrade, the treasury; and the level-up.
    t.popUps[UpgradeMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<UpgradeMediator>(rt::toInt(replyfields::field(args.params, "buildId")));
    };
    t.popUps[YinkuMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<YinkuMediator>(args.view);
    };
    t.popUps[RoleLevelUpInfoMediator::NAME] = [](const ScreenRegistry::PopUpArgs&) {
        return std::make_shared<RoleLevelUpInfoMediator>();
    };
    // Battles.
    screen(std::type_identity<ZhanDouMediator>{});
    t.popUps[XuanYanMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<XuanYanMediator>(args.view, replyfields::field(args.params, "jsid"));
    };
    // The stage campaign and its story scenes.
    screen(std::type_identity<ChuangGuanMediator>{});
    t.popUps[SceneChatMediator::NAME] = [](const ScreenRegistry::PopUpArgs&) {
        return std::make_shared<SceneChatMediator>();
    };
    // Another player's city, and the garrison of the own city.
    screen(std::type_identity<UserMapOtherMediator>{});
    t.popUps[ZhuShouMediator::NAME] = [](const ScreenRegistry::PopUpArgs&) {
        return std::make_shared<ZhuShouMediator>();
    };
    // Another player's generals, and the info pop-up of one general.
    screen(std::type_identity<JiangLingAllListMediator>{});
    t.popUps[WuJiangInfo_messageBox_Mediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<WuJiangInfo_messageBox_Mediator>(replyfields::valueOr(args.params, "gid", -1),
                                                                 replyfields::valueOr(args.params, "tuid", 0));
    };
    // A battle's result and its ratings.
    t.popUps[ZhanDouResultMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<ZhanDouResultMediator>(args.view,
                                                       replyfields::asInt(args.params, "resultType"));
    };
    t.popUps[PingFenDetailMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<PingFenDetailMediator>(args.view);
    };
    t.popUps[PingFenInstructionMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<PingFenInstructionMediator>(args.view,
                                                            replyfields::asInt(args.params, "type"));
    };
    // Items: the bag, the shop and the market.
    screen(std::type_identity<BackageMediator>{});
    screen(std::type_identity<StoreMediator>{});
    t.popUps[MarketMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<MarketMediator>(args.view);
    };
    // The general detail screen.
    screen(std::type_identity<JiangLingInfoMediator>{});
    // The contested sites: the list, a site's detail and its hero board.
    screen(std::type_identity<ZhuLuListMediator>{});
    screen(std::type_identity<ZhuLuInfoMediator>{});
    screen(std::type_identity<HeroListMediator>{});
    screen(std::type_identity<ZhuLuJglbMediator>{});
    screen(std::type_identity<ZhuLuGjdlMediator>{});
    // The tavern, its refresh choice and its rules.
    screen(std::type_identity<JiangLingJiuGuanMediator>{});
    t.popUps[RefreshWJMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<RefreshWJMediator>(args.view ? args.view : PopUpMediator::popUpLayer());
    };
    t.popUps[JiuGuanGuiZeMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<JiuGuanGuiZeMediator>(args.view ? args.view : PopUpMediator::popUpLayer());
    };
    // The training grounds, the general and offer choosers and the result.
    screen(std::type_identity<XunLianWuJiangMediator>{});
    t.popUps[XunLian_ChooseHeroMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<XunLian_ChooseHeroMediator>(rt::toInt(replyfields::valueOr(args.params, "tileId", 1)),
                                                            args.view ? args.view : PopUpMediator::popUpLayer());
    };
    t.popUps[XunLian_ChooseTypeMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<XunLian_ChooseTypeMediator>(replyfields::asInt(args.params, "tileId"),
                                                            replyfields::field(args.params, "gid"),
                                                            args.view ? args.view : PopUpMediator::popUpLayer());
    };
    t.popUps[XunLian_getExpMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<XunLian_getExpMediator>(args.view, args.params);
    };
    // A general's seasoning, the friends to invite and those invited.
    screen(std::type_identity<JiangLingLiLianMediator>{});
    screen(std::type_identity<JiangLingYaoQingMediator>{});
    screen(std::type_identity<JiangLingTongYiMediator>{});
    // A general's fusion.
    screen(std::type_identity<JiangLingHeChengMediator>{});
    // The general picker, for equipping, growth, marches and garrisons.
    screen(std::type_identity<Occupy_ChooseWuJiangMediator>{});
    // Cultivation and inheritance, two tabs that replace each other.
    screen(std::type_identity<JiangLingPeiYangMediator>{});
    screen(std::type_identity<JiangLingJiChengMediator>{});
    // The guide's tip runner, registered by the stage once the player is in.
    t.popUps[TiShiMediator::NAME] = [](const ScreenRegistry::PopUpArgs&) {
        return std::make_shared<TiShiMediator>();
    };
    // The resource points: the list and a point's detail.
    screen(std::type_identity<ResListMediator>{});
    screen(std::type_identity<ZydInfoMediator>{});
    screen(std::type_identity<RollMediator>{});
    screen(std::type_identity<TanbaoMediator>{});
    // The military intelligence.
    screen(std::type_identity<JunQingMediator>{});
    // A city's message board and the war-merit log.
    screen(std::type_identity<LiuyanMediator>{});
    screen(std::type_identity<ZhangGongRizhiMediator>{});
    // The territory list, the resource points' third tab, and its siege targets.
    screen(std::type_identity<LingdiListMediator>{});
    screen(std::type_identity<GongChengMediator>{});
    // The social lists and the search results.
    screen(std::type_identity<FriendsListMediator>{});
    screen(std::type_identity<FriendSearchResultMediator>{});
    // A finished quest's or goal's claim, the city's gift icon and the VIP daily gift.
    t.popUps[RenwuWanChengMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<RenwuWanChengMediator>(args.view, replyfields::asUint(args.params, "page"),
                                                       rt::truthy(replyfields::field(args.params, "flag")));
    };
    t.popUps[RenwuIconsMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<RenwuIconsMediator>(args.view);
    };
    t.popUps[EveryDayGiftMediator::NAME] = [](const ScreenRegistry::PopUpArgs&) {
        return std::make_shared<EveryDayGiftMediator>();
    };
    // The arena's main screen and its opponents.
    screen(std::type_identity<LeitaiMainMediator>{});
    t.popUps[LeitaiTiaoZhanMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<LeitaiTiaoZhanMediator>(args.view);
    };
    // The arena's noble title, rankings and rules.
    t.popUps[LeitaiUpgradeJueweiMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<LeitaiUpgradeJueweiMediator>(args.view);
    };
    screen(std::type_identity<LeitaiPaihangMediator>{});
    screen(std::type_identity<LeitaiGuizeMediator>{});
    // The chat and its recipient pickers.
    screen(std::type_identity<ChatMediator>{});
    t.popUps[FriendChatChooserMediator::NAME] = [](const ScreenRegistry::PopUpArgs&) {
        return std::make_shared<FriendChatChooserMediator>();
    };
    t.popUps[PrivateChatChooserMediator::NAME] = [](const ScreenRegistry::PopUpArgs&) {
        return std::make_shared<PrivateChatChooserMediator>();
    };
    // The seat ladder: a seat's detail, its hero boards and the rules.
    screen(std::type_identity<ZuoCiInfoMediator>{});
    screen(std::type_identity<ZuoCiHeroListMediator>{});
    t.popUps[ZuoCiGuiZeMediator::Name] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<ZuoCiGuiZeMediator>(args.view ? args.view : PopUpMediator::popUpLayer());
    };
    // The quest board with its boxes and events tab.
    screen(std::type_identity<RenwuListMediator>{});
    // The goals screen, from the header's goal box.
    screen(std::type_identity<MuBiaoMediator>{});
    // The letters and the friend helper.
    screen(std::type_identity<RizhiMediator>{});
    screen(std::type_identity<FriendHelperMediator>{});
    // Gifts between friends, and the friends asked for a missing material.
    screen(std::type_identity<GiftOperationMediator>{});
    t.popUps[AskforGiftMediator::NAME] = [](const ScreenRegistry::PopUpArgs& args) {
        return std::make_shared<AskforGiftMediator>(replyfields::asInt(args.params, "clid"),
                                                    args.view ? args.view : PopUpMediator::popUpLayer());
    };
}

} // namespace

ScreenRegistry::Tables& ScreenRegistry::tables() {
    static Tables t = [] {
        Tables made;
        builtIns(made);
        return made;
    }();
    return t;
}

void ScreenRegistry::addScreen(const std::string& name, ScreenMaker maker) {
    tables().screens[name] = std::move(maker);
}

bool ScreenRegistry::hasScreen(const std::string& name) {
    return tables().screens.count(name) != 0;
}

std::shared_ptr<FullScreenMediator>
ScreenRegistry::makeScreen(const std::string& name, const std::shared_ptr<rt::DisplayObjectContainer>& view) {
    auto it = tables().screens.find(name);
    if (it == tables().screens.end() || !it->second) return nullptr;
    return it->second(view);
}

void ScreenRegistry::addPopUp(const std::string& name, PopUpMaker maker) {
    tables().popUps[name] = std::move(maker);
}

bool ScreenRegistry::hasPopUp(const std::string& name) {
    return tables().popUps.count(name) != 0;
}

std::shared_ptr<mvc::Mediator> ScreenRegistry::makePopUp(const std::string& name, const PopUpArgs& args) {
    auto it = tables().popUps.find(name);
    if (it == tables().popUps.end() || !it->second) return nullptr;
    return it->second(args);
}

std::vector<std::string> ScreenRegistry::screenNames() {
    std::vector<std::string> out;
    for (const auto& [name, maker] : tables().screens)
        out.push_back(name);
    return out;
}

void ScreenRegistry::removeScreen(const std::string& name) {
    tables().screens.erase(name);
}

void ScreenRegistry::clear() {
    auto& t = tables();
    t.screens.clear();
    t.popUps.clear();
}
