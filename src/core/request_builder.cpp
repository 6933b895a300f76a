/*
 * Turns an engine's site-file settings and the list's search settings into the HTTP request the
 * engine sends next. That request is an optional presearch GET, the first search request, a
 * next-page request, or a resend of the last one. PrepareEngine resets the engine and either sets
 * the presearch address or calls BuildSearchRequest; after each page the search driver calls
 * BuildSearchRequest or BuildNextPageRequest. Each builder works out a value per input, encodes
 * it, joins the name=value pairs with "&" and sets the client's Url and PostBody. The Last* fields
 * they record let RepeatLastRequest rebuild the same request, and every ApplyProxy call here comes
 * after Url is set.
 */
#include "core/request_builder.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/categories.h"
#include "core/debug_log.h"
#include "core/engine_list.h"
#include "core/name_value_list.h"
#include "support/settings/proxy.h"
#include "support/text/case_folding.h"
#include "support/text/code_pages.h"
#include "support/text/dates.h"
#include "support/text/integer_text.h"
#include "support/text/query_encoding.h"
#include "support/text/string_toolkit.h"
#include "support/text/url.h"

namespace trawler::core {
namespace {

// Each space becomes `with`, which may be empty or several characters, and other characters are
// copied: "a b c" with "+" gives "a+b+c".
std::string ReplaceSpaces(std::string_view text, std::string_view with) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    if (c == ' ') {
      result += with;
    } else {
      result += c;
    }
  }
  return result;
}

// "andb" / "ande" style: every space gains the joiner after it, and it goes in front
// (before = true) or at the end.
std::string JoinAround(std::string_view text, std::string_view joiner, bool before) {
  std::string with(" ");
  with += joiner;
  auto result = ReplaceSpaces(text, with);
  return before ? std::string(joiner) + result : result + std::string(joiner);
}

// The whole joiner is looked up first, and if it is set it alone replaces the spaces. Otherwise
// each set one is applied in turn: with before "+" and after "!", "a b" becomes "+a +b", then "+a
// !+b!".
std::string JoinLong(std::string_view text, const TStrings &values, std::string_view whole,
                     std::string_view before, std::string_view after) {
  const auto w = ValueOfName(values, whole);
  if (!w.empty()) return ReplaceSpaces(text, w);
  std::string result(text);
  const auto b = ValueOfName(values, before);
  if (!b.empty()) result = JoinAround(result, b, true);
  const auto a = ValueOfName(values, after);
  if (!a.empty()) result = JoinAround(result, a, false);
  return result;
}

// Puts the "exactbe" value on both sides, so "a b" with a quote mark gives the phrase in quotes.
std::string Enclose(std::string_view text, const TStrings &values) {
  const auto be = ValueOfName(values, "exactbe");
  return be + std::string(text) + be;
}

// The first value line whose name, lowercased, is the setting.
std::string ValueForSetting(const TStrings &values, std::string_view setting) {
  for (const auto &line : values) {
    // Only the line's name is lowercased, so setting must already be lowercase to match. With no
    // match the result is empty, and the caller then uses the input's Default.
    if (text::LowerText(NameOfLine(line)) == setting) return std::string(ValueOfLine(line));
  }
  return {};
}

// Values go in as given, so callers encode them first. The first pair gets no leading "&".
void AppendParameter(std::string &query, std::string_view name, std::string_view value) {
  if (!query.empty()) query += '&';
  query += name;
  query += '=';
  query += value;
}

// SendMode 0 goes with both kinds of request; values other than 0, 1 and 2 make both return false.
bool SentWithFirst(const TEngineInput &input) { return input.SendMode == 0 || input.SendMode == 1; }
bool SentWithNext(const TEngineInput &input) { return input.SendMode == 0 || input.SendMode == 2; }

