/*
 * Converts Ed25519 keys and detached signatures to and from one line of standard base64, makes and
 * derives keys, signs messages and checks a signature file against trusted public keys, all
 * through libsodium, which EnsureSodium readies before every use. VerifySignature trims and bounds
 * the file text, decodes it through ParseSignature, then tries the trusted keys in list order and
 * stops at the first that verifies.
 */
#include "support/update/update_signature.h"

#include <sodium.h>

#include "support/update/sodium_init.h"

namespace trawler::update {

namespace {

// Strips every byte at or below the space character, line breaks included, from both ends; an
// all-blank text becomes empty.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Exactly N bytes from one line of standard base64, or nothing.
template <std::size_t N>
std::optional<std::array<unsigned char, N>> Decode(std::string_view text) {
  EnsureSodium();
  // Trimming first keeps the line break that ends a signature file out of the length limit.
  text = Trimmed(text);
  // Base64 of N bytes is never longer than this; anything longer is refused
  // before libsodium sees it.
  if (text.empty() || text.size() > (N + 2) / 3 * 4) return std::nullopt;
  std::array<unsigned char, N> out{};
  size_t length = 0;
  const char *end = nullptr;
  // A stray character stops decoding early and leaves end short of the text's end, and a shorter
  // text yields fewer than N bytes; both are refused.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length != N || end != text.data() + text.size())
    return std::nullopt;
  return out;
}

template <std::size_t N>
std::string Encode(const std::array<unsigned char, N> &bytes) {
  EnsureSodium();
  // The encoded length counts a terminating NUL, which the resize below cuts off: for 32 bytes
  // there are 45 bytes of room and 44 characters kept.
  std::string out(sodium_base64_ENCODED_LEN(N, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.find('\0'));
  return out;
}

}  // namespace

static_assert(crypto_sign_PUBLICKEYBYTES == std::tuple_size_v<PublicKey>);
static_assert(crypto_sign_SECRETKEYBYTES == std::tuple_size_v<SecretKey>);
static_assert(crypto_sign_BYTES == std::tuple_size_v<Signature>);

std::optional<PublicKey> ParsePublicKey(std::string_view text) { return Decode<32>(text); }
std::optional<SecretKey> ParseSecretKey(std::string_view text) { return Decode<64>(text); }
std::optional<Signature> ParseSignature(std::string_view text) { return Decode<64>(text); }

std::string PublicKeyText(const PublicKey &key) { return Encode(key); }
std::string SecretKeyText(const SecretKey &key) { return Encode(key); }

KeyPair GenerateKeyPair() {
  EnsureSodium();
  KeyPair pair;
  crypto_sign_keypair(pair.Public.data(), pair.Secret.data());
  return pair;
}

PublicKey PublicKeyOf(const SecretKey &key) {
  EnsureSodium();
  PublicKey out{};
  crypto_sign_ed25519_sk_to_pk(out.data(), key.data());
  return out;
}

// Signs the message's exact bytes; the line break added after the base64 is dropped again by
// trimming when the file is checked.
std::string SignatureFileText(const SecretKey &key, std::string_view message) {
  EnsureSodium();
  Signature sig{};
  crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const unsigned char *>(message.data()),
                       message.size(), key.data());
  return Encode(sig) + "\n";
}

SignatureCheck VerifySignature(std::string_view message, std::string_view signatureFile,
                               const std::vector<PublicKey> &trustedKeys) {
  EnsureSodium();
  // The order of the tests sets the reported reason: NoKeys comes only after a signature decodes,
  // so a broken file with no keys reads Malformed.
  if (Trimmed(signatureFile).empty()) return SignatureCheck::Missing;
  if (signatureFile.size() > kMaxSignatureFileBytes) return SignatureCheck::Malformed;
  const std::optional<Signature> sig = ParseSignature(signatureFile);
  if (!sig) return SignatureCheck::Malformed;
  if (trustedKeys.empty()) return SignatureCheck::NoKeys;
  for (const PublicKey &key : trustedKeys)
    if (crypto_sign_verify_detached(sig->data(),
                                    reinterpret_cast<const unsigned char *>(message.data()),
                                    message.size(), key.data()) == 0)
      return SignatureCheck::Valid;
  return SignatureCheck::Untrusted;
}

std::string SignatureCheckText(SignatureCheck check) {
  switch (check) {
    case SignatureCheck::Valid:
      return "the signature is valid";
    case SignatureCheck::Missing:
      return "the update list has no signature";
    case SignatureCheck::Malformed:
      return "the signature of the update list cannot be read";
    case SignatureCheck::NoKeys:
      return "this program knows no key to check update signatures with";
    case SignatureCheck::Untrusted:
      return "the update list is not signed by a trusted key (it may have been altered)";
  }
  return {};
}

}  // namespace trawler::update
