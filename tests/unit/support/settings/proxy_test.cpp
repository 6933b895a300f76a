// The one way a proxy is put on an HTTP client: every proxy field set, or every one cleared
// (no proxy, or an address the bypass list names), whatever the client held before.
#include "support/settings/proxy.h"

#include <gtest/gtest.h>

#include "platform/poll_event_loop.h"

namespace trawler::settings {
namespace {

TEST(ApplyProxy, SetsEveryFieldOrClearsEveryOne) {
  const ProxyValue proxy{"proxy.example", 3128, "me", "secret", "*.local;direct.example"};
  struct Case {
    const char *label;
    ProxyValue proxy;
    const char *url;
    bool proxied;
  } cases[] = {
      {"through the proxy", proxy, "http://site.example/q", true},
      {"a bypassed host", proxy, "http://intranet.local/", false},
      {"a bypassed host named whole", proxy, "http://direct.example/page", false},
      {"no proxy", {"", 3128, "me", "secret", ""}, "http://site.example/q", false},
      {"no port given", {"proxy.example", 0, "", "", ""}, "http://site.example/q", true},
  };
  platform::PollEventLoop loop;
  for (const Case &c : cases) {
    platform::HttpClient http(loop);
    // What an earlier request left on the client.
    http.ProxyHost = "old.example";
    http.ProxyPort = 8080;
    http.ProxyUser = "old";
    http.ProxyPassword = "old";
    EXPECT_EQ(ApplyProxy(http, c.proxy, c.url), c.proxied) << c.label;
    EXPECT_EQ(http.ProxyHost, c.proxied ? c.proxy.Host : "") << c.label;
    EXPECT_EQ(http.ProxyPort, c.proxied ? c.proxy.Port : 0) << c.label;
    EXPECT_EQ(http.ProxyUser, c.proxied ? c.proxy.User : "") << c.label;
    EXPECT_EQ(http.ProxyPassword, c.proxied ? c.proxy.Password : "") << c.label;
  }
}

}  // namespace
}  // namespace trawler::settings
