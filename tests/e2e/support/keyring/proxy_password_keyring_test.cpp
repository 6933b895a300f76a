// The proxy password in the desktop's keyring: a real gnome-keyring-daemon on a private
// session bus (dbus-run-session) when both are installed, and the user-only store when no
// Secret Service answers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry.h"
#include "platform/secret_service.h"
#include "support/settings/defaults_list.h"
#include "support/settings/program_key.h"
#include "testlib/scratch_store.h"

namespace {

using namespace trawler;
namespace fs = std::filesystem;

// This variable is set only for the child run that RealKeyring.SessionTests starts, and its
// presence decides which tests run in a given process.
constexpr const char *kSessionFlag = "TRAWLER_KEYRING_SESSION";

// The password as the store itself holds it.
std::string StoredPassword(platform::RegistryStore &store) {
  // Marker strings stand in for a missing key or value, so an empty result means the value exists
  // and is empty.
  platform::RegKey key(store);
  if (!key.OpenKey(settings::kWaymarkKey, false)) return "<no key>";
  return key.ReadString("ProxyPassword").value_or("<no value>");
}

bool OnPath(const char *program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  // The shell's command -v succeeds only when the program is found on PATH, so std::system returns
  // 0 only then.
  return std::system(command.c_str()) == 0;
}

class KeyringSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // These tests need the private keyring session and skip in an ordinary run; there they are
    // reached only through RealKeyring.SessionTests.
    if (!std::getenv(kSessionFlag)) GTEST_SKIP() << "runs inside RealKeyring.SessionTests";
  }
  ScratchStore scratch;
};

TEST_F(KeyringSession, SavedPasswordGoesToTheKeyringAndLeavesTheStoreEmpty) {
  const platform::SecretService keyring(scratch.Path().string());
  ASSERT_TRUE(keyring.Available());
  settings::tDefaultsList edited;
  edited.Secrets = &keyring;
  edited.Load(scratch.Store());
  edited.ProxyPassword = "pässword 1";
  ASSERT_TRUE(edited.Save(scratch.Store()));
  // The store keeps an empty ProxyPassword value while the keyring holds the real one, and Load
  // reads it back from the keyring.
  EXPECT_EQ(StoredPassword(scratch.Store()), "");
  EXPECT_EQ(keyring.Lookup("ProxyPassword"), std::optional<std::string>("pässword 1"));

  settings::tDefaultsList read;
  read.Secrets = &keyring;
  read.Load(scratch.Store());
  EXPECT_EQ(read.ProxyPassword, "pässword 1");

  // An emptied password is gone from the keyring too.
  read.ProxyPassword.clear();
  ASSERT_TRUE(read.Save(scratch.Store()));
  // An absent entry reads back as an empty string rather than nullopt, as the fresh profile in the
  // next test also shows.
  EXPECT_EQ(keyring.Lookup("ProxyPassword"), std::optional<std::string>(""));
}

TEST_F(KeyringSession, APasswordLeftInTheStoreMovesToTheKeyringOnce) {
  {
    // With no Secrets set, Save writes the password into the store itself, which is the state the
    // keyring-enabled Load then has to move.
    settings::tDefaultsList before;  // a run without a keyring
    before.Load(scratch.Store());
    before.ProxyPassword = "old secret";
    ASSERT_TRUE(before.Save(scratch.Store()));
  }
  ASSERT_EQ(StoredPassword(scratch.Store()), "old secret");
  const platform::SecretService keyring(scratch.Path().string());
  settings::tDefaultsList moved;
  moved.Secrets = &keyring;
  // Loading with a keyring returns the old password, moves it into the keyring and empties the
  // store's value, so a later Load finds nothing left to move.
  moved.Load(scratch.Store());
  EXPECT_EQ(moved.ProxyPassword, "old secret");
  EXPECT_EQ(StoredPassword(scratch.Store()), "");
  EXPECT_EQ(keyring.Lookup("ProxyPassword"), std::optional<std::string>("old secret"));

  // Another profile has a keyring entry of its own.
  ScratchStore other;
  // A SecretService built on a different scratch path sees none of the first profile's entry.
  const platform::SecretService otherKeyring(other.Path().string());
  EXPECT_EQ(otherKeyring.Lookup("ProxyPassword"), std::optional<std::string>(""));
}

