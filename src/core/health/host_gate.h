#pragma once
// Politeness towards one host: at most a few requests open to it at once, and, where a site
// file asks for it, a least interval between two requests, so that paging through five pages
// of one site does not look like a flood. Times are passed in (milliseconds of a steady
// clock), so that the rules can be checked without waiting.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace trawler::core::health {

inline constexpr int kDefaultOpenPerHost = 2;

// Whether a host is this machine (localhost, a name under .localhost, 127.x.x.x, [::1]).
bool IsLoopbackHost(std::string_view host);

// The host a request to url counts against: the host in lower case and the port spelled out
// ("example.org:443"). A server on this machine is the user's own or a stand-in for sites --
// the demo's and the tests' simulated sites all share one address -- so there, unless
// loopbackIsOneHost, each site counts as a host of its own ("127.0.0.1:8080 sim:alpha").
std::string GateKeyOf(std::string_view url, std::string_view siteKey, bool loopbackIsOneHost);

class HostGate {
 public:
  explicit HostGate(int maxOpenPerHost = kDefaultOpenPerHost) { SetMaxOpen(maxOpenPerHost); }
  void SetMaxOpen(int maxOpenPerHost) { FMaxOpen = maxOpenPerHost < 1 ? 1 : maxOpenPerHost; }

  struct Answer {
    bool Full = false;        // as many requests are open as allowed: wait for one to finish
    std::int64_t WaitMs = 0;  // else the time until the least interval has passed (0: now)
  };
  // Whether a request to host may start at nowMs.
  Answer MayStart(std::string_view host, std::int64_t nowMs, std::int64_t leastIntervalMs) const;
  void Started(std::string_view host, std::int64_t nowMs);
  void Finished(std::string_view host);
  int Open(std::string_view host) const;

 private:
  struct HostState {
    int Open = 0;
    std::int64_t LastStartMs = 0;
    bool Started = false;
  };
  int FMaxOpen;
  std::map<std::string, HostState, std::less<>> FHosts;
};

}  // namespace trawler::core::health
