/*
 * Builds clipboard or drag data for result links in four formats at once: a URL list, plain text,
 * text/x-moz-url and HTML anchors. The single-link overload wraps its pair in a vector and passes
 * it on. The list overload fills every format in one pass, then joins each.
 */
#include "ui/result_view/url_mime.h"

#include <QUrl>

#include "support/text/html_escape.h"

namespace trawler::ui {

std::unique_ptr<QMimeData> UrlMimeData(const std::string& url, const std::string& title) {
  return UrlMimeData(std::vector<TitledUrl>{{url, title}});
}

std::unique_ptr<QMimeData> UrlMimeData(const std::vector<TitledUrl>& links) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  QStringList plain, mozilla, html;
  for (const TitledUrl& link : links) {
    const QString address = QString::fromUtf8(link.Url);
    const QUrl parsed(address, QUrl::TolerantMode);
    // An address QUrl cannot parse is left out of the URL list only; the other three formats still
    // carry it.
    if (parsed.isValid()) urls.append(parsed);
    plain.append(address);
    // text/x-moz-url: each address followed by its title, on lines of their own.
    mozilla.append(address + QLatin1Char('\n') + QString::fromUtf8(link.Title));
    html.append(QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(QString::fromStdString(text::EscapeHtmlAttribute(link.Url)),
                         QString::fromStdString(text::EscapeHtmlText(link.Title))));
  }
  if (!urls.isEmpty()) data->setUrls(urls);
  data->setText(plain.join(QLatin1Char('\n')));
  // text/x-moz-url is UTF-16.
  const QString moz = mozilla.join(QLatin1Char('\n'));
  // The bytes are the string's UTF-16 units in host byte order, two bytes per unit, with no
  // terminator.
  data->setData(QStringLiteral("text/x-moz-url"),
                QByteArray(reinterpret_cast<const char*>(moz.utf16()),
                           moz.size() * static_cast<qsizetype>(sizeof(char16_t))));
  data->setHtml(html.join(QStringLiteral("<br>\n")));
  return data;
}

}  // namespace trawler::ui
