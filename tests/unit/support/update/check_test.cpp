/*
 * Runs update::tUpdates::CheckForUpdates end to end against a local scripted HTTP server. Each
 * test serves update lists, usually with a signature at the same path plus ".sig". It then sets
 * UpdateUrls and TrustedKeys and drives a poll event loop until OnCheck fires. Results are read
 * afterwards from Success, Failure, SignatureProblem, Descriptor and UpdateUrls. All signatures
 * come from one key pair generated per process. The proxy test is skipped when the helper SOCKS
 * server is not installed.
 */
#include <gtest/gtest.h>

#include "platform/poll_event_loop.h"
#include "support/update/update_keys.h"
#include "support/update/update_signature.h"
#include "support/update/updates.h"
#include "testlib/microsocks_server.h"
#include "testlib/scratch_store.h"
#include "testlib/scripted_http_server.h"

using namespace trawler;
using trawler::testsupport::ScriptedHttpServer;

namespace {

// Wraps `general` in a minimal update list holding one program update at version 1.10. Tests read
// statCgi and that single update to see which list was taken.
std::string Descriptor(const std::string &general) {
  return "<main><general>" + general +
         "</general><updates><update><id>program</id><checkby>version</checkby>"
         "<version>1.10</version></update></updates></main>";
}

// Answers every request with `status` and `body` as XML; any status other than 200 gets the reason
// text Not Found.
ScriptedHttpServer::Handler Serve(int status, std::string body) {
  return [status, body](const ScriptedHttpServer::Request &, ScriptedHttpServer::Connection &c) {
    c.SendResponse(status, status == 200 ? "OK" : "Not Found", {"Content-Type: text/xml"}, body);
  };
}

// The test's own signing key; the program's built-in keys are not involved.
const update::KeyPair &TestKey() {
  // Generated on first use and kept for the process, so every served signature and the key
  // RunCheck trusts belong to the same pair.
  static const update::KeyPair pair = update::GenerateKeyPair();
  return pair;
}

// Serves `body` at `path` with its signature beside it.
void ServeSigned(ScriptedHttpServer &server, const std::string &path, const std::string &body) {
  server.Handle(path, Serve(200, body));
  // The signature is computed over exactly the served body and served at the same path with .sig
  // appended.
  server.Handle(path + ".sig", Serve(200, update::SignatureFileText(TestKey().Secret, body)));
}

// checked stops the loop; checks counts OnCheck calls, so a test can see that a check reports only
// once.
struct CheckRun {
  bool checked = false;
  int checks = 0;
};

// Runs one check over `addresses` and reports whether it ended.
// Checks with the test's key trusted unless `keysAsGiven` (then with u.TrustedKeys alone).
bool RunCheck(update::tUpdates &u, platform::PollEventLoop &loop, CheckRun &run,
              bool keysAsGiven = false) {
  u.OnCheck = [&run] {
    run.checked = true;
    ++run.checks;
  };
  // Keys are filled in only when none were set. A test that set its own list, or passes
  // keysAsGiven, checks with that list as it stands, even an empty one.
  if (u.TrustedKeys.empty() && !keysAsGiven) u.TrustedKeys = {TestKey().Public};
  u.CheckForUpdates();
  // Returns false if OnCheck has not fired within 20 seconds.
  return loop.runUntil([&run] { return run.checked; }, std::chrono::seconds(20));
}

TEST(CheckForUpdates, TriesAddressesInOrderUntilOneHoldsADescriptor) {
  ScriptedHttpServer server;
  ServeSigned(server, "/good.xml", Descriptor("<stat_cgi>https://stat/</stat_cgi>"));
  ServeSigned(server, "/nomain.xml", "<general></general>");
  ServeSigned(server, "/never.xml", Descriptor("<stat_cgi>wrong</stat_cgi>"));
  // Used as an address whose connection fails at once, on port 1 of the loopback address.
  const std::string refused = "http://127.0.0.1:1/twlver.xml";
  struct Case {
    std::vector<std::string> addresses;
    bool success;
  } cases[] = {
      {{refused, server.Url("/good.xml"), server.Url("/never.xml")}, true},
      {{server.Url("/missing.xml"), server.Url("/good.xml")}, true},
      {{server.Url("/nomain.xml"), server.Url("/good.xml")}, true},
      {{server.Url("/missing.xml"), server.Url("/nomain.xml"), refused}, false},
      {{}, false},
  };
  for (const auto &c : cases) {
    platform::PollEventLoop loop;
    update::tUpdates u(loop);
    u.UpdateUrls = c.addresses;
    CheckRun run;
    ASSERT_TRUE(RunCheck(u, loop, run));
    // Keeps the loop running briefly after the end, so a second OnCheck call would push checks
    // above 1.
    loop.runFor(std::chrono::milliseconds(50));
    EXPECT_EQ(run.checks, 1);
    EXPECT_EQ(u.Success(), c.success) << c.addresses.size();
    // Every list here is signed by the trusted test key, so no signature problem is reported even
    // when the check fails.
    EXPECT_EQ(u.SignatureProblem(), "");
    if (c.success) {
      EXPECT_EQ(u.Descriptor().statCgi, "https://stat/");
      ASSERT_EQ(u.Descriptor().updates.size(), 1u);
      EXPECT_EQ(u.Descriptor().updates[0].version, "1.10");
    }
  }
}

// A check that reads no list says why, one line per address tried, so a check the user asked
// for can tell it; a check that read one has nothing to say.
TEST(CheckForUpdates, FailureNamesEachAddressTriedAndWhy) {
  ScriptedHttpServer server;
  ServeSigned(server, "/good.xml", Descriptor(""));
  ServeSigned(server, "/nomain.xml", "<general></general>");
  server.Handle("/unsigned.xml", Serve(200, Descriptor("")));
  const std::string refused = "http://127.0.0.1:1/twlver.xml";
  struct Case {
    std::vector<std::string> addresses;
    // Each expected text is a prefix of its line. For the refused connection only the address and
    // colon are fixed, since the reason after them may vary.
    std::vector<std::string> lines;  // what each line of the failure holds, in order
  } cases[] = {
      {{server.Url("/missing.xml"), server.Url("/nomain.xml"), refused},
       {server.Url("/missing.xml") + ": 404",
        server.Url("/nomain.xml") + ": the answer is no update list", refused + ": "}},
      {{server.Url("/unsigned.xml")},
       {"The update list " + server.Url("/unsigned.xml") + " was not used"}},
      {{}, {"No address of an update list is set."}},
      {{refused, server.Url("/good.xml")}, {}},
  };
  for (const auto &c : cases) {
    platform::PollEventLoop loop;
    update::tUpdates u(loop);
    u.UpdateUrls = c.addresses;
    CheckRun run;
    ASSERT_TRUE(RunCheck(u, loop, run));
    std::vector<std::string> lines;
    // Splits Failure at newlines. An empty Failure gives no lines, which is what the last case
    // expects after a later address succeeded.
    for (std::size_t from = 0; from < u.Failure().size();) {
      const std::size_t end = std::min(u.Failure().find('\n', from), u.Failure().size());
      lines.push_back(u.Failure().substr(from, end - from));
      from = end + 1;
    }
    ASSERT_EQ(lines.size(), c.lines.size()) << u.Failure();
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
    // Success holds exactly when no failure line is expected.
    EXPECT_EQ(u.Success(), c.lines.empty());
  }
}

// A descriptor is believed only with a signature that a trusted key verifies; otherwise
// nothing of it is kept (no updates, no new addresses) and the reason is.
TEST(CheckForUpdates, DescriptorWithoutValidSignatureIsNotTrusted) {
  ScriptedHttpServer server;
  // The body names a new update address, so the test can see that an unbelieved list changes
  // nothing.
  const std::string body = Descriptor("<updateurl><u>https://attacker/twlver.xml</u></updateurl>");
  // Signed by a freshly generated key that is not among the trusted ones.
  const std::string otherKeySig = update::SignatureFileText(update::GenerateKeyPair().Secret, body);
  // Signed by the trusted key, but over bytes that differ from those served.
  const std::string tamperedSig =
      update::SignatureFileText(TestKey().Secret, body + "<!-- signed copy differs -->");
  server.Handle("/none.xml", Serve(200, body));
  server.Handle("/other.xml", Serve(200, body));
  server.Handle("/other.xml.sig", Serve(200, otherKeySig));
  server.Handle("/tampered.xml", Serve(200, body));
  server.Handle("/tampered.xml.sig", Serve(200, tamperedSig));
  server.Handle("/garbled.xml", Serve(200, body));
  server.Handle("/garbled.xml.sig", Serve(200, "not a signature at all"));
  struct Case {
    const char *path;
    const char *reason;
  } cases[] = {
      {"/none.xml", "has no signature"},
      {"/other.xml", "not signed by a trusted key"},
      {"/tampered.xml", "not signed by a trusted key"},
      {"/garbled.xml", "cannot be read"},
  };
  for (const auto &c : cases) {
    platform::PollEventLoop loop;
    update::tUpdates u(loop);
    u.UpdateUrls = {server.Url(c.path)};
    CheckRun run;
    ASSERT_TRUE(RunCheck(u, loop, run));
    EXPECT_FALSE(u.Success()) << c.path;
    EXPECT_TRUE(u.Descriptor().updates.empty()) << c.path;
    // UpdateUrls stays as configured, because the list's own update address is not copied.
    EXPECT_EQ(u.UpdateUrls, std::vector<std::string>{server.Url(c.path)}) << c.path;
    // SignatureProblem holds both the reason and the address of the list.
    EXPECT_NE(u.SignatureProblem().find(c.reason), std::string::npos) << u.SignatureProblem();
    EXPECT_NE(u.SignatureProblem().find(server.Url(c.path)), std::string::npos);
  }
}

// Keys come built in and from the store: a key the user added there makes its descriptors
// trusted, a malformed value there is ignored.
TEST(CheckForUpdates, ExtraKeysFromTheStoreAreTrusted) {
  ScriptedHttpServer server;
  ServeSigned(server, "/good.xml", Descriptor(""));
  ScratchStore store;
  {
    // A value that does not parse as a key is stored first. The size check below shows that it
    // adds nothing to the trusted keys. The braces end the RegKey before the store is read.
    platform::RegKey reg(store.Store());
    ASSERT_TRUE(reg.OpenKey(update::kUpdateKeysKey, true));
    reg.WriteString("broken", "AAAA");
  }
  for (bool added : {false, true}) {
    // The first round has only the built-in keys and the malformed value, so the check fails. The
    // second round adds the test key under the name test.
    if (added) ASSERT_TRUE(update::AddExtraUpdateKey(store.Store(), "test", TestKey().Public));
    platform::PollEventLoop loop;
    update::tUpdates u(loop);
    u.UpdateUrls = {server.Url("/good.xml")};
    u.TrustedKeys = update::TrustedUpdateKeys(store.Store());
    EXPECT_EQ(u.TrustedKeys.size(), update::BuiltInUpdateKeys().size() + (added ? 1 : 0));
    CheckRun run;
    // keysAsGiven stops RunCheck from adding the test key itself.
    ASSERT_TRUE(RunCheck(u, loop, run, true));
    EXPECT_EQ(u.Success(), added);
  }
}

// An https address in the list replaces the configured one. A plain http address, or none, leaves
// UpdateUrls as it was set.
TEST(CheckForUpdates, DescriptorAddressesReplaceConfiguredOnlyWhenHttpsListed) {
  ScriptedHttpServer server;
  ServeSigned(server, "/with.xml", Descriptor("<updateurl><u>https://next/a.xml</u></updateurl>"));
  ServeSigned(server, "/plain.xml", Descriptor("<updateurl><u>http://next/a.xml</u></updateurl>"));
  ServeSigned(server, "/without.xml", Descriptor(""));
  struct Case {
    const char *path;
    bool replaced;
  } cases[] = {{"/with.xml", true}, {"/plain.xml", false}, {"/without.xml", false}};
  for (const auto &c : cases) {
    platform::PollEventLoop loop;
    update::tUpdates u(loop);
    u.UpdateUrls = {server.Url(c.path)};
    CheckRun run;
    ASSERT_TRUE(RunCheck(u, loop, run));
    ASSERT_TRUE(u.Success());
    EXPECT_EQ(u.UpdateUrls, c.replaced ? std::vector<std::string>{"https://next/a.xml"}
                                       : std::vector<std::string>{server.Url(c.path)});
  }
}

}  // namespace

