/*
 * Exercises two ways into the regex engine. TextMatchesRegex ignores case, lets "." cross line
 * breaks, matches the text after HtmlToText, and turns any engine failure into false.
 * CompiledRegex::Get compiles an expression and caches it by expression and option flag; Find then
 * reports an outcome, byte spans of groups, or an error. The tests pin the dialect: ASCII-only \w
 * and \d, "^" and "$" tied to the whole text, and runaway backtracking ending with an error
 * outcome.
 */
#include "support/text/regex_match.h"

#include <gtest/gtest.h>

#include <string>

namespace trawler::text {
namespace {

TEST(TextMatchesRegex, IgnoresCaseAndFallsBackToPlainText) {
  struct Case {
    std::string text;
    std::string expression;
    bool expected;
  };
  const Case cases[] = {
      {"Hello", "hello", true},
      {"Привет", "привет", true},  // letters beyond ASCII fold too
      {"ABC", "(?-i)abc", false},  // an inline modifier turns case back on
      {"a\nb", "a.b", true},       // "." takes line breaks
      {"a\r\nb", "^a..b$", true},
      {"x &amp; y", "x & y", true},  // matched on HtmlToText of the text
      {"<b>to</b>tal", "to total", false},
      {"<b>to</b>tal", "^to tal$", true},
      {"a\xFF"
       "b",
       "b$", true},  // broken bytes in the text are tolerated
      {"abab", "(ab)\\1", true},
      {"see http://www.example.com/a?b&c here",
       "(?i)http://[_a-zA-Z/\\d\\-]+(\\.[_a-zA-Z?&-/\\d\\-]+)+", true},
      {"ftp://files.example.org/x.mp3",
       "(?i)(http://|ftp://)[_a-zA-Z/\\d\\-]+(\\.[_a-zA-Z/\\d\\-]+)+(\\.mid|\\.mp3|\\.wav)", true},
      {"tab\there", "\\x09", true},
      {"comment", "com(?#note)ment", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextMatchesRegex(c.text, c.expression), c.expected)
        << c.text << " ~ " << c.expression;
  }
}

TEST(CompiledRegex, DialectKeepsAsciiClassesAndWholeTextAnchors) {
  struct Case {
    std::string text;
    std::string expression;
    bool expected;
  };
  const Case cases[] = {
      {"é", "^\\w$", false},                           // word characters are ASCII
      {"_9z", "^\\w+$", true},   {"٣", "\\d", false},  // and so are digits
      {"abc\n", "abc$", false},  // "$" is the very end, not before a final line break
      {"abc\n", "abc\\Z", true}, {"x\nabc", "^abc", false},  // "^" is the very start
      {"Abc", "abc", false},                                 // without a modifier case counts
  };
  for (const Case& c : cases) {
    RegexError error;
    // The option flag is false for every row, so these results hold for that setting only; a true
    // flag gives a separate cache entry.
    const auto regex = CompiledRegex::Get(c.expression, false, &error);
    ASSERT_TRUE(regex) << c.expression << ": " << error.message;
    // With null match and error records, Find reports only the outcome.
    EXPECT_EQ(regex->Find(c.text, 0, nullptr, nullptr) == RegexOutcome::kMatch, c.expected)
        << c.text << " ~ " << c.expression;
  }
}

TEST(CompiledRegex, ReportsGroupsAndSearchesFromAnOffset) {
  // Two groups, the second optional, so a match without "x" leaves group 2 unset.
  const auto regex = CompiledRegex::Get("(\\d+)(x)?", false, nullptr);
  ASSERT_TRUE(regex);
  EXPECT_EQ(regex->group_count(), 2u);
  RegexMatch match;
  ASSERT_EQ(regex->Find("a=12;b=345", 0, &match, nullptr), RegexOutcome::kMatch);
  // Spans are byte offsets as begin and end: "12" in "a=12;b=345" runs from 2 to 4. Group 0 is the
  // whole match, which here equals group 1.
  EXPECT_EQ(match.groups[0], (std::pair<std::size_t, std::size_t>{2, 4}));
  EXPECT_EQ(match.groups[1], (std::pair<std::size_t, std::size_t>{2, 4}));
  // An optional group that took no part reports npos as its begin.
  EXPECT_EQ(match.groups[2].first, std::string::npos);
  // Starting at 4 skips "12" and finds "345" at 7 to 10, so offsets count from the start of the
  // text, not from the start offset.
  ASSERT_EQ(regex->Find("a=12;b=345", 4, &match, nullptr), RegexOutcome::kMatch);
  EXPECT_EQ(match.begin(), 7u);
  EXPECT_EQ(match.end(), 10u);
  // A start offset past the end of the text gives no match rather than an error.
  EXPECT_EQ(regex->Find("a=12", 99, &match, nullptr), RegexOutcome::kNoMatch);
  // The same expression and options come from the cache.
  EXPECT_EQ(CompiledRegex::Get("(\\d+)(x)?", false, nullptr), regex);
  // The option flag is part of the cache key, so the same expression with true is a different
  // object.
  EXPECT_NE(CompiledRegex::Get("(\\d+)(x)?", true, nullptr), regex);
}

TEST(CompiledRegex, MalformedExpressionsFailWithTheEnginesMessage) {
  // Each expression fails for its own reason: an open group, reversed repeat bounds, a reversed
  // range, a trailing backslash, an unfinished named group and an unmatched close.
  const std::string malformed[] = {"(", "a{2,1}", "[z-a]", "\\", "(?<", "a)"};
  for (const std::string& expression : malformed) {
    RegexError error;
    EXPECT_EQ(CompiledRegex::Get(expression, false, &error), nullptr) << expression;
    EXPECT_FALSE(error.message.empty()) << expression;
    // The error offset may equal the expression size when the fault is found at its end.
    EXPECT_LE(error.offset, expression.size()) << expression;
    RegexError through_text;
    // A compile failure reaches TextMatchesRegex as false, with the same message Get produced.
    EXPECT_FALSE(TextMatchesRegex("anything (", expression, &through_text));
    EXPECT_EQ(through_text.message, error.message);
  }
}

TEST(CompiledRegex, RunawayBacktrackingEndsWithAnError) {
  // With 40 "a" and then a "b", "(a|aa)+" can split the run in a great many ways before the final
  // "$" fails at "b". The search must end with an error outcome instead.
  const std::string text = std::string(40, 'a') + "b";
  RegexError error;
  const auto regex = CompiledRegex::Get("^(a|aa)+$", false, &error);
  ASSERT_TRUE(regex) << error.message;
  EXPECT_EQ(regex->Find(text, 0, nullptr, &error), RegexOutcome::kError);
  EXPECT_FALSE(error.message.empty());
  // TextMatchesRegex folds that error outcome into a plain false.
  EXPECT_FALSE(TextMatchesRegex(text, "^(a|aa)+$"));
}

}  // namespace
}  // namespace trawler::text