// A POST, or a GET without parameters, uses the bare base; for a POST the callers put the query in
// the body.
std::string AddressOf(const std::string &base, const std::string &query, tHttpMethod method) {
  return method == tHttpMethod::Get && !query.empty() ? base + "?" + query : base;
}

}  // namespace

// Text without a space comes back untouched in every mode, so a single word never gains joiners or
// exact-phrase marks.
std::string JoinWords(std::string_view text, tMatchMode mode, const TStrings &values) {
  if (text.find(' ') == std::string_view::npos) return std::string(text);
  switch (mode) {
    case mmAll:
      return JoinLong(text, values, "and", "andb", "ande");
    case mmAny:
      return JoinLong(text, values, "or", "orb", "ore");
    case mmExact:
      return Enclose(text, values);
    case mmBoolean:
      break;
  }
  return std::string(text);
}

// Unlike JoinWords, mmAll here ignores "ande", and "andb" both leads and replaces the spaces: "a
// b" with andb "+" gives "+a+b", not "+a +b". mmAny uses only "or".
std::string JoinWordsShort(std::string_view text, tMatchMode mode, const TStrings &values) {
  if (text.find(' ') == std::string_view::npos) return std::string(text);
  switch (mode) {
    case mmAll: {
      const auto a = ValueOfName(values, "and");
      if (!a.empty()) return ReplaceSpaces(text, a);
      const auto b = ValueOfName(values, "andb");
      if (!b.empty()) return b + ReplaceSpaces(text, b);
      break;
    }
    case mmAny: {
      const auto o = ValueOfName(values, "or");
      if (!o.empty()) return ReplaceSpaces(text, o);
      break;
    }
    case mmExact:
      return Enclose(text, values);
    case mmBoolean:
      break;
  }
  return std::string(text);
}

// The steps run in this order: query escaping, then the code-page conversion for KOI8-R only, then
// percent-encoding. With noEncode only the code-page conversion touches the value.
std::string EncodeRequestValue(std::string_view value, tCharset charset, bool noEncode) {
  std::string result = noEncode ? std::string(value) : text::EncodeQueryValue(value);
  if (charset == tCharset::Koi8r) {
    result = text::EncodeToCodePage(result, text::CodePage::kKoi8R);
    // Every "?" the value had is escaped by now, so a "?" here stands for a character
    // KOI8-R lacks; it is a character of the value, not the start of a query.
    if (!noEncode) text::ReplaceAll(result, "?", "%3F", false);
  }
  return noEncode ? result : text::PercentEncode(result);
}

// The number advances by ten times the factor, rounded. An empty or unreadable koeff gives +10,
// "2.5" gives +25, and "0.25" gives 2.5, which rounds to +2. The factor must use up the whole
// string and be finite; otherwise it stays 1.
int NextPageNumber(int current, std::string_view koeff) {
  double factor = 1;
  if (!koeff.empty()) {
    double parsed = 0;
    const auto [end, ec] = std::from_chars(koeff.data(), koeff.data() + koeff.size(), parsed);
    if (ec == std::errc() && end == koeff.data() + koeff.size() && std::isfinite(parsed))
      factor = parsed;
  }
  // Clamping to ±1e12 keeps the conversion to long long defined for huge factors, so adding an int
  // cannot overflow. The sum is then clamped back into int range: INT_MAX - 5 plus 10 gives
  // INT_MAX.
  const double step = std::clamp(factor * 10, -1e12, 1e12);
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  const long long n =
      static_cast<long long>(current) + static_cast<long long>(std::nearbyint(step));
  return static_cast<int>(
      std::clamp<long long>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Drops bytes below 0x20 (CR, LF and tab included) and DEL. Bytes from 0x80 up pass, so UTF-8
// characters survive and the value stays on one header line.
std::string SafeHeaderValue(std::string_view value) {
  std::string result;
  result.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) result += c;
  }
  return result;
}

// --- the engine list's request operations ---------------------------------------------

