/*
 * Looks up chapter names and sets a chapter marker's frames and tap handling from its status.
 */
#include "ui/chuangguan/DaGuan.h"

#include "lang/ui/chuangguan/DaGuanLang.h"

const rt::Json& DaGuan::GUAN = DaGuanLang::dgk;

std::string DaGuan::guanName(int chapter) {
    // Checked before the cast, so zero or a negative chapter cannot become a huge index.
    if (chapter < 1 || static_cast<size_t>(chapter) > GUAN.size()) return {};
    return rt::toText(GUAN[static_cast<size_t>(chapter) - 1]);
}

void DaGuan::setStatus(int value) {
    status_ = value;
    // The status value doubles as the frame number of these clips.
    for (const char* part : {"qi", "quan"})
        if (auto clip = child<rt::MovieClip>(part)) clip->gotoAndStop(value);
    if (auto zi = child<rt::MovieClip>("zi")) zi->gotoAndStop(value == Stat_zhengda ? 2 : 1);
    setMouseEnabled(value != Stat_weida);
    setButtonMode(value != Stat_weida);
}
