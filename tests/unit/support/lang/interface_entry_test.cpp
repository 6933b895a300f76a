/*
 * Checks how interface entries are split. SplitInterfaceEntry divides an entry into caption, hint
 * and item text, and SplitItems cuts that item text into separate trimmed items. Each table row is
 * run in a loop, and the input is streamed into any failure message, so a failing row names
 * itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/lang/interface_entry.h"

namespace {

using trawler::lang::SplitInterfaceEntry;
using trawler::lang::SplitItems;

// The rows set the rules. "%%" ends the caption, and the first "#" starts the hint. With no "#",
// the hint is the whole entry. The hint loses every "&" while the caption keeps it: "A#b#&c&"
// gives hint "b#c". An entry with "%" but no "%%" is all items with an empty caption. Outer blanks
// are trimmed.
TEST(SplitInterfaceEntry, CaptionHintAndItems) {
  struct Case {
    const char *entry;
    const char *caption;
    const char *hint;
    const char *items;
  } cases[] = {
      {"Output format%%Internal%HTML% #Output format", "Output format", "Output format",
       "Internal%HTML%"},
      {"low%medium%high% #Details", "", "Details", "low%medium%high%"},
      {"&File#Common menu", "&File", "Common menu", ""},
      {"Sto&p", "Sto&p", "Stop", ""},
      {"  Save #Save results set  ", "Save", "Save results set", ""},
      {"#Port of the proxy server", "", "Port of the proxy server", ""},
      {"Yes%No%", "", "Yes%No%", "Yes%No%"},
      {"text%%a%b%c%", "text", "text%%a%b%c%", "a%b%c%"},
      {"A#b#&c&", "A", "b#c", ""},
      {"Use regular expressions%%Yes%No%#Search using Perl regular expressions",
       "Use regular expressions", "Search using Perl regular expressions", "Yes%No%"},
      {"", "", "", ""},
  };
  for (const Case &c : cases) {
    auto entry = SplitInterfaceEntry(c.entry);
    EXPECT_EQ(entry.Caption, c.caption) << c.entry;
    EXPECT_EQ(entry.Hint, c.hint) << c.entry;
    EXPECT_EQ(entry.Items, c.items) << c.entry;
  }
}

// Each item is trimmed of its blanks. Empty items are kept: "%%" yields two empty strings.
TEST(SplitItems, EachTextEndedByPercentAndTrimmed) {
  struct Case {
    const char *items;
    std::vector<std::string> expected;
  } cases[] = {
      {"Internal%HTML%", {"Internal", "HTML"}},
      {" low % medium%high %", {"low", "medium", "high"}},
      {"a%b", {"a"}},  // a last text without "%" is no item
      {"%%", {"", ""}},
      {"", {}},
  };
  for (const Case &c : cases) EXPECT_EQ(SplitItems(c.items), c.expected) << c.items;
}

}  // namespace
