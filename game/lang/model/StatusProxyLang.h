#pragma once
// Texts of the guide: the adviser's words in the talk bubbles, one key per talk
// cell of the scripts ("talk_" script_step_cell, counted from 0), the claim prompt
// and the name of the item the bag guide looks for.
#include "Lang.h"

struct StatusProxyLang {
    // The first goal: the goals screen and the market.
    ZANTOR_LANG(talk_0_0_0, "主公，军师的吩咐都写在目标里。点这里看看眼下的目标吧！");
    ZANTOR_LANG(talk_0_1_0, "这是第一个目标：升级集市。集市能为城池带来源源不断的铜钱。");
    ZANTOR_LANG(talk_0_2_0, "铜钱是建设城池的根本，集市等级越高，收入越多。点击集市去升级吧。");
    ZANTOR_LANG(talk_0_2_1, "目标已经完成了，快去领取奖励吧！");
    ZANTOR_LANG(talk_0_3_1, "奖励已经到手，关闭目标回到城池吧。");
    ZANTOR_LANG(talk_0_4_1, "第一位武将已经前来投奔！主公的霸业，就从今天开始。");
    // Learning a skill.
    ZANTOR_LANG(talk_1_0_0, "军师又有新的吩咐了，去目标里看看吧。");
    ZANTOR_LANG(talk_1_2_0, "点将台统领着主公的所有武将，点击这里。");
    ZANTOR_LANG(talk_1_3_0, "这里是武将列表。选中一位武将，查看他的详细信息。");
    ZANTOR_LANG(talk_1_4_0, "武将分为多种兵种，兵种之间相生相克。出战之前，要留意对手的兵种。");
    ZANTOR_LANG(talk_1_4_1, "武将的品质以颜色区分，星级越高，成长越快。");
    ZANTOR_LANG(talk_1_4_2, "天赋决定武将的潜力。体力、防御、攻击和敏捷四项属性，决定他的战力。");
    ZANTOR_LANG(talk_1_4_3, "技能能在战斗中发挥奇效，是克敌制胜的关键。");
    ZANTOR_LANG(talk_1_4_4, "这是武将的技能栏，点击空的技能栏来学习技能。");
    ZANTOR_LANG(talk_1_4_5, "技能书能让武将学会新的技能，选择这本技能书。");
    ZANTOR_LANG(talk_1_4_6, "技能学会了！返回城池去领取目标的奖励吧。");
    // Training a general.
    ZANTOR_LANG(talk_2_0_0, "下一个目标是训练武将，选中它看看。");
    ZANTOR_LANG(talk_2_2_0, "训练能让空闲的武将获得经验。选择一个空的训练位。");
    ZANTOR_LANG(talk_2_2_2, "训练时间越长，获得的经验越多。先选择这种训练吧。");
    ZANTOR_LANG(talk_2_2_4, "武将已经开始训练了。离开训练场，去领取目标的奖励吧。");
    // The main goal reached.
    ZANTOR_LANG(talk_3_0_0, "恭喜主公完成了第一个主线目标，梁山大业已初具规模！");
    // The bag and the stage key.
    ZANTOR_LANG(talk_4_0_0, "主公，军师又有新的吩咐了，点这里看看。");
    ZANTOR_LANG(talk_4_2_0, "背包里存放着主公得到的各种物品，打开背包看看。");
    ZANTOR_LANG(talk_4_3_0, "闯关得到的物品都会放进背包。这把钥匙能开启新的章节，选中它。");
    ZANTOR_LANG(talk_4_3_2, "使用钥匙就能开启对应的章节，确定使用吧。");
    ZANTOR_LANG(talk_4_3_3, "新的章节已经开启了！关闭背包，去闯关吧。");
    // The first campaign stage.
    ZANTOR_LANG(talk_5_0_0, "闯关能获得经验和物品，点击这里出征。");
    ZANTOR_LANG(talk_5_1_0, "每天都有免费的闯关次数，千万别浪费。先进入第一章吧。");
    // Buying equipment.
    ZANTOR_LANG(talk_6_0_0, "商城出售各种基础装备。点击更多，打开商城。");
    ZANTOR_LANG(talk_6_1_1, "先买一件基础装备，武装主公的武将吧。");
    // Enhancing equipment.
    ZANTOR_LANG(talk_7_0_0, "铁匠铺可以强化装备，点击铁匠铺。");
    ZANTOR_LANG(talk_7_1_0, "强化能提升装备的属性。选择一件武器来强化吧。");
    // Mining.
    ZANTOR_LANG(talk_8_0_0, "强化需要材料，矿场里能采到强化材料。点击矿场。");
    ZANTOR_LANG(talk_8_0_2, "每天的采矿次数有限，记得每天都来采矿。");
    ZANTOR_LANG(talk_8_0_3, "目标已经完成了，点击目标领取奖励。");
    // Recruiting in the tavern.
    ZANTOR_LANG(talk_9_0_0, "酒馆里常有豪杰出没，点击酒馆去招募武将。");
    ZANTOR_LANG(talk_9_1_0, "每隔一段时间，酒馆里就会来新的武将。");
    ZANTOR_LANG(talk_9_1_1, "升级点将台，可以统领更多的武将。");
    ZANTOR_LANG(talk_9_1_2, "城池的繁荣度越高，越能吸引高品质的武将。");
    // Upgrading a building.
    ZANTOR_LANG(talk_10_0_0, "建筑升级后效果更强，点击集市。");
    ZANTOR_LANG(talk_10_0_2, "条件都满足了，点击升级。");
    ZANTOR_LANG(talk_10_0_3, "建筑上出现升级标志时，就说明它可以升级了。");
    ZANTOR_LANG(talk_10_0_4, "目标已经完成了，快去领取奖励吧。");
    // Forging.
    ZANTOR_LANG(talk_11_0_0, "铁匠铺还能锻造更好的装备，点击铁匠铺。");
    ZANTOR_LANG(talk_11_2_0, "锻造能把装备打造成更高级的装备。");
    ZANTOR_LANG(talk_11_2_1, "锻造需要装备达到一定的强化等级，还要备齐材料和铜钱。");
    // Friends.
    ZANTOR_LANG(talk_12_0_0, "结交好友能互相帮助。点击更多，打开社交。");
    ZANTOR_LANG(talk_12_1_0, "这里有好友、邻居和仇人三个列表。");
    ZANTOR_LANG(talk_12_1_1, "输入角色名或ID，就能搜索其他玩家。");
    ZANTOR_LANG(talk_12_1_2, "去这位邻居的城池看看，在那里可以申请加为好友。");
    // The arena.
    ZANTOR_LANG(talk_13_0_0, "擂台是天下豪杰比武的地方，点击擂台。");
    ZANTOR_LANG(talk_13_1_1, "每次会有四位对手供主公挑战，获胜就能得到积分。");
    ZANTOR_LANG(talk_13_1_2, "连胜能得到更多积分，每天还能领取威望。");
    // Market exchange.
    ZANTOR_LANG(talk_14_0_0, "军粮会随时间慢慢恢复，不够时可以在集市兑换。点击集市。");
    // Extracting a general's soul.
    ZANTOR_LANG(talk_15_0_0, "用不上的武将可以抽取将魂，点击点将台。");
    ZANTOR_LANG(talk_15_2_0, "抽取将魂后武将就会离去，再也无法找回，请谨慎操作。");
    // Resource points.
    ZANTOR_LANG(talk_16_0_0, "领地周围有许多资源点可以占领，点击领地。");
    ZANTOR_LANG(talk_16_1_0, "占领资源点，需要派武将前去驻守。");
    ZANTOR_LANG(talk_16_1_1, "驻守的时间越长，收获的资源越多。");
    ZANTOR_LANG(talk_16_1_2, "资源点有多种类型，产出的资源各不相同。");
    ZANTOR_LANG(talk_16_1_3, "武将行军需要时间，行军途中请耐心等待。");
    // Seasoning.
    ZANTOR_LANG(talk_17_0_0, "历练能让武将脱胎换骨，点击点将台。");
    ZANTOR_LANG(talk_17_2_0, "历练时请好友帮忙，就能更快完成。");
    // Noble title.
    ZANTOR_LANG(talk_18_0_0, "提升爵位能得到更多奖励，点击擂台。");
    ZANTOR_LANG(talk_18_1_1, "提升爵位需要威望。爵位越高，每天领取的宝石越多。");
    // The seat ladder.
    ZANTOR_LANG(talk_19_0_0, "座次榜上排列着天下英雄，点击出征。");
    ZANTOR_LANG(talk_19_1_1, "挑战座次能获得战功，座次越高，威名越盛。");
    // Cultivation.
    ZANTOR_LANG(talk_20_0_0, "培养能提升武将的属性，点击点将台。");
    ZANTOR_LANG(talk_20_1_0, "培养要消耗将魂，将魂越多，能培养的次数就越多。");
    // Fusion.
    ZANTOR_LANG(talk_21_0_0, "合成能让武将晋升到更高的品阶，点击点将台。");
    ZANTOR_LANG(talk_21_2_0, "合成要消耗其他武将和铜钱，请慎重选择。");
    // Refreshing the tavern.
    ZANTOR_LANG(talk_22_0_0, "对酒馆里的武将不满意？刷新一下就能吸引新的武将。点击酒馆。");
    // Garrisoning the city.
    ZANTOR_LANG(talk_23_0_0, "城池需要武将驻守，点击这里派遣守将。");
    ZANTOR_LANG(talk_23_2_0, "有守将在，城池就不会被其他玩家轻易攻占。");
    ZANTOR_LANG(talk_23_2_1, "武将还能去占领资源点，甚至其他玩家的城池。");
    ZANTOR_LANG(talk_23_2_2, "去占领的武将会一直驻守在那里。");
    ZANTOR_LANG(talk_23_2_3, "驻守中的武将既不能出战，也不能训练。");
    // Wearing equipment.
    ZANTOR_LANG(talk_24_0_0, "给武将戴上头盔能提升体力，点击点将台。");
    // The next main-goal stages.
    ZANTOR_LANG(talk_25_0_0, "下一个敌人就在前方，出征击败他！");
    ZANTOR_LANG(talk_26_0_0, "主公势如破竹，继续出征，击败下一个敌人！");
    ZANTOR_LANG(talk_27_0_0, "梁山好汉所向披靡，出征击败下一个敌人吧！");
    // The claim prompt of the triggers.
    ZANTOR_LANG(talk_28_0_0, "主公，有目标已经完成了，点这里领取奖励吧！");
    // The stage key the bag guide points at.
    ZANTOR_LANG(item_name0, "旧铜钥匙");
    ZANTOR_TABLE(talk_0_0_0, talk_0_1_0, talk_0_2_0, talk_0_2_1, talk_0_3_1, talk_0_4_1, talk_1_0_0,
                 talk_1_2_0, talk_1_3_0, talk_1_4_0, talk_1_4_1, talk_1_4_2, talk_1_4_3, talk_1_4_4,
                 talk_1_4_5, talk_1_4_6, talk_2_0_0, talk_2_2_0, talk_2_2_2, talk_2_2_4, talk_3_0_0,
                 talk_4_0_0, talk_4_2_0, talk_4_3_0, talk_4_3_2, talk_4_3_3, talk_5_0_0, talk_5_1_0,
                 talk_6_0_0, talk_6_1_1, talk_7_0_0, talk_7_1_0, talk_8_0_0, talk_8_0_2, talk_8_0_3,
                 talk_9_0_0, talk_9_1_0, talk_9_1_1, talk_9_1_2, talk_10_0_0, talk_10_0_2, talk_10_0_3,
                 talk_10_0_4, talk_11_0_0, talk_11_2_0, talk_11_2_1, talk_12_0_0, talk_12_1_0, talk_12_1_1,
                 talk_12_1_2, talk_13_0_0, talk_13_1_1, talk_13_1_2, talk_14_0_0, talk_15_0_0, talk_15_2_0,
                 talk_16_0_0, talk_16_1_0, talk_16_1_1, talk_16_1_2, talk_16_1_3, talk_17_0_0, talk_17_2_0,
                 talk_18_0_0, talk_18_1_1, talk_19_0_0, talk_19_1_1, talk_20_0_0, talk_20_1_0, talk_21_0_0,
                 talk_21_2_0, talk_22_0_0, talk_23_0_0, talk_23_2_0, talk_23_2_1, talk_23_2_2, talk_23_2_3,
                 talk_24_0_0, talk_25_0_0, talk_26_0_0, talk_27_0_0, talk_28_0_0, item_name0)
};
