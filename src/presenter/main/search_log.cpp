/*
 * Holds the log lines and the selected index. The index -1 means no selection; Clear sets it, and
 * SelectLast also gives it on an empty log.
 */
#include "presenter/main/search_log.h"

namespace trawler::presenter {

void SearchLog::Clear() {
  FLines.clear();
  FSelected = -1;
}

void SearchLog::SetStatusLine(const std::string &line, bool selectFirst) {
  if (FLines.empty())
    FLines.push_back(line);
  else
    FLines.front() = line;
  if (selectFirst)
    FSelected = 0;
  else
    SelectLast();
}

void SearchLog::Append(const std::string &line) {
  FLines.push_back(line);
  SelectLast();
}

std::string SearchLog::Text() const {
  std::string text;
  for (const std::string &line : FLines) {
    // Lines are joined without a trailing CR LF.
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

void SearchLog::SelectLast() { FSelected = static_cast<int>(FLines.size()) - 1; }

}  // namespace trawler::presenter
