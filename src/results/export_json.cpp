#include "results/export_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "results/export_file.h"
#include "results/export_progress.h"
#include "support/text/html_text.h"

namespace trawler::results {

namespace {

using Json = nlohmann::ordered_json;

// A text the library writes: invalid UTF-8 becomes U+FFFD instead of an error.
std::string Dumped(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json DateValue(text::TDateTime value) {
  const std::string iso = IsoDateTime(value);
  return iso.empty() ? Json(nullptr) : Json(iso);
}

// Ten significant digits: sums of fractions come out as people expect ("4", not
// "4.000000000000001"), and a whole number is written without a fraction.
Json ScoreValue(double value) {
  if (!std::isfinite(value)) value = 0;
  char buffer[64];
  const auto done =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  double rounded = 0;
  std::from_chars(buffer, done.ptr, rounded);
  if (rounded == std::trunc(rounded) && std::fabs(rounded) < 1e15)
    return static_cast<long long>(rounded);
  return rounded;
}

Json ResultValue(const tResultsList& list, const tUrlResult& r) {
  Json engines = Json::array();
  for (const std::string& key : r.Engines) {
    std::string title = key;
    if (list.OnEngineTitle) list.OnEngineTitle(key, title);
    engines.push_back(Json{{"key", key}, {"title", title}});
  }
  return Json{{"title", r.Title},
              {"url", r.MainUrl()},
              {"other_urls", r.OtherUrls()},
              {"engines", std::move(engines)},
              {"date", DateValue(r.Date)},
              {"relevance", r.Relevance},
              {"score", ScoreValue(r.ShownScore())},
              {"description", text::HtmlToText(r.Description)},
              {"check_state", r.CheckState},
              {"deleted", r.Deleted()},
              {"link_check",
               {{"code", r.Code},
                {"reason", r.Reason},
                {"content_type", r.ContentType},
                {"size", r.Size},
                {"server", r.Server}}}};
}

// Writes one object whose member values the library writes. An array member stands one
// element a line, and the results are written one at a time, so that a set of a million
// results is never held a second time as a tree of values.
class JsonObjectWriter {
 public:
  explicit JsonObjectWriter(std::string& out) : FOut(out) { FOut += '{'; }
  void Member(const std::string& key, const Json& value) {
    if (!value.is_array()) {
      Key(key);
      FOut += Dumped(value);
      return;
    }
    BeginArray(key);
    for (const Json& element : value) Element(element);
    EndArray();
  }
  void BeginArray(const std::string& key) {
    Key(key);
    FOut += '[';
    FFirstElement = true;
  }
  void Element(const Json& value) {
    FOut += FFirstElement ? "\n" : ",\n";
    FFirstElement = false;
    FOut += Dumped(value);
  }
  void EndArray() { FOut += "\n]"; }
  void End() { FOut += "}\n"; }

 private:
  void Key(const std::string& key) {
    if (!FFirstMember) FOut += ',';
    FFirstMember = false;
    FOut += Dumped(Json(key));
    FOut += ':';
  }
  std::string& FOut;
  bool FFirstMember = true;
  bool FFirstElement = true;
};

std::string Document(const tResultsList& list, const ExportScope& scope, const JsonMembers& extra,
                     ExportProgress* progress) {
  std::string out;
  JsonObjectWriter doc(out);
  doc.Member("query", list.Keywords);
  doc.Member("category", list.Category);
  doc.Member("match_mode", list.MatchMode);
  doc.Member("search_date", DateValue(list.SearchDate));
  doc.BeginArray("results");
  for (std::size_t i = 0; i < scope.size(); ++i) {
    if (progress) progress->Before(static_cast<int>(i));
    doc.Element(ResultValue(list, *scope[i]));
  }
  doc.EndArray();
  for (const auto& [key, value] : extra) doc.Member(key, value);
  doc.End();
  return out;
}

}  // namespace

std::string JsonDocumentText(const Json& document) {
  std::string out;
  if (document.is_object()) {
    JsonObjectWriter writer(out);
    for (const auto& [key, value] : document.items()) writer.Member(key, value);
    writer.End();
  } else if (document.is_array()) {
    out += '[';
    for (const Json& element : document) out += (out.size() == 1 ? "\n" : ",\n") + Dumped(element);
    out += "\n]\n";
  } else {
    out = Dumped(document) + "\n";
  }
  return out;
}

std::string IsoDateTime(text::TDateTime value) {
  if (value == 0) return {};
  const text::CalendarDateTime f = text::DecodeDateTime(value);
  if (f.Year <= 0) return {};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", f.Year, f.Month, f.Day,
                f.Hour, f.Minute, f.Second);
  std::string iso = buffer;
  const std::time_t seconds = text::UnixFromLocalDateTime(value);
  std::tm local{};
  if (seconds != -1 && localtime_r(&seconds, &local)) {
    const long offset = local.tm_gmtoff;
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    std::snprintf(buffer, sizeof buffer, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    iso += buffer;
  }
  return iso;
}

std::string JsonExportText(const tResultsList& list, const ExportScope& scope,
                           const JsonMembers& extra) {
  return Document(list, scope, extra, nullptr);
}

std::string JsonExportText(const tResultsList& list, bool all) {
  return Document(list, ShownResults(list, all), {}, nullptr);
}

void ExportJson(tResultsList& list, const ExportScope& scope, const std::string& fileName,
                const JsonMembers& extra) {
  ExportProgress progress(list, static_cast<int>(scope.size()));
  WriteExport(fileName, Document(list, scope, extra, &progress), false);
}

void ExportJson(tResultsList& list, const std::string& fileName, bool all) {
  ExportJson(list, ShownResults(list, all), fileName);
}

}  // namespace trawler::results
