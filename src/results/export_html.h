#pragma once

// The result set as an HTML page: a heading with the query and the date,
// then one entry per result (title as a link, engine titles, date,
// relevance, description and link-check details). Every text is escaped;
// descriptions keep only a few harmless inline tags (or become plain text),
// and only http, https, ftp and mailto addresses become links.

#include <string>

#include "results/export_scope.h"
#include "results/results_list.h"

namespace trawler::results {

// The page's text with one entry per result in scope (lines end with CR LF). The page names
// the category searched by categoryName, the name its user knows; empty: the list's key.
std::string HtmlExportText(const tResultsList& list, const ExportScope& scope, bool plain,
                           const std::string& categoryName = {});
// The same for the results the list shows (all, or the selected ones).
std::string HtmlExportText(const tResultsList& list, bool plain, bool all);

// Adds the page of the results in scope to the end of fileName (a missing
// file is created) through a temporary file, so an error leaves the previous
// file; without keepContent the page replaces the file instead.
// OnSaveProgress: (0, 1), (i, n) before the i-th of the n results, (1, 1) at
// the end. Throws ResultSetError with the system's message.
void ExportHtml(tResultsList& list, const ExportScope& scope, const std::string& fileName,
                bool plain, bool keepContent = true, const std::string& categoryName = {});
// The same for the results the list shows (all, or the selected ones).
void ExportHtml(tResultsList& list, const std::string& fileName, bool plain, bool all,
                bool keepContent = true);

}  // namespace trawler::results
