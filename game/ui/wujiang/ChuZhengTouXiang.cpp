/*
 * Runs the portrait's own set-up, then hides the highlight if present.
 */
#include "ui/wujiang/ChuZhengTouXiang.h"

void ChuZhengTouXiang::built() {
    WujiangTouxiang::built();
    if (auto frame = getChildByName("mc_frame")) frame->setVisible(false);
}