platform::HttpClient &TEngineList::HttpOf(TEngine &engine) {
  // The client is created on first use against the list's event loop. Every later call returns the
  // same client, so its settings carry over between requests.
  if (!engine.Http) engine.Http = std::make_unique<platform::HttpClient>(FLoop);
  return *engine.Http;
}

// The engine's code for the current category picks the block line. When the code is empty, the
// block is empty or the code has no address, the "-1" line is used: with "3=a" and "-1=b", code
// "3" gives a and code "7" gives b.
std::string TEngineList::CategoryUrl(const TEngine &engine, const TStrings &block) const {
  const auto code = EngineCode(engine, Category);
  if (!code.empty() && !block.empty()) {
    auto url = ValueOfName(block, code);
    if (!url.empty()) return url;
  }
  return ValueOfName(block, "-1");
}

void TEngineList::ApplyProxy(TEngine &engine) {
  auto &http = HttpOf(engine);
  // The proxy is chosen from http.Url, so callers set the address first.
  http.NoCache = true;
  settings::ApplyProxy(http, Proxy, http.Url);
}

void TEngineList::PrepareEngine(TEngine &engine) {
  // ResetForSearch clears the address, cookies and counters and marks the engine Ready and Active,
  // so the scheduler can pick it once this returns.
  ResetForSearch(engine);
  auto &http = HttpOf(engine);
  http.Referer = SafeHeaderValue(engine.Referrer.empty() ? engine.HomeUrl : engine.Referrer);
  if (engine.RandomAgent && !UserAgents.empty()) {
    std::uniform_int_distribution<std::size_t> pick(0, UserAgents.size() - 1);
    http.UserAgent = UserAgents[pick(FRandom)];
  } else {
    http.UserAgent = SafeHeaderValue(!engine.Agent.empty() ? engine.Agent : IdentifyAs);
  }
  http.AcceptLanguage = SafeHeaderValue(engine.AcceptLanguage);
  http.AcceptCharset = SafeHeaderValue(engine.AcceptCharset);
  // An engine with a presearch address fetches that page first, with GET; without one it goes
  // straight to the first search request.
  const auto presearch = CategoryUrl(engine, engine.Presearch);
  if (onSearchQueue) onSearchQueue(&engine);
  if (presearch.empty()) {
    BuildSearchRequest(engine);
    StartDebugLog(*this, engine);
    return;
  }
  http.Url = presearch;
  http.PostBody.clear();
  http.Accept = engine.AcceptPre.empty() ? std::string(platform::HttpClient::kDefaultAccept)
                                         : SafeHeaderValue(engine.AcceptPre);
  // Recorded so that RepeatLastRequest can resend the presearch fetch.
  engine.LastUrl = presearch;
  engine.LastQuery.clear();
  engine.LastBase = presearch;
  engine.LastMethod = tHttpMethod::Get;
  engine.LastStage = tStage::Presearch;
  engine.Stage = tStage::Presearch;
  ApplyProxy(engine);
  StartDebugLog(*this, engine);
}

