// The HTML side of the result view: descriptions in the preview and the
// properties window, the page of the whole result list, links in those
// views, and the web-view options (character set, decoding, colours).

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QDialog>
#include <QFontDatabase>
#include <QMenu>
#include <QTableView>
#include <QTextBrowser>
#include <QUrl>

#include "core/engine_list.h"
#include "presenter/result_view/font_charsets.h"
#include "presenter/result_view/result_list_page.h"
#include "results/html_inline.h"
#include "results/results_list.h"
#include "results/url_result.h"
#include "support/lang/lang_list.h"
#include "support/lang/text_numbers.h"
#include "ui/dialogs/html_view_window.h"
#include "ui/dialogs/property_window.h"
#include "ui/pictures/pictures.h"
#include "ui/result_view/result_view.h"
#include "ui/result_view/result_view_host.h"
#include "ui/result_view/safe_html_view.h"
#include "ui/results_model/results_model.h"

namespace trawler::ui {

namespace {

// The script maps to a Qt writing system, with Chinese taken as TraditionalChinese. Any maps to
// QFontDatabase::Any, which ApplyCharset treats as leaving the font alone.
QFontDatabase::WritingSystem WritingSystemOf(presenter::tScript script) {
  using presenter::tScript;
  switch (script) {
    case tScript::Latin:
      return QFontDatabase::Latin;
    case tScript::Arabic:
      return QFontDatabase::Arabic;
    case tScript::Chinese:
      return QFontDatabase::TraditionalChinese;
    case tScript::Cyrillic:
      return QFontDatabase::Cyrillic;
    case tScript::Greek:
      return QFontDatabase::Greek;
    case tScript::Hebrew:
      return QFontDatabase::Hebrew;
    case tScript::Symbol:
      return QFontDatabase::Symbol;
    case tScript::Thai:
      return QFontDatabase::Thai;
    case tScript::Any:
      break;
  }
  return QFontDatabase::Any;
}

}  // namespace

presenter::DescribeOptions ResultView::Options() const {
  presenter::DescribeOptions options;
  // d2 is tested before d3, so if both are checked KOI8-R wins. With neither checked, the decoding
  // stays at the DescribeOptions default.
  if (FAct.d2->isChecked())
    options.Decoding = presenter::tDecoding::Koi8r;
  else if (FAct.d3->isChecked())
    options.Decoding = presenter::tDecoding::Cp866;
  options.Translit = FAct.miRL->isChecked();
  return options;
}

std::string ResultView::Describe(const results::tUrlResult& result) const {
  try {
    // The words to highlight depend on whether Search in retrieved is on.
    const std::string words = presenter::HighlightedWords(List(), FHost.SearchInRetrievedOn());
    return presenter::DescribeResult(result, words, Options(), FHost.Lang(),
                                     presenter::EngineLookupOf(FHost.Engines()));
  } catch (...) {
    // Callers load this empty string like any other description.
    return {};  // an error gives an empty document
  }
}

QTextBrowser* ResultView::ActiveViewer() const { return FActiveViewer.data(); }
QDialog* ResultView::PropertiesWindow() const { return FPropertiesWindow.data(); }
QDialog* ResultView::ResultsPageWindow() const { return FPageWindow.data(); }

// --- links -----------------------------------------------------------------------------

void ResultView::WireHtmlView(QTextBrowser& view) {
  view.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&view, &QWidget::customContextMenuRequested, this, [this, v = &view](const QPoint& pos) {
    // The view whose menu was opened becomes the active viewer, so the web-view menu's commands
    // act on that view.
    FActiveViewer = v;
    FWebViewMenu->popup(v->viewport()->mapToGlobal(pos));
  });
  connect(&view, qOverload<const QUrl&>(&QTextBrowser::highlighted), this,
          &ResultView::LinkHovered);
  connect(&view, &QTextBrowser::anchorClicked, this, &ResultView::LinkClicked);
}

void ResultView::LinkHovered(const QUrl& url) {
  // An empty URL, when the pointer leaves a link, clears both the stored hover address and the
  // status text.
  FHoverUrl = url.isEmpty() ? std::string() : url.toString(QUrl::FullyEncoded).toStdString();
  FHost.ShowStatusText(QString::fromStdString(FHoverUrl));
}

void ResultView::LinkClicked(const QUrl& url) {
  const std::string address = url.toString(QUrl::FullyEncoded).toStdString();
  if (address.empty()) return;
  // A page may link anywhere; only the web and mail schemes go straight to
  // the browser, anything else only when the user says so.
  if (!results::IsLinkableUrl(address) &&
      !FHost.AskYesNo(
          QString::fromStdString(FHost.Lang().MessageText(lang::kMsgOpenAddress) + "\n" + address),
          true))
    return;
  // An empty browser name means the default browser setting.
  FHost.OpenUrl("", address);
}

// --- web-view options ------------------------------------------------------------------

