#pragma once
// "a/b" in digit images: a's digits ending just left of the origin, the slash at
// the origin, b's digits after it; 10.6 apart.
#include <memory>
#include <string_view>

#include "rt/Display.h"
#include "rt/Value.h"

// The digit clips of a fraction (a's, the slash's, b's) and the prefix of their
// frame labels; by default white digits over orange ones.
struct FractionDigits {
    std::string_view first = "bai_number";
    std::string_view slash = "cheng_number";
    std::string_view second = "cheng_number";
    std::string_view label = "_";
};

std::shared_ptr<rt::Sprite> digitFraction(const rt::Json& a, const rt::Json& b,
                                          const FractionDigits& digits = {});
