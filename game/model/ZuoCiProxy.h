#pragma once
// The seat ladder's model. Only its seat table is here, for the profile; the ladder's
// commands come with the ladder itself.
#include <string>

#include "mvc/Mvc.h"

class ZuoCiProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "ZuoCiProxy";

    ZuoCiProxy() : mvc::Proxy(NAME) {}

    // The 108 seats, row seat - 1: [seat, war merit needed, portrait class, star
    // title, nickname, hero's name, troop type, biography].
    static inline rt::Json zuociInfo = rt::Json::array();
};
