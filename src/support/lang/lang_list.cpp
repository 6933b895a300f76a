/*
 * Keeps the installed language packs and the selected pack and format, and answers every text
 * lookup. LoadPacks scans StartDir, then UserDir, into packs_, where a described user pack
 * replaces a system pack of the same caption. SelectPack reads the pack's three text files into
 * pack_messages_, pack_interface_ and pack_categories_, and appends to each file the built-in
 * lines it lacks. Lookups try the pack's list, then the built-in one, and pass the result through
 * the current format. current_pack_ and current_format_ point into packs_, so they must be cleared
 * whenever packs_ is rebuilt.
 */
#include "support/lang/lang_list.h"

#include <algorithm>
#include <system_error>

#include "platform/atomic_file.h"
#include "support/lang/default_texts.h"
#include "support/lang/lang_text.h"
#include "support/lang/locale_ids.h"
#include "support/lang/pack_encoding.h"
#include "support/lang/text_numbers.h"
#include "support/text/case_folding.h"
#include "support/text/utf8.h"

namespace trawler::lang {
namespace {

constexpr const char *kMessagesFile = "messages";
constexpr const char *kInterfaceFile = "interface";
constexpr const char *kCategoriesFile = "categories";

// Subdirectories in name order, so that "the later pack" means the same on
// every file system.
std::vector<std::filesystem::path> PackDirectories(const std::filesystem::path &root) {
  std::vector<std::filesystem::path> dirs;
  if (root.empty()) return dirs;
  std::error_code error;
  // Errors end the scan quietly. A missing or unreadable root gives no packs, and an entry whose
  // kind cannot be read (kind_error) is skipped without stopping the loop.
  std::filesystem::directory_iterator it(root, error), end;
  for (; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    if (it->is_directory(kind_error)) dirs.push_back(it->path());
  }
  std::sort(dirs.begin(), dirs.end());
  return dirs;
}

bool ContainsCrLf(std::string_view text) { return text.find("\r\n") != std::string_view::npos; }

// The lines a pack file lacks, appended in the order of the built-in list.
// A file in a legacy code page is rewritten as UTF-8 so that the appended
// texts and the old ones share one encoding. Failing to write (a pack
// installed read-only) is not an error: lookups fall back to the built-in
// texts anyway.
void CompletePackFile(const std::filesystem::path &file, bool exists, std::string_view original,
                      std::string_view decoded, const std::vector<std::string> &missing) {
  // A file that is already UTF-8 is kept byte for byte, including any byte order mark. Otherwise
  // the decoded text replaces it, and the decoded text has no byte order mark.
  std::string content(text::IsValidUtf8(original) ? original : decoded);
  // If the file has even one CRLF, every appended line ends in CRLF; otherwise each ends in LF.
  const char *line_break = ContainsCrLf(content) ? "\r\n" : "\n";
  // Without this break, the first appended line would join the file's last line. A new or empty
  // file needs no break.
  if (exists && !content.empty() && content.back() != '\n' && content.back() != '\r')
    content += line_break;
  for (const std::string &line : missing) content.append(line).append(line_break);
  platform::WriteFileAtomically(file, content);
}

}  // namespace

tALanglist::tALanglist() {
  // Only these two built-in lists start filled. DefaultCategories stays empty until it is set from
  // outside, so until then nothing is appended to a pack's categories file.
  DefaultMessages.Assign(DefaultMessageLines());
  DefaultInterface.Assign(DefaultInterfaceLines());
}

void tALanglist::LoadPacks() {
  // These pointers point into packs_, which is cleared below, so they are dropped first.
  current_pack_ = nullptr;
  current_format_ = nullptr;
  pack_messages_.Clear();
  pack_interface_.Clear();
  pack_categories_.Clear();
  packs_.clear();

  for (const auto &dir : PackDirectories(StartDir)) {
    packs_.push_back(std::make_unique<tALanguage>(dir));
    ReadDescription(*packs_.back(), LegacyCodePage);
  }
  std::error_code error;
  // UserDir is skipped when it is the same directory as StartDir, because scanning it would load
  // every pack twice. A UserDir that does not exist counts as separate, but its scan finds
  // nothing.
  bool separate_user_dir =
      !UserDir.empty() && !(std::filesystem::exists(StartDir, error) &&
                            std::filesystem::equivalent(StartDir, UserDir, error));
  if (separate_user_dir) {
    for (const auto &dir : PackDirectories(UserDir)) {
      auto pack = std::make_unique<tALanguage>(dir);
      ReadDescription(*pack, LegacyCodePage);
      // Only described packs match, so an undescribed user directory is always added. The search
      // also covers user packs added earlier, so when two user packs share a caption, the later
      // one in name order wins.
      auto same = std::find_if(packs_.begin(), packs_.end(), [&](const auto &system) {
        return pack->Described && system->Described &&
               text::SameTextIgnoreCase(system->Caption, pack->Caption);
      });
      // Replacing in place keeps the system pack's position in the list.
      if (same != packs_.end())
        *same = std::move(pack);
      else
        packs_.push_back(std::move(pack));
    }
  }
  if (OnLoad) OnLoad(*this);
}

void tALanglist::SelectDefaultPack() { SelectDefaultPack(SystemLocaleId()); }

void tALanglist::SelectDefaultPack(int localeId) {
  // Packs list their locales as decimal text, so 1049 is looked for as "1049".
  const std::string id = std::to_string(localeId);
  const tALanguage *by_locale = nullptr;
  const tALanguage *by_default = nullptr;
  // There is no break: each match overwrites the previous one, which is why the last matching pack
  // wins.
  for (const auto &pack : packs_) {
    if (std::find(pack->Locale.begin(), pack->Locale.end(), id) != pack->Locale.end())
      by_locale = pack.get();
    if (pack->Default) by_default = pack.get();
  }
  SelectPack(by_locale ? by_locale : by_default);
  // The format is cleared even when SelectPack kept the same pack, a case where SelectPack alone
  // would keep the format.
  current_format_ = nullptr;
}

void tALanglist::SelectPackByCaption(std::string_view caption) {
  // An empty Language setting names no pack, even though an undescribed
  // directory (or a description without caption) has an empty caption.
  const tALanguage *found = nullptr;
  // Here the first match wins, unlike in SelectDefaultPack.
  for (const auto &pack : packs_) {
    if (!caption.empty() && pack->Described && text::SameTextIgnoreCase(pack->Caption, caption)) {
      found = pack.get();
      break;
    }
  }
  SelectPack(found);
}

void tALanglist::SelectPack(const tALanguage *pack) {
  // Reselecting the current pack keeps its format; only a change of pack drops it.
  if (pack != current_pack_) current_format_ = nullptr;
  current_pack_ = pack;
  pack_messages_.Clear();
  pack_interface_.Clear();
  pack_categories_.Clear();
  // With no pack, all three lists stay empty, so every lookup falls back to the built-in texts.
  if (pack == nullptr) return;
  LoadPackFile(*pack, kMessagesFile, DefaultMessages, pack_messages_);
  LoadPackFile(*pack, kInterfaceFile, DefaultInterface, pack_interface_);
  LoadPackFile(*pack, kCategoriesFile, DefaultCategories, pack_categories_);
  // A pack without a code page leaves CharSet at its previous value, not at 0; so does selecting
  // no pack.
  if (pack->CodePage >= 0) CharSet = pack->CodePage;
}

void tALanglist::LoadPackFile(const tALanguage &pack, const char *file, const TextList &defaults,
                              TextList &target) {
  const std::filesystem::path path = pack.Directory / file;
  std::error_code error;
  // A missing file does not end the method. It reads as empty text, so every named built-in line
  // counts as missing and the file is created from them.
  bool exists = std::filesystem::is_regular_file(path, error);
  std::string bytes;
  if (exists && !platform::ReadWholeFile(path, bytes, kMaxPackFileSize)) {
    return;  // unreadable or oversized: the built-in texts stand, and the file is left alone
  }
  std::string decoded = DecodePackText(bytes, pack.CodePage, LegacyCodePage);
  target.Assign(SplitLines(decoded));

  std::vector<std::string> missing;
  for (const std::string &line : defaults.Lines()) {
    // Lines for which LineName gives no name are never appended.
    auto name = LineName(line);
    if (name && !target.HasName(*name)) missing.push_back(line);
  }
  // The appended lines are not reloaded into target; lookups reach them through defaults anyway.
  if (!missing.empty()) CompletePackFile(path, exists, bytes, decoded, missing);
}

void tALanglist::SelectFormat(std::string_view name) {
  if (current_pack_ == nullptr) return;
  current_format_ = current_pack_->FindFormat(name);
}

std::string tALanglist::PackCaption() const { return current_pack_ ? current_pack_->Caption : ""; }
std::string tALanglist::FormatName() const { return current_format_ ? current_format_->Name : ""; }
std::string tALanglist::PackLangId() const { return current_pack_ ? current_pack_->LangId : "0"; }

std::string tALanglist::ApplyFormat(std::string_view text) const {
  return lang::ApplyFormat(text, current_format_);
}

std::string tALanglist::MessageText(int n) const { return MessageText(n, {}); }

std::string tALanglist::MessageText(int n, std::string_view fallback) const {
  const std::string key = std::to_string(n);
  auto value = pack_messages_.Value(key);
  if (!value) value = DefaultMessages.Value(key);
  // The fallback is formatted just like a found text. With no text found and no fallback, the
  // result is the format applied to empty text.
  return ApplyFormat(value ? *value : fallback);
}

InterfaceEntry tALanglist::Entry(int n) const {
  const std::string key = std::to_string(n);
  auto value = pack_interface_.Value(key);
  if (!value) value = DefaultInterface.Value(key);
  // When nothing is found, every part is empty and no format is applied.
  if (!value) return {};
  return SplitInterfaceEntry(ApplyFormat(*value));
}

std::optional<std::string_view> tALanglist::CategoryValue(std::string_view id) const {
  auto value = pack_categories_.Value(id);
  if (!value) value = DefaultCategories.Value(id);
  return value;
}

std::string tALanglist::CategoryCaption(std::string_view id) const {
  return CategoryCaption(id, {});
}

std::string tALanglist::CategoryCaption(std::string_view id, std::string_view fallback) const {
  std::string_view value = CategoryValue(id).value_or(fallback);
  // For "Tools;Small utilities" this gives "Tools". Without a ";", find returns npos and substr
  // keeps the whole text.
  return ApplyFormat(value.substr(0, value.find(';')));
}

std::string tALanglist::CategoryDescription(std::string_view id) const {
  std::string_view value = CategoryValue(id).value_or(std::string_view());
  std::size_t semicolon = value.find(';');
  // For "a;b;c" this gives "b;c". An unknown id gives empty text, because this method has no
  // fallback.
  return ApplyFormat(semicolon == std::string_view::npos ? value : value.substr(semicolon + 1));
}

text::DateStyle DateStyleOf(const tALanglist &list) {
  // No pack is ever selected in this list, so its lookups reach only the built-in lists that the
  // constructor fills.
  tALanglist english;  // the built-in texts, for what the pack leaves out
  text::DateStyle style;
  style.ShortPattern = list.MessageText(kMsgShortDatePattern);
  // An empty pattern, whether the pack's own or missing from it, is taken from the built-in
  // messages.
  if (style.ShortPattern.empty()) style.ShortPattern = english.MessageText(kMsgShortDatePattern);
  style.LongPattern = list.MessageText(kMsgLongDatePattern);
  if (style.LongPattern.empty()) style.LongPattern = english.MessageText(kMsgLongDatePattern);
  const auto fill = [&](std::array<std::string, 12> &months, int entry) {
    const std::vector<std::string> names = list.ItemList(entry);
    const std::vector<std::string> fallback = english.ItemList(entry);
    // An empty or absent pack name takes the built-in one. at() throws std::out_of_range if the
    // built-in list has fewer than twelve items.
    for (std::size_t i = 0; i < months.size(); ++i)
      months[i] = i < names.size() && !names[i].empty() ? names[i] : fallback.at(i);
  };
  fill(style.MonthNames, kTextMonthNames);
  fill(style.MonthAbbreviations, kTextMonthAbbreviations);
  return style;
}

bool IsBuiltInLanguage(std::string_view caption) {
  return text::SameTextIgnoreCase(caption, kBuiltInLanguage);
}

LanguageChoice SelectFromSettings(tALanglist &list, std::string_view language,
                                  std::string_view encoding, int localeId) {
  // The format is chosen after the pack, since SelectFormat does nothing without a current pack.
  list.SelectPackByCaption(language);
  list.SelectFormat(encoding);
  // English chosen by the user stays chosen, whatever the locale's pack.
  if (list.CurrentPack() == nullptr && IsBuiltInLanguage(language))
    return {std::string(kBuiltInLanguage), ""};
  // SelectDefaultPack also clears the format, so a stored format is dropped when the stored
  // language was not found.
  if (list.CurrentPack() == nullptr) list.SelectDefaultPack(localeId);
  // Both strings are empty when there is no default pack either.
  return {list.PackCaption(), list.FormatName()};
}

}  // namespace trawler::lang
