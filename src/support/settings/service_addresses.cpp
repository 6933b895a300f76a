#include "support/settings/service_addresses.h"

// No address is made up: without a base given at build time the program has no home page,
// help, contact or update address, and the commands that would open them are hidden.
#ifndef TRAWLER_SERVICE_BASE_URL
#define TRAWLER_SERVICE_BASE_URL ""
#endif

namespace trawler::settings {

namespace {

// The base without a trailing slash, so paths can be appended with one.
std::string_view TrimmedBase() {
  std::string_view base = TRAWLER_SERVICE_BASE_URL;
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return base;
}

// "host" of "scheme://user@host:port/path".
std::string_view BaseHost() {
  std::string_view host = TrimmedBase();
  if (auto scheme = host.find("://"); scheme != std::string_view::npos)
    host.remove_prefix(scheme + 3);
  if (auto path = host.find('/'); path != std::string_view::npos) host = host.substr(0, path);
  if (auto user = host.rfind('@'); user != std::string_view::npos) host.remove_prefix(user + 1);
  if (auto port = host.rfind(':');
      port != std::string_view::npos && host.find(']') == std::string_view::npos)
    host = host.substr(0, port);
  return host;
}

}  // namespace

std::string_view ServiceBaseUrl() { return TRAWLER_SERVICE_BASE_URL; }

std::string ProductHomePage() {
  return TrimmedBase().empty() ? std::string() : std::string(TrimmedBase()) + "/trawler/";
}

std::string ServiceSiteRoot() {
  return TrimmedBase().empty() ? std::string() : std::string(TrimmedBase()) + "/";
}

UrlList DefaultHomeUrls() {
  if (TrimmedBase().empty()) return {};
  return {{"0", ProductHomePage()}, {"1059", ServiceSiteRoot()}, {"1058", ServiceSiteRoot()}};
}

UrlList DefaultHelpUrls() { return DefaultHomeUrls(); }

UrlList DefaultEmailUrls() {
  if (BaseHost().empty()) return {};
  return {{"0", "contact@" + std::string(BaseHost())}};
}

std::vector<std::string> DefaultUpdateUrls() {
  if (TrimmedBase().empty()) return {};
  const std::string base(TrimmedBase());
  const std::string file(kUpdateDescriptorName);
  return {base + "/update/" + file, base + "/mirror/" + file};
}

}  // namespace trawler::settings
