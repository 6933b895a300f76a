#pragma once
// The offline demo of both programs: twenty simulated sites served on 127.0.0.1 from this
// process, with their description file written to a private folder.

#include <memory>
#include <string>

#include "sitesim/site_simulator.h"

namespace trawler::app {

// Starts the simulated sites and writes their description file; sitesDir receives the
// folder to load the sites from. Nothing and a one-line reason when that cannot be done.
std::unique_ptr<sitesim::SiteSimulator> StartDemoSites(std::string &sitesDir, std::string &error);

}  // namespace trawler::app
