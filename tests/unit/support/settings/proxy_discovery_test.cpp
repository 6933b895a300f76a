#include <gtest/gtest.h>

#include "settings_fixture.h"

namespace trawler::settings::testing {
namespace {

TEST(ParseProxyAddress, ReadsTheForms) {
  struct Case {
    std::string_view Text;
    std::optional<ProxyAddress> Expected;
  };
  const Case cases[] = {
      {"proxy.lan:3128", ProxyAddress{"proxy.lan", 3128}},
      {"http://proxy.lan:8080/", ProxyAddress{"proxy.lan", 8080}},
      {"  HTTP://Proxy.Lan:8080  ", ProxyAddress{"Proxy.Lan", 8080}},
      {"http://proxy.lan", ProxyAddress{"proxy.lan", 80}},
      {"https://proxy.lan", ProxyAddress{"proxy.lan", 443}},
      {"proxy.lan:", ProxyAddress{"proxy.lan", 80}},
      {"http://user:p%40ss@proxy.lan:3128",
       ProxyAddress{"proxy.lan", 3128}},  // never keep credentials
      {"http://10.1.2.3:3128", ProxyAddress{"10.1.2.3", 3128}},
      {"http://[::1]:3128", ProxyAddress{"[::1]", 3128}},
      {"[fe80::1]", ProxyAddress{"[fe80::1]", 80}},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"socks5://proxy.lan:1080", std::nullopt},
      {"http://proxy.lan:0", std::nullopt},
      {"http://proxy.lan:65536", std::nullopt},
      {"http://proxy.lan:80x", std::nullopt},
      {"http://:3128", std::nullopt},
      {"http://pro xy.lan:3128", std::nullopt},
      {"http://proxy.lan;rm -rf:3128", std::nullopt},
      {"http://[::1", std::nullopt},
      {"http://[::1]x", std::nullopt},
      {"::1", std::nullopt},
      {std::string_view("proxy\0.lan", 10), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Text));
    std::optional<ProxyAddress> got = ParseProxyAddress(c.Text);
    ASSERT_EQ(got.has_value(), c.Expected.has_value());
    if (got) {
      EXPECT_EQ(got->Host, c.Expected->Host);
      EXPECT_EQ(got->Port, c.Expected->Port);
    }
  }
  EXPECT_FALSE(ParseProxyAddress(std::string(5000, 'a')));
}

TEST(NoProxyToMasks, MapsEntriesToHostMasks) {
  struct Case {
    std::string_view NoProxy;
    std::string_view Masks;
    bool BypassAll;
  };
  const Case cases[] = {
      {"localhost", "*.localhost", false},
      {"localhost,127.0.0.1,.corp.lan", "*.localhost;127.0.0.1;*.corp.lan", false},
      {" example.com ,  *.other.org ", "*.example.com;*.other.org", false},
      {"intranet.lan:8080,10.0.0.7:80", "*.intranet.lan;10.0.0.7", false},
      {"10.0.0.0/8,host.lan", "*.host.lan", false},
      {"::1,[fe80::2]:8080", "::1;[fe80::2]", false},
      {"a.lan;b.lan c.lan", "*.a.lan;*.b.lan;*.c.lan", false},
      {"*", "", true},
      {"a.lan,*", "*.a.lan", true},
      {",,, ,", "", false},
      {"bad\"name,good.lan", "*.good.lan", false},
      {"", "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.NoProxy));
    bool bypassAll = !c.BypassAll;
    EXPECT_EQ(NoProxyToMasks(c.NoProxy, &bypassAll), c.Masks);
    EXPECT_EQ(bypassAll, c.BypassAll);
  }
}

TEST(ReadEnvironmentProxy, PicksTheVariablesInOrder) {
  struct Case {
    std::string_view Name;
    std::map<std::string, std::string> Environment;
    std::optional<DiscoveredProxy> Expected;
  };
  const Case cases[] = {
      {"nothing set", {}, std::nullopt},
      {"only no_proxy", {{"no_proxy", "a.lan"}}, std::nullopt},
      {"lower case", {{"http_proxy", "http://p.lan:3128"}}, DiscoveredProxy{"p.lan", 3128, ""}},
      {"upper case",
       {{"HTTP_PROXY", "p.lan:8000"}, {"NO_PROXY", "a.lan"}},
       DiscoveredProxy{"p.lan", 8000, "*.a.lan"}},
      {"lower wins",
       {{"http_proxy", "low.lan:1"}, {"HTTP_PROXY", "up.lan:2"}},
       DiscoveredProxy{"low.lan", 1, ""}},
      {"https when no http", {{"https_proxy", "https://s.lan"}}, DiscoveredProxy{"s.lan", 443, ""}},
      {"http before https",
       {{"HTTPS_PROXY", "s.lan:1"}, {"http_proxy", "h.lan:2"}},
       DiscoveredProxy{"h.lan", 2, ""}},
      {"malformed skipped",
       {{"http_proxy", "socks5://s.lan"}, {"https_proxy", "ok.lan:9"}},
       DiscoveredProxy{"ok.lan", 9, ""}},
      {"empty no_proxy falls to upper",
       {{"http_proxy", "p.lan:1"}, {"no_proxy", ""}, {"NO_PROXY", "b.lan"}},
       DiscoveredProxy{"p.lan", 1, "*.b.lan"}},
      {"no_proxy star means direct",
       {{"http_proxy", "p.lan:3128"}, {"no_proxy", "*"}},
       DiscoveredProxy{"", 3128, ""}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Name));
    std::optional<DiscoveredProxy> got = ReadEnvironmentProxy(FixedEnvironment(c.Environment));
    ASSERT_EQ(got.has_value(), c.Expected.has_value());
    if (got) {
      EXPECT_EQ(got->Host, c.Expected->Host);
      EXPECT_EQ(got->Port, c.Expected->Port);
      EXPECT_EQ(got->Bypass, c.Expected->Bypass);
    }
  }
}

