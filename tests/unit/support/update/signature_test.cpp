#include <gtest/gtest.h>

#include "support/update/update_keys.h"
#include "support/update/update_signature.h"

using namespace trawler::update;

namespace {

TEST(UpdateSignature, VerifiesOnlyTheSignedBytesWithATrustedKey) {
  const KeyPair signer = GenerateKeyPair();
  const KeyPair other = GenerateKeyPair();
  const std::string message = "<main><general/></main>\n";
  const std::string sig = SignatureFileText(signer.Secret, message);
  struct Case {
    const char *label;
    std::string message;
    std::string signature;
    std::vector<PublicKey> keys;
    SignatureCheck expected;
  } cases[] = {
      {"good", message, sig, {signer.Public}, SignatureCheck::Valid},
      {"second key trusted", message, sig, {other.Public, signer.Public}, SignatureCheck::Valid},
      {"line breaks around",
       message,
       "\r\n " + sig + "\r\n",
       {signer.Public},
       SignatureCheck::Valid},
      {"one byte more", message + " ", sig, {signer.Public}, SignatureCheck::Untrusted},
      {"other key", message, sig, {other.Public}, SignatureCheck::Untrusted},
      {"no keys", message, sig, {}, SignatureCheck::NoKeys},
      {"empty", message, " \n", {signer.Public}, SignatureCheck::Missing},
      {"short", message, sig.substr(0, 40), {signer.Public}, SignatureCheck::Malformed},
      {"doubled", message, sig + sig, {signer.Public}, SignatureCheck::Malformed},
      {"url-safe alphabet",
       message,
       "-_" + sig.substr(2),
       {signer.Public},
       SignatureCheck::Malformed},
      {"huge",
       message,
       std::string(kMaxSignatureFileBytes + 1, 'A'),
       {signer.Public},
       SignatureCheck::Malformed},
  };
  for (const auto &c : cases)
    EXPECT_EQ(VerifySignature(c.message, c.signature, c.keys), c.expected) << c.label;
}

TEST(UpdateSignature, KeyTextsRoundTripAndTheSecretKnowsItsPublicHalf) {
  const KeyPair pair = GenerateKeyPair();
  EXPECT_EQ(ParsePublicKey(PublicKeyText(pair.Public)), pair.Public);
  EXPECT_EQ(ParseSecretKey(SecretKeyText(pair.Secret)), pair.Secret);
  EXPECT_EQ(PublicKeyOf(pair.Secret), pair.Public);
  EXPECT_FALSE(ParsePublicKey(SecretKeyText(pair.Secret)));
  EXPECT_FALSE(ParseSecretKey(PublicKeyText(pair.Public)));
}

TEST(UpdateSignature, TheProgramTrustsItsBuiltInKey) { EXPECT_EQ(BuiltInUpdateKeys().size(), 1u); }

}  // namespace
