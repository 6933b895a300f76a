#pragma once

// The public keys an update descriptor's signature is checked against: the key
// this build was configured with (-DTRAWLER_UPDATE_PUBLIC_KEY=...), when it was
// given one, and extra keys the user (or an administrator, or a test) adds as
// string values, one base64 key each, under kUpdateKeysKey in the store. A
// value that is not a key is ignored.

#include <string>
#include <string_view>
#include <vector>

#include "support/settings/program_key.h"
#include "support/update/update_signature.h"

namespace trawler::platform {
class RegistryStore;
}

namespace trawler::update {

inline constexpr auto kUpdateKeysKey = settings::kProgramKey / "UpdateKeys";

// The key of a configured key text: none when the text is empty or not a key.
std::vector<PublicKey> ConfiguredUpdateKeys(std::string_view text);
// The key this build was configured with; none for a build without one.
std::vector<PublicKey> BuiltInUpdateKeys();
std::vector<PublicKey> ReadExtraUpdateKeys(platform::RegistryStore &store);
// Adds `key` under the value `name`; false when the store cannot be written.
bool AddExtraUpdateKey(platform::RegistryStore &store, const std::string &name,
                       const PublicKey &key);
// Built-in keys first, then the extra ones.
std::vector<PublicKey> TrustedUpdateKeys(platform::RegistryStore &store);

}  // namespace trawler::update
