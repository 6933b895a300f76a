// The one proxy value of the program: how it is put on an HTTP client (every proxy field set,
// or every one cleared, whatever the client held before), the one "no port" rule, how the
// stored settings become it (profiles from before SOCKS proxies keep their HTTP proxy), and
// the proxy a command line may name.
#include "support/settings/proxy.h"

#include <gtest/gtest.h>

#include "platform/poll_event_loop.h"
#include "support/settings/defaults_list.h"
#include "testlib/scratch_store.h"

namespace trawler::settings {
namespace {

using platform::ProxyKind;
using platform::ProxyServer;

ProxyValue Value(ProxyKind kind, std::string host, int port, std::string user, std::string password,
                 std::string bypass) {
  ProxyValue v;
  static_cast<ProxyServer &>(v) = {kind, std::move(host), port, std::move(user),
                                   std::move(password)};
  v.Bypass = std::move(bypass);
  return v;
}

TEST(ApplyProxy, SetsEveryFieldOrClearsEveryOne) {
  const ProxyValue proxy =
      Value(ProxyKind::Http, "proxy.example", 3128, "me", "secret", "*.local;direct.example");
  const ProxyValue socks = Value(ProxyKind::Socks5h, "127.0.0.1", 9050, "tor", "pw", "*.local");
  struct Case {
    const char *label;
    ProxyValue proxy;
    const char *url;
    bool proxied;
  } cases[] = {
      {"through the proxy", proxy, "http://site.example/q", true},
      {"through a SOCKS5 proxy", socks, "https://site.example/q", true},
      {"a bypassed host", proxy, "http://intranet.local/", false},
      {"a bypassed host, SOCKS5", socks, "http://intranet.local/", false},
      {"a bypassed host named whole", proxy, "http://direct.example/page", false},
      {"no proxy", Value(ProxyKind::Socks5h, "", 3128, "me", "secret", ""), "http://site.example/q",
       false},
      {"no port given", Value(ProxyKind::Http, "proxy.example", 0, "", "", ""),
       "http://site.example/q", true},
  };
  platform::PollEventLoop loop;
  for (const Case &c : cases) {
    platform::HttpClient http(loop);
    // What an earlier request left on the client.
    http.Proxy = {ProxyKind::Socks5h, "old.example", 8080, "old", "old"};
    EXPECT_EQ(ApplyProxy(http, c.proxy, c.url), c.proxied) << c.label;
    EXPECT_EQ(http.Proxy, c.proxied ? static_cast<const ProxyServer &>(c.proxy) : ProxyServer{})
        << c.label;
  }
}

TEST(ProxyServer, APortOutOfRangeIsNoneAndTheKindsUsualPortServes) {
  struct Case {
    ProxyKind kind;
    int port;
    int used;
  } cases[] = {
      {ProxyKind::Http, 3128, 3128},      {ProxyKind::Socks5h, 9050, 9050},
      {ProxyKind::Http, 0, 80},           {ProxyKind::Socks5h, 0, 1080},
      {ProxyKind::Http, -1, 80},          {ProxyKind::Socks5h, 70000, 1080},
      {ProxyKind::Socks5h, 65535, 65535},
  };
  for (const Case &c : cases) {
    ProxyServer server;
    server.Kind = c.kind;
    server.Port = c.port;
    EXPECT_EQ(server.PortToUse(), c.used) << c.port;
  }
}

class StoredProxy : public ::testing::Test {
 protected:
  ScratchStore store_;
};

TEST_F(StoredProxy, AProfileFromBeforeSocksKeepsItsHttpProxyAndTheTypeMakesTheRoundTrip) {
  {
    // What an older version left: the proxy values under their names, no type.
    platform::RegKey key(store_.Store());
    ASSERT_TRUE(key.OpenKey(kWaymarkKey, true));
    key.WriteString("ProxyHost", "proxy.lan");
    key.WriteInteger("ProxyPort", 3128);
    key.WriteString("ProxyUser", "me");
    key.WriteString("ProxyPassword", "pw");
    key.WriteString("OverrideProxy", "*.lan");
  }
  tDefaultsList old;
  old.Load(store_.Store());
  EXPECT_EQ(old.Proxy(), Value(ProxyKind::Http, "proxy.lan", 3128, "me", "pw", "*.lan"));

  old.SetProxy(Value(ProxyKind::Socks5h, "127.0.0.1", 9050, "tor", "pw2", ""));
  ASSERT_TRUE(old.Save(store_.Store()));
  platform::RegKey key(store_.Store());
  ASSERT_TRUE(key.OpenKey(kWaymarkKey, false));
  EXPECT_EQ(key.ReadString("ProxyType"), std::optional<std::string>("socks5h"));
  EXPECT_EQ(key.ReadString("ProxyHost"), std::optional<std::string>("127.0.0.1"));
  tDefaultsList again;
  again.Load(store_.Store());
  EXPECT_EQ(again.Proxy(), Value(ProxyKind::Socks5h, "127.0.0.1", 9050, "tor", "pw2", ""));

  // A type this program does not know is taken as an HTTP proxy, and its name kept.
  key.WriteString("ProxyType", "gopher");
  tDefaultsList unknown;
  unknown.Load(store_.Store());
  EXPECT_EQ(unknown.Proxy().Kind, ProxyKind::Http);
  EXPECT_EQ(unknown.ProxyType, "gopher");
}

TEST(ParseProxyOption, ReadsTheFormsAndRefusesTheRest) {
  struct Case {
    const char *text;
    std::optional<ProxyServer> proxy;
    const char *problem;  // the start of the reason when refused
  } cases[] = {
      {"proxy.lan:3128", ProxyServer{ProxyKind::Http, "proxy.lan", 3128, "", ""}, ""},
      {"http://proxy.lan:3128/", ProxyServer{ProxyKind::Http, "proxy.lan", 3128, "", ""}, ""},
      {"socks5h://127.0.0.1:9050", ProxyServer{ProxyKind::Socks5h, "127.0.0.1", 9050, "", ""}, ""},
      {"SOCKS5H://me@[::1]:1080", ProxyServer{ProxyKind::Socks5h, "[::1]", 1080, "me", ""}, ""},
      {"socks5://127.0.0.1:9050", std::nullopt, "takes socks5h://"},
      {"socks5h://me:secret@host:1080", std::nullopt, "takes no password"},
      {"host", std::nullopt, "takes HOST:PORT"},
      {"host:99999", std::nullopt, "takes HOST:PORT"},
      {"host:0", std::nullopt, "takes HOST:PORT"},
      {":80", std::nullopt, "takes HOST:PORT"},
      {"ftp://host:21", std::nullopt, "takes HOST:PORT"},
      {"http://host/x:80", std::nullopt, "takes HOST:PORT"},
      {"@host:80", std::nullopt, "takes HOST:PORT"},
  };
  for (const Case &c : cases) {
    std::string problem;
    EXPECT_EQ(ParseProxyOption(c.text, problem), c.proxy) << c.text;
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.text << ": " << problem;
  }
}

}  // namespace
}  // namespace trawler::settings
