// The client against a real nginx on 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>

#include "http_recorder.h"
#include "testlib/nginx_server.h"

using namespace std::chrono_literals;
using trawler::platform::HttpClient;
using trawler::platform::PollEventLoop;
using trawler::platform::testing::HttpRecorder;
using trawler::platform::testing::WaitDone;
using trawler::testsupport::NginxServer;

namespace {

// One nginx serves the whole suite. SetUpTestSuite starts it before the first test and
// TearDownTestSuite stops it after the last, while each test gets a fresh PollEventLoop from the
// fixture.
class HttpClientNginx : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { nginx = std::make_unique<NginxServer>(); }
  static void TearDownTestSuite() { nginx.reset(); }
  static std::unique_ptr<NginxServer> nginx;
  PollEventLoop loop;
};
// A static data member that is not inline needs this one definition outside the class. The pointer
// stays empty until SetUpTestSuite fills it.
std::unique_ptr<NginxServer> HttpClientNginx::nginx;

// Checks only position 0 of each line through rfind(start, 0). For example, "Content-Encoding:
// gzip" matches a line of that text but not "X-Content-Encoding: gzip".
bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

TEST_F(HttpClientNginx, AnswersArriveWithStatusFinalAddressAndBody) {
  struct Case {
    const char* path;
    const char* finalPath;
    int status;
    const char* reason;
    const char* bodyFile;  // fixture the body must equal, or nullptr
  } cases[] = {
      {"/index.html", "/index.html", 200, "OK", "index.html"},
      {"/redirect", "/index.html", 200, "OK", "index.html"},
      {"/redirect-chain", "/index.html", 200, "OK", "index.html"},
      {"/words.txt", "/words.txt", 200, "OK", "words.txt"},  // comes gzip-compressed
      // A 404 is an answer like any other: no error, its status and reason, its page.
      {"/no-such-page.html", "/no-such-page.html", 404, "Not Found", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Each case gets a new client and recorder, so cookies, header lines and recorded events never
    // carry over between cases.
    HttpClient http(loop);
    HttpRecorder r(http);
    http.Url = nginx->Url(c.path);
    ASSERT_TRUE(http.Get());
    // Get only starts the transfer. Busy stays true until WaitDone has run the loop far enough for
    // OnRequestDone to fire.
    EXPECT_TRUE(http.Busy());
    ASSERT_TRUE(WaitDone(loop, r));
    EXPECT_FALSE(http.Busy());
    EXPECT_EQ(0, r.error);
    EXPECT_EQ(0, http.ErrorCode);
    EXPECT_EQ(c.status, http.StatusCode);
    EXPECT_EQ(c.reason, http.ReasonPhrase);
    // FinalUrl is the address of the last hop, so for "/redirect-chain" it must equal the
    // "/index.html" address and not the one requested.
    EXPECT_EQ(nginx->Url(c.finalPath), http.FinalUrl);
    EXPECT_EQ("begin", r.events.front());
    EXPECT_EQ("done", r.events.back());
    // Only the 404 case has no fixture. Its error page is checked just for containing "404".
    if (c.bodyFile)
      EXPECT_EQ(NginxServer::FixtureFile(c.bodyFile), r.body);
    else
      EXPECT_NE(std::string::npos, r.body.find("404"));
  }
}

// Content-Encoding says gzip, yet the delivered body equals the plain fixture. The client must
// therefore decode before OnDocData sees the bytes.
TEST_F(HttpClientNginx, CompressedAnswerIsAskedForAndDecoded) {
  HttpClient http(loop);
  HttpRecorder r(http);
  http.Url = nginx->Url("/words.txt");
  ASSERT_TRUE(http.Get());
  ASSERT_TRUE(WaitDone(loop, r));
  EXPECT_TRUE(HasLineStartingWith(http.HeaderLines, "Content-Encoding: gzip"));
  EXPECT_EQ(NginxServer::FixtureFile("words.txt"), r.body);
}

TEST_F(HttpClientNginx, HeaderLinesOfTheFinalAnswerAreKept) {
  HttpClient http(loop);
  HttpRecorder r(http);
  http.Url = nginx->Url("/refresh.html");
  ASSERT_TRUE(http.Get());
  ASSERT_TRUE(WaitDone(loop, r));
  // ASSERT rather than EXPECT, so front() below is never called on an empty vector.
  ASSERT_FALSE(http.HeaderLines.empty());
  EXPECT_EQ("HTTP/1.1 200 OK", http.HeaderLines.front());
  EXPECT_TRUE(HasLineStartingWith(http.HeaderLines, "Refresh: 1; url=/index.html"));
  // Lines are stored without their CR or LF endings.
  for (const auto& line : http.HeaderLines)
    EXPECT_EQ(std::string::npos, line.find_first_of("\r\n")) << line;

  // After a redirect only the last answer's lines are there.
  http.Url = nginx->Url("/redirect");
  // Without Reset, done would still be true from the first request, and WaitDone would return at
  // once.
  r.Reset();
  ASSERT_TRUE(http.Get());
  ASSERT_TRUE(WaitDone(loop, r));
  // Neither the 302's Location line nor the Refresh line of the previous request survives.
  // HeaderLines is replaced per answer, not appended to.
  EXPECT_FALSE(HasLineStartingWith(http.HeaderLines, "Location:"));
  EXPECT_FALSE(HasLineStartingWith(http.HeaderLines, "Refresh:"));
}

TEST_F(HttpClientNginx, CookieOfARealServerIsOfferedAndKeptWhenAccepted) {
  // The same page is fetched with the recorder refusing and then accepting. OnCookie sees the full
  // Set-Cookie text in both cases, but StoredCookies holds only the name=value pair, and only when
  // it was accepted.
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    HttpClient http(loop);
    HttpRecorder r(http);
    r.acceptCookies = accept;
    http.Url = nginx->Url("/headers.html");
    ASSERT_TRUE(http.Get());
    ASSERT_TRUE(WaitDone(loop, r));
    EXPECT_TRUE(HasLineStartingWith(http.HeaderLines, "X-Trawler-Test: present"));
    EXPECT_EQ((std::vector<std::string>{"sid=nginx42; Path=/"}), r.cookies);
    EXPECT_EQ(accept ? std::vector<std::string>{"sid=nginx42"} : std::vector<std::string>{},
              http.StoredCookies());
  }
}

