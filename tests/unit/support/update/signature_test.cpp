/*
 * Checks the update signing helpers. A table of message, signature text and trusted key list is
 * run through VerifySignature, and each row names the SignatureCheck result it must give. Key
 * pairs are generated fresh for each test, so no fixed key material appears. Key texts must
 * round-trip through their parsers and be rejected by the parser of the other kind.
 * ConfiguredUpdateKeys must yield a key only for text that parses as a public key.
 */
#include <gtest/gtest.h>

#include "support/update/update_keys.h"
#include "support/update/update_signature.h"

using namespace trawler::update;

namespace {

TEST(UpdateSignature, VerifiesOnlyTheSignedBytesWithATrustedKey) {
  const KeyPair signer = GenerateKeyPair();
  // A second, unrelated pair gives a key that must not verify the signer's signature, and an extra
  // entry that a trusted list may hold alongside the right key.
  const KeyPair other = GenerateKeyPair();
  const std::string message = "<main><general/></main>\n";
  // The signature text covers exactly these bytes; each row changes only one of message, signature
  // text or key list.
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
  // Whitespace around the signature text is tolerated and blank text counts as Missing. Truncated,
  // doubled, URL-safe-alphabet or over-kMaxSignatureFileBytes text counts as Malformed. A
  // well-formed signature that no listed key verifies is Untrusted, even when the message differs
  // by only one trailing byte.
  for (const auto &c : cases)
    EXPECT_EQ(VerifySignature(c.message, c.signature, c.keys), c.expected) << c.label;
}

TEST(UpdateSignature, KeyTextsRoundTripAndTheSecretKnowsItsPublicHalf) {
  const KeyPair pair = GenerateKeyPair();
  // Each text form parses back to an equal key, and the public half derived from the secret equals
  // the generated public key.
  EXPECT_EQ(ParsePublicKey(PublicKeyText(pair.Public)), pair.Public);
  EXPECT_EQ(ParseSecretKey(SecretKeyText(pair.Secret)), pair.Secret);
  EXPECT_EQ(PublicKeyOf(pair.Secret), pair.Public);
  // A secret key's text is not taken as a public key, nor the reverse, so the two text forms can
  // be told apart.
  EXPECT_FALSE(ParsePublicKey(SecretKeyText(pair.Secret)));
  EXPECT_FALSE(ParseSecretKey(PublicKeyText(pair.Public)));
}

TEST(UpdateKeys, TheConfiguredKeyIsTrustedWhenItIsAKey) {
  const KeyPair pair = GenerateKeyPair();
  const std::string text = PublicKeyText(pair.Public);
  struct Case {
    const char *label;
    std::string configured;
    std::vector<PublicKey> expected;
  } cases[] = {
      {"a key", text, {pair.Public}},
      {"none configured", "", {}},
      {"a secret key", SecretKeyText(pair.Secret), {}},
      {"cut short", text.substr(0, 40), {}},
      {"not base64", "not a key at all, not a key at all, not a k=", {}},
  };
  // Text that does not parse as a public key, including empty text and a secret key's text, gives
  // an empty list rather than an error.
  for (const Case &c : cases) EXPECT_EQ(ConfiguredUpdateKeys(c.configured), c.expected) << c.label;
}

// The sources hold no key: a build trusts the key it was configured with, or none.
TEST(UpdateKeys, TheProgramTrustsTheKeyOfItsConfiguration) {
  // The expected list comes from parsing the same configured text, so this holds whether that text
  // is a key or not.
  EXPECT_EQ(BuiltInUpdateKeys(), ConfiguredUpdateKeys(TRAWLER_TEST_UPDATE_PUBLIC_KEY));
}

}  // namespace
