/*
 * Runs trawler-sign's commands. RunSignTool matches the first argument against a table of command
 * names and argument counts and hands the whole argument list to the matching handler. Each
 * handler reads its files, calls the update library for keys, signatures and checksums, and prints
 * its result to out or a reason to err. Handlers index args from 1 and rely on RunSignTool's count
 * check for those indexes to exist.
 */
#include "app/sign/sign_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/registry.h"
#include "support/update/sha256.h"
#include "support/update/update_keys.h"
#include "support/update/update_signature.h"

namespace trawler::sign {

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes. It fails only when the file cannot be opened or the stream went
// bad, so an empty file succeeds with empty content.
bool ReadFile(const fs::path &file, std::string &content) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  content = s.str();
  return !in.bad();
}

// A new file readable by its owner alone; never replaces an existing one.
bool WriteSecretFile(const fs::path &file, const std::string &content) {
  // O_EXCL makes the open fail when the path exists, and 0600 gives the new file owner-only read
  // and write.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A short write counts as failure. fsync and close are called before the && so they run even
  // after a failed write, and the descriptor is always closed.
  bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  // A partly written secret file is not left behind.
  if (!ok) fs::remove(file);
  return ok;
}

int KeyGen(const std::vector<std::string> &a, std::ostream &out, std::ostream &err) {
  const fs::path secret = a[1], pub = a[2];
  std::error_code ec;
  if (fs::exists(secret, ec) || fs::exists(pub, ec)) {
    err << "trawler-sign: " << (fs::exists(secret, ec) ? secret : pub).string()
        << " exists already; a key is never overwritten\n";
    return 1;
  }
  const update::KeyPair pair = update::GenerateKeyPair();
  // The secret key is written first with an exclusive create; the public key is replaced
  // atomically.
  if (!WriteSecretFile(secret, update::SecretKeyText(pair.Secret) + "\n")) {
    err << "trawler-sign: cannot write " << secret.string() << "\n";
    return 1;
  }
  if (!platform::WriteFileAtomically(pub, update::PublicKeyText(pair.Public) + "\n")) {
    err << "trawler-sign: cannot write " << pub.string() << "\n";
    return 1;
  }
  out << update::PublicKeyText(pair.Public) << "\n";
  return 0;
}

// a[1] is the secret key file and a[2] the descriptor; the signature goes to a[2] + ".sig",
// replacing an existing one atomically, and that path is printed.
int Sign(const std::vector<std::string> &a, std::ostream &out, std::ostream &err) {
  std::string keyText, message;
  if (!ReadFile(a[1], keyText)) {
    err << "trawler-sign: cannot read " << a[1] << "\n";
    return 1;
  }
  const auto key = update::ParseSecretKey(keyText);
  if (!key) {
    err << "trawler-sign: " << a[1] << " holds no secret key\n";
    return 1;
  }
  if (!ReadFile(a[2], message)) {
    err << "trawler-sign: cannot read " << a[2] << "\n";
    return 1;
  }
  const std::string sigFile = a[2] + ".sig";
  if (!platform::WriteFileAtomically(sigFile, update::SignatureFileText(*key, message))) {
    err << "trawler-sign: cannot write " << sigFile << "\n";
    return 1;
  }
  out << sigFile << "\n";
  return 0;
}

int Verify(const std::vector<std::string> &a, std::ostream &out, std::ostream &err) {
  std::string keyText = a[1], message, signature;
  std::error_code ec;
  // keyText starts as the argument itself and is replaced by the file's content only when a[1]
  // names a regular file, so the key may be given inline or as a file.
  if (fs::is_regular_file(a[1], ec) && !ReadFile(a[1], keyText)) {
    err << "trawler-sign: cannot read " << a[1] << "\n";
    return 1;
  }
  const auto key = update::ParsePublicKey(keyText);
  if (!key) {
    err << "trawler-sign: " << a[1] << " is not a public key\n";
    return 1;
  }
  if (!ReadFile(a[2], message)) {
    err << "trawler-sign: cannot read " << a[2] << "\n";
    return 1;
  }
  // The read's result is ignored: a missing .sig leaves signature empty, and the check's verdict
  // is what gets reported.
  ReadFile(a[2] + ".sig", signature);
  const update::SignatureCheck check = update::VerifySignature(message, signature, {*key});
  // Any verdict but Valid exits with 1 and the verdict's text on err.
  if (check != update::SignatureCheck::Valid) {
    err << "trawler-sign: " << a[2] << ": " << update::SignatureCheckText(check) << "\n";
    return 1;
  }
  out << a[2] << ": " << update::SignatureCheckText(check) << "\n";
  return 0;
}

