/*
 * Declares one row per options-dialog control in kControls and looks rows up by widget name or by
 * setting name. GetSetting and SetSetting reach the store through the field that
 * settings::FindSetting gives for a name, so no setting needs code of its own. RangeOf joins a
 * control's Min and Max with the store's ranges for settings no spin box edits. The user-agent and
 * pause-mode helpers turn stored values into list positions.
 */
#include "presenter/options/option_controls.h"

#include <algorithm>
#include <array>
#include <vector>

#include "support/lang/text_numbers.h"
#include "support/settings/defaults_list.h"
#include "support/settings/defaults_table.h"
#include "support/text/case_folding.h"

namespace trawler::presenter {

namespace {

using K = ControlKind;
using P = OptionsPage;

// Check rows keep Min and Max at 0 and Step at 1, since only Number rows use them.
constexpr OptionControl Check(std::string_view control, int tag, P page, std::string_view setting) {
  return {control, tag, page, K::Check, setting};
}

// Spin rows given no step move by 1; the limitation spins step by 25, 50 or 100.
constexpr OptionControl Spin(std::string_view control, int tag, P page, std::string_view setting,
                             std::int32_t min, std::int32_t max, std::int32_t step = 1) {
  return {control, tag, page, K::Number, setting, min, max, step};
}

// The array's element type and count are deduced from the rows, so adding a row needs no count
// change. The rows stay in the dialog's page order, which OptionControls hands on.
constexpr std::array kControls{
    // General
    OptionControl{"cbxDefaultBrowser", 100, P::General, K::Browser, "DefaultBrowser"},
    Spin("seMaxMRUHits", 102, P::General, "MRUHitsCount", 0, 30),
    Check("cbxCheckForUpdate", 216, P::General, "CheckForUpdate"),
    Check("cbxPostStats", 207, P::General, "PostStats"),
    Check("cbxOneInstance", 276, P::General, "OneInstance"),
    Check("cbxShowDialog", 266, P::General, "ShowAtStartup"),
    Check("cbxSystray", 291, P::General, "MinimizeToSysTray"),
    Check("cbxNotUseDDE", 354, P::General, "NotUseDDE"),
    // Interface
    OptionControl{"cbxLanguages", 103, P::Interface, K::Language, "Language"},
    OptionControl{"cbxEncoding", 0, P::Interface, K::Encoding, "LanguageEncoding"},
    OptionControl{"fcb", 281, P::Interface, K::Font, "FontName"},
    OptionControl{"cbxLanguageCharset", 234, P::Interface, K::Charset, "LanguageCharset"},
    Spin("sedtFontSize", 229, P::Interface, "FontSize", 8, 16),
    Check("cbxShowHints1", 237, P::Interface, "ShowHints"),
    Check("cbxGridLines", 374, P::Interface, "GridLines"),
    // Results
    Spin("seMarkTime", 258, P::Results, "MarkInterval", -1, 10000),
    Check("cbxUseExtList", 267, P::Results, "UseExtList"),
    OptionControl{"ccbNewItems", 0, P::Results, K::Colour, "NewItemsColor", 0, 0xFFFFFF},
    Check("cbxBoldNewItems", 262, P::Results, "NewItemsBold"),
    // Search
    OptionControl{"cbxPauseMode", 243, P::Search, K::PauseMode, "PauseMode"},
    Check("cbxShowHints", 188, P::Search, "ShowItemHint"),
    Check("cbxClearList", 232, P::Search, "ClearListBeforeSearch"),
    Check("cbxChecklinks", 186, P::Search, "AutoCheckLinks"),
    Check("cbxDeleteBadLinks", 187, P::Search, "DeleteBadLinks"),
    Check("cbxExactMode", 284, P::Search, "ExactMode"),
    // Limitations
    Spin("seMaxPerEngine", 105, P::Limitations, "HitsPerEngine", 10, 100000, 25),
    Spin("seMaxPerAll", 106, P::Limitations, "HitsPerAll", 10, 100000, 50),
    Spin("seBytesPerEngine", 277, P::Limitations, "BytesPerEngine", 0, 100000, 100),
    Spin("seBytesPerAll", 0, P::Limitations, "BytesPerAll", 0, 100000, 100),
    Check("cbxExactLimit", 241, P::Limitations, "ExactLimit"),
    // Internet
    OptionControl{"cbxIdentify", 112, P::Internet, K::Identify, "IdentifyAs"},
    Spin("seMaxConnections", 236, P::Internet, "ConnectionsLimit", 2, 100),
    Spin("seTimeout", 113, P::Internet, "Timeout", 1, 600),
    // Proxy
    OptionControl{"cbxProxyType", lang::kTextProxyTypes, P::Proxy, K::ProxyType, "ProxyType"},
    OptionControl{"edtProxy", 115, P::Proxy, K::Text, "ProxyHost"},
    Spin("sePort", 116, P::Proxy, "ProxyPort", 1, 65535),
    OptionControl{"edtProxyUser", 117, P::Proxy, K::Text, "ProxyUser"},
    OptionControl{"edtProxyPassword", 118, P::Proxy, K::Password, "ProxyPassword"},
    OptionControl{"aeOverrideProxy", 0, P::Proxy, K::Text, "OverrideProxy"},
    // Confirmation
    Check("cbxSaveAtClose", 270, P::Confirmation, "SaveAtClose"),
    Check("cbxDeleteAfterBlack", 286, P::Confirmation, "DeleteAfterBlack"),
    Check("cbxEndSearchNotify", 299, P::Confirmation, "EndSearchNotify"),
    Check("cbxPauseSearchNotify", 300, P::Confirmation, "PauseSearchNotify"),
    Check("cbxpromptfordelete", 314, P::Confirmation, "PromptForLinkDelete"),
    // Security
    Check("cbxAcceptCookies", 217, P::Security, "AllowCookie"),
    Check("cbxSaveHistory", 297, P::Security, "SaveHistory"),
};

// Setting names are compared ignoring case, while FindOptionControl compares widget names exactly.
bool Same(std::string_view a, std::string_view b) { return text::SameTextIgnoreCase(a, b); }

}  // namespace

std::span<const OptionControl> OptionControls() { return kControls; }

const OptionControl *FindOptionControl(std::string_view control) {
  for (const OptionControl &row : kControls)
    if (row.Control == control) return &row;
  return nullptr;
}

// The first row whose setting matches wins.
const OptionControl *FindControlOfSetting(std::string_view setting) {
  for (const OptionControl &row : kControls)
    if (Same(row.Setting, setting)) return &row;
  return nullptr;
}

// A name unknown to the store and one whose definition has no field both give none.
std::optional<SettingValue> GetSetting(const settings::tDefaultsList &list, std::string_view name) {
  const settings::SettingDefinition *definition = settings::FindSetting(name);
  if (!definition) return std::nullopt;
  // Field holds either std::monostate or a pointer to a tDefaultsList member. The visit reads that
  // member into the variant, so each field's type must be one of SettingValue's alternatives.
  return std::visit(
      [&list](auto field) -> std::optional<SettingValue> {
        if constexpr (std::is_same_v<decltype(field), std::monostate>) {
          return std::nullopt;
        } else {
          return SettingValue(list.*field);
        }
      },
      definition->Field);
}

bool SetSetting(settings::tDefaultsList &list, std::string_view name, const SettingValue &value) {
  // An unknown name, or a definition without a field, returns false and leaves the list untouched.
  const settings::SettingDefinition *definition = settings::FindSetting(name);
  if (!definition) return false;
  return std::visit(
      [&list, &value](auto field) {
        if constexpr (std::is_same_v<decltype(field), std::monostate>) {
          return false;
        } else {
          using T = std::remove_reference_t<decltype(list.*field)>;
          const T *typed = std::get_if<T>(&value);
          if (!typed) return false;
          list.*field = *typed;
          return true;
        }
      },
      definition->Field);
}

std::optional<NumberRange> RangeOf(std::string_view setting) {
  if (const OptionControl *control = FindControlOfSetting(setting)) {
    // A control's range wins over the store's. For example, "FontSize" gives 8..16 from its spin
    // box and "NewItemsColor" gives 0..0xFFFFFF.
    if (control->Kind == ControlKind::Number || control->Kind == ControlKind::Colour)
      return NumberRange{control->Min, control->Max};
    // Pause-mode entries are indices 0 to 2.
    if (control->Kind == ControlKind::PauseMode) return NumberRange{0, 2};
  }
  // Settings edited by check boxes, text fields or other drop-downs, and settings with no control,
  // fall through to the store's definition; without a range there, any number is taken.
  const settings::SettingDefinition *definition = settings::FindSetting(setting);
  if (definition && definition->Range)
    return NumberRange{definition->Range->Min, definition->Range->Max};
  return std::nullopt;
}

std::int32_t ClampToControl(const OptionControl &control, std::int32_t value) {
  // Other kinds come back unchanged, since their Min and Max are not ranges.
  if (control.Kind != ControlKind::Number && control.Kind != ControlKind::Colour) return value;
  return std::clamp(value, control.Min, control.Max);
}

std::span<const std::string_view> UserAgents() {
  // The program's own agent first: it is the default, and what a text not offered shows.
  static const std::vector<std::string_view> agents = [] {
    // Built on the first call only. A static local is initialised once even across threads, and
    // the returned span stays valid for the rest of the run.
    std::vector<std::string_view> list{settings::DefaultUserAgent()};
    for (std::string_view browser : settings::BrowserUserAgents()) list.push_back(browser);
    return list;
  }();
  return agents;
}

int UserAgentIndex(std::string_view identifyAs) {
  const std::span<const std::string_view> agents = UserAgents();
  for (std::size_t i = 0; i < agents.size(); ++i)
    if (agents[i] == identifyAs) return static_cast<int>(i);
  // Falls back to the program's own agent at index 0.
  return 0;
}

int PauseModeIndex(std::int32_t mode, int entries) {
  // With 3 entries, mode 2 gives 2, while mode 3 or -1 gives 0.
  return mode >= 0 && mode < entries ? mode : 0;
}

}  // namespace trawler::presenter
