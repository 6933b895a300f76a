/*
 * Writes an HTML debug log per engine while list.Debug is set. StartDebugLog names the file from
 * the engine key, the category and the current date, empties it and stores its path in
 * engine.LogFile. Every later record is appended to that path. Append does nothing while LogFile
 * is empty, so records written before StartDebugLog are lost.
 */
#include "core/debug_log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/engine_list.h"
#include "support/text/dates.h"
#include "support/text/html_escape.h"

namespace trawler::core {

namespace {

void Append(const TEngine &engine, const std::string &text) {
  if (engine.LogFile.empty()) return;
  std::ofstream out(engine.LogFile, std::ios::binary | std::ios::app);
  out << text;
}

std::string NowText() { return text::FormatLocaleDateTime(text::Now()); }

// Page text goes into the log's HTML as text, never as markup.
std::string Esc(const std::string &text) { return text::EscapeHtmlText(text); }

// A part of a file name made of safe characters only: letters, digits, "-", "." and "_"
// ("..", a leading dot and path separators cannot appear), at most 60 bytes.
std::string SafeNamePart(const std::string &text) {
  // Every byte outside the allowed set becomes '_', including each byte of a multi-byte character,
  // so "ya:web" gives "ya_web". A dot is kept only after a character that is not a dot, so "..x"
  // gives "_.x" and "a..b" gives "a._b".
  std::string part;
  for (char c : text) {
    if (part.size() >= 60) break;
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || (c == '.' && !part.empty() && part.back() != '.');
    part += safe ? c : '_';
  }
  return part;
}

}  // namespace

std::string DebugLogFileName(const std::string &engineKey, const std::string &category,
                             text::TDateTime date) {
  // Year, month and day are joined without padding or separators.
  const auto d = text::DecodeDateTime(date);
  return SafeNamePart(engineKey) + "_" + SafeNamePart(category) + "_" + std::to_string(d.Year) +
         std::to_string(d.Month) + std::to_string(d.Day) + ".htm";
}

void StartDebugLog(TEngineList &list, TEngine &engine) {
  if (!list.Debug) return;
  engine.LogFile = (std::filesystem::path(list.DebugDir) /
                    DebugLogFileName(TEngineList::EngineKey(engine), list.Category, text::Now()))
                       .string();
  std::error_code ec;
  // Removing and then truncating starts a log of the same engine, category and day afresh; a
  // failed removal is ignored through ec.
  std::filesystem::remove(engine.LogFile, ec);
  std::ofstream out(engine.LogFile, std::ios::binary | std::ios::trunc);
  out << NowText() << " <br>\r\n";
}

void LogRequestRecord(TEngineList &list, TEngine &engine) {
  if (!list.Debug) return;
  const std::string address = engine.Http ? engine.Http->Url : std::string();
  // The presearch stage logs only its address.
  if (engine.Stage == tStage::Presearch) {
    Append(engine, "#Prepare stage <br>" + Esc(address) + "\r\n");
    return;
  }
  std::string line = "URL: " + Esc(address) + " <br>";
  // A POST request carries its query in the body, so the query is logged apart from the address.
  if (engine.CgiType == tHttpMethod::Post) line += "QueryString: " + Esc(engine.Query) + " <br>";
  Append(engine, "#Search stage <br>\r\n" + line + "\r\nResults: <br>\r\n\r\n");
}

void LogResultRecord(TEngineList &list, TEngine &engine, const results::tHit &hit) {
  if (!list.Debug || !list.DebugNeedResult) return;
  // OverallResults counts the whole search, not this engine alone.
  std::string record = "Result #" + std::to_string(list.OverallResults) + " <br>\r\n";
  record += "URL: " + Esc(hit.Url) + " <br>\r\nCaption: " + Esc(hit.Title) + " <br>\r\n";
  if (hit.Date > 0) record += "Date: " + text::FormatLocaleDateTime(hit.Date) + " <br>\r\n";
  if (hit.Relevance > 0) record += "Relevance: " + std::to_string(hit.Relevance) + " <br>\r\n";
  record += Esc(hit.Description) + " <br>\r\n";
  Append(engine, record);
}

void LogEndRecord(TEngineList &list, TEngine &engine) {
  if (!list.Debug) return;
  std::string record = "#End Search <br>\r\nCount: " + std::to_string(list.OverallResults) +
                       " of " + std::to_string(engine.TotalCount) + " <br>\r\n";
  // RequiredCount with a total of 0 adds a line for an unknown count.
  if (engine.RequiredCount && engine.TotalCount == 0) record += " Count: ? <br>\r\n";
  record += NowText() + "\r\n";
  Append(engine, record);
}

}  // namespace trawler::core