TEST(ReadEnvironmentProxy, ProcessEnvironmentIsRead) {
  ::setenv("http_proxy", "http://env-proxy.lan:3129", 1);
  ::setenv("no_proxy", "skip.lan", 1);
  std::optional<DiscoveredProxy> got = ReadEnvironmentProxy(ProcessEnvironment());
  ::unsetenv("http_proxy");
  ::unsetenv("no_proxy");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Host, "env-proxy.lan");
  EXPECT_EQ(got->Port, 3129);
  EXPECT_EQ(got->Bypass, "*.skip.lan");
}

TEST_F(SettingsTest, FirstRunTakesTheDesktopProxyIntoMemoryOnly) {
  auto settings =
      Loaded({{"http_proxy", "http://proxy.lan:3128"}, {"no_proxy", "localhost,.corp.lan"}});
  EXPECT_EQ(settings->ProxyHost, "proxy.lan");
  EXPECT_EQ(settings->ProxyPort, 3128);
  EXPECT_EQ(settings->OverrideProxy, "*.localhost;*.corp.lan");
  EXPECT_EQ(Key(kWaymarkKey)->ReadString("ProxyHost"), "");

  ASSERT_TRUE(settings->Save(*Store));
  EXPECT_EQ(Key(kWaymarkKey)->ReadString("ProxyHost"), "proxy.lan");
  EXPECT_EQ(Key(kWaymarkKey)->ReadInteger("ProxyPort"), 3128);
}

TEST_F(SettingsTest, DiscoveryRunsWhenEitherProxyValueIsMissing) {
  struct Case {
    bool HostStored;
    bool BypassStored;
    bool Discovered;
  };
  const Case cases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
  for (const Case &c : cases) {
    NewStore();
    auto waymark = Key(kWaymarkKey);
    if (c.HostStored) waymark->WriteString("ProxyHost", "");
    if (c.BypassStored) waymark->WriteString("OverrideProxy", "");
    auto settings = Loaded({{"http_proxy", "env.lan:1234"}});
    EXPECT_EQ(settings->ProxyHost == "env.lan", c.Discovered) << c.HostStored << c.BypassStored;
  }
}

TEST_F(SettingsTest, DiscoverProxyKeepsTheFieldsWhenNothingIsFound) {
  auto settings = Loaded();
  settings->ProxyHost = "kept.lan";
  settings->ProxyPort = 8081;
  settings->OverrideProxy = "*.kept";
  settings->DiscoverProxy();
  EXPECT_EQ(settings->ProxyHost, "kept.lan");
  EXPECT_EQ(settings->ProxyPort, 8081);
  EXPECT_EQ(settings->OverrideProxy, "*.kept");

  settings->Environment = FixedEnvironment({{"https_proxy", "https://new.lan:8443"}});
  settings->DiscoverProxy();
  EXPECT_EQ(settings->ProxyHost, "new.lan");
  EXPECT_EQ(settings->ProxyPort, 8443);
  EXPECT_EQ(settings->OverrideProxy, "");
}

}  // namespace
}  // namespace trawler::settings::testing
