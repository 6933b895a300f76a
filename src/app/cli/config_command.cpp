/*
 * Carries out the config and sites enable/disable/resume commands of trawler-cli. RunConfig checks
 * the setting name and, for set, the new value before it opens the settings store, so a refused
 * change writes nothing; it then loads every setting, prints one or all of them, or changes one
 * and saves. RunSitesSwitch opens a full session, finds the site or site file the name gives, and
 * turns it on or off or lets a resting site be asked again. Usage faults return 2, a store that
 * cannot be written returns 1.
 */
#include "app/cli/config_command.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>

#include "app/cli/cli_fail.h"
#include "app/cli/cli_session.h"
#include "context/program_context.h"
#include "core/engine_list.h"
#include "platform/registry.h"
#include "presenter/options/charset_table.h"
#include "presenter/options/option_controls.h"
#include "support/settings/defaults_list.h"
#include "support/settings/defaults_table.h"
#include "support/text/case_folding.h"

namespace trawler::cli {

namespace {

std::shared_ptr<platform::RegistryStore> OpenStore(const CliOptions &options) {
  return context::OpenStore(options.profileDir);
}

// Booleans show as 1 or 0, so the output of get can be given back to set, whose parser accepts
// those digits; a double goes through the stream's default formatting.
std::string Shown(const presenter::SettingValue &value) {
  if (const auto *b = std::get_if<bool>(&value)) return *b ? "1" : "0";
  if (const auto *n = std::get_if<std::int32_t>(&value)) return std::to_string(*n);
  if (const auto *s = std::get_if<std::string>(&value)) return *s;
  std::ostringstream out;
  out << std::get<double>(value);
  return out.str();
}

// The settings a user may name: every row of the store that is read into a field.
std::vector<const settings::SettingDefinition *> Names() {
  // Rows with no field (monostate) are skipped, which keeps config list to the same names Named
  // accepts.
  std::vector<const settings::SettingDefinition *> rows;
  for (auto table :
       {settings::WaymarkSettings(), settings::ProgramSettings(), settings::UrlKeySettings()})
    for (const settings::SettingDefinition &row : table)
      if (!std::holds_alternative<std::monostate>(row.Field)) rows.push_back(&row);
  return rows;
}

const settings::SettingDefinition *Named(const std::string &name) {
  const settings::SettingDefinition *row = settings::FindSetting(name);
  // A row that exists but is read into no field is refused like an unknown name.
  if (!row || std::holds_alternative<std::monostate>(row->Field)) {
    Fail("unknown setting \"" + name + "\" (config list shows them all)");
    return nullptr;
  }
  return row;
}

// Base 10 only; leading blanks pass strtoll, trailing text does not. "12x" stops at 'x' and
// "99999999999999999999" sets ERANGE, so both give none.
std::optional<long long> WholeNumber(const std::string &text) {
  if (text.empty()) return std::nullopt;
  char *end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || end == text.c_str()) return std::nullopt;
  return value;
}

// The text as a value of the setting, within its range; none (after saying why) otherwise.
std::optional<presenter::SettingValue> Parse(const settings::SettingDefinition &row,
                                             const std::string &text) {
  const std::string name(row.Name);
  switch (row.Kind) {
    case settings::ValueKind::Boolean: {
      for (const char *on : {"1", "true", "yes", "on"})
        if (text::SameTextIgnoreCase(text, on)) return presenter::SettingValue(true);
      for (const char *off : {"0", "false", "no", "off"})
        if (text::SameTextIgnoreCase(text, off)) return presenter::SettingValue(false);
      Fail(name + " is on or off: 1, 0, true, false, yes, no, on or off, not \"" + text + "\"");
      return std::nullopt;
    }
    case settings::ValueKind::Integer: {
      const auto value = WholeNumber(text);
      if (!value) {
        Fail(name + " takes a whole number, not \"" + text + "\"");
        return std::nullopt;
      }
      // The charset's valid values are its table's entries, not a range, so the error lists them
      // all.
      if (name == "LanguageCharset") {
        if (*value < INT32_MIN || *value > INT32_MAX ||
            !presenter::IsListedCharset(static_cast<std::int32_t>(*value))) {
          std::string listed;
          for (const presenter::CharsetEntry &entry : presenter::CharsetTable())
            listed += (listed.empty() ? "" : ", ") + std::to_string(entry.Value);
          Fail(name + " takes one of " + listed + ", not " + text);
          return std::nullopt;
        }
      } else if (const auto range = presenter::RangeOf(name)) {
        if (*value < range->Min || *value > range->Max) {
          Fail(name + " takes " + std::to_string(range->Min) + " to " + std::to_string(range->Max) +
               ", not " + text);
          return std::nullopt;
        }
      } else if (*value < INT32_MIN || *value > INT32_MAX) {
        Fail(name + " takes a 32-bit whole number, not " + text);
        return std::nullopt;
      }
      return presenter::SettingValue(static_cast<std::int32_t>(*value));
    }
    case settings::ValueKind::DateTime: {
      char *end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      // strtod of "abc" leaves end at 'a', so a non-number is refused by the same check as
      // trailing text.
      if (text.empty() || *end != '\0') {
        Fail(name + " takes a date as a number of days since 30 Dec 1899, not \"" + text + "\"");
        return std::nullopt;
      }
      return presenter::SettingValue(value);
    }
    default:
      // A proxy of a kind this program does not know would be taken as an HTTP proxy.
      if (name == "ProxyType") {
        const auto kind = settings::ProxyKindNamed(text);
        if (!kind) {
          Fail(name + " takes http or socks5h, not \"" + text + "\"");
          return std::nullopt;
        }
        // The stored text is the kind's own name, not the text typed, so one spelling is written
        // whatever case the user gave.
        return presenter::SettingValue(std::string(settings::ProxyKindName(*kind)));
      }
      return presenter::SettingValue(text);
  }
}

}  // namespace

