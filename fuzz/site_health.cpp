// A site's stored history may be damaged, and answers (their Retry-After and their body) come
// from the network; neither may crash the readers, and what the history reader keeps must
// read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/health/health_history.h"
#include "core/health/site_outcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  using namespace trawler::core::health;
  const HealthHistory history = HealthHistory::Parse(input);
  if (history.Records().size() > HealthHistory::kKept) std::abort();
  if (HealthHistory::Parse(history.Serialize()).Records() != history.Records()) std::abort();
  (void)Summarize(history);

  const std::size_t newline = input.find('\n');
  AnswerFacts facts;
  facts.Status = size > 0 ? 200 + data[0] % 400 : 0;
  facts.RetryAfter = std::string(input.substr(0, newline));
  facts.Body = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
  facts.QueryWords = {"fox"};
  const OutcomeVerdict verdict = ClassifyAnswer(facts, 1445412420);
  if (verdict.RetryAfterSeconds &&
      (*verdict.RetryAfterSeconds < 0 || *verdict.RetryAfterSeconds > 86400))
    std::abort();
  return 0;
}
