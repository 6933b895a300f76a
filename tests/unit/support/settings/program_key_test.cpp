// Keys below the program's are built from its one spelling, at compile time.
#include "support/settings/program_key.h"

#include <gtest/gtest.h>

#include "support/settings/defaults_list.h"

namespace trawler::settings {
namespace {

static_assert(kProgramKey.view() == "\\Software\\Oxbow\\Trawler");
static_assert((kProgramKey / "mru").view() == "\\Software\\Oxbow\\Trawler\\mru");

TEST(ProgramKey, SubkeysJoinWithOneBackslash) {
  EXPECT_EQ(std::string_view(kHistoryKey), "\\Software\\Oxbow\\Trawler\\Defaults\\queries");
  EXPECT_EQ(std::string_view(kWaymarkKey), "\\Software\\Oxbow\\Waymark");
  EXPECT_EQ((kProgramKey / "views" / "1").str(), "\\Software\\Oxbow\\Trawler\\views\\1");
  EXPECT_EQ((kProgramKey / "x").size(), kProgramKey.size() + 2);
}

}  // namespace
}  // namespace trawler::settings
