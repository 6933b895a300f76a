// The program-wide settings, held in memory between start-up and exit.
//
// tDefaultsList is loaded once from the registry store at start-up (creating
// every missing value with its default, so a first run leaves a complete key
// behind), edited by the options dialog, the menus and the search panel, and
// written back when the options dialog is confirmed and when the program
// closes. The proxy values live under "\Software\Oxbow\Waymark", a key shared
// with the maker's bookmark program; everything else under
// "\Software\Oxbow\Trawler". Which value has which type, default and valid
// range is kept as data in defaults_table.h.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/registry.h"
#include "platform/secret_service.h"
#include "support/settings/program_key.h"
#include "support/settings/proxy.h"
#include "support/settings/proxy_discovery.h"
#include "support/settings/url_list.h"
#include "support/text/dates.h"

namespace trawler::settings {

inline constexpr auto kTrawlerKey = kProgramKey;
inline constexpr auto kDefaultsKey = kProgramKey / "Defaults";
inline constexpr auto kHistoryKey = kDefaultsKey / "queries";
inline constexpr auto kUrlsKey = kProgramKey / "urls";
inline constexpr auto kQuickSearchKey = kProgramKey / "quicksearch";

// The browser entry that means "the desktop's default handler".
inline constexpr std::string_view kSystemBrowser = "System";

struct SettingDefinition;

// One setting's value as a field holds it (none for rows without a field).
using SettingValue = std::variant<std::monostate, std::string, std::int32_t, bool, double>;

class tDefaultsList {
 public:
  // Every field starts at its table default; no registry access.
  tDefaultsList();

  // Reads every setting from the store, creating what is missing, replacing
  // values of the wrong type by their defaults and bringing numbers into the
  // ranges the options dialog allows. Registry failures are swallowed: the
  // affected fields keep what they held.
  void Load(platform::RegistryStore &store);

  // Writes back, as one transaction, the settings that differ from what the
  // last Load, Reload or Save saw in the store; a value this copy never
  // changed keeps whatever another program (trawler-cli, a second window) put
  // there meanwhile. A copy that was never loaded writes everything. False
  // when the store could not take the change (it is then left as it was).
  bool Save(platform::RegistryStore &store);

  // Reads the store again after another program changed it: every value
  // (and list) this copy has not changed since it last loaded or saved takes
  // the stored one; one it changed keeps its own, to be written by Save.
  // True when a field took another value.
  bool Reload(platform::RegistryStore &store);

  // Fills ProxyHost, ProxyPort and OverrideProxy from the proxy the desktop
  // environment names; leaves them alone when it names none. Memory only:
  // the values reach the store with the next Save.
  void DiscoverProxy();

  // The desktop's keyring for ProxyPassword, when one answers: Save keeps the password
  // there and an empty text in the store, and Load moves a password found in the store into
  // it once. None (or no answer): the password stays in the user-only store.
  const platform::SecretService *Secrets = nullptr;

  // Where DiscoverProxy reads the environment; tests put a fixed one here.
  EnvironmentLookup Environment = ProcessEnvironment();

  // The proxy the settings name, as every request takes it (an unknown ProxyType is an HTTP
  // proxy), and the way back into the stored fields.
  ProxyValue Proxy() const;
  void SetProxy(const ProxyValue &proxy);

  // --- "\Software\Oxbow\Waymark" ---
  std::int32_t Timeout = 0;  // seconds
  std::string ProxyHost;     // empty: no proxy
  std::int32_t ProxyPort = 0;
  std::string ProxyUser;
  std::string ProxyPassword;
  std::string OverrideProxy;  // ";"-separated host masks that bypass the proxy
  std::string ProxyType;      // "http" or "socks5h" (ProxyKindName)

