#pragma once
// The proxy the program's requests go through, as the settings give it, and the one way it
// is put on an HTTP client: searches, statistics, link checks and updates alike.

#include <string>

#include "platform/http_client.h"

namespace trawler::settings {

struct ProxyValue {
  std::string Host;  // empty: no proxy
  int Port = 0;      // 0: none given
  std::string User;
  std::string Password;
  std::string Bypass;  // ";"-separated masks of the addresses reached directly
};

// Sends the client's next request, to `url`, through the proxy; directly (every proxy field
// of the client cleared) when there is no proxy or the address matches a bypass mask.
// Whether it goes through the proxy.
bool ApplyProxy(platform::HttpClient &http, const ProxyValue &proxy, const std::string &url);

}  // namespace trawler::settings