TEST_F(HttpClientNginx, LargeFileArrivesIntactInManyChunks) {
  HttpClient http(loop);
  HttpRecorder r(http);
  http.Url = nginx->Url("/large.bin");
  ASSERT_TRUE(http.Get());
  ASSERT_TRUE(WaitDone(loop, r));
  EXPECT_EQ(0, r.error);
  // More than one OnDocData call shows the body is streamed in pieces rather than handed over
  // once.
  EXPECT_GT(r.dataChunks, 1);
  // EXPECT_TRUE over == rather than EXPECT_EQ, so a failure prints only the size instead of
  // dumping the whole large content.
  EXPECT_TRUE(r.body == NginxServer::LargeFileContent()) << "got " << r.body.size() << " bytes";
}

TEST_F(HttpClientNginx, RedirectsCanBeLeftUnfollowedAndEndlessOnesEndInAnError) {
  HttpClient http(loop);
  HttpRecorder r(http);
  // With following off, the 302 itself is the delivered answer, and FinalUrl stays the requested
  // address.
  http.FollowRedirects = false;
  http.Url = nginx->Url("/redirect");
  ASSERT_TRUE(http.Get());
  ASSERT_TRUE(WaitDone(loop, r));
  EXPECT_EQ(0, r.error);
  EXPECT_EQ(302, http.StatusCode);
  EXPECT_EQ(nginx->Url("/redirect"), http.FinalUrl);
  EXPECT_TRUE(HasLineStartingWith(http.HeaderLines, "Location: /index.html"));

  // The same client is reused. A redirect that never ends must stop with an error whose text
  // mentions "redirects", reported identically through OnRequestDone and ErrorCode.
  http.FollowRedirects = true;
  http.Url = nginx->Url("/loop");
  r.Reset();
  ASSERT_TRUE(http.Get());
  ASSERT_TRUE(WaitDone(loop, r));
  EXPECT_NE(0, r.error);
  EXPECT_EQ(r.error, http.ErrorCode);
  EXPECT_NE(std::string::npos, http.ErrorText.find("redirects")) << http.ErrorText;
}

TEST_F(HttpClientNginx, HttpsCertificateIsVerified) {
  // The certificate is valid for 127.0.0.1 but signed by nobody the system trusts.
  HttpClient http(loop);
  HttpRecorder r(http);
  http.Url = nginx->TlsUrl("/index.html");
  ASSERT_TRUE(http.Get());
  ASSERT_TRUE(WaitDone(loop, r));
  // The failure comes before any answer is read, so no body is delivered and StatusCode stays 0.
  EXPECT_EQ(60, r.error) << http.ErrorText;  // CURLE_PEER_FAILED_VERIFICATION
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(0, http.StatusCode);
}

// One client and recorder are reused with Reset between cases. HEAD must deliver no body even for
// "/large.bin", whose Content-Length line still gives the full size. "/redirect" is followed to
// its 200 target.
TEST_F(HttpClientNginx, HeadGetsStatusAndHeadersWithoutBody) {
  HttpClient http(loop);
  HttpRecorder r(http);
  struct Case {
    const char* path;
    int status;
    std::string lengthLine;
  } cases[] = {
      {"/large.bin", 200, "Content-Length: " + std::to_string(NginxServer::kLargeFileBytes)},
      {"/gone.html", 404, "Content-Type: text/html"},
      {"/redirect", 200, "Content-Type: text/html"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    r.Reset();
    http.Url = nginx->Url(c.path);
    ASSERT_TRUE(http.Head());
    ASSERT_TRUE(WaitDone(loop, r));
    EXPECT_EQ(0, r.error);
    EXPECT_EQ(c.status, http.StatusCode);
    EXPECT_TRUE(r.body.empty());
    EXPECT_TRUE(HasLineStartingWith(http.HeaderLines, c.lengthLine));
  }
}

}  // namespace
