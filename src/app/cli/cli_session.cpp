#include "app/cli/cli_session.h"

#include "app/cli/cli_fail.h"
#include "app/demo_sites.h"
#include "results/results_list.h"

namespace trawler::cli {

CliSession::~CliSession() {
  // The engines' clients go with the context, the simulator after them.
  context_.reset();
  if (demo_) demo_->stop();
}

bool CliSession::Open(const CliOptions &options) {
  context::ContextOptions where;
  where.ProfileDir = options.profileDir;
  if (options.demo) {
    std::string error;
    demo_ = app::StartDemoSites(where.SitesDir, error);
    if (!demo_) {
      Fail(error);
      return false;
    }
  } else {
    where.SitesDir = options.sitesDir;
  }
  auto loop = std::make_unique<platform::PollEventLoop>();
  loop_ = loop.get();
  context_ = std::make_unique<context::ProgramContext>(std::move(loop), std::move(where));
  context::ProgramContext &program = *context_;
  program.LoadSettings();
  // A terminal checks no links, so no connection is kept back for the link checker.
  program.Settings().AutoCheckLinks = false;
  // --proxy replaces the stored proxy for this run, its bypass list too: every request goes
  // through it. A user named there signs in with the stored password (which the keyring keeps
  // when one answers), never with one typed on a command line.
  if (!options.proxy.Host.empty()) {
    settings::ProxyValue proxy;
    static_cast<platform::ProxyServer &>(proxy) = options.proxy;
    if (!proxy.User.empty()) proxy.Password = program.Settings().ProxyPassword;
    program.Settings().SetProxy(proxy);
  }

  core::TEngineList &list = program.Engines();
  const std::string loadError = program.LoadSites();
  if (!loadError.empty()) {
    Fail(loadError);
    return false;
  }
  // A site file an update brought may hold rules this program cannot run: say which.
  for (const std::string &problem : list.SiteProblems) Fail(problem);
  list.LoadRegions();
  program.Search().ApplySettings();
  list.ResultList->SetMarkInterval(-1);  // nothing is selected in a terminal
  return true;
}

}  // namespace trawler::cli
