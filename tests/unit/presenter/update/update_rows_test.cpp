/*
 * Tests the presenter helpers that build the update wizard's rows and buttons. ListedUpdates turns
 * a list of update records into display rows, using the program version, a language code and a
 * date formatter. SizeText formats byte counts. PageButtons decides which wizard buttons are
 * enabled for a page, given whether there is a list and whether there were errors.
 */
#include <gtest/gtest.h>

#include "presenter/update/update_rows.h"

using namespace trawler;
using presenter::WizardPage;

namespace {

// Builds an update whose names and infos are "language=text" entries: a "0=" default and, for
// names only, a "1049=" entry, so tests can see which language a row picks.
update::tUpdateInfo Update(const std::string &id, update::CheckBy by) {
  update::tUpdateInfo u;
  u.id = id;
  u.checkBy = by;
  u.names = {"0=" + id, "1049=ru " + id};
  u.infos = {"0=About " + id};
  return u;
}

// Of the five updates, only two are expected as rows: tooNew needs version 2.0 above the given
// 1.9, nameless has no names, and old has a date (100) earlier than its local date (200).
TEST(UpdateRows, ListsNamedAdmittedUpdatesWithTheirDatesOrVersions) {
  auto sites = Update("SITES:WEB", update::CheckBy::Date);
  sites.date = 40000;
  sites.required = true;
  sites.size = 3 * 1024 * 1024 / 2;
  auto program = Update("PROGRAM", update::CheckBy::Version);
  program.version = "1.10";
  program.localVersion = "1.9";
  auto tooNew = Update("SITES:NEW", update::CheckBy::Date);
  tooNew.date = 40000;
  tooNew.requiredVersion = "2.0";
  auto nameless = Update("SITES:X", update::CheckBy::Date);
  nameless.date = 40000;
  nameless.names.clear();
  auto old = Update("SITES:OLD", update::CheckBy::Date);
  old.date = 100;
  old.localDate = 200;
  const auto rows =
      presenter::ListedUpdates({sites, program, tooNew, nameless, old}, "1.9", "1049",
                               [](text::TDateTime d) { return "day " + std::to_string(int(d)); });
  ASSERT_EQ(rows.size(), 2u);
  // Index is the update's position in the input list, so the program row keeps 1 even though rows
  // were dropped around it.
  EXPECT_EQ(rows[0].Index, 0u);
  // With language "1049" the caption is the "1049=" name without its prefix, while the tip falls
  // back to the "0=" info because no 1049 info exists.
  EXPECT_EQ(rows[0].Caption, "ru SITES:WEB");
  EXPECT_EQ(rows[0].NewText, "day 40000");
  EXPECT_EQ(rows[0].YourText, "???");
  // 3 * 1024 * 1024 / 2 = 1572864 bytes, which is exactly 1.5 MB and shown with one decimal.
  EXPECT_EQ(rows[0].SizeText, "1.5 MB");
  EXPECT_EQ(rows[0].Tip, "About SITES:WEB");
  EXPECT_TRUE(rows[0].Ticked);
  EXPECT_EQ(rows[1].Index, 1u);
  EXPECT_EQ(rows[1].NewText, "1.10");
  EXPECT_EQ(rows[1].YourText, "1.9");
  EXPECT_EQ(rows[1].SizeText, "");
  EXPECT_FALSE(rows[1].Ticked);
}

// Sizes up to 0 give no text, and B and KB are whole numbers: 1048575 / 1024 = 1023.99 shows as
// "1023 KB", so the value is cut, not rounded. MB always shows one decimal.
TEST(UpdateRows, SizeTexts) {
  const std::pair<long long, const char *> cases[] = {{0, ""},
                                                      {-5, ""},
                                                      {1, "1 B"},
                                                      {1023, "1023 B"},
                                                      {1024, "1 KB"},
                                                      {1048575, "1023 KB"},
                                                      {1048576, "1.0 MB"}};
  for (const auto &[bytes, text] : cases) EXPECT_EQ(presenter::SizeText(bytes), text) << bytes;
}

// Start enables Next only when a list exists. End enables Next only after errors, and Finish never
// enables Next.
TEST(UpdateRows, PageButtons) {
  struct Case {
    WizardPage page;
    bool hasList, errors, prev, next;
  } cases[] = {
      {WizardPage::Start, true, false, false, true},
      {WizardPage::Start, false, false, false, false},
      {WizardPage::List, true, false, true, true},
      {WizardPage::End, true, false, true, false},
      {WizardPage::End, true, true, true, true},
      {WizardPage::Finish, true, true, true, false},
  };
  for (const auto &c : cases) {
    const auto b = presenter::PageButtons(c.page, c.hasList, c.errors);
    EXPECT_EQ(b.Prev, c.prev) << int(c.page);
    EXPECT_EQ(b.Next, c.next) << int(c.page) << c.hasList << c.errors;
  }
}

}  // namespace
