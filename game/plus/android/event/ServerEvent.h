#pragma once
// Names of the notifications of the recharge model's replies.
#include <string>

class ServerEvent {
  public:
    static inline const std::string RECEIVE_CZ_INFO = "RECEIVE_CZ_INFO";
    static inline const std::string RECEIVE_CZ = "RECEIVE_CZ";
    static inline const std::string RECEIVE_CZ_JL = "RECEIVE_CZ_JL";
};
