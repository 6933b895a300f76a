#pragma once
// A site's last answers across runs, and what they add up to: how often it answered usefully,
// how fast (median and 95th percentile of the time to the first byte and of the whole answer),
// and how many hits a search brought.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/health/site_outcome.h"

namespace trawler::core::health {

struct HealthRecord {
  std::int64_t When = 0;  // Unix seconds
  SiteOutcome Outcome = SiteOutcome::Hits;
  int FirstByteMs = -1;  // -1: no byte came
  int TotalMs = -1;      // -1: no whole answer
  int Hits = 0;
  bool operator==(const HealthRecord &) const = default;
};

class HealthHistory {
 public:
  static constexpr std::size_t kKept = 50;

  void Add(const HealthRecord &record);
  const std::deque<HealthRecord> &Records() const { return FRecords; }

  // One record a line: "when outcome first-byte-ms total-ms hits".
  std::string Serialize() const;
  // Reads what Serialize wrote; lines that do not read are skipped, and at most the last kKept
  // records of at most 64 KB of text are kept, whatever the store holds.
  static HealthHistory Parse(std::string_view text);

 private:
  std::deque<HealthRecord> FRecords;
};

struct HealthStats {
  int Searches = 0;
  int Answered = 0;  // hits or a normal empty page
  std::optional<SiteOutcome> Last;
  std::optional<int> FirstByteMedianMs, FirstByte95Ms, TotalMedianMs, Total95Ms;
  double HitsPerSearch = 0;
  // The share of searches the site answered usefully, 0..1; 1 without any search.
  double Reliability() const { return Searches ? double(Answered) / Searches : 1.0; }
};

HealthStats Summarize(const HealthHistory &history);

}  // namespace trawler::core::health