namespace {

// The raw value an input's role gives for the first request.
std::string RoleValue(const TEngineList &list, const TEngine &engine, const TEngineInput &input) {
  switch (input.InputType) {
    case tInputType::Catalog:
      return ValueOfName(input.Values, EngineCode(engine, list.Category));
    case tInputType::Query:
      return JoinWords(list.SearchWord, list.Matchmode, input.Values);
    case tInputType::Match: {
      static constexpr std::string_view kNames[] = {"and", "or", "exact", "boolean"};
      const int mode = static_cast<int>(list.Matchmode);
      // Matchmode indexes kNames, so a mode outside 0..3 yields an empty value, which the caller
      // replaces by Default.
      return mode >= 0 && mode < 4 ? ValueOfName(input.Values, kNames[mode]) : std::string();
    }
    case tInputType::Language:
      return ValueForSetting(input.Values, list.Language);
    case tInputType::LangFrom:
      return ValueForSetting(input.Values, list.LangFrom);
    case tInputType::LangTo:
      return ValueForSetting(input.Values, list.LangTo);
    case tInputType::Charset:
      return ValueForSetting(input.Values, list.Charset);
    case tInputType::Sort:
      return ValueForSetting(input.Values, list.Sort);
    case tInputType::SubWhere:
      return ValueForSetting(input.Values, list.SubWhere);
    case tInputType::CountryList:
      return ValueForSetting(input.Values, list.Country);
    case tInputType::SubRegion:
      return ValueForSetting(input.Values, list.SubRegion);
    case tInputType::PageNum:
      // Default is read as a whole number, with 0 as the fallback, so the page input starts from a
      // plain number.
      return std::to_string(text::IntOfText(input.Default, 0));
    case tInputType::NewsSubject:
      return JoinWordsShort(list.NewsSubject, list.Matchmode, input.Values);
    case tInputType::NewsGroup:
      return JoinWordsShort(list.NewsGroup, list.Matchmode, input.Values);
    case tInputType::NewsAuthor:
      return JoinWordsShort(list.NewsAuthor, list.Matchmode, input.Values);
    case tInputType::Street:
      return JoinWordsShort(list.Street, list.Matchmode, input.Values);
    case tInputType::House:
      return JoinWords(list.House, list.Matchmode, input.Values);
    case tInputType::Room:
      return JoinWords(list.Room, list.Matchmode, input.Values);
    case tInputType::Phone:
      return JoinWords(list.Phone, list.Matchmode, input.Values);
    case tInputType::LastName:
      return JoinWords(list.LastName, list.Matchmode, input.Values);
    case tInputType::City:
      return JoinWords(list.City, list.Matchmode, input.Values);
    case tInputType::DateB:
    case tInputType::DateE: {
      // Dates use the input's Format, or dd/mm/yyyy when it has none.
      const auto pattern = input.Format.empty() ? std::string("dd/mm/yyyy") : input.Format;
      return text::FormatDateByPattern(
          pattern, input.InputType == tInputType::DateB ? list.Dateb : list.Datee);
    }
    case tInputType::None:
      break;
  }
  // An input without a role sends whatever CurrentValue holds, such as a value captured from an
  // earlier page.
  return input.CurrentValue;
}

// Each "%keywords%" in a prefix or suffix becomes the raw search word; the joined value is encoded
// later.
std::string WithKeywords(std::string_view affix, const std::string &searchWord) {
  std::string result(affix);
  text::ReplaceAll(result, "%keywords%", searchWord, true);
  return result;
}

}  // namespace

