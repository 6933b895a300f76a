/*
 * Turns update descriptors into the rows, size texts and button states the update wizard displays,
 * leaving widgets and date formatting to the caller. ListedUpdates filters the updates and fills
 * one row per kept update, using SizeText for each. PageButtons depends only on the page and two
 * flags.
 */
#include "presenter/update/update_rows.h"

#include <cstdio>

namespace trawler::presenter {

std::vector<UpdateRow> ListedUpdates(
    const std::vector<update::tUpdateInfo> &updates, const std::string &programVersion,
    const std::string &languageId, const std::function<std::string(text::TDateTime)> &formatDate) {
  std::vector<UpdateRow> rows;
  auto dateText = [&](text::TDateTime d) { return d == 0 ? std::string("???") : formatDate(d); };
  for (std::size_t i = 0; i < updates.size(); ++i) {
    const update::tUpdateInfo &u = updates[i];
    UpdateRow row;
    // Index is the position in updates, not in rows, because skipped updates leave gaps.
    row.Index = i;
    row.Caption = update::LineForLanguage(u.names, languageId);
    // An update with no name for the language is skipped before UpdateListed is even asked.
    if (row.Caption.empty() || !update::UpdateListed(u, programVersion)) continue;
    row.Ticked = u.required;
    if (u.checkBy == update::CheckBy::Version) {
      row.NewText = u.version;
      row.YourText = u.localVersion;
    } else {
      row.NewText = dateText(u.date);
      row.YourText = dateText(u.localDate);
    }
    row.SizeText = SizeText(u.size);
    row.Tip = update::LineForLanguage(u.infos, languageId);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string SizeText(long long bytes) {
  if (bytes <= 0) return {};
  // Integer division truncates, so 1536 bytes gives '1 KB'. From 1 MB on, one decimal is shown:
  // 1572864 bytes gives '1.5 MB'.
  if (bytes < 1024) return std::to_string(bytes) + " B";
  if (bytes < 1024 * 1024) return std::to_string(bytes / 1024) + " KB";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

WizardButtons PageButtons(WizardPage page, bool hasList, bool errorsRecorded) {
  switch (page) {
    case WizardPage::Start:
      return {false, hasList};
    case WizardPage::List:
      return {true, true};
    case WizardPage::End:
      return {true, errorsRecorded};
    case WizardPage::Finish:
      return {true, false};
  }
  // This is reached only for a value outside the enumerators, and then both buttons are disabled.
  return {};
}

}  // namespace trawler::presenter
