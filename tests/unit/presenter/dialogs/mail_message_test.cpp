// The e-mail dialog's mailto: addresses: what must be encoded so that a subject or a body
// cannot end early, add a header or another recipient.
#include <gtest/gtest.h>

#include <string>

#include "presenter/dialogs/mail_message.h"

namespace trawler::presenter {
namespace {

// One table row: a name shown on failure, the draft as To, Subject and Body, and the expected URL,
// where an empty URL means the draft is refused.
struct MailtoCase {
  const char *name;
  MailDraft draft;
  const char *url;
};

class Mailto : public ::testing::TestWithParam<MailtoCase> {};

TEST_P(Mailto, EncodesEveryPart) {
  EXPECT_EQ(MailtoUrl(GetParam().draft), GetParam().url) << GetParam().name;
}

// A blank becomes %20, a CR LF in the subject becomes a single %20, and body line ends of any kind
// become %0D%0A. In the subject and body, @ and : stay as they are; in the address, ? and = are
// encoded while @, + and the separating comma stay. Any malformed address gives an empty URL.
INSTANTIATE_TEST_SUITE_P(
    Table, Mailto,
    ::testing::Values(
        MailtoCase{"address only", {"me@a.lan", "", ""}, "mailto:me@a.lan"},
        MailtoCase{"ampersand, question mark, Cyrillic and blanks in the subject",
                   {"me@a.lan", "Fish & chips? Щука", ""},
                   "mailto:me@a.lan?subject=Fish%20%26%20chips%3F%20%D0%A9%D1%83%D0%BA%D0%B0"},
        MailtoCase{"equals, hash, percent and slash in the subject",
                   {"me@a.lan", "a=b #1 100% a/b", ""},
                   "mailto:me@a.lan?subject=a%3Db%20%231%20100%25%20a%2Fb"},
        MailtoCase{"a line break cannot start a header",
                   {"me@a.lan", "Hi\r\nBcc: evil@x.lan", ""},
                   "mailto:me@a.lan?subject=Hi%20Bcc:%20evil@x.lan"},
        MailtoCase{"body lines end in CR LF whichever way they were written",
                   {"me@a.lan", "", "one\ntwo\r\nthree\rfour&cc=x@y"},
                   "mailto:me@a.lan?body=one%0D%0Atwo%0D%0Athree%0D%0Afour%26cc%3Dx@y"},
        MailtoCase{"subject and body", {"me@a.lan", "S", "B"}, "mailto:me@a.lan?subject=S&body=B"},
        MailtoCase{"a question mark in the address cannot start the headers",
                   {"a?cc=x@y.lan", "", ""},
                   "mailto:a%3Fcc%3Dx@y.lan"},
        MailtoCase{"several addresses, blanks around them dropped",
                   {" a@x.lan , b+tag@y.lan", "", ""},
                   "mailto:a@x.lan,b+tag@y.lan"},
        MailtoCase{"no address", {"", "subject", ""}, ""},
        MailtoCase{"no @", {"me.a.lan", "", ""}, ""},
        MailtoCase{"nothing after @", {"me@", "", ""}, ""},
        MailtoCase{"a blank inside", {"me @a.lan", "", ""}, ""},
        MailtoCase{"an empty address in a list", {"a@x.lan,", "", ""}, ""},
        MailtoCase{"a control character", {"me@a.lan\n", "", ""}, ""}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(MailDraft, EachCommandStartsWithItsOwnSubject) {
  EXPECT_EQ(DraftFor(MailPurpose::Question, "me@a.lan", "Trawler 1.0").Subject, "");
  EXPECT_EQ(DraftFor(MailPurpose::ProposeServer, "me@a.lan", "Trawler 1.0").Subject,
            "Please add this server to your nice app");
  const MailDraft about = DraftFor(MailPurpose::AboutBoxLink, "me@a.lan", "Trawler 1.0 (SDF 2)");
  EXPECT_EQ(about.To, "me@a.lan");
  EXPECT_EQ(about.Subject, "Trawler 1.0 (SDF 2) question/proposition");
  EXPECT_EQ(MailtoUrl(about),
            "mailto:me@a.lan?subject=Trawler%201.0%20(SDF%202)%20question%2Fproposition");
}

}  // namespace
}  // namespace trawler::presenter
