#pragma once
// The server list of the channel login, account login and registration, put in
// the order the server choice shows it: by `tj` (recommended), `js` (a role there)
// and `sj` (last visit), each descending; values that read as numbers compare as
// numbers.
#include "rt/Value.h"

class ServerList {
  public:
    struct Arranged {
        rt::Json all = rt::Json::array();      // every entry, in that order
        rt::Json recommended;                  // the last entry marked `tj`; null: none
        rt::Json withRole = rt::Json::array(); // entries marked `js`, most recent first
    };
    // A value that is no list arranges as an empty one; entries that are no
    // records are left out.
    static Arranged arrange(const rt::Json& list);
};
