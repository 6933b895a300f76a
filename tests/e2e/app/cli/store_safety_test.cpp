// trawler-cli and the settings store when things go wrong: two commands at once keep every
// black-list entry; a damaged store stops every command with exit 1 and stays as it is until
// --reset-store or --restore-backup; a full disk fails with the system's reason and leaves
// nothing half done; a file written again removes what a killed write left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cli_run.h"
#include "platform/registry.h"
#include "results/result_set_file.h"
#include "results/results_list.h"
#include "testlib/store_damage.h"

namespace trawler::cli {
namespace {

namespace fs = std::filesystem;

class StoreSafetyTest : public ::testing::Test {
 protected:
  StoreSafetyTest() {
    // The process id plus a random number keep apart the scratch folders of test processes that
    // run side by side.
    root_ = fs::temp_directory_path() / ("trawler-safety-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::random_device{}()));
    fs::create_directories(root_);
  }
  ~StoreSafetyTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The profile option goes first so every command uses the scratch profile; fileSizeLimit stays 0
  // unless a test wants writes to run into a size limit.
  CliRun Cli(std::vector<std::string> args, rlim_t fileSizeLimit = 0) {
    args.insert(args.begin(), {"--profile", Profile().string()});
    return RunCli(args, root_, fileSizeLimit);
  }
  fs::path Profile() const { return root_ / "profile"; }
  // The store file that the damage and restore tests read and overwrite.
  fs::path Hive() const { return Profile() / "current_user.db"; }

  // Each output line of "blacklist list" is one entry, expected as its state, a tab and the
  // address; a failed listing is recorded but its lines are still returned.
  std::vector<std::string> Listed() {
    const CliRun run = Cli({"blacklist", "list"});
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // A result set of `count` results, each with a description of some length.
  static void WriteSet(const fs::path &file, int count) {
    results::tResultsList list(nullptr);
    for (int i = 0; i < count; ++i) {
      results::tHit hit;
      hit.Url = "http://site" + std::to_string(i) + ".example/page";
      hit.Title = "Result " + std::to_string(i);
      // A 100-character description per result makes the file grow with count: 3000 results carry
      // at least 300000 description bytes.
      hit.Description = std::string(100, 'd');
      hit.Engine = "e1";
      list.AddHit(hit, false);
    }
    results::SaveToFile(list, file.string(), "", true, false, false, "");
  }

  fs::path root_;
};

// The entry added before forking means both writers start from a store that already exists.
TEST_F(StoreSafetyTest, TwoBlackListCommandsAtOnceKeepEveryEntry) {
  ASSERT_EQ(Cli({"blacklist", "add", "first.lan"}).code, 0);
  constexpr int kEach = 40;
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    // The child ends with _exit, so neither gtest nor this fixture's destructor runs in it; that
    // destructor would remove root_ while the parent still needs it.
    if (writers[w] == 0) {
      // Each writer runs its commands with a scratch folder of its own.
      const fs::path scratch = root_ / ("w" + std::to_string(w));
      fs::create_directories(scratch);
      int failed = 0;
      for (int i = 0; i < kEach; ++i) {
        const std::string url = "w" + std::to_string(w) + "-" + std::to_string(i) + ".lan";
        // Exit codes are summed, so any failed add makes the child exit 1.
        failed += RunCli({"--profile", Profile().string(), "blacklist", "add", url}, scratch).code;
      }
      ::_exit(failed == 0 ? 0 : 1);
    }
  }
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<std::string> listed = Listed();
  // Two writers times 40 entries plus first.lan gives 81 lines; an add lost between the writers
  // shows as fewer.
  EXPECT_EQ(listed.size(), 2u * kEach + 1);
  // The entry written before the writers started stays first in the listing.
  EXPECT_EQ(listed.front(), "on\tfirst.lan");
  std::sort(listed.begin(), listed.end());
  // After sorting, std::unique returns end only when no two neighbouring lines are equal.
  EXPECT_EQ(std::unique(listed.begin(), listed.end()), listed.end()) << "no entry twice";
}

// Every command that reads or writes settings stops: none prints defaults as the user's,
// none reports a write it did not make.
TEST_F(StoreSafetyTest, EachKindOfDamageStopsEveryCommandUntilTheUserDecides) {
  for (const testsupport::StoreDamage &damage : testsupport::kStoreDamages) {
    SCOPED_TRACE(damage.Name);
    // Each kind of damage starts from a new profile, so the previous round's reset and kept copy
    // leave nothing behind.
    fs::remove_all(Profile());
    // A Timeout other than the default shows whether a later read prints the user's value or the
    // default.
    ASSERT_EQ(Cli({"config", "set", "Timeout", "45"}).code, 0);
    for (int i = 0; i < 30; ++i)  // a store of many pages, so each kind hits something
      ASSERT_EQ(
          Cli({"blacklist", "add", "h" + std::to_string(i) + ".lan/" + std::string(300, 'p')}).code,
          0);
    // The damage is applied to the store's bytes in memory and the result is written over the
    // file.
    const std::string damaged = damage.Apply(ReadFile(Hive()));
    { std::ofstream(Hive(), std::ios::binary | std::ios::trunc) << damaged; }

    // Reads, writes, a scan of saved sets and a demo search all have to refuse.
    const std::vector<std::vector<std::string>> commands = {
        {"config", "get", "Timeout"},      {"config", "set", "Timeout", "50"},
        {"categories", "add", "Mine"},     {"blacklist", "add", "x.lan"},
        {"saved", "scan", root_.string()}, {"--demo", "search", "fox", "-q"},
    };
    for (const auto &command : commands) {
      const CliRun run = Cli(command);
      EXPECT_EQ(run.code, 1) << command[0] << ": " << run.out;
      EXPECT_NE(run.err.find("is damaged"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("--reset-store"), std::string::npos) << run.err;
    }
    // Byte for byte the same: no refused command wrote to the file.
    EXPECT_EQ(ReadFile(Hive()), damaged) << "never written";

    const CliRun reset = Cli({"--reset-store", "config", "get", "Timeout"});
    EXPECT_EQ(reset.code, 0) << reset.err;
    // 30, not 45: the reset starts an empty store, so the value set earlier is gone.
    EXPECT_EQ(reset.out, "30\n");
    EXPECT_NE(reset.err.find("was kept as"), std::string::npos) << reset.err;
    // The damaged file is kept beside the store under a name with the "damaged-" prefix; a "-wal"
    // file with that prefix is left out of the count.
    std::vector<fs::path> aside;
    for (const auto &entry : fs::directory_iterator(Profile()))
      if (const std::string name = entry.path().filename().string();
          name.rfind("current_user.db.damaged-", 0) == 0 && !name.ends_with("-wal"))
        aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside.front()), damaged);
    // After the reset the plain command works again without the flag.
    EXPECT_EQ(Cli({"config", "get", "Timeout"}).out, "30\n");
  }
}

TEST_F(StoreSafetyTest, RestoreBackupGoesBackToTheLastGoodCopy) {
  ASSERT_EQ(Cli({"config", "set", "Timeout", "45"}).code, 0);
  {
    // The store is opened in its own scope so it is closed before the next command opens the
    // profile.
    platform::RegistryStore store(Profile());
    ASSERT_TRUE(store.Backup(platform::Hive::CurrentUser));
  }
  // This value is written after the backup, so the restored store is expected to give 45, not 50.
  ASSERT_EQ(Cli({"config", "set", "Timeout", "50"}).code, 0);
  { std::ofstream(Hive(), std::ios::binary | std::ios::trunc) << "scribbled over"; }
  // The store now holds text that is no store at all, so a plain read refuses and names
  // --restore-backup.
  const CliRun refused = Cli({"config", "get", "Timeout"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("--restore-backup"), std::string::npos) << refused.err;
  const CliRun restored = Cli({"--restore-backup", "config", "get", "Timeout"});
  EXPECT_EQ(restored.code, 0) << restored.err;
  EXPECT_EQ(restored.out, "45\n");
}

// A file-size limit stands for the full disk: the store's write-ahead log cannot grow. Each
// command fails with exit 1, names the system's reason, and the store holds what it held.
TEST_F(StoreSafetyTest, AFullDiskFailsWithTheReasonAndChangesNothing) {
  ASSERT_EQ(Cli({"config", "set", "Timeout", "45"}).code, 0);
  ASSERT_EQ(Cli({"blacklist", "add", "kept.lan"}).code, 0);
  const std::string big(100000, 'x');  // below the kernel's bound for one argument
  // 64 KiB is well below the 100000-byte values, so writing any one of them has to pass the limit.
  const rlim_t limit = 64 * 1024;
  const struct {
    std::vector<std::string> Command;
    const char *Says;
  } cases[] = {
      {{"config", "set", "IdentifyAs", big}, "could not be written"},
      {{"blacklist", "add", "h://" + big}, "cannot write the black list"},
      {{"categories", "add", big}, "cannot write the category"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Command[0]);
    const CliRun run = Cli(c.Command, limit);
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.err.find(c.Says), std::string::npos) << run.err;
    // "File too large" is the system's text for EFBIG, the error a write past the file-size limit
    // gets.
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  }
  // The value and entry written before the limit survive each failed write.
  EXPECT_EQ(Cli({"config", "get", "Timeout"}).out, "45\n");
  // Only "not the big value" is checked, since IdentifyAs holds some value already before the
  // test.
  EXPECT_NE(Cli({"config", "get", "IdentifyAs"}).out, big + "\n");
  EXPECT_EQ(Listed(), std::vector<std::string>{"on\tkept.lan"});
  // No category named with the run of x's was stored.
  EXPECT_EQ(Cli({"categories", "list"}).out.find("xxxx"), std::string::npos);
}

TEST_F(StoreSafetyTest, ExportsOnAFullDiskSayWhyAndAStaleTemporaryFileGoes) {
  // 3000 results make a set far larger than the 64 KiB limit below, so each output format runs
  // into it.
  WriteSet(root_ / "set.twf", 3000);
  for (const char *out : {"set.csv", "set.htm", "set.json", "copy.twf"}) {
    SCOPED_TRACE(out);
    const CliRun run =
        Cli({"convert", (root_ / "set.twf").string(), (root_ / out).string()}, 64 * 1024);
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    // A failed export leaves nothing under the target name.
    EXPECT_FALSE(fs::exists(root_ / out));
  }

  // What a killed write left beside the target: ours when old, never anything else.
  const fs::path stale = root_ / "copy.twf.Ab12Cd", fresh = root_ / "copy.twf.Zz98Yy",
                 other = root_ / "copy.twf.backup", notOurs = root_ / "copy.twf.Ab12Cd.keep";
  for (const fs::path &file : {stale, fresh, other, notOurs}) std::ofstream(file) << "partial";
  // Three hours back: stale, other and notOurs become old while fresh stays new.
  const utimbuf longAgo{std::time(nullptr) - 3 * 3600, std::time(nullptr) - 3 * 3600};
  for (const fs::path &file : {stale, other, notOurs}) ::utime(file.c_str(), &longAgo);
  // A successful write of copy.twf is when the leftovers beside it are looked at.
  const CliRun run = Cli({"convert", (root_ / "set.twf").string(), (root_ / "copy.twf").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh)) << "a write may still be under way";
  // other and notOurs are as old as stale yet stay, so age alone does not decide which leftover
  // goes.
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(notOurs));
}

TEST_F(StoreSafetyTest, ACutShortSetIsConvertedOnlyWithPartial) {
  WriteSet(root_ / "whole.twf", 500);
  const std::string whole = ReadFile(root_ / "whole.twf");
  { std::ofstream(root_ / "cut.twf", std::ios::binary) << whole.substr(0, whole.size() / 2); }

  // Without --partial the cut set is refused and no output file is made.
  const CliRun refused = Cli({"convert", (root_ / "cut.twf").string(), (root_ / "a.csv").string()});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("cut short"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--partial"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(root_ / "a.csv"));

  const CliRun partial =
      Cli({"convert", "--partial", (root_ / "cut.twf").string(), (root_ / "a.csv").string()});
  EXPECT_EQ(partial.code, 0) << partial.err;
  EXPECT_NE(partial.err.find("cut short"), std::string::npos) << partial.err;
  const std::string csv = ReadFile(root_ / "a.csv");
  // One newline per row, less one for the header line: the half set is expected to give more than
  // 100 and fewer than 500 of the 500 rows.
  const auto rows = std::count(csv.begin(), csv.end(), '\n') - 1;
  EXPECT_GT(rows, 100);
  EXPECT_LT(rows, 500);

  const CliRun complete =
      Cli({"convert", (root_ / "whole.twf").string(), (root_ / "b.csv").string()});
  EXPECT_EQ(complete.code, 0) << complete.err;
  // A whole set gives no message at all on stderr.
  EXPECT_EQ(complete.err, "");
}

}  // namespace
}  // namespace trawler::cli
