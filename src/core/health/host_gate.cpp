#include "core/health/host_gate.h"

#include <algorithm>

namespace trawler::core::health {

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
