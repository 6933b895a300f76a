// The options dialog opened for the first time over a large sites directory: 500 generated
// site files with four sites each (2,000 sites), as bench_sites loads them.
//
//   BM_OptionsFirstOpening   creating the dialog, filling every control and the SDF page's
//                            file list, and showing it until it has been painted
//   BM_OptionsLaterOpening   filling and showing the dialog that already exists
//   BM_OptionsChooseFile     choosing a file row: the site list rebuilt
//
// Target: the first opening under 150 ms.
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTRAWLER_BENCH=ON
//   cmake --build build-bench --target bench_options_dialog
//   build-bench/bench/bench_options_dialog
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <filesystem>
#include <memory>

#include "core/engine_list.h"
#include "generated_sites.h"
#include "platform/poll_event_loop.h"
#include "platform/registry.h"
#include "support/lang/lang_list.h"
#include "support/settings/defaults_list.h"
#include "ui/options/options_dialog.h"

using namespace trawler;

namespace {

struct Environment {
  std::filesystem::path root;
  platform::PollEventLoop loop;
  std::unique_ptr<platform::RegistryStore> store;
  std::unique_ptr<core::TEngineList> engines;
  settings::tDefaultsList settings;
  lang::tALanglist lang;

  Environment() {
    root = std::filesystem::temp_directory_path() /
           ("trawler-bench-options-" + std::to_string(::getpid()));
    WriteGeneratedSites(root / "sites", 500, 4);
    store = std::make_unique<platform::RegistryStore>(root / "registry");
    settings.Load(*store);
    engines = std::make_unique<core::TEngineList>(loop, *store);
    engines->PrgVersion = "3.2";
    engines->LoadSites((root / "sites").string());
  }
  ~Environment() {
    engines.reset();
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

Environment &Env() {
  static Environment environment;
  return environment;
}

// Shows the dialog and lets the event loop paint it.
void ShowPainted(ui::TfrmOptionsN &dialog) {
  dialog.show();
  QApplication::processEvents();
  dialog.repaint();
}

void BM_OptionsFirstOpening(benchmark::State &state) {
  auto &env = Env();
  if (env.engines->Engines.size() != 2000) state.SkipWithError("sites not loaded");
  double firstMs = -1;  // the very first one in the process also meets cold font and style caches
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    auto dialog =
        std::make_unique<ui::TfrmOptionsN>(env.settings, env.lang, *env.engines, *env.store);
    dialog->Fill();
    ShowPainted(*dialog);
    if (firstMs < 0) firstMs = clock.nsecsElapsed() / 1e6;
    state.PauseTiming();
    dialog.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["sites"] = static_cast<double>(env.engines->Engines.size());
  state.counters["first_in_process_ms"] = firstMs;
}
BENCHMARK(BM_OptionsFirstOpening)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OptionsLaterOpening(benchmark::State &state) {
  auto &env = Env();
  ui::TfrmOptionsN dialog(env.settings, env.lang, *env.engines, *env.store);
  for (auto _ : state) {
    dialog.Fill();
    ShowPainted(dialog);
    state.PauseTiming();
    dialog.hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OptionsLaterOpening)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OptionsChooseFile(benchmark::State &state) {
  auto &env = Env();
  ui::TfrmOptionsN dialog(env.settings, env.lang, *env.engines, *env.store);
  dialog.Fill();
  ShowPainted(dialog);
  auto *files = dialog.findChild<QListWidget *>("lvSDFS");
  int row = 0;
  for (auto _ : state) {
    files->setCurrentRow(row);
    row = (row + 1) % files->count();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_OptionsChooseFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
