#pragma once
// The desktop program's start-up, phase by phase, for --startup-report: what each step from
// main() to the first possible search took. Recording costs a clock read per phase, so the
// window records always and only the report is optional.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace trawler::presenter {

class StartupPhases {
 public:
  using Clock = std::chrono::steady_clock;

  struct Phase {
    std::string Name;
    double Milliseconds = 0;
  };

  // The first phase starts now (at the top of main()).
  StartupPhases();

  // The phase that ran since the previous End (or since creation) is called `name`. A name
  // seen before adds to that phase, so a step interrupted by another keeps one line.
  void End(const std::string &name);
  // The main window is on screen (its first show event).
  void MarkShown();
  // The window is shown, its shown-steps ran, the event loop has nothing left to do and
  // the Search command is enabled: a search can start.
  void MarkReady();

  const std::vector<Phase> &Phases() const { return FPhases; }
  bool Shown() const { return FShown != Clock::time_point{}; }
  bool Ready() const { return FReady != Clock::time_point{}; }

  // The report: "key value" lines. The *_clock_ns values are readings of the monotonic
  // clock, which every process of the machine shares, so a program that started this one
  // can put them beside its own readings.
  //   main_clock_ns N      entry of main()
  //   shown_clock_ns N     the window was shown
  //   ready_clock_ns N     ready for a first search
  //   shown_ms X, ready_ms X   the same, in milliseconds after main()
  //   phase NAME X         one line per phase, in the order they first ran
  std::string Report() const;

 private:
  static std::int64_t Nanoseconds(Clock::time_point t);
  double MillisecondsSinceStart(Clock::time_point t) const;

  Clock::time_point FStart, FLast, FShown, FReady;
  std::vector<Phase> FPhases;
};

}  // namespace trawler::presenter
