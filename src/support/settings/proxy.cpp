#include "support/settings/proxy.h"

#include <charconv>

#include "support/text/case_folding.h"
#include "support/text/url.h"

namespace trawler::settings {

namespace {

constexpr std::string_view kForms =
    "HOST:PORT, http://HOST:PORT or socks5h://HOST:PORT (a user as USER@HOST:PORT)";

}  // namespace

std::string_view ProxyKindName(platform::ProxyKind kind) {
  return kind == platform::ProxyKind::Socks5h ? "socks5h" : "http";
}

std::optional<platform::ProxyKind> ProxyKindNamed(std::string_view name) {
  for (platform::ProxyKind kind : {platform::ProxyKind::Http, platform::ProxyKind::Socks5h})
    if (text::SameTextIgnoreCase(name, ProxyKindName(kind))) return kind;
  return std::nullopt;
}

bool ApplyProxy(platform::HttpClient &http, const ProxyValue &proxy, const std::string &url) {
  const bool proxied = !proxy.Host.empty() && !text::UrlMatchesMaskList(proxy.Bypass, url);
  http.Proxy =
      proxied ? static_cast<const platform::ProxyServer &>(proxy) : platform::ProxyServer{};
  return proxied;
}

std::optional<platform::ProxyServer> ParseProxyOption(std::string_view given, std::string &error) {
  const std::string quoted = "\"" + std::string(given) + "\"";
  error = "takes " + std::string(kForms) + ", not " + quoted;
  platform::ProxyServer proxy;
  std::string_view rest = given;
  if (const auto scheme = rest.find("://"); scheme != std::string_view::npos) {
    const std::string_view name = rest.substr(0, scheme);
    if (text::SameTextIgnoreCase(name, "socks5")) {
      error =
          "takes socks5h://, which has the proxy look the sites' names up; socks5:// would "
          "look them up on this machine, past the proxy (" +
          quoted + ")";
      return std::nullopt;
    }
    const auto kind = ProxyKindNamed(name);
    if (!kind) return std::nullopt;
    proxy.Kind = *kind;
    rest.remove_prefix(scheme + 3);
  }
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) {
    const std::string_view user = rest.substr(0, at);
    if (user.find(':') != std::string_view::npos) {
      error = "takes no password (" + quoted +
              "): the setting ProxyPassword gives it (trawler-cli config set ProxyPassword), kept "
              "in the desktop's keyring when one answers";
      return std::nullopt;
    }
    if (user.empty()) return std::nullopt;
    proxy.User = std::string(user);
    rest.remove_prefix(at + 1);
  }
  const auto colon = rest.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view host = rest.substr(0, colon);
  const std::string_view portText = rest.substr(colon + 1);
  int port = 0;
  const auto [end, problem] =
      std::from_chars(portText.data(), portText.data() + portText.size(), port);
  if (problem != std::errc() || end != portText.data() + portText.size() || port < 1 ||
      port > 65535)
    return std::nullopt;
  // A name, an IPv4 address or a bracketed IPv6 address; nothing that could carry a path,
  // another scheme or a second address.
  const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
  for (std::size_t i = bracketed ? 1 : 0; i < host.size() - (bracketed ? 1 : 0); ++i) {
    const char c = host[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || (bracketed && c == ':');
    if (!ok) return std::nullopt;
  }
  proxy.Host = std::string(host);
  proxy.Port = port;
  error.clear();
  return proxy;
}

}  // namespace trawler::settings
