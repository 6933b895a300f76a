#include "support/text/version_compare.h"

#include <gtest/gtest.h>

namespace trawler::text {
namespace {

TEST(CompareVersions, ComparesPartByPart) {
  struct Case {
    const char *a, *b;
    int expected;
  } cases[] = {
      {"1.2", "1.1.0.0", 1},  // whole parts from the left, not a number of digits
      {"1.1.0.0", "1.2", -1},
      {"1.0", "0.1.0", 1},  // the first part decides
      {"0.1.0", "1.0", -1},
      {"1.1.0.0", "1.1.0.0", 0},  // equal versions
      {"1.2", "1.2.0", 0},        // missing parts count as 0
      {"2.0", "2", 0},
      {"", "0", 0},
      {"1.10", "1.9", 1},
      {"1.1.0.1", "1.1.0.0", 1},
      {"1.1000", "2.0", -1},  // a large part never spills into the one before
      {"1.0.1000", "1.1", -1},
      {"10.0", "9.99.99", 1},
      {"3.01", "3.1", 0},
      {" 1.5 ", "1.5", 0},  // blanks around the text
      {"1.x", "1.0", 0},    // a part that is not a number counts 0
      {"1.2beta", "1.0", 0},
      {"1.$A", "1.10", 0},          // the program's integer conversion reads hexadecimal
      {"1.99999999999", "1.0", 0},  // out of range: not a number
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CompareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(CompareVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(CompareVersions, NewerProgramNeededOnlyForAVersionAboveTheProgram) {
  struct Case {
    const char *required, *program;
    bool needed;
  } cases[] = {
      {"1.2", "1.1.0.0", true},     {"1.0", "0.1.0", true},  // the loader drops such sites, so the
                                                             // window must ask
      {"1.1.0.1", "1.1.0.0", true}, {"1.1.0.0", "1.1.0.0", false}, {"0.1", "0.1.0", false},
      {"0.0.9", "0.1.0", false},    {"  ", "1.1.0.0", false},  // no version required
      {"", "0.1.0", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(NeedsNewerProgram(c.required, c.program), c.needed)
        << c.required << " vs " << c.program;
}

}  // namespace
}  // namespace trawler::text
