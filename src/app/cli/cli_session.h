#pragma once
// What every command of trawler-cli works on: the program context (store, settings, sites,
// engine list, search session) opened on a poll loop, with the sites the command line names
// (the program's own, a directory given with --sites, or the simulated demo sites).

#include <memory>
#include <string>

#include "app/cli/cli_options.h"
#include "context/program_context.h"
#include "core/engine_list.h"
#include "core/search_session.h"
#include "platform/poll_event_loop.h"
#include "sitesim/site_simulator.h"
#include "support/settings/defaults_list.h"

namespace trawler::cli {

class CliSession {
 public:
  CliSession() = default;
  ~CliSession();
  CliSession(const CliSession &) = delete;
  CliSession &operator=(const CliSession &) = delete;

  // Opens the program context, loads the settings and the sites and applies the settings
  // to the engine list. False when that cannot be done; the one-line reason is said on
  // standard error, as are the site files that could not be read.
  bool Open(const CliOptions &options);

  platform::PollEventLoop &Loop() { return *loop_; }
  context::ProgramContext &Context() { return *context_; }
  settings::tDefaultsList &Settings() { return context_->Settings(); }
  core::TEngineList &Engines() { return context_->Engines(); }
  core::TSearchSession &Search() { return context_->Search(); }

 private:
  std::unique_ptr<sitesim::SiteSimulator> demo_;  // outlives the context: its sites serve it
  std::unique_ptr<context::ProgramContext> context_;
  platform::PollEventLoop *loop_ = nullptr;  // the context's
};

}  // namespace trawler::cli
