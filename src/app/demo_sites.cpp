#include "app/demo_sites.h"

#include <filesystem>

#include "platform/paths.h"

namespace trawler::app {

std::unique_ptr<sitesim::SiteSimulator> StartDemoSites(std::string &sitesDir, std::string &error) {
  auto demo = std::make_unique<sitesim::SiteSimulator>(sitesim::DemoSites(20));
  // The demo runs in the program's own process: a log of every request would grow with
  // every search for as long as the window stays open.
  demo->setKeepRequests(false);
  if (!demo->start()) {
    error = "cannot start the simulated sites on 127.0.0.1";
    return nullptr;
  }
  const std::filesystem::path dir = platform::TempDirectory() / "demo-sites";
  if (!demo->writeSiteFiles(dir.string(), &error)) {
    demo->stop();
    return nullptr;
  }
  sitesDir = dir.string();
  return demo;
}

}  // namespace trawler::app
