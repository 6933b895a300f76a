#pragma once
// What several benchmarks measure besides time: the heap a structure holds, the process's
// peak size, and a temporary folder for the files they write.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// Bytes glibc counts as in use: the difference around building something is what it holds.
inline double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// The process's peak resident size so far (getrusage).
inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

inline constexpr double kMegabyte = 1024.0 * 1024.0;

// A folder of this run's own, made on first use; RemoveBenchFolder at the end.
inline std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trawler-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

inline void RemoveBenchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(BenchFolder(), ec);
}

// Times build() filling a fresh List, and counts the heap the list then holds (results,
// heap_MB, bytes_per_result, peak_MB); freeing it is not timed.
template <class List, class Build>
void MeasureListBuild(benchmark::State& state, Build build) {
  double heap = 0;
  int results = 0;
  for (auto _ : state) {
    // Counting the heap walks glibc's free lists, long after a large list was freed: not
    // part of what is timed.
    state.PauseTiming();
    const double before = HeapBytes();
    state.ResumeTiming();
    auto list = std::make_unique<List>();
    build(*list);
    state.PauseTiming();
    heap = HeapBytes() - before;
    results = list->Count();
    list.reset();
    state.ResumeTiming();
  }
  state.counters["results"] = results;
  state.counters["heap_MB"] = heap / kMegabyte;
  state.counters["bytes_per_result"] = results > 0 ? heap / results : 0;
  state.counters["peak_MB"] = PeakMegabytes();
}
