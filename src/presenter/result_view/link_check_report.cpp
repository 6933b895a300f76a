#include "presenter/result_view/link_check_report.h"

#include "results/bot_result.h"
#include "support/lang/lang_list.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"
#include "support/text/integer_text.h"

namespace trawler::presenter {

std::string NothingQueuedText(const CheckRequest& request, const lang::tALanglist& lang) {
  if (request.Queued > 0) return {};
  std::string text;
  const auto line = [&](int count, int message) {
    if (count <= 0) return;
    text += "\r\n" + lang::FormatMessage(lang.MessageText(message), {count});
  };
  line(request.CheckedAlready, lang::kMsgCheckedAlready);
  line(request.Waiting, lang::kMsgCheckWaiting);
  line(request.NotHere, lang::kMsgCheckNotHere);
  if (text.empty()) return {};
  return lang.MessageText(lang::kMsgNothingQueued) + text;
}

void CheckTally::Add(const results::tBotResult& result) {
  // The same reading as the result list's: only an answer that says something about the
  // page counts as good or bad.
  const int code = text::IntOfText(result.Code, 0);
  if (result.Code.empty() || code == 0 || code == 429 || code >= 500)
    ++NoAnswer;
  else if (code < 400)
    ++Good;
  else
    ++Bad;
}

std::string CheckProgressText(int left, const CheckTally& tally, const lang::tALanglist& lang) {
  if (left > 0) return lang::FormatMessage(lang.MessageText(lang::kMsgChecksLeft), {left});
  return lang::FormatMessage(lang.MessageText(lang::kMsgCheckFinished),
                             {tally.Good, tally.Bad, tally.NoAnswer});
}

}  // namespace trawler::presenter
