#include "ui/UiClasses.h"

#include "rt/Assets.h"
#include "ui/BaseEquipItem.h"
#include "ui/GlyphText.h"
#include "ui/Page.h"
#include "ui/Ppage.h"
#include "ui/SuccessEffect.h"
#include "ui/timeline/Timeline_1360.h"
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
    assets.bind<BaseEquipItem>("EquipItem");
    assets.bind<WujiangTouxiang>("TouXiang");
    assets.bind<ChuZhengTouXiang>("ChuZhengTouXiang");
    assets.bind<SkillIcon>("SkillIcon");
    assets.bind<SkillIcon>("SkillIconBig");
    assets.bind<IconContainer>("IconContainer");
}
