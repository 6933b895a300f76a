#pragma once
// Secrets in the desktop's keyring: the Secret Service on the session bus (GNOME Keyring,
// KWallet), reached through libsecret. Each secret is kept under the program's name, the
// settings store's folder (so two profiles never share one) and the setting's name.
//
// Nothing here starts a bus: without a session bus, or with one on which no Secret Service
// answers, Available() is false and the callers keep the value where they kept it before.

#include <optional>
#include <string>
#include <string_view>

namespace trawler::platform {

class SecretService {
 public:
  explicit SecretService(std::string profile);

  // A Secret Service answered on the session bus (asked once, then remembered).
  bool Available() const;
  // The stored secret, an empty text when none is stored; none when the keyring could not
  // be asked.
  std::optional<std::string> Lookup(std::string_view name) const;
  // Stores (replaces) the secret; an empty secret clears it. False when the keyring refused.
  bool Store(std::string_view name, std::string_view secret) const;

 private:
  std::string FProfile;
  mutable std::optional<bool> FAvailable;
};

}  // namespace trawler::platform
