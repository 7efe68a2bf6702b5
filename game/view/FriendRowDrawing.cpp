/*
 * Fills the named children of a row clip from a server record, or blanks them when there is no
 * player. The callers reuse a row for one record after another, so drawPlayer and drawEmpty set
 * the same children, including those to be hidden. Both hide the sex mark, so showSex has to come
 * after drawPlayer.
 */
#include "view/FriendRowDrawing.h"

#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

namespace friendrow {

namespace {

// The row's places: the badge and the name on one line, or the badge above the
// name, which sits lower under a badge that shows.
constexpr double kLineBadgeX = 8, kLineBadgeY = 17, kNameX = 52, kLineNameY = 16;
constexpr double kTopBadgeY = 1, kUnderBadgeNameY = 17, kAloneNameY = 10;

// Frame n + 1 of a server number, saturated.
int frameOf(const rt::Json& record, const char* key) {
    // Frames count from 1: vip 0 gives frame 1 and vip 3 gives frame 4. The saturated add keeps
    // the largest int from overflowing.
    return rt::addSat(rt::clampToInt(field(record, key)), 1);
}

void gotoFrame(rt::DisplayObjectContainer& row, const char* child, int frame) {
    if (auto clip = rt::need<rt::MovieClip>(row, child)) clip->gotoAndStop(frame);
}

void moveTo(rt::DisplayObjectContainer& row, const char* child, double x, double y) {
    if (auto c = rt::need(row, child)) {
        c->setX(x);
        c->setY(y);
    }
}

} // namespace

void show(rt::DisplayObjectContainer& row, const char* child, bool visible) {
    if (auto c = rt::need(row, child)) c->setVisible(visible);
}

void setText(rt::DisplayObjectContainer& row, const char* child, const std::string& text) {
    if (auto t = rt::need<rt::TextField>(row, child)) t->setText(text);
}

void drawPlayer(rt::DisplayObjectContainer& row, const rt::Json& record) {
    gotoFrame(row, "vipTxt", frameOf(record, "vip"));
    setText(row, "nameTxt", asText(record, "mc"));
    setText(row, "lvTxt", asText(record, "dj"));
    show(row, "lvIcon", true);
    show(row, "sexMc", false);
}

void drawEmpty(rt::DisplayObjectContainer& row) {
    gotoFrame(row, "vipTxt", 1);
    setText(row, "nameTxt", "");
    setText(row, "lvTxt", "");
    show(row, "lvIcon", false);
    show(row, "sexMc", false);
}

void showSex(rt::DisplayObjectContainer& row, const rt::Json& record) {
    gotoFrame(row, "sexMc", frameOf(record, "sex"));
    show(row, "sexMc", true);
}

void placeBadge(rt::DisplayObjectContainer& row, bool oneLine, bool vip) {
    // Both children are placed in either layout, because a row last drawn in the other one still
    // has its old positions.
    if (oneLine) {
        moveTo(row, "vipTxt", kLineBadgeX, kLineBadgeY);
        moveTo(row, "nameTxt", kNameX, kLineNameY);
        return;
    }
    moveTo(row, "vipTxt", kNameX, kTopBadgeY);
    // With a badge at y 1 the name goes to y 17; without one it moves up to y 10.
    moveTo(row, "nameTxt", kNameX, vip ? kUnderBadgeNameY : kAloneNameY);
}

} // namespace friendrow
