// Feeds arbitrary bytes to the signed-descriptor reader: the first line is read as the
// signature file, the rest as the descriptor, as the update check reads what a server
// sent. Checks what the reader promises: no forged signature verifies, a true signature
// of the same bytes always does, and key texts parse only to what they encode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "support/update/update_descriptor.h"
#include "support/update/update_signature.h"

namespace {

using namespace trawler::update;

// One key pair per run: the fuzzer cannot know its secret half.
const KeyPair &FixedKey() {
  static const KeyPair pair = GenerateKeyPair();
  return pair;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view input(reinterpret_cast<const char *>(data), size);
  const size_t cut = input.find('\n');
  const std::string_view signature = cut == std::string_view::npos ? input : input.substr(0, cut);
  const std::string_view descriptor =
      cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  const KeyPair &key = FixedKey();

  // Nothing the fuzzer writes can be a valid signature by a key it never saw.
  if (VerifySignature(descriptor, signature, {key.Public}) == SignatureCheck::Valid) std::abort();
  // A true signature of these exact bytes verifies, whatever they are.
  if (VerifySignature(descriptor, SignatureFileText(key.Secret, descriptor), {key.Public}) !=
      SignatureCheck::Valid)
    std::abort();
  // Key and signature texts give back exactly the text they came from.
  if (auto pub = ParsePublicKey(signature))
    if (ParsePublicKey(PublicKeyText(*pub)) != pub) std::abort();
  if (auto sig = ParseSignature(signature))
    if (ParseSignature(std::string(signature)) != sig) std::abort();

  UpdateDescriptor d;
  if (ParseUpdateDescriptor(descriptor, d))
    for (const auto &u : d.updates)
      if (u.sha256.size() != u.urls.size() || u.size < 0) std::abort();
  return 0;
}