  // --- "\Software\Oxbow\Trawler\Defaults" ---
  std::string LastSaveDir;
  bool ShowAtStartup = false;
  std::string FontName;  // the main window puts its own font here before Load
  bool OneInstance = false;
  bool MinimizeToSysTray = false;
  bool PromptForDelete = false;
  bool CheckForUpdate = false;
  std::string IdentifyAs;
  std::string EMail;
  std::int32_t MRUHitsCount = 0;
  bool AllowCookie = false;
  bool SaveHistory = false;
  bool PostStats = false;
  bool ClearListBeforeSearch = false;
  bool DeleteAfterBlack = false;
  bool ShowHints = false;
  bool SaveAtClose = false;
  bool GridLines = false;
  text::TDateTime LastUpdate = 0;
  bool EndSearchNotify = false;
  bool PromptForLinkDelete = false;
  bool PauseSearchNotify = false;
  bool ShowItemHint = false;
  bool AutoCheckLinks = false;
  std::string LanguageEncoding;
  std::string Language;
  std::int32_t LanguageCharset = 0;
  std::string DefaultBrowser;
  bool NotUseDDE = false;
  std::int32_t PauseMode = 0;  // tPauseMode ordinal
  bool UseExtList = false;
  std::int32_t ConnectionsLimit = 0;
  std::int32_t ConnectionsPerHost = 0;
  std::int32_t FontSize = 0;
  std::int32_t HitsPerEngine = 0;
  std::int32_t HitsPerAll = 0;
  std::int32_t BytesPerEngine = 0;  // kilobytes, 0 = no limit
  std::int32_t BytesPerAll = 0;     // kilobytes, 0 = no limit
  std::int32_t MarkInterval = 0;
  bool ExactLimit = false;
  bool NewItemsBold = false;
  bool DeleteBadLinks = false;
  bool ExactMode = false;
  bool Debug = false;            // write a debug log per site and search...
  bool DebugNeedResult = false;  // ...with every new result in it...
  std::string DebugDir;          // ...into this folder
  // Query parameters that, besides the built-in list, tell nothing about a page when hits
  // are merged: names separated by blanks, "*" at the end for every name that starts so.
  std::string TrackingParameters;
  std::int32_t NewItemsColor = 0;  // blue-green-red bytes
  // The last state of the search panel:
  std::string CurrentLanguage;
  std::string Charset;
  std::int32_t Match = 0;      // tMatchMode ordinal
  std::int32_t UseRegExp = 0;  // 0 yes, 1 no
  std::int32_t Match1 = 0;
  std::int32_t Match2 = 0;
  std::int32_t Match3 = 0;
  std::string Sort;
  std::string LangFrom;
  std::string LangTo;
  std::string SubWhere;
  std::string SubRegion;
  std::string NewsGroup;
  std::string NewsSubject;
  std::string NewsAuthor;
  text::TDateTime Dateb = 0;
  text::TDateTime Datee = 0;
  std::string query;
  std::string Category;
  std::string LastName;
  std::string Phone;
  std::string Street;
  std::string Country;
  std::string City;
  std::string House;
  std::string Room;
  std::string SoftType;

  // --- "\Software\Oxbow\Trawler\urls" ---
  std::string UrlStatScript;  // "_url_statscript": receives posted query statistics

  // --- owned lists ---
  std::vector<std::string>
      History;  // search history, one query per entry, in the query box's order
  UrlList HomeUrls;
  UrlList DonationUrls;
  UrlList HelpUrls;
  UrlList StatUrls;
  UrlList EmailUrls;
  std::vector<std::string> UpdateUrls;  // update descriptor addresses, in the order tried
  std::vector<std::string> Browsers{std::string(kSystemBrowser)};

 private:
  // What the store held when this copy last loaded or saved: Save writes
  // only where the fields differ from it.
  struct StoredLists {
    std::vector<std::string> History;
    bool SaveHistory = false;
    std::vector<UrlList> Urls;  // in the order of the address list table
    std::vector<std::string> UpdateUrls;
  };
  void RememberStored();
  void LoadFromStore(platform::RegistryStore &store);
  bool Changed(const SettingDefinition &row) const;

  std::map<const SettingDefinition *, SettingValue> FStoredValues;
  std::optional<StoredLists> FStoredLists;
  bool FDiscoverProxy = false;  // the last load found no proxy values stored
};

// The value as a boolean when the key opens read-only and the value is an
// integer; false otherwise. Needs no tDefaultsList, so the program entry can
// read OneInstance before anything else exists.
bool ReadRegistryBool(platform::RegistryStore &store, platform::Hive root, std::string_view key,
                      std::string_view value);

}  // namespace trawler::settings
