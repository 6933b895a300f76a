// Finds the HTTP proxy the user's desktop already uses, from the standard
// environment variables (http_proxy, https_proxy, no_proxy; lower case wins
// over upper case, as curl and most tools read them).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace trawler::settings {

// Looks up one environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string &name)>;

// The process environment (getenv).
EnvironmentLookup ProcessEnvironment();

struct ProxyAddress {
  std::string Host;  // "proxy.lan", "10.0.0.1" or "[::1]"
  std::int32_t Port = 0;
};

struct DiscoveredProxy {
  std::string Host;  // empty: the environment asks for no proxy at all
  std::int32_t Port = 80;
  std::string Bypass;  // ";"-separated host masks
};

// Reads "proxy.lan:3128", "http://user:secret@proxy.lan:3128/" and the like.
// The user information is dropped (credentials belong in the proxy user and
// password settings, never in a host field). A missing port is 80, or 443
// for an https:// proxy. Nothing for an empty or malformed text, a port
// outside 1..65535, or a scheme other than http/https (SOCKS proxies cannot
// carry our HTTP requests).
std::optional<ProxyAddress> ParseProxyAddress(std::string_view text);

// Turns a no_proxy list ("localhost,.corp.lan, 10.0.0.1:8080") into host
// masks ("*.localhost;*.corp.lan;10.0.0.1"). A domain name covers itself and
// every host below it, as no_proxy means; an IP address is matched exactly.
// Network ranges ("10.0.0.0/8") have no host-mask form and are skipped.
// A lone "*" is reported through bypassAll (when given) rather than as a mask.
std::string NoProxyToMasks(std::string_view noProxy, bool *bypassAll = nullptr);

// The proxy of http_proxy (else https_proxy), either case, with the bypass
// list of no_proxy; nothing when no usable proxy variable is set. When
// no_proxy is "*" the result has an empty host: the environment wants every
// request sent directly.
std::optional<DiscoveredProxy> ReadEnvironmentProxy(const EnvironmentLookup &environment);

}  // namespace trawler::settings