void ResultView::SetFontCharset(int tag) {
  // The tag is first normalised through FontCharsetOfTag.
  FCharsetTag = presenter::FontCharsetOfTag(tag).Tag;
  const QList<QAction*> entries = FCharsetGroup->actions();
  // The group's entries are assumed to be in tag order. A tag past the last entry leaves the
  // checked entry unchanged.
  if (FCharsetTag < entries.size()) entries.at(FCharsetTag)->setChecked(true);
  // Only the active viewer gets the new font now.
  if (FActiveViewer) ApplyCharset(*FActiveViewer);
  RerunSelectionHandler();
}

void ResultView::ApplyCharset(QTextBrowser& view) const {
  const QFontDatabase::WritingSystem system =
      WritingSystemOf(presenter::FontCharsetOfTag(FCharsetTag).Script);
  QFont font = view.document()->defaultFont();
  const QString family = font.family();
  // The current family is kept if it supports the script or the script is Any. Otherwise the first
  // family for that writing system is used, and if there is none the font stays as it is.
  if (system != QFontDatabase::Any && !QFontDatabase::writingSystems(family).contains(system)) {
    const QStringList families = QFontDatabase::families(system);
    if (!families.isEmpty()) font.setFamily(families.first());
  }
  view.document()->setDefaultFont(font);
}

QColor ResultView::PreviewBackground() const { return FPreview->palette().color(QPalette::Base); }

QColor ResultView::PreviewFontColor() const { return FPreview->palette().color(QPalette::Text); }

void ResultView::SetPreviewColors(const QColor& background, const QColor& text) {
  QPalette palette = FPreview->palette();
  // An invalid colour leaves its role unchanged, so a caller can set just one of the two.
  if (background.isValid()) palette.setColor(QPalette::Base, background);
  if (text.isValid()) palette.setColor(QPalette::Text, text);
  FPreview->setPalette(palette);
}

void ResultView::ChooseColor(bool background) {
  // Without an active viewer the colour goes to the preview.
  QTextBrowser* view = FActiveViewer ? FActiveViewer.data() : FPreview;
  const QPalette::ColorRole role = background ? QPalette::Base : QPalette::Text;
  const QColor color = QColorDialog::getColor(view->palette().color(role), FWindow);
  // A cancelled dialog returns an invalid colour, and nothing changes.
  if (!color.isValid()) return;
  QPalette palette = view->palette();
  palette.setColor(role, color);
  view->setPalette(palette);
}

void ResultView::ShareLookOfPreview(QTextBrowser& view) const {
  QPalette palette = view.palette();
  palette.setColor(QPalette::Base, PreviewBackground());
  palette.setColor(QPalette::Text, PreviewFontColor());
  view.setPalette(palette);
  // Besides the colours, the preview's default font is used, so a charset applied to the preview
  // carries over to this view.
  view.document()->setDefaultFont(FPreview->document()->defaultFont());
}

// --- properties window and the page of the result list -----------------------------------

void ResultView::ShowProperties() {
  const int first = FirstSelectedRow();
  // Without a selected row the window is neither created nor shown.
  if (first < 0) return;
  // The window is created once, on first use. Its view is wired for links and menus only then, and
  // activating the window makes that view the active viewer.
  if (!FPropertiesWindow) {
    FPropertiesWindow = new TfrmProperty(FHost.Lang(), FHost.Engines().Registry(), FWindow);
    FPropertiesWindow->setWindowIcon(FAct.aItemProperties->icon());
    FPropertiesView = FPropertiesWindow->View();
    WireHtmlView(*FPropertiesView);
    connect(FPropertiesWindow, &TfrmProperty::Activated, this,
            [this] { FActiveViewer = FPropertiesView; });
  }
  const results::tUrlResult* result = ResultOfRow(first);
  const QString html = result ? QString::fromUtf8(Describe(*result)) : QString();
  LoadHtml(*FPropertiesView, html);
  // The preview gets the same HTML as the properties view. A row without a result loads an empty
  // document into both.
  LoadHtml(*FPreview, html);
  ShareLookOfPreview(*FPropertiesView);
  // show() is called only while the window is hidden, so an open window keeps its place and is not
  // raised.
  if (FPropertiesWindow->isHidden()) FPropertiesWindow->show();
}

void ResultView::ShowResultsPage() {
  if (!FPageWindow) {
    FPageWindow = new TfrmHTMLView(FHost.Lang(), FWindow);
    FPageView = FPageWindow->View();
    WireHtmlView(*FPageView);
  }
  std::vector<const results::tUrlResult*> rows;
  rows.reserve(static_cast<std::size_t>(RowCount()));
  // One entry per row in display order, passed on even when ResultOfRow gives null.
  for (int row = 0; row < RowCount(); ++row) rows.push_back(ResultOfRow(row));
  std::string page;
  for (const std::string& line : presenter::ResultListPage(rows)) page += line + "\n";
  LoadHtml(*FPageView, QString::fromUtf8(page));
  ShareLookOfPreview(*FPageView);
  // Unlike the properties window, this window is shown and raised on every call.
  FPageWindow->show();
  FPageWindow->raise();
}

}  // namespace trawler::ui
