/*
 * Collects the public keys that update signatures are checked against. At most one comes from the
 * build's configured key text; further keys come from string values under kUpdateKeysKey, read
 * through a RegKey on the given store.
 */
#include "support/update/update_keys.h"

#include "platform/registry.h"

namespace trawler::update {

std::vector<PublicKey> ConfiguredUpdateKeys(std::string_view text) {
  std::vector<PublicKey> keys;
  // A text that does not parse gives an empty list rather than an error.
  if (auto key = ParsePublicKey(text)) keys.push_back(*key);
  return keys;
}

std::vector<PublicKey> BuiltInUpdateKeys() {
  // Given when the build is configured; the secret half never comes near the sources.
  return ConfiguredUpdateKeys(TRAWLER_UPDATE_PUBLIC_KEY);
}

std::vector<PublicKey> ReadExtraUpdateKeys(platform::RegistryStore &store) {
  std::vector<PublicKey> keys;
  platform::RegKey reg(store);
  // A store without the key simply has no extra keys.
  if (!reg.OpenKeyReadOnly(kUpdateKeysKey)) return keys;
  // Values that cannot be read as strings or do not parse are skipped, and duplicates of the
  // built-in key are kept.
  for (const std::string &name : reg.GetValueNames())
    if (auto text = reg.ReadString(name))
      if (auto key = ParsePublicKey(*text)) keys.push_back(*key);
  return keys;
}

bool AddExtraUpdateKey(platform::RegistryStore &store, const std::string &name,
                       const PublicKey &key) {
  platform::RegKey reg(store);
  return reg.OpenKey(kUpdateKeysKey, true) && reg.WriteString(name, PublicKeyText(key));
}

std::vector<PublicKey> TrustedUpdateKeys(platform::RegistryStore &store) {
  std::vector<PublicKey> keys = BuiltInUpdateKeys();
  for (const PublicKey &key : ReadExtraUpdateKeys(store)) keys.push_back(key);
  return keys;
}

}  // namespace trawler::update
