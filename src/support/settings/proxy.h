#pragma once
// The proxy the program's requests go through, as the settings give it, and the one way it
// is put on an HTTP client: searches, statistics, link checks and updates alike.

#include <optional>
#include <string>
#include <string_view>

#include "platform/http_client.h"

namespace trawler::settings {

// The proxy server (kind, host, port, user, password) and the addresses reached without it.
struct ProxyValue : platform::ProxyServer {
  std::string Bypass;  // ";"-separated masks of the addresses reached directly
  bool operator==(const ProxyValue &) const = default;
};

// The stored names of the kinds ("http", "socks5h"), as the setting ProxyType holds them.
std::string_view ProxyKindName(platform::ProxyKind kind);
// The kind of a stored name (ignoring case); nothing for a name of no kind.
std::optional<platform::ProxyKind> ProxyKindNamed(std::string_view name);

// Sends the client's next request, to `url`, through the proxy; directly (the client's proxy
// cleared) when there is no proxy or the address matches a bypass mask. Whether it goes
// through the proxy.
bool ApplyProxy(platform::HttpClient &http, const ProxyValue &proxy, const std::string &url);

// Reads a proxy given as "[http://|socks5h://][USER@]HOST:PORT" (a bare HOST:PORT is an HTTP
// proxy). The password never comes with it: it stays where the settings keep it. Nothing, and
// the reason in `error`, for any other form.
std::optional<platform::ProxyServer> ParseProxyOption(std::string_view text, std::string &error);

}  // namespace trawler::settings
