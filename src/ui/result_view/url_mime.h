// A result's address with its title in the formats other programs take from
// the clipboard or a drop: a URL list, the Mozilla "URL and title" form,
// an HTML link and plain text.
#pragma once

#include <QMimeData>

#include <memory>
#include <string>
#include <vector>

namespace trawler::ui {

struct TitledUrl {
  std::string Url;
  std::string Title;
};

std::unique_ptr<QMimeData> UrlMimeData(const std::string& url, const std::string& title);
// Several results: every format holds them all, one a line, in the order given.
std::unique_ptr<QMimeData> UrlMimeData(const std::vector<TitledUrl>& links);

}  // namespace trawler::ui
