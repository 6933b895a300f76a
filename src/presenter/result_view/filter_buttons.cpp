#include "presenter/result_view/filter_buttons.h"

#include <algorithm>

#include "results/results_list.h"
#include "support/lang/lang_list.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"

namespace trawler::presenter {

int ViewModeFromFilters(bool newOnlyDown, bool oldOnlyDown, bool deletedDown) {
  int mode = newOnlyDown ? results::vmNewOnly : oldOnlyDown ? results::vmOldOnly : results::vmAll;
  if (deletedDown) mode += results::vmDeleted;
  return mode;
}

FilterButtonsState ComputeFilterButtons(const results::tResultsList& list,
                                        const lang::tALanglist& lang) {
  FilterButtonsState s;
  // Each button's count is the number of rows it would show in the view now on screen: a
  // deleted result is never among the normal view's new or old links.
  const bool deletedView = (list.ViewMode() & results::vmDeleted) != 0;
  s.NewHint =
      lang::FormatMessage(lang.MessageText(lang::kMsgNewCount), {list.NewCountIn(deletedView)});
  s.OldHint =
      lang::FormatMessage(lang.MessageText(lang::kMsgOldCount), {list.OldCountIn(deletedView)});
  s.DeletedHint =
      lang::FormatMessage(lang.MessageText(lang::kMsgDeletedCount), {list.DeletedCount()});
  s.DeletedPicture = list.DeletedCount() > 0 ? 28 : 27;
  return s;
}

int RowToSelectAfterDelete(int firstSelectedBefore, int rowsAfter, bool anySelectedAfter) {
  if (anySelectedAfter || rowsAfter <= 0 || firstSelectedBefore < 0) return -1;
  return std::min(firstSelectedBefore, rowsAfter - 1);
}

}  // namespace trawler::presenter
