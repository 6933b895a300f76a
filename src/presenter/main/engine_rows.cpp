/*
 * Keeps the Engines tab's rows and their links to engines in step. Each engine stores the index of
 * its row in StateRow; a row is reused only while it still points back at that engine. Clear and
 * Assign reset StateRow on every linked engine before the rows go. OnReset reports added, removed
 * or rewritten rows, and OnRowChanged reports one row's update.
 */
#include "presenter/main/engine_rows.h"

#include <utility>

#include "core/sdf_records.h"
#include "support/lang/lang_list.h"

namespace trawler::presenter {

int EngineRows::ShowEngineState(core::TEngine &engine, const std::string &text, int picture) {
  int index = engine.StateRow;
  // A row index may be stale (rows cleared, or another row set now lives there): only a
  // row that still points at this engine is reused.
  if (index < 0 || index >= Count() || FRows[static_cast<std::size_t>(index)].Engine != &engine) {
    EngineRow row;
    row.Engine = &engine;
    row.Caption = engine.Caption;
    // A new row starts its transfer count at "0"; Received and Total stay empty until a count is
    // above zero.
    row.Transferred = "0";
    FRows.push_back(std::move(row));
    index = Count() - 1;
    engine.StateRow = index;
    if (OnReset) OnReset();
  }
  EngineRow &row = FRows[static_cast<std::size_t>(index)];
  row.State = text;
  // The plain-text form marks the state as the site's own text; the message overload sets the
  // number again after this call.
  row.StateMessage = -1;
  row.Picture = picture;
  // A zero count leaves the previous text in place rather than writing "0".
  if (engine.HitCount > 0) row.Received = std::to_string(engine.HitCount);
  if (engine.TotalCount > 0) row.Total = std::to_string(engine.TotalCount);
  row.Transferred = std::to_string(engine.BytesReceived);
  if (OnRowChanged) OnRowChanged(index);
  return index;
}

int EngineRows::ShowEngineState(core::TEngine &engine, const lang::tALanglist &lang, int message,
                                int picture) {
  const int index = ShowEngineState(engine, lang.MessageText(message), picture);
  FRows[static_cast<std::size_t>(index)].StateMessage = message;
  return index;
}

void EngineRows::ShowStatesIn(const lang::tALanglist &lang) {
  for (EngineRow &row : FRows)
    if (row.StateMessage >= 0) row.State = lang.MessageText(row.StateMessage);
  if (OnReset) OnReset();
}

void EngineRows::Clear() {
  // Reset before the rows are dropped, so that no engine keeps an index that a later row could be
  // given.
  for (EngineRow &row : FRows)
    if (row.Engine) row.Engine->StateRow = -1;
  FRows.clear();
  if (OnReset) OnReset();
}

void EngineRows::Assign(std::vector<EngineRow> rows) {
  for (EngineRow &row : FRows)
    if (row.Engine) row.Engine->StateRow = -1;
  FRows = std::move(rows);
  if (OnReset) OnReset();
}

void EngineRows::ForgetEngines() {
  // Only the links are cleared; no engine is touched, because the ones they point at are no longer
  // in use.
  for (EngineRow &row : FRows) row.Engine = nullptr;
  if (OnReset) OnReset();
}

core::TEngine *EngineRows::EngineAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FRows[static_cast<std::size_t>(index)].Engine;
}

}  // namespace trawler::presenter
