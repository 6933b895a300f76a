#pragma once
// Hits of a large search from 10 engines in which half of the hits name a page already
// found under another spelling (letter case, "www.", a port, user information): what the
// merging benchmarks feed the result list.

#include <random>
#include <string>
#include <vector>

#include "results/hit.h"
#include "support/text/case_folding.h"

inline std::string PageUrl(int page) {
  return "http://site" + std::to_string(page % 997) + ".example.lan/articles/" +
         std::to_string(page) + "/index.html?id=" + std::to_string(page * 7);
}

// The same page written differently: the ways engines spell one address.
inline std::string OtherSpelling(int page, int how) {
  const std::string host = "site" + std::to_string(page % 997) + ".example.lan";
  const std::string path =
      "/articles/" + std::to_string(page) + "/index.html?id=" + std::to_string(page * 7);
  switch (how % 4) {
    case 0:
      return "HTTP://" + trawler::text::UpperText(host) + path;
    case 1:
      return "http://www." + host + path;
    case 2:
      return "http://" + host + ":8080" + path;
    default:
      return "http://reader:secret@" + host + path;
  }
}

// The hits one at a time, the same sequence on every run.
class SpelledHits {
 public:
  trawler::results::tHit Next() {
    trawler::results::tHit hit;
    hit.Engine = "engine" + std::to_string(FIndex % 10);
    hit.Relevance = 1 + FIndex % 100;
    if (FIndex % 2 == 0 || FPages == 0) {
      hit.Url = PageUrl(FPages++);
    } else {
      const int page = static_cast<int>(FRandom() % static_cast<unsigned>(FPages));
      hit.Url = OtherSpelling(page, static_cast<int>(FRandom() % 4));
    }
    hit.Title = "Result number " + std::to_string(FIndex) + " about fish and rivers";
    hit.Description = "A <b>description</b> of page " + std::to_string(FIndex) +
                      " that tells a little about trout, pike &amp; salmon in cold water.";
    ++FIndex;
    return hit;
  }

 private:
  std::mt19937 FRandom{20261210};
  int FPages = 0;
  int FIndex = 0;
};

inline std::vector<trawler::results::tHit> MakeHits(int count) {
  SpelledHits source;
  std::vector<trawler::results::tHit> hits;
  hits.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) hits.push_back(source.Next());
  return hits;
}
