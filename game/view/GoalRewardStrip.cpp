/*
 * Lays a goal's rewards out in a row. One pass over the list adds frames and slots to the holder
 * and holds the labels back; these go on top afterwards, and the finished holder is shifted to its
 * column. Nothing is kept between calls, since each draw starts by emptying the holder.
 */
#include "view/GoalRewardStrip.h"

#include <vector>

#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/BaseEquipItem.h"
#include "utils/ReplyFields.h"
#include "view/RewardRow.h"

using namespace replyfields;
using rt::Json;

namespace {

constexpr uint32_t kTextColour = 0xFFFFFF;
constexpr double kTextSize = 12;
const char* const kFrameClass = "mbJLItem";

std::shared_ptr<rt::TextField> label(const std::string& text, double x) {
    auto field = std::make_shared<rt::TextField>();
    field->setSelectable(false);
    field->setFontSize(kTextSize);
    field->setTextColor(kTextColour);
    field->setAlign(rt::TextAlign::Center);
    field->setBox({0, 0, GoalRewardStrip::LABEL_WIDTH, GoalRewardStrip::LABEL_HEIGHT});
    field->moveTo(x, GoalRewardStrip::LABEL_Y);
    field->setText(text);
    return field;
}

// The holder's drawn bounds centred on x of its parent.
void centre(rt::DisplayObjectContainer& holder, double x) {
    if (holder.numChildren() == 0) return;
    const rt::Rect drawn = holder.getBounds(holder.parent());
    // The bounds are in the parent's coordinates, so the shift is x less the drawn middle: a
    // holder at 10 drawn from 20 to 120 has its middle at 70 and moves to 96 for a centre of 156.
    holder.setX(holder.x() + x - (drawn.x + drawn.width / 2));
}

} // namespace

// The length counts UTF-16 units, not bytes, so the text is converted, cut and converted back.
std::string GoalRewardStrip::cut(const std::string& name, size_t length) {
    std::u16string units = rt::toUtf16(name);
    if (units.size() <= length) return name;
    // A character of two units is kept whole or left out.
    size_t keep = length;
    // A high surrogate as the last kept unit has lost its partner, so a cut at 5 then keeps 4.
    if (keep > 0 && units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;
    return rt::toUtf8(std::u16string_view(units).substr(0, keep));
}

void GoalRewardStrip::draw(rt::DisplayObjectContainer& holder, const Json& rewards, Kind kind) {
    holder.removeChildren();
    const bool main = kind == Kind::Main;
    const size_t n = rewards.is_array() ? rewards.size() : 0;
    // The names go over every slot: a slot reaches into its label and, 65 apart,
    // into the label before it.
    std::vector<std::shared_ptr<rt::TextField>> names;
    for (size_t i = 0; i < n; ++i) {
        const Json& reward = rewards[i];
        const int32_t amount = rt::clampToInt(asNumber(reward, "sl"));
        if (amount == 0) continue;
        const bool item = carries(reward, "iid");
        // An iid decides first: a reward carrying one is an item even if its mc is "exp".
        const bool experience = !item && asText(reward, "mc") == "exp";
        if (!item && !experience) continue;

        const double step = static_cast<double>(i);
        // The place comes from the list index, not from a count of drawn rewards: index 2 lies at
        // 185 in the main strip and at 130 in the other.
        const double x = main ? MAIN_FIRST_X + MAIN_STEP * step : SUB_STEP * step;
        const std::string name = asText(reward, "mc");
        // Experience shows its amount in place of a name; item names are cut in the main strip
        // only.
        auto text = label(experience ? rt::toText(Json(amount)) : main ? cut(name, MAIN_NAME_LENGTH) : name, x);
        if (main)
            if (auto frame = rt::Assets::instance().create(kFrameClass)) {
                frame->moveTo(x + (LABEL_WIDTH - frame->width()) / 2, 0);
                holder.addChild(frame);
            }
        names.push_back(text);
        auto slot = rt::Assets::instance().createAs<BaseEquipItem>("EquipItem");
        // The label is already stored, so it still appears when no slot can be created.
        if (!slot) continue;
        const double middle = main ? MAIN_SLOT_MIDDLE : SUB_SLOT_MIDDLE;
        slot->moveTo(x + (LABEL_WIDTH - slot->width()) / 2, middle - slot->height() / 2);
        RewardRow::fillSlot(*slot, reward, amount);
        holder.addChild(slot);
    }
    for (const auto& text : names)
        holder.addChild(text);
    centre(holder, main ? MAIN_CENTRE : SUB_CENTRE);
}
