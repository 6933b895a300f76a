#include "support/settings/proxy.h"

#include "support/text/url.h"

namespace trawler::settings {

bool ApplyProxy(platform::HttpClient &http, const ProxyValue &proxy, const std::string &url) {
  const bool proxied = !proxy.Host.empty() && !text::UrlMatchesMaskList(proxy.Bypass, url);
  http.ProxyHost = proxied ? proxy.Host : std::string();
  http.ProxyPort = proxied ? proxy.Port : 0;
  http.ProxyUser = proxied ? proxy.User : std::string();
  http.ProxyPassword = proxied ? proxy.Password : std::string();
  return proxied;
}

}  // namespace trawler::settings
