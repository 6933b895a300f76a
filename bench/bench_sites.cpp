// Loading a large sites directory: 500 generated site files with four sites each (2,000
// engines), as the program does at start and after every update of the descriptions.
//
// Reported per run: wall time of LoadSites, the heap the loaded records hold (glibc's
// in-use bytes after minus before) and the process's peak resident size.
//
//   cmake -S . -B build-bench -DTRAWLER_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_sites && build-bench/bench/bench_sites

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/engine_list.h"
#include "generated_sites.h"
#include "platform/poll_event_loop.h"
#include "platform/registry.h"

namespace {

constexpr int kFiles = 500;
constexpr int kSitesPerFile = 4;

struct Environment {
  std::filesystem::path root;
  trawler::platform::PollEventLoop loop;
  std::unique_ptr<trawler::platform::RegistryStore> registry;

  Environment() {
    root = std::filesystem::temp_directory_path() /
           ("trawler-bench-sites-" + std::to_string(::getpid()));
    WriteGeneratedSites(root / "sites", kFiles, kSitesPerFile);
    registry = std::make_unique<trawler::platform::RegistryStore>(root / "registry");
  }
  ~Environment() {
    registry.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

Environment &Env() {
  static Environment environment;
  return environment;
}

void BM_LoadSites(benchmark::State &state) {
  auto &env = Env();
  const auto dir = (env.root / "sites").string();
  std::size_t heldBytes = 0;
  std::size_t engines = 0;
  for (auto _ : state) {
    const auto before = mallinfo2().uordblks;
    auto list = std::make_unique<trawler::core::TEngineList>(env.loop, *env.registry);
    list->PrgVersion = "3.2";
    if (!list->LoadSites(dir).empty()) state.SkipWithError("load failed");
    heldBytes = mallinfo2().uordblks - before;
    engines = list->Engines.size();
    benchmark::DoNotOptimize(list->Engines.data());
    state.PauseTiming();  // freeing the records is not part of loading
    list.reset();
    state.ResumeTiming();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["engines"] = static_cast<double>(engines);
  state.counters["held_MB"] = static_cast<double>(heldBytes) / (1024.0 * 1024.0);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LoadSites)->Unit(benchmark::kMillisecond);

void BM_SelectCategory(benchmark::State &state) {
  auto &env = Env();
  trawler::core::TEngineList list(env.loop, *env.registry);
  list.PrgVersion = "3.2";
  if (!list.LoadSites((env.root / "sites").string()).empty()) state.SkipWithError("load failed");
  for (auto _ : state) {
    list.SelectCategory("1");
    benchmark::DoNotOptimize(list.Engines.data());
  }
}
BENCHMARK(BM_SelectCategory)->Unit(benchmark::kMillisecond);

// One file whose 20,000 sites all share one caption and one id (a broken or hostile file): the
// suffixes _0 ... _19998 must not make loading quadratic.
void BM_LoadSameCaptions(benchmark::State &state) {
  auto &env = Env();
  const auto dir = env.root / "same";
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "same.sdf", std::ios::binary);
    out << "general\n{\n  id=same\n}\nsites\n{\n";
    for (int i = 0; i < 20000; ++i) out << "  site\n  {\n    caption=Web\n    id=web\n  }\n";
    out << "}\n";
  }
  for (auto _ : state) {
    auto list = std::make_unique<trawler::core::TEngineList>(env.loop, *env.registry);
    if (!list->LoadSites(dir.string()).empty()) state.SkipWithError("load failed");
    if (list->Engines.back()->Caption != "Web_19998") state.SkipWithError("unexpected caption");
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadSameCaptions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
