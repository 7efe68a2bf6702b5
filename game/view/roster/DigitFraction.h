#pragma once
// "a/b" in digit images: a in white digits ending just left of the origin, the
// slash at the origin, b after it; 10.6 apart.
#include <memory>

#include "rt/Display.h"
#include "rt/Value.h"

std::shared_ptr<rt::Sprite> digitFraction(const rt::Json& a, const rt::Json& b);