namespace {

TEST(CheckForUpdates, GoesThroughASocks5ProxyThatLooksTheNamesUp) {
  if (!testsupport::MicrosocksServer::Installed())
    GTEST_SKIP() << testsupport::MicrosocksServer::kMissing;
  testsupport::MicrosocksServer proxy;
  ScriptedHttpServer server;
  ServeSigned(server, "/twlver.xml", Descriptor("<stat_cgi>https://stat/</stat_cgi>"));
  platform::PollEventLoop loop;
  update::tUpdates u(loop);
  // A host name, not an address. The Socks5h proxy must resolve it, so its log names localhost and
  // the port.
  const std::string named = "localhost:" + std::to_string(server.Port());
  u.UpdateUrls = {"http://" + named + "/twlver.xml"};
  u.Proxy.Kind = platform::ProxyKind::Socks5h;
  u.Proxy.Host = "127.0.0.1";
  u.Proxy.Port = proxy.Port();
  u.Proxy.User = proxy.User();
  u.Proxy.Password = proxy.Password();
  CheckRun run;
  ASSERT_TRUE(RunCheck(u, loop, run));
  EXPECT_TRUE(u.Success());
  // Fetched through the proxy, which was asked for the name.
  EXPECT_NE(proxy.Log().find("connected to " + named), std::string::npos) << proxy.Log();
}

}  // namespace
