#pragma once

// Detached Ed25519 signatures of the update descriptor. The descriptor
// "twlver.xml" is published with "twlver.xml.sig", which holds the signature
// of the descriptor's exact bytes; the program trusts a descriptor only when
// one of its trusted public keys verifies that signature.
//
// Text forms, each one line of standard base64 (surrounding blanks and line
// breaks are ignored):
//   public key  32 bytes   (44 characters)
//   secret key  64 bytes   (88 characters), libsodium's seed + public key
//   signature   64 bytes   (88 characters)

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trawler::update {

using PublicKey = std::array<unsigned char, 32>;
using SecretKey = std::array<unsigned char, 64>;
using Signature = std::array<unsigned char, 64>;

struct KeyPair {
  PublicKey Public{};
  SecretKey Secret{};
};

// A signature file larger than this is not a signature.
inline constexpr std::size_t kMaxSignatureFileBytes = 4096;

std::optional<PublicKey> ParsePublicKey(std::string_view text);
std::optional<SecretKey> ParseSecretKey(std::string_view text);
std::optional<Signature> ParseSignature(std::string_view text);

std::string PublicKeyText(const PublicKey &key);
std::string SecretKeyText(const SecretKey &key);

KeyPair GenerateKeyPair();
// The public half of a secret key.
PublicKey PublicKeyOf(const SecretKey &key);
// The text of a signature file for `message`, ending with a line break.
std::string SignatureFileText(const SecretKey &key, std::string_view message);

enum class SignatureCheck {
  Valid,
  Missing,    // no signature file, or an empty one
  Malformed,  // not a signature in the text form above
  NoKeys,     // the program trusts no key at all
  Untrusted,  // well-formed, but no trusted key verifies it
};

SignatureCheck VerifySignature(std::string_view message, std::string_view signatureFile,
                               const std::vector<PublicKey> &trustedKeys);

// Why a descriptor was not trusted, in words for the user.
std::string SignatureCheckText(SignatureCheck check);

}  // namespace trawler::update
