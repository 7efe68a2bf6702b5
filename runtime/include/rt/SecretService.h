#pragma once
// The desktop's secret service (the keyring a desktop session runs, reached over
// its session bus), as the secret store sees it: texts filed under an id. The
// store keeps its key there when a service answers, so that the key does not lie
// beside what it protects.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rt/Result.h"

namespace rt {

class SecretService {
  public:
    virtual ~SecretService() = default;

    // The secret filed under id, or nothing when none is; a failure when no service
    // answers.
    virtual Result<std::optional<std::string>> lookup(std::string_view id) = 0;
    // Files a secret under id in place of an earlier one; a failure when no service
    // answers.
    virtual Result<void> store(std::string_view id, std::string_view secret) = 0;

    // The desktop's service through libsecret, or null when the process has no
    // session bus (headless runs; tests run with DBUS_SESSION_BUS_ADDRESS empty).
    static std::shared_ptr<SecretService> desktop();
};

} // namespace rt
