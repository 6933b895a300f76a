#include "core/health/host_gate.h"

#include <arpa/inet.h>

#include <algorithm>

namespace trawler::core::health {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsLoopbackHost(std::string_view host) {
  std::string lower;
  for (char c : host) lower += LowerAscii(c);
  if (lower == "localhost" || lower == "[::1]") return true;
  if (lower.size() > 10 && lower.ends_with(".localhost")) return true;
  in_addr address{};
  return ::inet_pton(AF_INET, lower.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

std::string GateKeyOf(std::string_view url, std::string_view siteKey, bool loopbackIsOneHost) {
  const auto schemeEnd = url.find("://");
  const std::string_view scheme =
      schemeEnd == std::string_view::npos ? std::string_view("http") : url.substr(0, schemeEnd);
  std::string_view authority =
      schemeEnd == std::string_view::npos ? url : url.substr(schemeEnd + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  const auto close = authority.rfind(']');
  const auto colon = authority.rfind(':');
  if (colon != std::string_view::npos && (close == std::string_view::npos || colon > close)) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  std::string lowerScheme;
  for (char c : scheme) lowerScheme += LowerAscii(c);
  std::string key;
  for (char c : host) key += LowerAscii(c);
  key += ':';
  if (!port.empty())
    key += port;
  else
    key += lowerScheme == "https" ? "443" : "80";
  if (!loopbackIsOneHost && IsLoopbackHost(host)) {
    key += ' ';
    key += siteKey;
  }
  return key;
}

HostGate::Answer HostGate::MayStart(std::string_view host, std::int64_t nowMs,
                                    std::int64_t leastIntervalMs) const {
  const auto found = FHosts.find(host);
  if (found == FHosts.end()) return {};
  const HostState &state = found->second;
  if (state.Open >= FMaxOpen) return {true, 0};
  if (!state.Started || leastIntervalMs <= 0) return {};
  return {false, std::max<std::int64_t>(0, state.LastStartMs + leastIntervalMs - nowMs)};
}

void HostGate::Started(std::string_view host, std::int64_t nowMs) {
  HostState &state = FHosts.try_emplace(std::string(host)).first->second;
  ++state.Open;
  state.LastStartMs = nowMs;
  state.Started = true;
}

void HostGate::Finished(std::string_view host) {
  const auto found = FHosts.find(host);
  if (found != FHosts.end() && found->second.Open > 0) --found->second.Open;
}

int HostGate::Open(std::string_view host) const {
  const auto found = FHosts.find(host);
  return found == FHosts.end() ? 0 : found->second.Open;
}

}  // namespace trawler::core::health
