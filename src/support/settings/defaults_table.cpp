#include "support/settings/defaults_table.h"

#include <algorithm>
#include <array>

#include "platform/program_info.h"

namespace trawler::settings {

namespace {

using L = tDefaultsList;

constexpr SettingDefinition Text(std::string_view name, std::string L::*field,
                                 std::string_view def = {}) {
  return {.Name = name, .Kind = ValueKind::String, .Field = field, .DefaultText = def};
}

constexpr SettingDefinition Number(std::string_view name, std::int32_t L::*field, std::int32_t def,
                                   std::optional<ValidRange> range = {}) {
  return {.Name = name,
          .Kind = ValueKind::Integer,
          .Field = field,
          .DefaultNumber = def,
          .Range = range};
}

constexpr SettingDefinition Flag(std::string_view name, bool L::*field, bool def) {
  return {.Name = name, .Kind = ValueKind::Boolean, .Field = field, .DefaultNumber = def ? 1 : 0};
}

constexpr SettingDefinition Date(std::string_view name, text::TDateTime L::*field) {
  return {.Name = name, .Kind = ValueKind::DateTime, .Field = field};
}

// Created when missing for the sake of other programs, never read here.
constexpr SettingDefinition Unread(std::string_view name, ValueKind kind, std::int32_t def) {
  return {.Name = name, .Kind = kind, .DefaultNumber = def};
}

constexpr SettingDefinition Gone(std::string_view name) {
  return {.Name = name, .Kind = ValueKind::Obsolete};
}

constexpr ValidRange Counts(std::int32_t min, std::int32_t max) {
  return {min, max, OutOfRange::Clamp};
}
constexpr ValidRange Choice(std::int32_t last) { return {0, last, OutOfRange::UseDefault}; }

constexpr SettingDefinition WithZeroAs(SettingDefinition row, std::int32_t value) {
  row.ZeroReadsAs = value;
  return row;
}

constexpr SettingDefinition WithEmptyAs(SettingDefinition row, std::string_view value) {
  row.EmptyReadsAs = value;
  return row;
}

constexpr std::array kWaymark{
    // The options dialog allows 1..600 s; a stored 0 has always meant the default.
    WithZeroAs(Number("Timeout", &L::Timeout, 30, Counts(1, 600)), 30),
    SettingDefinition{.Name = "ProxyHost",
                      .Kind = ValueKind::String,
                      .Field = &L::ProxyHost,
                      .DiscoverProxyWhenMissing = true},
    SettingDefinition{.Name = "OverrideProxy",
                      .Kind = ValueKind::String,
                      .Field = &L::OverrideProxy,
                      .DiscoverProxyWhenMissing = true},
    Number("ProxyPort", &L::ProxyPort, 80, Counts(1, 65535)),
    Text("ProxyUser", &L::ProxyUser),
    Text("ProxyPassword", &L::ProxyPassword),
    // Missing in profiles from before SOCKS proxies: their proxy is an HTTP proxy.
    Text("ProxyType", &L::ProxyType, "http"),
    Unread("AlwaysNew", ValueKind::Boolean, 1),
};

constexpr std::array kProgram{
    Text("LastSaveDir", &L::LastSaveDir),
    // Off for a new profile: a dialog at every start would stand between the user and the
    // query box. A profile that stored it on keeps it.
    Flag("ShowAtStartup", &L::ShowAtStartup, false),
    SettingDefinition{.Name = "FontName",
                      .Kind = ValueKind::String,
                      .Field = &L::FontName,
                      .DefaultFromField = true},
    Flag("OneInstance", &L::OneInstance, false),
    Flag("MinimizeToSysTray", &L::MinimizeToSysTray, false),
    Flag("PromptForDelete", &L::PromptForDelete, true),
    Flag("CheckForUpdate", &L::CheckForUpdate, true),
    SettingDefinition{.Name = "IdentifyAs",
                      .Kind = ValueKind::String,
                      .Field = &L::IdentifyAs,
                      .DefaultTextFrom = &DefaultUserAgent},
    // Set once the old default agent has been looked for (and replaced); never read into a
    // field. A first run creates it, having nothing to move.
    Unread(kAgentMovedName, ValueKind::Boolean, 1),
    WithEmptyAs(Text("EMail", &L::EMail, kEmailPlaceholder), kEmptyEmailPlaceholder),
    Number("MRUHitsCount", &L::MRUHitsCount, 10, Counts(0, 30)),
    Unread("Output", ValueKind::Integer, 1),
    Flag("AllowCookie", &L::AllowCookie, true),
    Flag("SaveHistory", &L::SaveHistory, true),
    Flag("PostStats", &L::PostStats, true),
    Flag("ClearListBeforeSearch", &L::ClearListBeforeSearch, true),
    Flag("DeleteAfterBlack", &L::DeleteAfterBlack, true),
    Flag("ShowHints", &L::ShowHints, true),
    Flag("SaveAtClose", &L::SaveAtClose, true),
    Flag("GridLines", &L::GridLines, false),
    Date("LastUpdate", &L::LastUpdate),
    // Off for a new profile: the end of a search shows in the status bar (and on the desktop
    // when the window is not active) instead of a box to dismiss after every search.
    Flag("EndSearchNotify", &L::EndSearchNotify, false),
    Flag("PromptForLinkDelete", &L::PromptForLinkDelete, true),
    Flag("PauseSearchNotify", &L::PauseSearchNotify, true),
    Flag("ShowItemHint", &L::ShowItemHint, true),
    Flag("AutoCheckLinks", &L::AutoCheckLinks, true),
    Text("LanguageEncoding", &L::LanguageEncoding),
    Text("Language", &L::Language),
    Number("LanguageCharset", &L::LanguageCharset, 1),
    Text("DefaultBrowser", &L::DefaultBrowser, kSystemBrowser),
    Flag("NotUseDDE", &L::NotUseDDE, false),
    Number("PauseMode", &L::PauseMode, 0, Choice(2)),
    Flag("UseExtList", &L::UseExtList, true),
    // With AutoCheckLinks one connection goes to the checker, so fewer than
    // two would leave the search none.
    Number("ConnectionsLimit", &L::ConnectionsLimit, 10, Counts(2, 100)),
    // Requests open to one host at once, so that several sites of one service, or many pages
    // of one site, do not look like a flood.
    Number("ConnectionsPerHost", &L::ConnectionsPerHost, 2, Counts(1, 100)),
    Number("FontSize", &L::FontSize, 8, Counts(8, 16)),
    Number("HitsPerEngine", &L::HitsPerEngine, 100, Counts(10, 100000)),
    Number("HitsPerAll", &L::HitsPerAll, 1000, Counts(10, 100000)),
    Number("BytesPerEngine", &L::BytesPerEngine, 0, Counts(0, 100000)),
    Number("BytesPerAll", &L::BytesPerAll, 0, Counts(0, 100000)),
    Number("MarkInterval", &L::MarkInterval, 4, Counts(-1, 10000)),
    Flag("ExactLimit", &L::ExactLimit, false),
    Flag("NewItemsBold", &L::NewItemsBold, true),
    Flag("DeleteBadLinks", &L::DeleteBadLinks, true),
    Flag("ExactMode", &L::ExactMode, false),
    // The per-site debug logs of a search (one HTML file per site), for finding out why a
    // site description reads nothing; off unless asked for.
    Flag("Debug", &L::Debug, false),
    Flag("DebugNeedResult", &L::DebugNeedResult, false),
    Text("DebugDir", &L::DebugDir),
    // More query parameters the merge ignores, beside the built-in tracking list; set with
    // trawler-cli config set (the options dialog has no place for it).
    Text("TrackingParameters", &L::TrackingParameters),
    Unread("ExactSearchMode", ValueKind::Boolean, 0),
    Number("NewItemsColor", &L::NewItemsColor, 16711680),
    Text("CurrentLanguage", &L::CurrentLanguage),
    Text("Charset", &L::Charset),
    Number("Match", &L::Match, 0, Choice(3)),
    Number("UseRegExp", &L::UseRegExp, 1),
    Number("Match1", &L::Match1, 0),
    Number("Match2", &L::Match2, 0),
    Number("Match3", &L::Match3, 0),
    Text("Sort", &L::Sort),
    Text("LangFrom", &L::LangFrom),
    Text("LangTo", &L::LangTo),
    Text("SubWhere", &L::SubWhere),
    Text("SubRegion", &L::SubRegion),
    Gone("SoftWhere"),
    Gone("ShopWhere"),
    Gone("NewsWhere"),
    Text("NewsGroup", &L::NewsGroup),
    Text("NewsSubject", &L::NewsSubject),
    SettingDefinition{
        .Name = "Dateb", .Kind = ValueKind::DateTime, .Field = &L::Dateb, .OnlyAboveZero = true},
    SettingDefinition{
        .Name = "Datee", .Kind = ValueKind::DateTime, .Field = &L::Datee, .OnlyAboveZero = true},
    Text("query", &L::query),
    // Older versions created NewsAuthor after the query; a first run keeps that order.
    Text("NewsAuthor", &L::NewsAuthor),
    WithEmptyAs(Text("Category", &L::Category, "0"), "0"),
    Text("LastName", &L::LastName),
    Text("Phone", &L::Phone),
    Text("Street", &L::Street),
    Text("Country", &L::Country),
    Text("City", &L::City),
    Text("House", &L::House),
    Text("Room", &L::Room),
    SettingDefinition{.Name = "SoftType",
                      .Kind = ValueKind::String,
                      .Field = &L::SoftType,
                      .CreatedWhenMissing = false},
};

constexpr std::array kUrlKey{
    Gone("Helpr"),        Gone("Helpe"),
    Gone("Homee"),        Gone("Homer"),
    Gone("Stat"),         Gone("_url_update"),
    Gone("_url_update1"), Text("_url_statscript", &L::UrlStatScript),
};

// Firefox ESR on Linux, Chrome on Linux and on Windows, Safari on macOS, as the releases of
// December 2026 send them (Chrome and Safari send fixed "0.0.0" and system parts).
constexpr std::array<std::string_view, 4> kBrowserAgents{
    "Mozilla/5.0 (X11; Linux x86_64; rv:153.0) Gecko/20100101 Firefox/153.0",
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/156.0.0.0 Safari/537.36",
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/156.0.0.0 Safari/537.36",
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/27.0 Safari/605.1.15",
};

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

std::string_view DefaultTextOf(const SettingDefinition &row) {
  return row.DefaultTextFrom ? row.DefaultTextFrom() : row.DefaultText;
}

std::string ProgramUserAgent(std::string_view version, std::string_view homePage) {
  std::string agent = "Trawler/";
  agent += version;
  if (!homePage.empty()) {
    agent += " (+";
    agent += homePage;
    agent += ')';
  }
  return agent;
}

std::string_view DefaultUserAgent() {
  static const std::string agent =
      ProgramUserAgent(platform::ProgramVersion(), platform::ProgramHomePage());
  return agent;
}

std::span<const std::string_view> BrowserUserAgents() { return kBrowserAgents; }

std::span<const SettingDefinition> WaymarkSettings() { return kWaymark; }

std::span<const SettingDefinition> ProgramSettings() { return kProgram; }

std::span<const SettingDefinition> UrlKeySettings() { return kUrlKey; }

const SettingDefinition *FindSetting(std::string_view name) {
  for (std::span<const SettingDefinition> table :
       {WaymarkSettings(), ProgramSettings(), UrlKeySettings()})
    for (const SettingDefinition &row : table)
      if (SameName(row.Name, name)) return &row;
  return nullptr;
}

}  // namespace trawler::settings
