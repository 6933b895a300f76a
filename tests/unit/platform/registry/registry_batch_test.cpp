/*
 * Tests RegistryBatch, which groups a store's writes into one unit. Committed writes reach other
 * stores together, and a batch destroyed without Commit is undone. Nested batches fold into the
 * outer one, and a batch covers a single hive. SetUp opens Defaults and writes FontSize 8 outside
 * any batch. SeenElsewhere opens a second store on the same folder to read only what has been
 * committed.
 */
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "scratch_dir.h"

using namespace trawler::platform;

namespace {

class RegistryBatches : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Key.OpenKey("\\Software\\Oxbow\\Trawler\\Defaults", true));
    ASSERT_TRUE(Key.WriteInteger("FontSize", 8));
  }
  // What another running copy of the program sees.
  std::optional<std::int32_t> SeenElsewhere(const char *name) {
    // A separate store on the same folder does not see the first store's open batch, only
    // committed data.
    RegistryStore other(Dir.Path());
    RegKey key(other);
    if (!key.OpenKey("\\Software\\Oxbow\\Trawler\\Defaults", false)) return std::nullopt;
    return key.ReadInteger(name);
  }
  ScratchDir Dir;
  RegistryStore Store{Dir.Path()};
  RegKey Key{Store};
};

TEST_F(RegistryBatches, CommittedWritesAppearTogether) {
  {
    RegistryBatch batch(Store);
    ASSERT_TRUE(batch.Active());
    for (int i = 0; i < 80; ++i) ASSERT_TRUE(Key.WriteInteger("v" + std::to_string(i), i));
    ASSERT_TRUE(Key.WriteInteger("FontSize", 10));
    EXPECT_EQ(Key.ReadInteger("v79"), 79);  // the batch sees its own writes
    // Before Commit, another store still sees the SetUp value and none of the 80 new ones.
    EXPECT_EQ(SeenElsewhere("FontSize"), 8);
    EXPECT_EQ(SeenElsewhere("v0"), std::nullopt);
    EXPECT_TRUE(batch.Commit());
    // Commit succeeds once; a second call on the same batch fails.
    EXPECT_FALSE(batch.Commit());
  }
  EXPECT_EQ(SeenElsewhere("FontSize"), 10);
  EXPECT_EQ(SeenElsewhere("v79"), 79);
}

TEST_F(RegistryBatches, AnUncommittedBatchLeavesNothing) {
  {
    RegistryBatch batch(Store);
    ASSERT_TRUE(Key.WriteInteger("FontSize", 10));
    ASSERT_TRUE(Key.CreateKey("queries"));
    ASSERT_TRUE(Key.DeleteValue("FontSize"));
  }
  // Leaving the scope without Commit rolled back all three changes: the rewrite, the new key and
  // the deletion.
  EXPECT_EQ(Key.ReadInteger("FontSize"), 8);
  EXPECT_FALSE(Key.KeyExists("queries"));
  // Single writes after the batch are their own transactions again.
  ASSERT_TRUE(Key.WriteInteger("FontSize", 9));
  EXPECT_EQ(SeenElsewhere("FontSize"), 9);
}

TEST_F(RegistryBatches, InnerBatchesCommitIntoTheOuterOne) {
  struct Case {
    bool InnerCommits;
    bool OuterCommits;
    std::optional<std::int32_t> Inner, Outer;
  };
  // Inner writes reach disk only when both batches commit. An inner batch left uncommitted loses
  // just its own write, and the outer one still lands.
  const Case cases[] = {
      {true, true, 1, 1},
      {false, true, std::nullopt, 1},
      {true, false, std::nullopt, std::nullopt},
      {false, false, std::nullopt, std::nullopt},
  };
  int round = 0;
  for (const auto &c : cases) {
    const std::string inner = "inner" + std::to_string(round);
    const std::string outer = "outer" + std::to_string(round++);
    {
      RegistryBatch outerBatch(Store);
      ASSERT_TRUE(Key.WriteInteger(outer, 1));
      {
        RegistryBatch innerBatch(Store);
        ASSERT_TRUE(innerBatch.Active());
        ASSERT_TRUE(Key.WriteInteger(inner, 1));
        if (c.InnerCommits) {
          EXPECT_TRUE(innerBatch.Commit());
        }
      }
      if (c.OuterCommits) {
        EXPECT_TRUE(outerBatch.Commit());
      }
    }
    // round was incremented while the names were built, so the number shown is one past the case
    // index.
    EXPECT_EQ(SeenElsewhere(inner.c_str()), c.Inner) << round;
    EXPECT_EQ(SeenElsewhere(outer.c_str()), c.Outer) << round;
  }
}

TEST_F(RegistryBatches, ABatchCoversOneHiveOnly) {
  RegKey machine(Store, Hive::LocalMachine);
  {
    // Only CurrentUser is in this batch, so the LocalMachine write survives the rollback.
    RegistryBatch batch(Store, Hive::CurrentUser);
    ASSERT_TRUE(Key.WriteInteger("FontSize", 11));
    ASSERT_TRUE(machine.OpenKey("\\Software\\Trawler", true));
    ASSERT_TRUE(machine.WriteString("Path", "/usr/bin"));
  }
  EXPECT_EQ(Key.ReadInteger("FontSize"), 8);
  EXPECT_EQ(machine.ReadString("Path"), "/usr/bin");
}

}  // namespace
