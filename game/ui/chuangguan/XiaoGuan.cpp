#include "ui/chuangguan/XiaoGuan.h"

#include "rt/Assets.h"

const std::array<std::string, 32> XiaoGuan::ICONS{
    "YX010", "YX007", "BJ006", "YX023", // chapter 1
    "BJ002", "YX003", "BJ003", "YX018", // 2
    "YX008", "YX004", "YX021", "YX011", // 3
    "YX039", "BJ005", "YX024", "YX035", // 4
    "BJ003", "YX036", "YX010", "YX028", // 5
    "YX032", "YX037", "BJ001", "YX039", // 6
    "YX034", "YX001", "YX021", "YX035", // 7
    "BJ001", "YX028", "YX007", "YX011", // 8
};

std::shared_ptr<rt::MovieClip> XiaoGuan::getMcByName(std::string_view name) {
    if (!rt::Assets::instance().has(name)) return nullptr;
    return rt::Assets::instance().createAs<rt::MovieClip>(name);
}

std::shared_ptr<rt::MovieClip> XiaoGuan::getIconByGuan(int32_t chapter, int32_t stage) {
    if (chapter < 1 || chapter > 8 || stage < 1 || stage > 4) return nullptr;
    return getMcByName(ICONS[static_cast<size_t>((chapter - 1) * 4 + stage - 1)]);
}
