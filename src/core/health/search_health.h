#pragma once
// The health bookkeeping around searches, for both programs: which sites rest now, and what
// each site's part of a search amounted to, written to the store with the site's history.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/health/site_health_store.h"

namespace trawler::core {
struct TPageTiming;
}

namespace trawler::core::health {

// Unix seconds now.
std::int64_t UnixNow();

class SearchHealth {
 public:
  using Clock = std::function<std::int64_t()>;
  explicit SearchHealth(platform::RegistryStore &store, Clock clock = UnixNow)
      : FSites(store), FClock(std::move(clock)) {}

  // The site's pause when it rests now; nullopt when it may be asked.
  std::optional<SitePause> PauseOf(std::string_view siteKey) const;
  // What the site's answers amounted to: the verdict, the standing after it and the history
  // record, all stored. The timings are those of the site's requests in this search.
  OutcomeVerdict Record(std::string_view siteKey, const AnswerFacts &facts,
                        const std::vector<TPageTiming> &timings);
  bool Resume(std::string_view siteKey) { return FSites.Resume(siteKey); }
  SiteHealth Load(std::string_view siteKey) const { return FSites.Load(siteKey); }
  std::vector<std::string> Sites() const { return FSites.Sites(); }
  std::int64_t Now() const { return FClock(); }

 private:
  SiteHealthStore FSites;
  Clock FClock;
};

// The history record of one search: the first request's time to the first byte and the time of
// all requests together; -1 where no request got that far.
HealthRecord RecordOf(std::int64_t when, const OutcomeVerdict &verdict, int hits,
                      const std::vector<TPageTiming> &timings);

}  // namespace trawler::core::health
