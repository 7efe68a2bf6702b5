#pragma once
// The gift screen's parameter, set before it is pushed: {tuid, is_sl, is_sy}; the
// screen itself comes with the social features.
#include "rt/Value.h"

struct GiftOperationMediator {
    static inline rt::Json role;
};
