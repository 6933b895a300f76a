// trawler-sitesim: serves the simulated search sites until interrupted.
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sitesim/site_simulator.h"

namespace {

// Written only by OnSignal; volatile sig_atomic_t lets the main loop see the change the handler
// makes.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

const char *const kHelp =
    "Usage: trawler-sitesim [--port N] [--sites N] [--latency MS] [--total N] [--overlap P]\n"
    "                       [--write-sites DIR] [--rate-limited ID]...\n"
    "\n"
    "Plays N simulated search sites (default 20) on 127.0.0.1:PORT (default: a free\n"
    "port) until interrupted. --write-sites writes DIR/sitesim.sdf describing them,\n"
    "so Trawler can search them offline. --latency delays every answer; --total sets\n"
    "the hits every site has for a query, --overlap the share (0-100) of them that\n"
    "name pages other sites return too. --rate-limited answers every search of site ID\n"
    "(s01, s02, ...) with 429 Too Many Requests and Retry-After: 3600.\n";

}  // namespace

int main(int argc, char **argv) {
  // port 0 asks for a free port. total 0 and overlap -1 mean each demo site keeps its own value.
  int port = 0, count = 20, latency = 0, total = 0, overlap = -1;
  std::string writeDir;
  std::vector<std::string> rateLimited;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Consumes the next argument as the option's value. A missing value ends the program with
    // status 2.
    auto value = [&](const char *name) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "trawler-sitesim: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (a == "--port") {
      // atoi gives 0 for non-numeric text, so "--port x" also picks a free port.
      port = std::atoi(value("--port").c_str());
    } else if (a == "--sites") {
      count = std::atoi(value("--sites").c_str());
    } else if (a == "--latency") {
      latency = std::atoi(value("--latency").c_str());
    } else if (a == "--total") {
      total = std::atoi(value("--total").c_str());
    } else if (a == "--overlap") {
      overlap = std::atoi(value("--overlap").c_str());
    } else if (a == "--write-sites") {
      writeDir = value("--write-sites");
    } else if (a == "--rate-limited") {
      rateLimited.push_back(value("--rate-limited"));
    } else {
      std::fprintf(stderr, "trawler-sitesim: unknown option \"%s\" (try --help)\n", a.c_str());
      return 2;
    }
  }
  if (count < 1 || count > 1000) {
    std::fprintf(stderr, "trawler-sitesim: --sites must be between 1 and 1000\n");
    return 2;
  }
  auto sites = trawler::sitesim::DemoSites(count);
  // A negative --overlap is not rejected here; it leaves every site's own share unchanged.
  if (total < 0 || total > 100000 || overlap > 100) {
    std::fprintf(stderr, "trawler-sitesim: --total must be 0 to 100000, --overlap 0 to 100\n");
    return 2;
  }
  for (auto &s : sites) {
    s.latencyMs = latency;
    if (total > 0) s.total = total;
    if (overlap >= 0) s.overlapPercent = overlap;
    // An id that matches no site is ignored.
    for (const std::string &id : rateLimited)
      if (s.id == id) {
        s.errorStatus = 429;
        s.retryAfter = "3600";
      }
  }
  trawler::sitesim::SiteSimulator sim(sites);
  // start returns 0 when it cannot listen.
  if (!sim.start(port)) {
    std::fprintf(stderr, "trawler-sitesim: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  // The site file is written after start, so its addresses carry the port actually bound.
  if (!writeDir.empty()) {
    std::string error;
    if (!sim.writeSiteFiles(writeDir, &error)) {
      std::fprintf(stderr, "trawler-sitesim: %s\n", error.c_str());
      return 1;
    }
  }
  std::printf("trawler-sitesim: %d sites on %s\n", count, sim.baseUrl().c_str());
  // Flushed so a process reading stdout through a pipe gets the address at once.
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!gStop) pause();
  sim.stop();
  return 0;
}