int RunConfig(const CliOptions &options) {
  const std::vector<std::string> &args = options.commandArgs;
  // list takes no words, get one, set two; any other count or action is a usage fault with exit 2.
  if (args.empty() || (args[0] == "list" && args.size() != 1) ||
      (args[0] == "get" && args.size() != 2) || (args[0] == "set" && args.size() != 3) ||
      (args[0] != "list" && args[0] != "get" && args[0] != "set")) {
    Fail("config takes: list | get NAME | set NAME VALUE");
    return 2;
  }
  // Everything is checked before the store is opened: a refused change writes nothing.
  const settings::SettingDefinition *row = nullptr;
  std::optional<presenter::SettingValue> value;
  if (args[0] != "list") {
    row = Named(args[1]);
    if (!row) return 2;
  }
  if (args[0] == "set") {
    value = Parse(*row, args[2]);
    if (!value) return 2;
  }

  const auto store = OpenStore(options);
  // The secret service is declared before the settings that point to it, so it is still alive
  // while they load or save the password.
  const platform::SecretService secrets(store->Directory().string());
  settings::tDefaultsList settings;
  settings.Secrets = &secrets;
  settings.Load(*store);
  if (args[0] == "list") {
    for (const settings::SettingDefinition *each : Names()) {
      const auto shown = presenter::GetSetting(settings, each->Name);
      // A setting the presenter cannot read prints as an empty value rather than failing the
      // listing.
      std::string text = shown ? Shown(*shown) : "";
      // A password is not printed along with everything else.
      if (each->Name == "ProxyPassword" && !text.empty()) text = "********";
      std::printf("%.*s=%s\n", int(each->Name.size()), each->Name.data(), text.c_str());
    }
    return 0;
  }
  if (args[0] == "get") {
    std::printf("%s\n", Shown(*presenter::GetSetting(settings, row->Name)).c_str());
    return 0;
  }
  presenter::SetSetting(settings, row->Name, *value);
  // The change lives only in memory until Save; on failure the store's own problem text, when it
  // has one, is added to the message.
  if (!settings.Save(*store)) {
    const std::string reason = store->Problem(platform::Hive::CurrentUser);
    Fail("the settings store in " + store->Directory().string() + " could not be written" +
         (reason.empty() ? std::string() : " (" + reason + ")") + "; nothing was changed");
    return 1;
  }
  return 0;
}

int RunSitesSwitch(const CliOptions &options) {
  const std::vector<std::string> &args = options.commandArgs;
  // Exactly two words: the action (enable, disable or resume) and one name.
  if (args.size() != 2) {
    Fail("sites " + args[0] +
         " takes one site key (FILE:SITE), site id or caption, or site file id");
    return 2;
  }
  CliSession session;
  // A full session is opened, sites loaded, because names are resolved against the engine list.
  if (!session.Open(options)) return 1;
  core::TEngineList &list = session.Engines();
  // Only enable turns on; every other action that reaches the switch below turns off.
  const bool on = args[0] == "enable";
  const std::string &name = args[1];
  if (args[0] == "resume") {
    core::TEngine *engine = list.FindEngine(name);
    if (!engine) {
      Fail("no site \"" + name + "\" (trawler-cli sites lists them)");
      return 2;
    }
    const std::string key = core::TEngineList::EngineKey(*engine);
    // Resume writes the site's standing to the store; false means that write failed, hence exit 1
    // rather than 2.
    if (!list.Health().Resume(key)) {
      Fail("cannot write the site's standing to the settings store");
      return 1;
    }
    std::printf("site %s may be asked again\n", key.c_str());
    return 0;
  }
  // A file id has no colon; a site key always has one.
  if (name.find(':') == std::string::npos)
    if (core::TSDFInfo *sdf = list.FindSDF(name)) {
      list.SetSdfEnabled(*sdf, on);
      std::printf("site file %s %s\n", sdf->Id.c_str(), on ? "on" : "off");
      return 0;
    }
  core::TEngine *engine = list.FindEngine(name);
  if (!engine) {
    Fail("no site or site file \"" + name + "\" (trawler-cli sites lists them)");
    return 2;
  }
  list.SetEngineEnabled(*engine, on);
  // Enabling a site does not enable its file, so the note warns that the site still will not be
  // searched.
  const bool fileOff = engine->Sdf && !engine->Sdf->Enabled;
  std::printf("site %s %s%s\n", core::TEngineList::EngineKey(*engine).c_str(), on ? "on" : "off",
              on && fileOff ? " (its site file is off, so it is not searched)" : "");
  return 0;
}

}  // namespace trawler::cli