void TEngineList::BuildSearchRequest(TEngine &engine) {
  auto &http = HttpOf(engine);
  // Counters and page state are reset first, before the early returns of the error paths below.
  engine.StatsPosted = false;
  engine.PageText.clear();
  engine.Query.clear();
  engine.LastBase.clear();
  engine.PageHits = 0;
  engine.NextPageUrl.clear();
  engine.HitCount = 0;
  engine.HitsRead = 0;

  // NextCgi serves only when Cgi1 gives no address, and it is cleared either way, so it is used at
  // most once.
  std::string base = CategoryUrl(engine, engine.Cgi1);
  if (base.empty()) base = engine.NextCgi;
  engine.NextCgi.clear();

  http.Accept = platform::HttpClient::kDefaultAccept;
  // After a presearch page, that page's final address becomes the Referer, unless RequiredPreRef
  // selects the site file's Referrer.
  http.Referer = SafeHeaderValue(
      !http.FinalUrl.empty() && !engine.RequiredPreRef ? http.FinalUrl : engine.Referrer);
  http.Url.clear();
  http.PostBody.clear();
  engine.Stage = tStage::First;

  const auto mode = static_cast<std::size_t>(Matchmode);
  // A query of several words is unsupported when BooleanModes has no '1' at the mode's index. With
  // "1101", index 2 is unsupported, and a string shorter than the index also counts as
  // unsupported. This blocks the search only when ExactMode is on.
  const bool modeUnsupported =
      SearchWord.find(' ') != std::string::npos &&
      (mode >= engine.BooleanModes.size() || engine.BooleanModes[mode] != '1');
  if (base.empty() || (ExactMode && modeUnsupported)) {
    engine.SuspendRequested = false;
    engine.Active = false;
    RaiseSearchError(engine, kErrorIncompatible, std::string(kMessageIncompatible));
    return;
  }

  engine.LastUrl.clear();
  const auto code = EngineCode(engine, Category);
  for (const auto &inputPtr : engine.Inputs) {
    TEngineInput &input = *inputPtr;
    std::string value = RoleValue(*this, engine, input);
    // A value captured from a page goes back as the page held it, its "%" signs included.
    if (input.InputType == tInputType::None && input.CurrentValueCaptured)
      text::ReplaceAll(value, "%", "%25", false);
    // Only a value that is blank after trimming is replaced; a non-blank value keeps its
    // surrounding blanks.
    if (text::TrimBlanks(value).empty()) value = input.Default;
    // The page number is stored before prefix, suffix and encoding are added, so
    // BuildNextPageRequest can read it back as a plain number.
    if (input.InputType == tInputType::PageNum) input.CurrentValue = value;
    if (!input.Prefix.empty()) value = WithKeywords(input.Prefix, SearchWord) + value;
    if (!input.Suffix.empty()) value += WithKeywords(input.Suffix, SearchWord);
    // A "%20" coming from a prefix, suffix or default becomes a space, so the encoder below treats
    // it like a typed space.
    text::ReplaceAll(value, "%20", " ", false);

    const bool applies = ExistsTest(input, code);
    // Only required inputs that are sent with the first request and present for this category are
    // checked. An empty query gives the no-keywords error; any other empty value, or an empty
    // parameter name, gives the required-missing one.
    if (SentWithFirst(input) && input.Required && applies) {
      int error = 0;
      if (input.InputType == tInputType::Query && value.empty()) {
        error = kErrorNoKeywords;
      } else if (value.empty() || input.CurrentName.empty()) {
        error = kErrorRequiredMissing;
      }
      if (error != 0) {
        engine.SuspendRequested = false;
        engine.Query.clear();
        http.Url.clear();
        RaiseSearchError(
            engine, error,
            std::string(error == kErrorNoKeywords ? kMessageNoKeywords : kMessageRequiredMissing));
        return;
      }
    }

    // Stored encoded, with the captured flag cleared, so a next-page request resends it as is
    // without encoding it again.
    value = EncodeRequestValue(value, engine.Charset, engine.NoEncode);
    if (input.InputType != tInputType::PageNum) {
      input.CurrentValue = value;
      input.CurrentValueCaptured = false;
    }
    if (SentWithFirst(input) && !input.CurrentName.empty() && applies) {
      AppendParameter(engine.Query, input.CurrentName, value);
    }
  }

  // Recorded along with the base and method so that RepeatLastRequest can rebuild exactly this
  // request.
  const auto address = AddressOf(base, engine.Query, engine.CgiType);
  http.Url = address;
  if (engine.CgiType == tHttpMethod::Post) http.PostBody = engine.Query;
  engine.LastUrl = address;
  engine.LastQuery = engine.Query;
  engine.LastBase = base;
  engine.LastMethod = engine.CgiType;
  engine.LastStage = tStage::First;
  if (!engine.SuspendRequested && onSearchQueue) onSearchQueue(&engine);
  ApplyProxy(engine);
}

