/*
 * Times start-up with the steady clock. End charges the time since the previous mark to a named
 * phase, MarkShown and MarkReady keep their first moment, and Report prints all of it as text. A
 * default-constructed time point means "not yet marked", which Shown, Ready and Report test.
 */
#include "presenter/main/startup_phases.h"

#include <cstdio>

namespace trawler::presenter {

StartupPhases::StartupPhases() : FStart(Clock::now()), FLast(FStart) {}

void StartupPhases::End(const std::string &name) {
  const Clock::time_point now = Clock::now();
  // FLast moves on every End, so each phase gets only its own slice, and the slices add up to the
  // time since construction.
  const double ms = std::chrono::duration<double, std::milli>(now - FLast).count();
  FLast = now;
  for (Phase &phase : FPhases)
    if (phase.Name == name) {
      phase.Milliseconds += ms;
      return;
    }
  FPhases.push_back({name, ms});
}

void StartupPhases::MarkShown() {
  // Later calls keep the first moment.
  if (!Shown()) FShown = Clock::now();
}

void StartupPhases::MarkReady() {
  if (!Ready()) FReady = Clock::now();
}

std::int64_t StartupPhases::Nanoseconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

double StartupPhases::MillisecondsSinceStart(Clock::time_point t) const {
  return std::chrono::duration<double, std::milli>(t - FStart).count();
}

std::string StartupPhases::Report() const {
  std::string text = "# trawler start-up: milliseconds after main(), then each phase in order\n";
  char line[256];
  auto add = [&](const char *key, Clock::time_point t) {
    // Skips marks that were never set.
    if (t == Clock::time_point{}) return;
    std::snprintf(line, sizeof line, "%s_clock_ns %lld\n", key,
                  static_cast<long long>(Nanoseconds(t)));
    text += line;
  };
  add("main", FStart);
  add("shown", FShown);
  add("ready", FReady);
  if (Shown()) {
    std::snprintf(line, sizeof line, "shown_ms %.3f\n", MillisecondsSinceStart(FShown));
    text += line;
  }
  if (Ready()) {
    std::snprintf(line, sizeof line, "ready_ms %.3f\n", MillisecondsSinceStart(FReady));
    text += line;
  }
  for (const Phase &phase : FPhases) {
    std::snprintf(line, sizeof line, " %.3f\n", phase.Milliseconds);
    // The name is joined outside snprintf, so only the number goes through the 256-byte buffer and
    // a long name is not cut short.
    text += "phase " + phase.Name + line;
  }
  return text;
}

}  // namespace trawler::presenter
