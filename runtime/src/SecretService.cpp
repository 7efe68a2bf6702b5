/*
 * Stores and finds secrets in the desktop's secret service through libsecret, each filed under a
 * fixed application name and an id. desktop() returns null when there is no session bus, so
 * callers must be ready to do without; otherwise they share one object. Both operations block
 * until the service answers, and turn a GError into a Failure.
 */
#include "rt/SecretService.h"

#include <cstdlib>
#include <filesystem>
#include <libsecret/secret.h>
#include <sodium.h>

namespace rt {
namespace {

const SecretSchema* keySchema() {
    // The entry with a null name ends the attribute list. Both lookup and store name these same
    // attributes, so a secret is found again only under the same application and id.
    static const SecretSchema schema = {"org.zantor.SecretKey",
                                        SECRET_SCHEMA_NONE,
                                        {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"id", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

constexpr const char* kApplication = "zantor";

// Takes ownership of the error: the message is copied out before the GError is freed, so the
// caller must not touch it afterwards.
Failure failureOf(GError* error) {
    Failure f{error->message ? error->message : "secret service error"};
    g_error_free(error);
    return f;
}

// A bus is there when its address is given, or when the session's standard socket
// exists; an address set empty means none. The bus is never started for us.
bool haveSessionBus() {
    // An address that is set decides alone: if it is empty the answer is no, even where the socket
    // below exists.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) return *address != '\0';
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtimeDir && *runtimeDir &&
           std::filesystem::exists(std::filesystem::path(runtimeDir) / "bus", ec);
}

class DesktopSecretService : public SecretService {
  public:
    Result<std::optional<std::string>> lookup(std::string_view id) override {
        // A string_view need not end in a zero, which the C interface requires, hence the copy.
        const std::string key(id);
        GError* error = nullptr;
        gchar* found = secret_password_lookup_nonpageable_sync(keySchema(), nullptr, &error, "application",
                                                               kApplication, "id", key.c_str(), nullptr);
        // Three outcomes are kept apart: a failure when the service reports an error, an empty
        // optional when it holds nothing under this id, and the secret itself.
        if (error) return failureOf(error);
        if (!found) return std::optional<std::string>();
        std::optional<std::string> secret(found);
        secret_password_free(found);
        return secret;
    }

    Result<void> store(std::string_view id, std::string_view secret) override {
        const std::string key(id);
        std::string text(secret);
        GError* error = nullptr;
        secret_password_store_sync(keySchema(), SECRET_COLLECTION_DEFAULT, "Zantor remembered password key",
                                   text.c_str(), nullptr, &error, "application", kApplication, "id",
                                   key.c_str(), nullptr);
        // Wiped before the error is looked at, so the copy is cleared on both paths.
        sodium_memzero(text.data(), text.size());
        if (error) return failureOf(error);
        return {};
    }
};

} // namespace

std::shared_ptr<SecretService> SecretService::desktop() {
    if (!haveSessionBus()) return nullptr;
    static const auto service = std::make_shared<DesktopSecretService>();
    return service;
}

} // namespace rt
