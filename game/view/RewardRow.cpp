/*
 * Lays out up to three rewards side by side, each a line of text with an item slot standing on it.
 * The drawing walks the list once, takes each cell's x from the size of the whole list, and passes
 * the slot to the same filling routine that other reward rows call. Nothing is kept between calls:
 * whatever is drawn belongs to the view it was added to.
 */
#include "view/RewardRow.h"

#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/BaseEquipItem.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"

using namespace replyfields;
using rt::Json;

namespace {

constexpr uint32_t kTextColour = 0x331509;
constexpr double kTextSize = 14;
const char* const kExperienceIcon = "expIcon";

std::shared_ptr<rt::TextField> label(const std::string& text, double x, double y) {
    auto field = std::make_shared<rt::TextField>();
    field->setSelectable(false);
    field->setFontSize(kTextSize);
    field->setTextColor(kTextColour);
    field->setAlign(rt::TextAlign::Center);
    field->setBox({0, 0, RewardRow::CELL_WIDTH, RewardRow::TEXT_HEIGHT});
    field->moveTo(x, y);
    field->setText(text);
    return field;
}

// The amount on the slot, right-aligned: four digits and more smaller.
void amountOn(BaseEquipItem& slot, int32_t amount) {
    if (amount < 1) return;
    TimeFormater::Placement at{.x = 42, .y = 32, .width = 10};
    if (amount >= 1000) at = {.x = 46, .y = 37, .width = 10, .scaleX = 0.7, .scaleY = 0.7};
    TimeFormater::addNumberByMc(Json(amount), "bai_number", slot, at, 2);
}

} // namespace

// Without an item id the slot gets the experience icon at quality 0 and no digits.
void RewardRow::fillSlot(BaseEquipItem& slot, const Json& reward, int32_t amount) {
    if (!carries(reward, "iid")) {
        slot.setItem(Json{{"iconid", kExperienceIcon}, {"xyd", 0}});
        return;
    }
    slot.setItem(Json{{"iconid", field(reward, "iid")}, {"xyd", valueOr(reward, "xyd", 0)}});
    amountOn(slot, amount);
}

// Two entries stand at 65 and 160, three at 42, 117 and 192. With three, the step of 75 is less
// than CELL_WIDTH, so neighbouring text boxes overlap by 15.
double RewardRow::cellX(size_t n, size_t i) {
    const double step = static_cast<double>(i);
    if (n == 1) return 120;
    if (n == 2) return 65 + 95 * step;
    if (n == 3) return 42 + 75 * step;
    return 0;
}

void RewardRow::draw(rt::DisplayObjectContainer& view, const Json& rewards, double lineY) {
    if (!rewards.is_array()) return;
    const size_t n = rewards.size();
    for (size_t i = 0; i < n; ++i) {
        const Json& reward = rewards[i];
        const int32_t amount = rt::clampToInt(asNumber(reward, "sl"));
        if (amount == 0) continue;
        const bool item = carries(reward, "iid");
        const bool experience = !item && asText(reward, "mc") == "exp";
        if (!item && !experience) continue;

        const double x = cellX(n, i);
        view.addChild(label(item ? asText(reward, "mc") : rt::toText(Json(amount)), x, lineY));
        auto slot = rt::Assets::instance().createAs<BaseEquipItem>("EquipItem");
        // The text is already in the view, so a slot that can't be created costs only the picture.
        if (!slot) continue;
        // Centres the slot in its cell and sets its bottom on the text line: a slot 50 wide in the
        // cell at 120 goes to 140. It is measured before fillSlot adds the icon and digits.
        slot->moveTo(x + (CELL_WIDTH - slot->width()) / 2, lineY - slot->height());
        fillSlot(*slot, reward, amount);
        view.addChild(slot);
    }
}
