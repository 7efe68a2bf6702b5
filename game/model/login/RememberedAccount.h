#pragma once
// The account the device remembers for the login screen: the account name, and
// the password only in its protected form (secret store); without a key nothing
// is remembered rather than kept plain.
#include <string>

#include "rt/Value.h"

class RememberedAccount {
  public:
    // Local storage of the remembered account and its keys.
    static inline const std::string STORE = "zantor";
    static inline const std::string KEY_ZH = "zh";
    static inline const std::string KEY_MM = "mm";

    // {zh, mm}, each "" when absent; the password is opened from its protected form
    // (a plain-text one from older records is read as is, and protected at the
    // next write).
    static rt::Json read();
    static void write(const std::string& zh, const std::string& mm);
    static void erase();
    // After a successful password change: when the remembered account is `zh`, its
    // password becomes `newPassword`.
    static void changePassword(const std::string& zh, const std::string& newPassword);
};
