#include "support/update/update_keys.h"

#include "platform/registry.h"

namespace trawler::update {

namespace {

// The project's update signing keys. Only public halves live here; the secret
// key that signs releases is kept off this repository (see README.md).
constexpr const char *kBuiltInKeys[] = {
    "ByQc9RM9kidpNTs7a1aW4X0f70GljwJlZkWtylv+NxM=",
};

}  // namespace

std::vector<PublicKey> BuiltInUpdateKeys() {
  std::vector<PublicKey> keys;
  for (const char *text : kBuiltInKeys)
    if (auto key = ParsePublicKey(text)) keys.push_back(*key);
  return keys;
}

std::vector<PublicKey> ReadExtraUpdateKeys(platform::RegistryStore &store) {
  std::vector<PublicKey> keys;
  platform::RegKey reg(store);
  if (!reg.OpenKeyReadOnly(kUpdateKeysKey)) return keys;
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