// Adds a public key to the keys a Trawler profile trusts (for a test server of one's own).
int Trust(const std::vector<std::string> &a, std::ostream &out, std::ostream &err) {
  // a[1] is the name the key is stored under; a[2] is key text or a key file, read by the same
  // rule as in Verify.
  std::string keyText = a[2];
  std::error_code ec;
  if (fs::is_regular_file(a[2], ec) && !ReadFile(a[2], keyText)) {
    err << "trawler-sign: cannot read " << a[2] << "\n";
    return 1;
  }
  const auto key = update::ParsePublicKey(keyText);
  if (!key) {
    err << "trawler-sign: " << a[2] << " is not a public key\n";
    return 1;
  }
  // The optional fourth argument picks a profile folder; without it the default store is used.
  std::unique_ptr<platform::RegistryStore> store =
      a.size() > 3 ? std::make_unique<platform::RegistryStore>(a[3])
                   : std::make_unique<platform::RegistryStore>();
  if (!update::AddExtraUpdateKey(*store, a[1], *key)) {
    err << "trawler-sign: cannot write to the settings store in " << store->Directory().string()
        << "\n";
    return 1;
  }
  out << "trusted " << a[1] << " in " << store->Directory().string() << "\n";
  return 0;
}

int Checksum(const std::vector<std::string> &a, std::ostream &out, std::ostream &err) {
  std::error_code ec;
  const auto size = fs::file_size(a[1], ec);
  // When the size cannot be read, the file is not hashed, and the empty sum reports it as
  // unreadable.
  const std::string sum = ec ? std::string() : update::Sha256HexOfFile(a[1]);
  if (sum.empty()) {
    err << "trawler-sign: cannot read " << a[1] << "\n";
    return 1;
  }
  out << "<sha256>" << sum << "</sha256><size>" << size << "</size>\n";
  return 0;
}

}  // namespace

const char *SignHelpText() {
  return "Usage: trawler-sign COMMAND ...\n"
         "Signs update lists (twlver.xml) for Trawler's web update.\n"
         "\n"
         "  keygen SECRET-FILE PUBLIC-FILE  make a key pair; the secret key file is made\n"
         "                                  readable by you alone; prints the public key\n"
         "  sign SECRET-FILE DESCRIPTOR     write DESCRIPTOR.sig beside DESCRIPTOR\n"
         "  verify PUBLIC-KEY DESCRIPTOR    check DESCRIPTOR.sig (the key as text or a file)\n"
         "  checksum PACKAGE                print the package's <sha256> and <size> elements\n"
         "  trust NAME PUBLIC-KEY [PROFILE-DIR]\n"
         "                                  make a Trawler settings store (default: yours)\n"
         "                                  trust the key as well as the built-in ones\n"
         "  --help                          this text\n"
         "\n"
         "Exit codes: 0 done, 1 failed, 2 usage error.\n";
}

int RunSignTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
  struct Command {
    const char *name;
    // arguments is the count required after the command name; optional is how many more may
    // follow.
    size_t arguments, optional;
    int (*run)(const std::vector<std::string> &, std::ostream &, std::ostream &);
  };
  static const Command kCommands[] = {{"keygen", 2, 0, KeyGen},
                                      {"sign", 2, 0, Sign},
                                      {"verify", 2, 0, Verify},
                                      {"checksum", 1, 0, Checksum},
                                      {"trust", 2, 1, Trust}};
  // --help is answered only when it stands alone; "--help x" falls through to the usage error.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << SignHelpText();
    return 0;
  }
  for (const Command &c : kCommands)
    if (!args.empty() && args[0] == c.name) {
      // e.g. "trust N K" has size 3, which lies between 2 + 1 and 2 + 1 + 1, so it runs; "trust N"
      // has size 2, and the break leads to the help text on err and exit code 2.
      if (args.size() < c.arguments + 1 || args.size() > c.arguments + c.optional + 1) break;
      return c.run(args, out, err);
    }
  err << SignHelpText();
  return 2;
}

}  // namespace trawler::sign