// Reruns this same test binary inside dbus-run-session with a freshly unlocked
// gnome-keyring-daemon, limited to the KeyringSession tests, and then checks the child's exit
// status and its log.
TEST(RealKeyring, SessionTests) {
  if (std::getenv(kSessionFlag)) GTEST_SKIP() << "already inside";
  if (!OnPath("dbus-run-session") || !OnPath("gnome-keyring-daemon"))
    GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
  char self[4096] = {};
  // readlink does not add a terminating NUL, so the buffer starts zeroed, at most size minus one
  // bytes are read, and the path is later built from length.
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  // HOME and the XDG folders point into this scratch folder, so the daemon keeps its files away
  // from the user's real keyring.
  ScratchStore home;  // the keyring's files go to a home of its own
  // The runtime folder gets mode 700, and eval takes in the variables the daemon prints, including
  // GNOME_KEYRING_PID, which is used to stop it. The child's status is saved before the kill, so
  // the exit code is the tests' own.
  const std::string script =
      "export HOME='" + home.Path().string() + "' XDG_DATA_HOME='" + home.Path().string() +
      "/data' XDG_RUNTIME_DIR='" + home.Path().string() +
      "/run'; mkdir -p \"$XDG_RUNTIME_DIR\";"
      " chmod 700 \"$XDG_RUNTIME_DIR\";"
      " eval \"$(printf test | gnome-keyring-daemon --unlock --components=secrets)\";"
      " " +
      std::string(kSessionFlag) + "=1 '" + std::string(self, std::size_t(length)) +
      "' --gtest_filter='KeyringSession.*'; status=$?;"
      " kill \"$GNOME_KEYRING_PID\" 2>/dev/null; exit $status";
  const std::string command = "dbus-run-session -- sh -c \"" +
                              [&] {
                                std::string escaped;
                                for (char c : script) {
                                  if (c == '"' || c == '$' || c == '\\' || c == '`')
                                    escaped += '\\';
                                  escaped += c;
                                }
                                return escaped;
                              }() +
                              "\" > '" + (home.Path() / "log").string() + "' 2>&1";
  // std::system returns a wait status, hence WIFEXITED and WEXITSTATUS below.
  const int status = std::system(command.c_str());
  std::string log;
  {
    FILE *f = std::fopen((home.Path() / "log").c_str(), "r");
    char buffer[4096];
    while (f && std::fgets(buffer, sizeof buffer, f)) log += buffer;
    if (f) std::fclose(f);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  // Exactly two tests must pass, so a filter that matched fewer KeyringSession tests, or none,
  // fails here even when the exit code is 0.
  EXPECT_NE(log.find("[  PASSED  ] 2 tests"), std::string::npos) << log;
  if (std::getenv("TRAWLER_SHOW_KEYRING_LOG")) std::printf("%s", log.c_str());
}

// With DBUS_SESSION_BUS_ADDRESS unset no Secret Service answers, so Available is false and Save
// keeps the password in the store. The variable is restored at the end only if it was set before.
TEST(NoKeyring, ThePasswordStaysInTheUserOnlyStore) {
  const char *bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string saved = bus ? bus : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ScratchStore scratch;
  const platform::SecretService keyring(scratch.Path().string());
  EXPECT_FALSE(keyring.Available());
  settings::tDefaultsList list;
  list.Secrets = &keyring;
  list.Load(scratch.Store());
  list.ProxyPassword = "kept here";
  ASSERT_TRUE(list.Save(scratch.Store()));
  EXPECT_EQ(StoredPassword(scratch.Store()), "kept here");
  settings::tDefaultsList read;
  read.Secrets = &keyring;
  read.Load(scratch.Store());
  EXPECT_EQ(read.ProxyPassword, "kept here");
  if (bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
}

}  // namespace