bool TEngineList::BuildNextPageRequest(TEngine &engine) {
  auto &http = HttpOf(engine);
  // Next pages use Cgi2Type when the site file sets it, and otherwise the first request's method.
  const tHttpMethod method = engine.Cgi2Type.value_or(engine.CgiType);
  std::string base = CategoryUrl(engine, engine.Cgi2);
  if (base.empty()) base = engine.NextCgi;
  engine.NextCgi.clear();

  if (base.empty()) {
    // A complete next-page address captured from the page, sent as it stands.
    http.Url = engine.NextPageUrl;
    http.PostBody.clear();
    engine.NextPageUrl.clear();
    // Returns false when no address was captured, which ends the engine's paging. This path does
    // not record LastBase, so after AfterPage has cleared it RepeatLastRequest refuses such a
    // request.
    return !http.Url.empty();
  }

  engine.NextPageUrl.clear();
  engine.LastUrl.clear();
  engine.Query.clear();
  const auto code = EngineCode(engine, Category);
  for (const auto &inputPtr : engine.Inputs) {
    TEngineInput &input = *inputPtr;
    // Skips inputs meant for the first request only (SendMode 1) and inputs absent for this
    // category.
    if (!SentWithNext(input) || !ExistsTest(input, code)) continue;
    std::string value = input.CurrentValue;
    // A value captured from the last page is encoded here, once.
    if (input.CurrentValueCaptured) {
      text::ReplaceAll(value, "%", "%25", false);
      value = EncodeRequestValue(value, engine.Charset, engine.NoEncode);
    }
    if (input.InputType == tInputType::PageNum) {
      // Reads the stored number, not the sent text: CurrentValue "10" with an empty koeff becomes
      // "20". Prefix and suffix are added raw, without %keywords% substitution or encoding.
      const int next = NextPageNumber(text::IntOfText(input.CurrentValue, 0), input.Koeff);
      input.CurrentValue = std::to_string(next);
      value = input.Prefix + input.CurrentValue + input.Suffix;
    }
    // A required value that is empty stops the paging, and the request is cleared so nothing is
    // sent.
    if (value.empty() && input.Required) {
      engine.Query.clear();
      http.Url.clear();
      return false;
    }
    if (!input.CurrentName.empty()) AppendParameter(engine.Query, input.CurrentName, value);
  }
  // Spaces left in any value become "+": "q=a b&p=20" becomes "q=a+b&p=20".
  engine.Query = ReplaceSpaces(engine.Query, "+");

  const auto address = AddressOf(base, engine.Query, method);
  http.Url = address;
  http.PostBody = method == tHttpMethod::Post ? engine.Query : std::string();
  engine.LastQuery = engine.Query;
  engine.LastBase = base;
  engine.LastMethod = method;
  engine.LastStage = tStage::Next;
  engine.LastUrl = address;
  ApplyProxy(engine);
  return true;
}

bool TEngineList::RepeatLastRequest(TEngine &engine) {
  // Ready means the engine's next request is still waiting to be sent, so there is nothing to
  // repeat. An empty LastBase means no request was recorded, for example after AfterPage cleared
  // it.
  if (engine.Ready || engine.LastBase.empty()) return false;
  auto &http = HttpOf(engine);
  // The address and body are rebuilt from the recorded parts, not copied from LastUrl.
  const auto address = AddressOf(engine.LastBase, engine.LastQuery, engine.LastMethod);
  http.Url = address;
  http.PostBody = engine.LastMethod == tHttpMethod::Post ? engine.LastQuery : std::string();
  engine.LastUrl = address;
  ApplyProxy(engine);
  engine.Ready = false;
  engine.Suspended = false;
  engine.Active = true;
  engine.SuspendRequested = false;
  // Restoring the stage makes the answer be read as the same kind of page as the first time.
  engine.Stage = engine.LastStage;
  // Reattaches the client's callbacks. SendOrFinish below then sends at once, without waiting for
  // the scheduler, and counts the connection.
  ConnectClient(engine);
  if (onSearchRepeat) onSearchRepeat(&engine);
  SendOrFinish(engine);
  return true;
}

}  // namespace trawler::core
