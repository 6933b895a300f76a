// The desktop program's start-up as a user feels it: from starting the process to the first
// search being possible (the main window shown, the event loop idle, the Search command
// enabled). Each run starts the real program as a child process under Qt's offscreen
// platform with a fresh profile, and the program ends itself once it is ready
// (--startup-report), leaving the time of each start-up step in a report file.
//
//   BM_Startup/shipped          the site files shipped with the program (sites/ of the source
//                               tree), a first start (fresh profile)
//   BM_Startup/generated        500 generated site files, four sites each (2,000 sites), a
//                               first start (fresh profile)
//   BM_Startup/generated_later  the same sites, a later start: the profile a first start left
//
// Reported (milliseconds, mean of the runs): the iteration time is spawn to ready;
//   spawn_to_main   starting the process: exec, loading the libraries, static set-up
//   shown           spawn to the main window being shown
//   after_shown     the window shown to ready
//   exit            spawn to the process having ended (with its shut-down)
//   p_<step>        each start-up step of the program (site loading, settings, catalogue,
//                   language packs, window building, ...)
// Targets: ready under 400 ms, of it under 250 ms after the window is shown.
//
// The program timed is the one built beside this benchmark, or the one named by
// --trawler=PATH (or the environment variable TRAWLER_STARTUP_BINARY). A program without
// --startup-report cannot say when it is ready; the runs then report that as an error.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRAWLER_BENCH=ON
//   cmake --build build-bench --target bench_startup trawler
//   build-bench/bench/bench_startup [--trawler=PATH]
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "generated_sites.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string &ProgramPath() {
  static std::string path;
  return path;
}

struct Environment {
  fs::path root;

  Environment() {
    root = fs::temp_directory_path() / ("trawler-bench-startup-" + std::to_string(::getpid()));
    WriteGeneratedSites(root / "generated", 500, 4);
    // The user's own folders stay out of the runs: no installed updates, no settings.
    fs::create_directories(root / "runtime");
    ::chmod((root / "runtime").c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  ~Environment() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Environment &Env() {
  static Environment environment;
  return environment;
}

// "key value" and "phase name value" lines of the report, as milliseconds or clock readings.
struct Report {
  std::map<std::string, double> Values;
  std::vector<std::pair<std::string, double>> Phases;
};

bool ReadReport(const fs::path &file, Report &report) {
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key, name;
    double value = 0;
    if (!(words >> key)) continue;
    if (key == "phase") {
      if (words >> name >> value) report.Phases.emplace_back(name, value);
    } else if (words >> value) {
      report.Values[key] = value;
    }
  }
  return report.Values.count("ready_clock_ns") && report.Values.count("main_clock_ns");
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double ClockMilliseconds(double fromNs, double toNs) { return (toNs - fromNs) / 1e6; }

// One run of the program: true when it reported being ready.
bool RunProgram(const fs::path &profile, const fs::path &sitesDir, const fs::path &reportFile,
                Clock::time_point &spawned, Clock::time_point &ended) {
  fs::create_directories(profile);
  std::vector<std::string> args = {ProgramPath(),      "--profile",       profile.string(),
                                   "--sites",          sitesDir.string(), "--startup-report",
                                   reportFile.string()};
  std::vector<char *> argv;
  for (std::string &arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  spawned = Clock::now();
  pid_t child = 0;
  if (::posix_spawn(&child, ProgramPath().c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  int status = 0;
  ::waitpid(child, &status, 0);
  ended = Clock::now();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// sites: a folder, or empty for the generated ones. laterStart: every run starts with the
// profile an earlier (untimed) start left; else each run has a new profile.
void BM_Startup(benchmark::State &state, const std::string &sites, bool laterStart) {
  Environment &env = Env();
  const fs::path sitesDir = sites.empty() ? env.root / "generated" : fs::path(sites);
  const fs::path kept = env.root / "kept-profile";
  std::map<std::string, double> sums;
  int run = 0;
  if (laterStart) {
    Clock::time_point spawned, ended;
    if (!RunProgram(kept, sitesDir, env.root / "first.txt", spawned, ended)) {
      state.SkipWithError("the first start failed");
      return;
    }
  }
  for (auto _ : state) {
    const fs::path profile = laterStart ? kept : env.root / ("profile" + std::to_string(run));
    const fs::path reportFile = env.root / ("report" + std::to_string(run) + ".txt");
    ++run;
    Clock::time_point spawned, ended;
    const bool ok = RunProgram(profile, sitesDir, reportFile, spawned, ended);
    Report report;
    if (!ok || !ReadReport(reportFile, report)) {
      state.SkipWithError(
          "the program did not report being ready (no --startup-report in it, or its report "
          "says the Search command stayed disabled or the loop never ran out of work)");
      break;
    }
    const double spawnNs = static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(spawned.time_since_epoch()).count());
    const double ready = ClockMilliseconds(spawnNs, report.Values["ready_clock_ns"]);
    state.SetIterationTime(ready / 1000.0);
    sums["spawn_to_main"] += ClockMilliseconds(spawnNs, report.Values["main_clock_ns"]);
    sums["shown"] += ClockMilliseconds(spawnNs, report.Values["shown_clock_ns"]);
    sums["after_shown"] +=
        ClockMilliseconds(report.Values["shown_clock_ns"], report.Values["ready_clock_ns"]);
    sums["exit"] += Milliseconds(ended - spawned);
    for (const auto &[name, ms] : report.Phases) sums["p_" + name] += ms;
    std::error_code ec;
    if (!laterStart) fs::remove_all(profile, ec);
    fs::remove(reportFile, ec);
  }
  for (const auto &[name, sum] : sums)
    state.counters[name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
}

// The program built beside this benchmark: <build>/src/trawler next to <build>/bench/.
std::string DefaultProgram(const char *argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = argv0;
  return (self.parent_path().parent_path() / "src" / "trawler").string();
}

}  // namespace

int main(int argc, char **argv) {
  // --trawler=PATH is ours; every other argument is Google Benchmark's.
  std::vector<char *> rest;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strncmp(argv[i], "--trawler=", 10) == 0)
      ProgramPath() = argv[i] + 10;
    else
      rest.push_back(argv[i]);
  }
  if (ProgramPath().empty()) {
    const char *fromEnvironment = std::getenv("TRAWLER_STARTUP_BINARY");
    ProgramPath() = fromEnvironment && *fromEnvironment ? fromEnvironment : DefaultProgram(argv[0]);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
  benchmark::AddCustomContext("trawler", ProgramPath());

  const struct {
    const char *Name;
    std::string Sites;
    bool LaterStart;
  } cases[] = {{"BM_Startup/shipped", TRAWLER_SHIPPED_SITES, false},
               {"BM_Startup/generated", "", false},
               {"BM_Startup/generated_later", "", true}};
  for (const auto &c : cases)
    benchmark::RegisterBenchmark(c.Name, BM_Startup, c.Sites, c.LaterStart)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
