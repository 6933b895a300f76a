// A million hits: merging them, keeping the merged set in a file and showing it.
//
//   Merge      1,000,000 hits from 10 engines into a fresh list; half of them name a page
//              already held under another spelling, so some 500,000 results come out.
//   Save       that set written as the program's result-set file.
//   Load       the file read back into a fresh list.
//   Fill       the result view's rows rebuilt from the set, and the view painted once.
//   Sort/<col> a first sort of freshly filled rows by title (0), URL (1) or score (5),
//              sort keys made, and a paint.
//
// heap_MB is the heap a list (or the view's rows) holds, glibc's count of bytes in use;
// bytes_per_result divides it by the results. peak_MB is the process's peak resident size
// so far (getrusage): run one benchmark at a time (--benchmark_filter) to read it alone.
//
// Targets: merge under 1 s and 600 MB; save under 2 s; load under 3 s; fill under 1 s; a
// sort under 0.5 s.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_measure.h"
#include "result_view_scene.h"
#include "results/result_set_file.h"
#include "results/result_set_loader.h"
#include "results/results_list.h"
#include "spelled_hits.h"

namespace {

using trawler::results::tHit;
using trawler::results::tResultsList;

constexpr int kHits = 1000000;

// As a search hands them over: each engine's answer counts its hits from 1.
tHit WithPosition(tHit hit, int index) {
  hit.Position = 1 + (index / 10) % 200;
  return hit;
}

// The merged set the other benchmarks work on, made from the hits one at a time so that
// the hits never all stand in memory beside it.
tResultsList& MergedSet() {
  static const std::unique_ptr<tResultsList> list = [] {
    auto made = std::make_unique<tResultsList>();
    made->Keywords = "fish rivers";
    made->Category = "0";
    made->SearchDate = 45000.5;
    SpelledHits source;
    for (int i = 0; i < kHits; ++i) made->AddHit(WithPosition(source.Next(), i), false);
    return made;
  }();
  return *list;
}

std::string SavedFile() {
  static const std::string file = [] {
    const std::string name = (BenchFolder() / "million.twf").string();
    trawler::results::SaveToFile(MergedSet(), name, "a search log line", true, false, false, "");
    return name;
  }();
  return file;
}

void Merge(benchmark::State& state) {
  std::vector<tHit> hits;
  {
    SpelledHits source;
    hits.reserve(kHits);
    for (int i = 0; i < kHits; ++i) hits.push_back(WithPosition(source.Next(), i));
  }
  MeasureListBuild<tResultsList>(state, [&hits](tResultsList& list) {
    for (const tHit& hit : hits) list.AddHit(hit, false);
  });
}
BENCHMARK(Merge)->Unit(benchmark::kMillisecond)->Iterations(2);

void Save(benchmark::State& state) {
  tResultsList& list = MergedSet();
  const std::string name = (BenchFolder() / "saved.twf").string();
  for (auto _ : state)
    trawler::results::SaveToFile(list, name, "a search log line", true, false, false, "");
  state.counters["results"] = list.Count();
  state.counters["MB_written"] = static_cast<double>(std::filesystem::file_size(name)) / kMegabyte;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->Iterations(2);

void Load(benchmark::State& state) {
  const std::string name = SavedFile();
  MeasureListBuild<tResultsList>(state, [&name](tResultsList& list) {
    std::string serversLog, log;
    trawler::results::LoadFromFile(list, name, false, serversLog, log);
  });
}
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->Iterations(2);

// Made on first use, and closed before the application ends (a window outliving it crashes).
std::unique_ptr<ResultViewScene> scene;
ResultViewScene& TheScene() {
  if (!scene) scene = std::make_unique<ResultViewScene>(MergedSet());
  return *scene;
}

void Fill(benchmark::State& state) {
  ResultViewScene& scene = TheScene();
  double heap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.model.Clear();
    const double before = HeapBytes();
    state.ResumeTiming();
    scene.model.Fill();
    scene.Paint();
    state.PauseTiming();  // counting walks the heap's free lists
    heap = HeapBytes() - before;
    state.ResumeTiming();
  }
  state.counters["rows"] = scene.model.rowCount();
  state.counters["heap_MB"] = heap / kMegabyte;
  state.counters["bytes_per_row"] = heap / scene.model.rowCount();
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Fill)->Unit(benchmark::kMillisecond)->Iterations(2);

void Sort(benchmark::State& state) {
  ResultViewScene& scene = TheScene();
  scene.TimeFirstSort(state, static_cast<int>(state.range(0)));
  state.counters["rows"] = scene.model.rowCount();
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Sort)
    ->ArgName("column")
    ->Arg(trawler::ui::rcTitle)
    ->Arg(trawler::ui::rcUrl)
    ->Arg(trawler::ui::rcScore)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  const int status = RunQtBenchmarks(argc, argv, true, [] { scene.reset(); });
  RemoveBenchFolder();
  return status;
}
