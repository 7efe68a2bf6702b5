#pragma once
// The parameter of the screen of every army marching to a contested site, set
// before it is pushed; the screen itself comes with the site's armies.
#include "rt/Value.h"

struct ZhuLuGjdlMediator {
    // The site's detail record.
    static inline rt::Json zydInfo;
};
