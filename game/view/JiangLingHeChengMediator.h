#pragma once
// The fusion screen's input, set before it is pushed; the screen itself comes with
// the growth of generals.
#include <string>

#include "rt/Value.h"

struct JiangLingHeChengMediator {
    static inline const std::string NAME = "JiangLingHeChengMediator";
    // The fusion terms with the main general's fields.
    static inline rt::Json renderData;
};
