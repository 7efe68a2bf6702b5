/*
 * Registers each widget class under the asset symbol whose clips it drives, so that clips of that
 * symbol carry the class's behaviour. The registrations do not depend on one another, but a symbol
 * has to be bound before a clip of it is created. One class may serve several symbols, as
 * SkillIcon and WujiangTouxiang do.
 */
#include "ui/UiClasses.h"

#include "plus/android/ui/SelectItem.h"
#include "plus/android/ui/SelectJinePanel.h"
#include "rt/Assets.h"
#include "ui/BaseEquipItem.h"
#include "ui/GlyphText.h"
#include "ui/JiangLing/ZhaoJiangEffect.h"
#include "ui/MsgItem.h"
#include "ui/Page.h"
#include "ui/Ppage.h"
#include "ui/SuccessEffect.h"
#include "ui/chuangguan/DaGuan.h"
#include "ui/chuangguan/NanDuBtn.h"
#include "ui/chuangguan/XiaoGuan.h"
#include "ui/timeline/Timeline_1360.h"
#include "ui/timeline/ovra_cc_head_mbdh_355.h"
#include "ui/vip/vip1_4Icon.h"
#include "ui/wujiang/ChuZhengTouXiang.h"
#include "ui/wujiang/IconContainer.h"
#include "ui/wujiang/SkillIcon.h"
#include "ui/wujiang/WujiangTouxiang.h"

void registerUiClasses() {
    auto& assets = rt::Assets::instance();
    assets.bind<Page>("Page");
    assets.bind<Ppage>("Ppage");
    assets.bind<SuccessEffect>("SuccessEffect");
    assets.bind<GlyphText>("GlyphText");
    assets.bind<Timeline_1360>("Timeline_1360");
    assets.bind<ovra_cc_head_mbdh_355>("ovra_cc_head_mbdh_355");
    assets.bind<vip1_4Icon>("vip1_4Icon");
    // The string is the symbol's name in the assets and need not match the class, as here and for
    // ChongItem, EquipItem and XiaoGuan2. Renaming a class must leave it alone.
    assets.bind<SelectJinePanel>("JineSelectPanelUI");
    assets.bind<SelectItem>("ChongItem");
    assets.bind<BaseEquipItem>("EquipItem");
    assets.bind<WujiangTouxiang>("TouXiang");
    assets.bind<ChuZhengTouXiang>("ChuZhengTouXiang");
    assets.bind<SkillIcon>("SkillIcon");
    assets.bind<SkillIcon>("SkillIconBig");
    assets.bind<IconContainer>("IconContainer");
    assets.bind<WujiangTouxiang>("WujiangTouxiang");
    // The garrison portraits of the city screens, with their marks.
    assets.bind<WujiangTouxiang>("ovra_city_tx");
    assets.bind<DaGuan>("DaGuan");
    assets.bind<XiaoGuan>("XiaoGuan2");
    assets.bind<NanDuBtn>("NanDuBtn");
    assets.bind<ZhaoJiangEffect>("ZhaoJiangEffect");
    assets.bind<MsgItem>("MsgItem");
}
