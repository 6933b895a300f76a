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
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "results/result_set_file.h"
#include "results/result_set_loader.h"
#include "results/results_list.h"
#include "spelled_hits.h"
#include "ui/results_model/results_model.h"

namespace {

using trawler::results::tHit;
using trawler::results::tResultsList;
using trawler::ui::ResultsModel;

constexpr int kHits = 1000000;

double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

constexpr double kMegabyte = 1024.0 * 1024.0;

// As a search hands them over: each engine's answer counts its hits from 1.
tHit WithPosition(tHit hit, int index) {
  hit.Position = 1 + (index / 10) % 200;
  return hit;
}

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trawler-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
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
    const std::string name = (Folder() / "million.twf").string();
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
  double heap = 0;
  int results = 0;
  for (auto _ : state) {
    const double before = HeapBytes();
    auto list = std::make_unique<tResultsList>();
    for (const tHit& hit : hits) list->AddHit(hit, false);
    // Freeing the list is not part of the merge.
    state.PauseTiming();
    heap = HeapBytes() - before;
    results = list->Count();
    list.reset();
    state.ResumeTiming();
  }
  state.counters["results"] = results;
  state.counters["heap_MB"] = heap / kMegabyte;
  state.counters["bytes_per_result"] = heap / results;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Merge)->Unit(benchmark::kMillisecond)->Iterations(2);

void Save(benchmark::State& state) {
  tResultsList& list = MergedSet();
  const std::string name = (Folder() / "saved.twf").string();
  for (auto _ : state)
    trawler::results::SaveToFile(list, name, "a search log line", true, false, false, "");
  state.counters["results"] = list.Count();
  state.counters["MB_written"] = static_cast<double>(std::filesystem::file_size(name)) / kMegabyte;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->Iterations(2);

void Load(benchmark::State& state) {
  const std::string name = SavedFile();
  double heap = 0;
  int results = 0;
  for (auto _ : state) {
    const double before = HeapBytes();
    auto list = std::make_unique<tResultsList>();
    std::string serversLog, log;
    trawler::results::LoadFromFile(*list, name, false, serversLog, log);
    state.PauseTiming();
    heap = HeapBytes() - before;
    results = list->Count();
    list.reset();
    state.ResumeTiming();
  }
  state.counters["results"] = results;
  state.counters["heap_MB"] = heap / kMegabyte;
  state.counters["bytes_per_result"] = heap / results;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->Iterations(2);

struct Scene {
  ResultsModel model;
  QTableView view;

  Scene() {
    tResultsList& list = MergedSet();
    model.SetResultsList(&list);
    list.OnBeginUpdate = [this](tResultsList&) { model.BeginBatch(); };
    list.OnEndUpdate = [this](tResultsList&) { model.EndBatch(); };
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.resize(1000, 700);
    view.show();
  }
  void Paint() {
    view.viewport()->repaint();
    QApplication::processEvents();
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void Fill(benchmark::State& state) {
  Scene& scene = TheScene();
  double heap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.model.Clear();
    const double before = HeapBytes();
    state.ResumeTiming();
    scene.model.Fill();
    scene.Paint();
    heap = HeapBytes() - before;
  }
  state.counters["rows"] = scene.model.rowCount();
  state.counters["heap_MB"] = heap / kMegabyte;
  state.counters["bytes_per_row"] = heap / scene.model.rowCount();
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Fill)->Unit(benchmark::kMillisecond)->Iterations(2);

void Sort(benchmark::State& state) {
  Scene& scene = TheScene();
  const int column = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    scene.model.Fill();
    scene.Paint();
    state.ResumeTiming();
    scene.model.SortByColumn(column, true);
    scene.Paint();
  }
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
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // Sorting in a real locale is the costly case; TRAWLER_BENCH_LOCALE picks another one.
  const QByteArray localeName = qEnvironmentVariableIsSet("TRAWLER_BENCH_LOCALE")
                                    ? qgetenv("TRAWLER_BENCH_LOCALE")
                                    : QByteArray("en_US");
  QLocale::setDefault(QLocale(QString::fromLatin1(localeName)));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
