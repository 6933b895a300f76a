#pragma once
// Which control of the options dialog edits which setting, on which page, within which range.
// The dialog fills and saves its controls by walking this table, the command line's `config`
// checks values by the same ranges, and the tests walk it to prove every setting makes the
// round trip through the store.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace trawler::settings {
class tDefaultsList;
}

namespace trawler::presenter {

enum class OptionsPage {
  General,
  Interface,
  Results,
  Search,
  Limitations,
  Internet,
  Proxy,
  Confirmation,
  Security,
  SDF
};
inline constexpr int kOptionsPageCount = 10;

enum class ControlKind {
  Check,      // check box: a boolean
  Number,     // spin box: an integer within Min..Max
  Text,       // line edit
  Password,   // line edit shown as "*"
  Browser,    // drop-down of the known browsers: the chosen caption
  Language,   // drop-down of the pack captions
  Encoding,   // drop-down: "<none>", then the chosen pack's format names
  Font,       // drop-down of the installed fonts
  Charset,    // drop-down of the character-set table: the entry's value
  Colour,     // colour chooser: blue-green-red bytes
  PauseMode,  // drop-down: the entry's index
  Identify,   // drop-down of the three user agents
  ProxyType,  // drop-down: HTTP, SOCKS5; the stored kind name ("http", "socks5h")
};

struct OptionControl {
  std::string_view Control;  // the widget's object name
  int Tag = 0;               // its interface text number
  OptionsPage Page = OptionsPage::General;
  ControlKind Kind = ControlKind::Check;
  std::string_view Setting;                 // the tDefaultsList field it edits
  std::int32_t Min = 0, Max = 0, Step = 1;  // Number only
};

// Every control that edits a setting, page by page in the dialog's order.
std::span<const OptionControl> OptionControls();

// The row of a control by its object name, or of the control editing a setting.
const OptionControl *FindOptionControl(std::string_view control);
const OptionControl *FindControlOfSetting(std::string_view setting);

// A setting's value as the store keeps it in memory.
using SettingValue = std::variant<bool, std::int32_t, std::string, double>;

// The value of the named setting (ignoring case); none for a name without a field.
std::optional<SettingValue> GetSetting(const settings::tDefaultsList &list, std::string_view name);
// Sets the named setting when the value's type fits its field; false otherwise.
bool SetSetting(settings::tDefaultsList &list, std::string_view name, const SettingValue &value);

// The range a number of the setting must lie in: the dialog's where a control edits it, else
// the store's; none when any number is taken.
struct NumberRange {
  std::int32_t Min = 0, Max = 0;
};
std::optional<NumberRange> RangeOf(std::string_view setting);

// A number brought into the range of its control, as a spin box does.
std::int32_t ClampToControl(const OptionControl &control, std::int32_t value);

// The user agents offered (the program's own, then current browsers'), and the entry a
// stored text shows (the first, the program's default, for a text that is none of them).
std::span<const std::string_view> UserAgents();
int UserAgentIndex(std::string_view identifyAs);

// The entry of the pause-mode list for a stored mode (the first for one outside the list).
int PauseModeIndex(std::int32_t mode, int entries);

// The text the encoding list shows first, meaning "no format".
inline constexpr std::string_view kNoEncoding = "<none>";

}  // namespace trawler::presenter
