#include "support/update/sha256.h"

#include <sodium.h>

#include <array>
#include <fstream>

#include "support/update/sodium_init.h"

namespace trawler::update {

namespace {

std::string Hex(const unsigned char *digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(crypto_hash_sha256_BYTES * 2);
  for (size_t i = 0; i < crypto_hash_sha256_BYTES; ++i) {
    out += kDigits[digest[i] >> 4];
    out += kDigits[digest[i] & 15];
  }
  return out;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  EnsureSodium();
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
  return Hex(digest);
}

std::string Sha256HexOfFile(const std::filesystem::path &file) {
  EnsureSodium();
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  std::array<char, 65536> buffer;
  while (in) {
    in.read(buffer.data(), buffer.size());
    const std::streamsize got = in.gcount();
    if (got > 0)
      crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char *>(buffer.data()),
                                static_cast<unsigned long long>(got));
  }
  if (in.bad()) return {};
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, digest);
  return Hex(digest);
}

}  // namespace trawler::update
