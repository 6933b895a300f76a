/*
 * Maintains the query box's history list in place.
 */
#include "presenter/main/query_history.h"

#include <algorithm>

namespace trawler::presenter {

void PushHistory(std::vector<std::string> &history, const std::string &query, std::size_t limit) {
  if (query.empty()) return;
  // Removes every exact copy, comparing case-sensitively, before the query goes on top, so the
  // list never holds it twice. The rest keep their order.
  std::erase(history, query);
  history.insert(history.begin(), query);
  // With limit 50, adding a 51st new query drops the oldest, the last entry.
  if (history.size() > limit) history.resize(limit);
}

}  // namespace trawler::presenter
