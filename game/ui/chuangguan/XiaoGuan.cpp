/*
 * Dresses a stage marker from its chapter, stage and state. setNPC() picks the name and icon clips
 * by table entry, and setStat() then shows, hides and sets frames on the parts. Call setNPC()
 * first: setStat() reads the stage to tell the boss from a plain figure, and setNPC() puts a new
 * name clip back on frame 1.
 */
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

namespace {

// Entry of a chapter's stage in the tables of 32, or -1.
int entryOf(int chapter, int stage) {
    // Chapter 2, stage 3 gives (2 - 1) x 4 + 3 - 1 = 6, which is icon BJ003 and name clip NPC7.
    if (chapter < 1 || chapter > 8 || stage < 1 || stage > XiaoGuan::STAGES) return -1;
    return (chapter - 1) * XiaoGuan::STAGES + stage - 1;
}

} // namespace

std::shared_ptr<rt::MovieClip> XiaoGuan::getMcByName(std::string_view name) {
    return rt::Assets::instance().createAs<rt::MovieClip>(name);
}

std::shared_ptr<rt::MovieClip> XiaoGuan::getIconByGuan(int chapter, int stage) {
    const int entry = entryOf(chapter, stage);
    return entry < 0 ? nullptr : getMcByName(ICONS[static_cast<size_t>(entry)]);
}

void XiaoGuan::setNPC(int chapter, int stage) {
    chapter_ = chapter;
    stage_ = stage;
    if (name_) name_->removeFromParent();
    name_ = nullptr;
    const int entry = entryOf(chapter, stage);
    if (entry >= 0) name_ = getMcByName("NPC" + std::to_string(entry + 1));
    if (name_) {
        name_->setName("npcName");
        name_->gotoAndStop(1);
        if (auto figure = part("_qqxg")) {
            // Centres the name across the figure, 6 below its top edge.
            name_->moveTo(figure->x() + (figure->width() - name_->width()) / 2, figure->y() + 6);
        }
        // Taps on the name are taps on the marker.
        name_->setMouseEnabled(false);
        addChild(name_);
    }
    auto holder = part("_icon");
    if (!holder) return;
    if (icon_) icon_->removeFromParent();
    icon_ = getIconByGuan(chapter, stage);
    if (icon_) holder->addChild(icon_);
}

// Does nothing when the part is absent; frame 0 leaves the part's frame as it is.
void XiaoGuan::show(std::string_view name, bool shown, int frame) const {
    auto clip = part(name);
    if (!clip) return;
    clip->setVisible(shown);
    if (frame > 0) clip->gotoAndStop(frame);
}

void XiaoGuan::setStat(int state) {
    state_ = state;
    const bool current = state == STAT_ZAIDA;
    setMouseEnabled(current);
    setMouseChildren(current);
    setButtonMode(current);
    if (name_) name_->gotoAndStop(current ? 2 : 1);
    show("_xx", state == STAT_YIDA);
    show("_dao", state != STAT_YIDA, state == STAT_WEIDA ? 2 : 1);
    show("_icon", state != STAT_YIDA);
    if (stage_ == STAGES) {
        // The boss stands for stage 4 unless it has fallen.
        show("_qqboss", state != STAT_YIDA, current ? 2 : 1);
        // A cleared boss stage shows the ordinary figure on its cleared frame in place of the
        // boss.
        show("_qqxg", state == STAT_YIDA, 1);
    } else {
        // The state is passed as the frame number, so the STAT_ values must keep matching the
        // figure's frames.
        show("_qqxg", true, state);
        show("_qqboss", false);
    }
    show("_yy", true, current ? 2 : 1);
}
