#include "view/roster/DigitFraction.h"

#include <string>

#include "utils/TimeFormater.h"

std::shared_ptr<rt::Sprite> digitFraction(const rt::Json& a, const rt::Json& b) {
    auto box = std::make_shared<rt::Sprite>();
    box->addChild(TimeFormater::getNumMcByColor(std::to_string(rt::clampToInt(a)), "bai_number"));
    if (auto slash = TimeFormater::glyph("cheng_number", "/")) box->addChild(slash);
    const std::string digits = std::to_string(rt::clampToInt(b));
    for (size_t j = 0; j < digits.size(); ++j)
        if (auto g = TimeFormater::glyph("cheng_number", std::string(1, digits[j]))) {
            g->setX(10.6 + 10.6 * static_cast<double>(j));
            box->addChild(g);
        }
    return box;
}
