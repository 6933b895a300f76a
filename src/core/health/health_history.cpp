#include "core/health/health_history.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace trawler::core::health {

namespace {

constexpr std::size_t kLongestText = 64 * 1024;

template <typename T>
bool ReadNumber(std::string_view &line, T &value) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (error != std::errc()) return false;
  line.remove_prefix(static_cast<std::size_t>(end - line.data()));
  return true;
}

std::optional<HealthRecord> ReadRecord(std::string_view line) {
  HealthRecord r;
  if (!ReadNumber(line, r.When)) return std::nullopt;
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const std::size_t space = line.find(' ');
  const auto outcome = OutcomeFromName(line.substr(0, space));
  if (!outcome || space == std::string_view::npos) return std::nullopt;
  r.Outcome = *outcome;
  line.remove_prefix(space);
  if (!ReadNumber(line, r.FirstByteMs) || !ReadNumber(line, r.TotalMs) || !ReadNumber(line, r.Hits))
    return std::nullopt;
  if (r.FirstByteMs < -1 || r.TotalMs < -1 || r.Hits < 0) return std::nullopt;
  return r;
}

// Nearest rank: the smallest value with at least p percent of the values at or below it.
std::optional<int> Percentile(std::vector<int> values, int percent) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t rank = (values.size() * static_cast<std::size_t>(percent) + 99) / 100;
  return values[std::max<std::size_t>(rank, 1) - 1];
}

}  // namespace

void HealthHistory::Add(const HealthRecord &record) {
  FRecords.push_back(record);
  while (FRecords.size() > kKept) FRecords.pop_front();
}

std::string HealthHistory::Serialize() const {
  std::string text;
  for (const HealthRecord &r : FRecords) {
    text += std::to_string(r.When) + ' ' + std::string(OutcomeName(r.Outcome)) + ' ' +
            std::to_string(r.FirstByteMs) + ' ' + std::to_string(r.TotalMs) + ' ' +
            std::to_string(r.Hits) + '\n';
  }
  return text;
}

HealthHistory HealthHistory::Parse(std::string_view text) {
  HealthHistory history;
  if (text.size() > kLongestText) text = text.substr(text.size() - kLongestText);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (const auto record = ReadRecord(text.substr(0, end))) history.Add(*record);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return history;
}

HealthStats Summarize(const HealthHistory &history) {
  HealthStats stats;
  std::vector<int> firstBytes, totals;
  long long hits = 0;
  for (const HealthRecord &r : history.Records()) {
    ++stats.Searches;
    if (r.Outcome == SiteOutcome::Hits || r.Outcome == SiteOutcome::NoHits) ++stats.Answered;
    if (r.FirstByteMs >= 0) firstBytes.push_back(r.FirstByteMs);
    if (r.TotalMs >= 0) totals.push_back(r.TotalMs);
    hits += r.Hits;
    stats.Last = r.Outcome;
  }
  stats.FirstByteMedianMs = Percentile(firstBytes, 50);
  stats.FirstByte95Ms = Percentile(firstBytes, 95);
  stats.TotalMedianMs = Percentile(totals, 50);
  stats.Total95Ms = Percentile(totals, 95);
  if (stats.Searches) stats.HitsPerSearch = static_cast<double>(hits) / stats.Searches;
  return stats;
}

}  // namespace trawler::core::health
