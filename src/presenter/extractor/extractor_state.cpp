/*
 * Loads and saves the extractor window's stored state under its own registry key. One table pairs
 * each check box's value name with its field, so load and save always use the same five names. The
 * history goes in a subkey of numbered string values that a save deletes and writes again, so that
 * it always matches the list being saved.
 */
#include "presenter/extractor/extractor_state.h"

#include "results/expr_history.h"

namespace trawler::presenter {

namespace {

constexpr auto kItemsKey = kExtractorStateKey / "edtExpression.Items";

struct CheckValue {
  const char *Name;
  // A pointer to member, so that one loop reads or writes each check box through `state.*Field`.
  bool ExtractorStoredState::*Field;
};

constexpr CheckValue kChecks[] = {
    {"cbxVisible.Checked", &ExtractorStoredState::OnlyVisible},
    {"cbxUnique.Checked", &ExtractorStoredState::Unique},
    {"cbxTitle.Checked", &ExtractorStoredState::Title},
    {"cbxUrls.Checked", &ExtractorStoredState::Urls},
    {"cbxDescription.Checked", &ExtractorStoredState::Description},
};

}  // namespace

ExtractorStoredState LoadExtractorState(platform::RegistryStore &store) {
  ExtractorStoredState state;
  platform::RegKey key(store);
  // Without the key every field keeps its default from ExtractorStoredState.
  if (!key.OpenKeyReadOnly(kExtractorStateKey)) return state;
  if (auto placement = key.ReadBinary("Placement")) state.Placement = std::move(*placement);
  for (const CheckValue &check : kChecks)
    if (const auto on = key.ReadBool(check.Name)) state.*check.Field = *on;
  if (auto text = key.ReadString("edtExpression.Text")) state.ExpressionText = std::move(*text);
  if (!key.OpenKeyReadOnly(kItemsKey)) return state;
  // The limit counts the entries kept, not the indices read: with "1" empty, "0", "2" and "3" are
  // read and "1" is skipped without ending the loop. The first missing index ends it.
  for (std::size_t i = 0; state.ExpressionItems.size() < results::kExprHistoryLimit; ++i) {
    auto item = key.ReadString(std::to_string(i));
    if (!item) break;
    if (!item->empty()) state.ExpressionItems.push_back(std::move(*item));
  }
  return state;
}

bool SaveExtractorState(platform::RegistryStore &store, const ExtractorStoredState &state) {
  platform::RegistryBatch batch(store);
  platform::RegKey key(store);
  // A key that cannot be opened returns before anything is written or committed.
  if (!key.OpenKey(kExtractorStateKey, true)) return false;
  bool written = key.WriteBinary("Placement", state.Placement);
  for (const CheckValue &check : kChecks)
    written = key.WriteBool(check.Name, state.*check.Field) && written;
  written = key.WriteString("edtExpression.Text", state.ExpressionText) && written;
  // The old subkey is deleted before the new history is written: saving 3 entries over 5 would
  // otherwise leave "3" and "4", and the next load would read them back.
  key.DeleteKey(kItemsKey);
  if (!key.OpenKey(kItemsKey, true)) return false;
  for (std::size_t i = 0; i < state.ExpressionItems.size(); ++i)
    written = key.WriteString(std::to_string(i), state.ExpressionItems[i]) && written;
  // Commit is only tried when every write succeeded.
  return written && batch.Commit();
}

}  // namespace trawler::presenter
