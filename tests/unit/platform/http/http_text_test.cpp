/*
 * Table-driven checks of the text helpers that treat header text. One strips control bytes from
 * values, one parses a status line into code and reason, one extracts a named header's value
 * ignoring case, and one resolves a Location against the answer's address. Each failure message
 * carries the input being tested.
 */
#include "platform/http_text.h"

#include <gtest/gtest.h>

namespace http_text = trawler::platform::http_text;

// Control bytes are removed, except a tab, which becomes a space. DEL is removed too, while bytes
// above 0x7F pass through. The NUL case uses the length constructor so the string does not end at
// the NUL.
TEST(HttpText, StripControlBytesRemovesEverythingThatCouldEndAHeader) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Mozilla/4.0 (compatible)", "Mozilla/4.0 (compatible)"},
      {"a\r\nX-Injected: yes", "aX-Injected: yes"},
      {"a\nb\rc", "abc"},
      {std::string("nul\0byte", 8), "nulbyte"},
      {"tab\there", "tab here"},
      {"del\x7f!", "del!"},
      {"\xd0\xb0\xd0\xb1 utf-8", "\xd0\xb0\xd0\xb1 utf-8"},  // bytes above 0x7F stay
      {"\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, http_text::StripControlBytes(c.in)) << c.in;
}

// The code must be exactly three digits, so "20" and "2000" fail. The reason loses its CRLF and
// control bytes and may be empty, as in the HTTP/2 lines.
TEST(HttpText, ParseStatusLine) {
  struct Case {
    std::string line;
    bool ok;
    int code;
    std::string reason;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\n", true, 200, "OK"},
      {"HTTP/1.1 404 Not Found\r\n", true, 404, "Not Found"},
      {"HTTP/1.0 302 Moved Temporarily", true, 302, "Moved Temporarily"},
      {"HTTP/2 200 \r\n", true, 200, ""},
      {"HTTP/2 204", true, 204, ""},
      {"HTTP/1.1 407 Proxy\x01 Auth\r\n", true, 407, "Proxy Auth"},
      {"Content-Type: text/html", false, 0, ""},
      {"HTTP/1.1 20 OK", false, 0, ""},
      {"HTTP/1.1 2000 OK", false, 0, ""},
      {"HTTP/1.1", false, 0, ""},
      {"", false, 0, ""},
  };
  for (const auto& c : cases) {
    http_text::StatusLine status;
    ASSERT_EQ(c.ok, http_text::ParseStatusLine(c.line, status)) << c.line;
    // On failure the status fields say nothing, so they are checked only after a successful parse.
    if (!c.ok) continue;
    EXPECT_EQ(c.code, status.code) << c.line;
    EXPECT_EQ(c.reason, status.reason) << c.line;
  }
}

// The whole name before the colon must match, ignoring case, so "Set-Cookie2" and "X-Location"
// fail. Spaces around the value and the CRLF are trimmed, and a line without a colon fails.
TEST(HttpText, HeaderValueMatchesTheNameIgnoringCase) {
  struct Case {
    std::string line, name;
    bool ok;
    std::string value;
  } cases[] = {
      {"Set-Cookie: a=b; Path=/\r\n", "Set-Cookie", true, "a=b; Path=/"},
      {"set-cookie:a=b", "Set-Cookie", true, "a=b"},
      {"LOCATION:   /x  ", "Location", true, "/x"},
      {"Set-Cookie2: a=b", "Set-Cookie", false, ""},
      {"X-Location: /x", "Location", false, ""},
      {"Location", "Location", false, ""},
  };
  for (const auto& c : cases) {
    std::string value;
    ASSERT_EQ(c.ok, http_text::HeaderValue(c.line, c.name, value)) << c.line;
    if (c.ok) {
      EXPECT_EQ(c.value, value) << c.line;
    }
  }
}

// A leading "/" keeps scheme, host and port. A bare name replaces the last path segment, ".." goes
// up a level, "?" replaces only the query, and "//" keeps only the scheme. Spaces and bytes above
// 0x7F become lowercase %XX while an existing %20 stays, and an empty Location gives an empty
// string.
TEST(HttpText, ResolveLocationAgainstTheAnswersAddress) {
  const std::string base = "http://h.example:8080/dir/page.html?q=1";
  struct Case {
    std::string location, expected;
  } cases[] = {
      {"/index.html", "http://h.example:8080/index.html"},
      {"next.html", "http://h.example:8080/dir/next.html"},
      {"../up.html", "http://h.example:8080/up.html"},
      {"?q=2", "http://h.example:8080/dir/page.html?q=2"},
      {"//other.example/x", "http://other.example/x"},
      {"https://secure.example/a?b=c", "https://secure.example/a?b=c"},
      {"/a%20b", "http://h.example:8080/a%20b"},
      {"/a b", "http://h.example:8080/a%20b"},
      {"/caf\xc3\xa9", "http://h.example:8080/caf%c3%a9"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, http_text::ResolveLocation(base, c.location)) << c.location;
}
