#pragma once
// The rules by which the options dialog's controls depend on each other: the language
// choice that fills the encoding list and proposes a character set, the proxy fields that
// need a host (and the password that needs a user), and the settings that only a new search
// picks up.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trawler::lang {
class tALanglist;
}
namespace trawler::settings {
class tDefaultsList;
}

namespace trawler::presenter {

// The captions of the described packs, sorted ignoring case, each once.
std::vector<std::string> PackCaptions(const lang::tALanglist &lang);

// What the Interface page shows after a language was chosen (or none, `selected` empty).
struct LanguageView {
  bool ShowEncoding = false;           // the encoding list and its label
  std::vector<std::string> Encodings;  // "<none>", then the pack's format names
  int EncodingIndex = 0;               // the entry equal to LanguageEncoding, else the first
  std::optional<int> CharsetIndex;     // the pack's own character set, when it names one
};
LanguageView LanguageChanged(const lang::tALanglist &lang, std::string_view selected,
                             std::string_view languageEncoding);

// Which proxy controls can be edited.
struct ProxyView {
  bool Port = false, User = false, Bypass = false, Password = false;
};
ProxyView ProxyRule(std::string_view host, std::string_view user);

// The settings whose change a running search does not see (it took them at its start), by
// their names, in the order of the options dialog, among those that differ between the two.
std::vector<std::string> NextSearchChanges(const settings::tDefaultsList &before,
                                           const settings::tDefaultsList &after);

}  // namespace trawler::presenter
