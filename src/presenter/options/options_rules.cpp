#include "presenter/options/options_rules.h"

#include <algorithm>
#include <array>

#include "presenter/options/charset_table.h"
#include "presenter/options/option_controls.h"
#include "support/lang/lang_list.h"
#include "support/lang/language.h"
#include "support/settings/defaults_list.h"
#include "support/text/case_folding.h"

namespace trawler::presenter {

std::vector<std::string> PackCaptions(const lang::tALanglist &lang) {
  // The built-in English is a language like the packs, unless a pack takes its name.
  std::vector<std::string> captions{std::string(lang::kBuiltInLanguage)};
  for (const auto &pack : lang.Packs()) {
    if (!pack->Described || pack->Caption.empty()) continue;
    const bool known = std::any_of(captions.begin(), captions.end(), [&](const std::string &c) {
      return text::SameTextIgnoreCase(c, pack->Caption);
    });
    if (!known) captions.push_back(pack->Caption);
  }
  std::sort(captions.begin(), captions.end(), [](const std::string &a, const std::string &b) {
    return text::UpperText(a) < text::UpperText(b);
  });
  return captions;
}

LanguageView LanguageChanged(const lang::tALanglist &lang, std::string_view selected,
                             std::string_view languageEncoding) {
  LanguageView view;
  if (selected.empty()) return view;
  view.ShowEncoding = true;
  view.Encodings.emplace_back(kNoEncoding);
  const lang::tALanguage *pack = nullptr;
  for (const auto &candidate : lang.Packs())
    if (candidate->Described && text::SameTextIgnoreCase(candidate->Caption, selected)) {
      pack = candidate.get();
      break;
    }
  if (!pack) return view;
  if (pack->CodePage >= 0) view.CharsetIndex = CharsetIndexOf(pack->CodePage);
  for (const auto &format : pack->Formats) view.Encodings.push_back(format->Name);
  for (std::size_t i = 0; i < view.Encodings.size(); ++i)
    if (view.Encodings[i] == languageEncoding) {
      view.EncodingIndex = static_cast<int>(i);
      break;
    }
  return view;
}

ProxyView ProxyRule(std::string_view host, std::string_view user) {
  ProxyView view;
  view.Port = view.User = view.Bypass = !host.empty();
  view.Password = view.User && !user.empty();
  return view;
}

std::vector<std::string> NextSearchChanges(const settings::tDefaultsList &before,
                                           const settings::tDefaultsList &after) {
  // What the search session copies into the engine list when a search starts.
  static constexpr std::array<std::string_view, 17> kTakenAtStart{
      "PostStats",     "PauseMode",      "AutoCheckLinks", "ExactMode",  "HitsPerEngine",
      "HitsPerAll",    "BytesPerEngine", "BytesPerAll",    "IdentifyAs", "ConnectionsLimit",
      "Timeout",       "ProxyHost",      "ProxyPort",      "ProxyUser",  "ProxyPassword",
      "OverrideProxy", "AllowCookie"};
  std::vector<std::string> changed;
  for (std::string_view name : kTakenAtStart)
    if (GetSetting(before, name) != GetSetting(after, name)) changed.emplace_back(name);
  return changed;
}

}  // namespace trawler::presenter
