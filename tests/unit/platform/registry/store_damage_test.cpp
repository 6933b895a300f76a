// A damaged hive is found when the store opens it, told with SQLite's reason, left exactly
// as it is, and replaced only when asked (a fresh hive or the last backup), the damaged
// file kept aside. A running program learns from the change count that another one wrote.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/registry.h"
#include "scratch_dir.h"
#include "testlib/store_damage.h"

using namespace trawler::platform;
using trawler::testsupport::kStoreDamages;
using trawler::testsupport::StoreDamage;

namespace {

// The key path that every test here fills, reads and writes.
constexpr const char *kKey = "\\Software\\Oxbow\\Trawler\\Defaults";

// Reads the whole file in binary mode, so damaged bytes compare byte for byte.
std::string ReadAll(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteAll(const std::filesystem::path &file, const std::string &bytes) {
  // The temporary stream flushes and closes at the end of this statement, before the next step
  // reads the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A hive of a few dozen pages, closed (so the file holds everything).
void FillHive(const std::filesystem::path &dir) {
  // The store and key are destroyed on return, which closes the hive. One key plus 30 keys of 20
  // values of 120 bytes each come to roughly 72,000 bytes, enough for the check of more than ten
  // 4096-byte pages.
  RegistryStore store(dir);
  RegKey key(store);
  ASSERT_TRUE(key.OpenKey(kKey, true));
  ASSERT_TRUE(key.WriteInteger("Timeout", 45));
  for (int k = 0; k < 30; ++k) {
    ASSERT_TRUE(key.OpenKey(std::string(kKey) + "\\k" + std::to_string(k), true));
    for (int v = 0; v < 20; ++v)
      ASSERT_TRUE(key.WriteString("value" + std::to_string(v), std::string(120, 'a' + v)));
  }
}

// Each kind in kStoreDamages runs on its own fresh folder. The damaged store must report Damaged
// with a reason and refuse every use, leaving the file unchanged and making no backup. ResetHive
// then moves the file aside and starts an empty, usable hive.
TEST(StoreDamage, EachKindIsFoundLeftAloneAndKeptAsideOnlyWhenAsked) {
  for (const StoreDamage &damage : kStoreDamages) {
    SCOPED_TRACE(damage.Name);
    ScratchDir dir;
    FillHive(dir.Path());
    const auto file = dir.Path() / "current_user.db";
    ASSERT_GT(ReadAll(file).size(), 10u * 4096);
    const std::string damaged = damage.Apply(ReadAll(file));
    WriteAll(file, damaged);

    {
      RegistryStore store(dir.Path());
      EXPECT_EQ(store.Check(Hive::CurrentUser), HiveState::Damaged);
      EXPECT_FALSE(store.Problem(Hive::CurrentUser).empty());
      // Nothing reads as defaults and nothing is written: every use fails.
      RegKey key(store);
      EXPECT_FALSE(key.OpenKey(kKey, false));
      EXPECT_FALSE(key.OpenKey("\\Software\\New", true));
      EXPECT_FALSE(key.WriteInteger("Timeout", 30));
      EXPECT_FALSE(RegistryBatch(store).Active());
      EXPECT_FALSE(store.Backup(Hive::CurrentUser)) << "a damaged store is never copied";
      EXPECT_EQ(store.Check(Hive::CurrentUser), HiveState::Damaged) << "asked again";
    }
    EXPECT_EQ(ReadAll(file), damaged);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "current_user.db.backup"));

    RegistryStore store(dir.Path());
    ASSERT_EQ(store.Check(Hive::CurrentUser), HiveState::Damaged);
    const std::filesystem::path aside = store.ResetHive(Hive::CurrentUser);
    ASSERT_FALSE(aside.empty()) << store.Problem(Hive::CurrentUser);
    EXPECT_EQ(aside.parent_path(), dir.Path());
    // rfind with position 0 matches only at the start, so this checks that the file name begins
    // with the prefix.
    EXPECT_EQ(aside.filename().string().rfind("current_user.db.damaged-", 0), 0u) << aside;
    EXPECT_EQ(ReadAll(aside), damaged);
    EXPECT_EQ(store.Check(Hive::CurrentUser), HiveState::Usable);
    RegKey key(store);
    // A fresh hive has no keys, so opening without create fails, while opening with create
    // succeeds.
    EXPECT_FALSE(key.OpenKey(kKey, false)) << "the fresh store starts empty";
    EXPECT_TRUE(key.OpenKey(kKey, true));
    EXPECT_TRUE(key.WriteInteger("Timeout", 60));
  }
}

// The backup is taken before Timeout becomes 99, so reading 45 after the restore proves the copy
// was used and not the damaged file. The second damage kind is used, so kStoreDamages needs at
// least two entries.
TEST(StoreDamage, TheBackupOfTheLastGoodStoreCanBeRestored) {
  ScratchDir dir;
  FillHive(dir.Path());
  {
    RegistryStore store(dir.Path());
    ASSERT_TRUE(store.Backup(Hive::CurrentUser)) << store.Problem(Hive::CurrentUser);
    struct stat st;
    ASSERT_EQ(::stat(store.BackupFile(Hive::CurrentUser).c_str(), &st), 0);
    // Only the permission bits are compared, and they must be owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the copy holds what the store holds";
    RegKey key(store);
    ASSERT_TRUE(key.OpenKey(kKey, false));
    ASSERT_TRUE(key.WriteInteger("Timeout", 99));  // after the copy: not in it
  }
  const auto file = dir.Path() / "current_user.db";
  WriteAll(file, kStoreDamages[1].Apply(ReadAll(file)));

  RegistryStore store(dir.Path());
  ASSERT_EQ(store.Check(Hive::CurrentUser), HiveState::Damaged);
  // RestoreBackup returns the path of the damaged file it set aside; an empty path means it failed
  // and Problem gives the reason.
  const std::filesystem::path aside = store.RestoreBackup(Hive::CurrentUser);
  ASSERT_FALSE(aside.empty()) << store.Problem(Hive::CurrentUser);
  EXPECT_TRUE(std::filesystem::exists(aside));
  RegKey key(store);
  ASSERT_TRUE(key.OpenKey(kKey, false));
  EXPECT_EQ(key.ReadInteger("Timeout"), 45);
  EXPECT_TRUE(key.WriteInteger("Timeout", 50));
  EXPECT_TRUE(std::filesystem::exists(store.BackupFile(Hive::CurrentUser))) << "kept";
}

// Ten rounds each start three forked children on one new folder, so they race to create the hive.
// A child exits 0 only if the hive is Usable and it could create the key and write to it.
TEST(StoreDamage, ProgramsStartingTogetherOnANewProfileNeverSeeAHalfMadeStore) {
  for (int round = 0; round < 10; ++round) {
    ScratchDir dir;
    pid_t children[3];
    for (pid_t &child : children) {
      child = ::fork();
      if (child == 0) {
        RegistryStore store(dir.Path());
        RegKey key(store);
        const bool ok = store.Check(Hive::CurrentUser) == HiveState::Usable &&
                        key.OpenKey(kKey, true) && key.WriteInteger("Timeout", 45);
        ::_exit(ok ? 0 : 1);
      }
    }
    for (pid_t child : children) {
      int status = 0;
      // Each child is waited for by its pid, and only a normal exit with status 0 counts as
      // success.
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
  }
}

// Two stores share one folder. The count seen by mine stays the same after its own write and moves
// after the other store writes, and it starts at zero or above.
TEST(StoreChanges, TheCountMovesWhenAnotherProgramWrites) {
  ScratchDir dir;
  RegistryStore mine(dir.Path()), theirs(dir.Path());
  RegKey myKey(mine), theirKey(theirs);
  ASSERT_TRUE(myKey.OpenKey(kKey, true));
  const std::int64_t first = mine.ChangeCount(Hive::CurrentUser);
  ASSERT_GE(first, 0);
  ASSERT_TRUE(myKey.WriteInteger("Timeout", 45));
  EXPECT_EQ(mine.ChangeCount(Hive::CurrentUser), first) << "its own writes do not count";
  ASSERT_TRUE(theirKey.OpenKey(kKey, false));
  ASSERT_TRUE(theirKey.WriteInteger("Timeout", 46));
  EXPECT_NE(mine.ChangeCount(Hive::CurrentUser), first);
}

}  // namespace
