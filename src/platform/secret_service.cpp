/*
 * Keeps secrets in the Secret Service through libsecret's blocking calls. Each item is keyed by
 * three string attributes of one schema: the fixed application name, the profile given at
 * construction, and the setting name. Available probes the bus once and caches the answer; Lookup
 * and Store ask it first and do nothing when it is false. ErrorHolder frees any GError that
 * libsecret returns, on every return path.
 */
#include "platform/secret_service.h"

#include <libsecret/secret.h>

#include <cstdlib>

namespace trawler::platform {

namespace {

const SecretSchema *Schema() {
  // The attribute list ends with an entry whose name is null; the remaining reserved fields are
  // zero.
  static const SecretSchema schema = {"org.oxbow.Trawler.Setting",
                                      SECRET_SCHEMA_NONE,
                                      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"profile", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"setting", SECRET_SCHEMA_ATTRIBUTE_STRING},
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

// Frees a GError when it goes out of scope.
struct ErrorHolder {
  GError *error = nullptr;
  ~ErrorHolder() {
    if (error) g_error_free(error);
  }
};

}  // namespace

SecretService::SecretService(std::string profile) : FProfile(std::move(profile)) {}

bool SecretService::Available() const {
  // FAvailable is mutable so this const method can cache its first answer.
  if (FAvailable) return *FAvailable;
  // libsecret would try to launch a bus of its own without one; a missing bus means no
  // keyring here.
  const char *bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // An empty bus address counts as no bus, and that answer is cached too.
  if (!bus || !*bus) return *(FAvailable = false);
  ErrorHolder failure;
  ::SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &failure.error);
  bool answered = false;
  if (service) {
    // The proxy exists even when nobody owns the name: ask for the collections to be sure.
    answered = secret_service_load_collections_sync(service, nullptr, &failure.error);
    g_object_unref(service);
  }
  // A missing proxy and a failed collection load both cache false, and the bus is not asked again
  // for the object's lifetime.
  return *(FAvailable = answered);
}

std::optional<std::string> SecretService::Lookup(std::string_view name) const {
  if (!Available()) return std::nullopt;
  const std::string setting(name);
  ErrorHolder failure;
  gchar *secret =
      secret_password_lookup_sync(Schema(), nullptr, &failure.error, "application", "trawler",
                                  "profile", FProfile.c_str(), "setting", setting.c_str(), nullptr);
  // An error gives none, which callers can tell apart from the empty text meaning nothing is
  // stored.
  if (failure.error) return std::nullopt;
  // A stored empty secret would read the same as none, but Store clears instead of storing empty
  // values.
  if (!secret) return std::string();
  std::string value(secret);
  // The text is copied before libsecret's string is freed.
  secret_password_free(secret);
  return value;
}

bool SecretService::Store(std::string_view name, std::string_view secret) const {
  if (!Available()) return false;
  const std::string setting(name), value(secret);
  ErrorHolder failure;
  if (value.empty()) {
    secret_password_clear_sync(Schema(), nullptr, &failure.error, "application", "trawler",
                               "profile", FProfile.c_str(), "setting", setting.c_str(), nullptr);
    // Only the error is checked, so clearing a secret that was never stored still counts as
    // success.
    return !failure.error;
  }
  // The label shown in keyring tools, e.g. setting "Password" gives "Trawler Password".
  const std::string label = "Trawler " + setting;
  return secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                    value.c_str(), nullptr, &failure.error, "application",
                                    "trawler", "profile", FProfile.c_str(), "setting",
                                    setting.c_str(), nullptr) &&
         !failure.error;
}

}  // namespace trawler::platform
