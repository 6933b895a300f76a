#include "results/result_order.h"

#include "results/results_list.h"
#include "support/text/case_folding.h"

namespace trawler::results {

void SortResults(tResultsList& list, tResultOrder order) {
  auto byScore = [](const tUrlResult& a, const tUrlResult& b) { return CompareScores(a, b) > 0; };
  switch (order) {
    case tResultOrder::Score:
      list.Reorder(byScore);
      break;
    case tResultOrder::Relevance:
      list.Reorder([&](const tUrlResult& a, const tUrlResult& b) {
        return a.Relevance != b.Relevance ? a.Relevance > b.Relevance : byScore(a, b);
      });
      break;
    case tResultOrder::Date:
      list.Reorder([&](const tUrlResult& a, const tUrlResult& b) {
        return a.Date != b.Date ? a.Date > b.Date : byScore(a, b);
      });
      break;
    case tResultOrder::Title:
      list.Reorder([&](const tUrlResult& a, const tUrlResult& b) {
        const int c = text::CompareTextIgnoreCase(a.Title, b.Title);
        return c != 0 ? c < 0 : byScore(a, b);
      });
      break;
    case tResultOrder::Engines:
      list.Reorder([&](const tUrlResult& a, const tUrlResult& b) {
        return a.Engines.size() != b.Engines.size() ? a.Engines.size() > b.Engines.size()
                                                    : byScore(a, b);
      });
      break;
  }
}

}  // namespace trawler::results
