// What a link check tells the user: why nothing was queued when the selection gave nothing to
// check, how many checks are left while they run, and how they went when the last one ends.
#pragma once

#include <string>

namespace trawler::results {
struct tBotResult;
}
namespace trawler::lang {
class tALanglist;
}

namespace trawler::presenter {

// The selected rows of one Check Up The Links command, by what became of each.
struct CheckRequest {
  int Queued = 0;          // given to the checker
  int CheckedAlready = 0;  // checked before: Mark Unchecked lets them be checked again
  int Waiting = 0;         // queued already or being checked
  int NotHere = 0;         // refused: a demo checks only addresses on this machine
};

// The text shown when nothing was queued: message 93 and one line per reason that applies;
// empty when something was queued or nothing was selected.
std::string NothingQueuedText(const CheckRequest& request, const lang::tALanglist& lang);

// The outcomes of the checks since the checker was last idle.
struct CheckTally {
  int Good = 0;      // answered below 400
  int Bad = 0;       // answered 400 or above
  int NoAnswer = 0;  // no answer, a scheme that is not checked, or "try later"
  void Add(const results::tBotResult& result);
  int Total() const { return Good + Bad + NoAnswer; }
};

// The status bar's text: message 97 with the checks left while any are; message 98 with the
// tally once none are.
std::string CheckProgressText(int left, const CheckTally& tally, const lang::tALanglist& lang);

}  // namespace trawler::presenter
