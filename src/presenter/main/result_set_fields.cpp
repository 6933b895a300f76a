/*
 * Converts the Engines tab's rows to and from the engine-log text a result set stores, and picks
 * the category a loaded set is shown under. ServerLogFromRows writes one "#"-joined line per row.
 * RowsFromServerLog splits the text into lines with Lines, then each line into fields in the same
 * order, so the writer and the reader must keep that order in step.
 */
#include "presenter/main/result_set_fields.h"

#include "support/text/integer_text.h"

namespace trawler::presenter {

namespace {

// A picture that does not read shows none (5 is the paused site's).
constexpr int kUnknownPicture = -1;

// A CR, an LF or a CR LF pair each count as one break, and a final break adds no empty line. So
// "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives an empty middle line, which RowsFromServerLog
// then skips.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    std::size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    text.remove_prefix(next);
  }
  return lines;
}

}  // namespace

std::string ServerLogFromRows(const std::vector<EngineRow> &rows) {
  std::string log;
  for (const EngineRow &row : rows) {
    if (!log.empty()) log += "\r\n";
    // A picture at or below epSuspended is written as epDone; a higher picture is kept as it is.
    log += std::to_string(row.Picture > epSuspended ? row.Picture : epDone);
    for (const std::string *field :
         {&row.Received, &row.Total, &row.Transferred, &row.State, &row.Caption})
      log += "#" + *field;
  }
  return log;
}

std::vector<EngineRow> RowsFromServerLog(std::string_view log) {
  std::vector<EngineRow> rows;
  for (std::string_view line : Lines(log)) {
    if (line.empty()) continue;
    EngineRow row;
    std::string *fields[] = {&row.Received, &row.Total, &row.Transferred, &row.State};
    std::size_t cut = line.find('#');
    row.Picture = text::IntOfText(line.substr(0, cut), kUnknownPicture);
    for (std::string *field : fields) {
      if (cut == std::string_view::npos) break;
      line.remove_prefix(cut + 1);
      cut = line.find('#');
      *field = std::string(line.substr(0, cut));
    }
    // cut is still set here only when all four fields were filled and a fifth "#" follows. The
    // line "3#a#b#c#d" has four "#", so it puts "d" in State and leaves the caption empty.
    if (cut != std::string_view::npos) row.Caption = std::string(line.substr(cut + 1));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string LoadedCategory(const std::string &category,
                           const std::function<bool(std::string_view)> &exists) {
  // exists is asked about the set's own category first, and about "0" only when that check fails.
  if (exists(category)) return category;
  return exists("0") ? "0" : std::string();
}

}  // namespace trawler::presenter
