/*
 * Tests how the extractor window's settings are loaded from and saved to a scratch settings store.
 * A fresh store yields the defaults, and a save followed by a load gives back the same values. A
 * store written by hand is read with the expression history capped and a value of the wrong type
 * ignored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenter/extractor/extractor_state.h"
#include "testlib/scratch_store.h"

namespace trawler::presenter {
namespace {

TEST(ExtractorState, AFreshStoreGivesTheWindowsDefaults) {
  ScratchStore scratch;
  const ExtractorStoredState state = LoadExtractorState(scratch.Store());
  EXPECT_TRUE(state.Placement.empty());
  EXPECT_FALSE(state.OnlyVisible);
  EXPECT_TRUE(state.Unique && state.Title && state.Urls && state.Description);
  EXPECT_TRUE(state.ExpressionText.empty());
  EXPECT_TRUE(state.ExpressionItems.empty());
}

// The second save holds only two history items, so the load must show none of the four saved
// first: saving replaces the stored list rather than writing over its first entries.
TEST(ExtractorState, WhatIsSavedComesBackAndAShorterHistoryReplacesALongerOne) {
  ScratchStore scratch;
  ExtractorStoredState state;
  state.Placement = {1, 2, 3, 0, 255};
  state.OnlyVisible = true;
  state.Unique = false;
  state.Urls = false;
  state.ExpressionText = "a\\d+";
  state.ExpressionItems = {"a\\d+", "(?i)x", "b", "c"};
  ASSERT_TRUE(SaveExtractorState(scratch.Store(), state));
  state.ExpressionItems = {"new", "a\\d+"};
  ASSERT_TRUE(SaveExtractorState(scratch.Store(), state));

  const ExtractorStoredState back = LoadExtractorState(scratch.Store());
  EXPECT_EQ(back.Placement, state.Placement);
  EXPECT_TRUE(back.OnlyVisible);
  EXPECT_FALSE(back.Unique);
  EXPECT_TRUE(back.Title);
  EXPECT_FALSE(back.Urls);
  EXPECT_TRUE(back.Description);
  EXPECT_EQ(back.ExpressionText, "a\\d+");
  EXPECT_EQ(back.ExpressionItems, (std::vector<std::string>{"new", "a\\d+"}));
}

// A store edited by hand (or by something else) cannot make the history grow without bound
// or put values of the wrong type into the check boxes.
TEST(ExtractorState, AStrangeStoreIsReadWithinBounds) {
  ScratchStore scratch;
  {
    // The RegKey lives only in this block, so it is gone before LoadExtractorState reads the
    // store.
    platform::RegKey key(scratch.Store());
    ASSERT_TRUE(key.OpenKey(kExtractorStateKey, true));
    key.WriteString("cbxTitle.Checked", "no");  // not a boolean: the default stays
    key.WriteBool("cbxUnique.Checked", false);
    ASSERT_TRUE(key.OpenKey(std::string(kExtractorStateKey) + "\\edtExpression.Items", true));
    key.WriteString("0", "first");
    key.WriteString("1", "");  // empty: skipped
    for (int i = 2; i < 200; ++i) key.WriteString(std::to_string(i), "e" + std::to_string(i));
  }
  const ExtractorStoredState state = LoadExtractorState(scratch.Store());
  EXPECT_TRUE(state.Title);
  EXPECT_FALSE(state.Unique);
  // Of the 199 non-empty entries only the first 50 are read, and because entry "1" is empty the
  // second item is "e2".
  ASSERT_EQ(state.ExpressionItems.size(), 50u);
  EXPECT_EQ(state.ExpressionItems[0], "first");
  EXPECT_EQ(state.ExpressionItems[1], "e2");
}

}  // namespace
}  // namespace trawler::presenter
