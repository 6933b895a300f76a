#include "presenter/result_view/result_list_page.h"

#include "results/html_inline.h"
#include "results/url_result.h"
#include "support/text/dates.h"
#include "support/text/html_escape.h"

namespace trawler::presenter {

std::vector<std::string> ResultListPage(const std::vector<const results::tUrlResult*>& rows) {
  std::vector<std::string> lines;
  lines.reserve(3 + rows.size() * 6);
  lines.emplace_back("<H1>Search results</H1>");
  lines.emplace_back("<table width=100%>");
  for (const results::tUrlResult* r : rows) {
    if (!r) continue;
    std::string engines;
    for (const std::string& key : r->Engines) engines += " " + text::EscapeHtmlText(key);
    lines.emplace_back("<tr>");
    lines.push_back("<td><a href=\"" + text::EscapeHtmlAttribute(r->MainUrl()) +
                    "\">Link</a></td>");
    lines.push_back("<td><b>" + text::EscapeHtmlText(r->Title) + "</b></td></tr>");
    // The date and the engines share one row: a cell after a closed row would open a table
    // inside the table, one level deeper for every result, which takes the view minutes to
    // lay out for a few dozen results.
    lines.push_back(r->Date > 0
                        ? "<tr><td>" + text::EscapeHtmlText(text::FormatLocaleShortDate(r->Date)) +
                              "</td>"
                        : std::string("<tr><td>&nbsp;</td>"));
    lines.push_back(engines.empty() ? std::string("<td>&nbsp;</td></tr>")
                                    : "<td align=right>" + engines + "</td></tr>");
    lines.push_back("<tr><td colspan=2>" + results::SafeInlineHtml(r->Description) + "</td></tr>");
  }
  lines.emplace_back("</table>");
  return lines;
}

}  // namespace trawler::presenter
