/*
 * Sets up a page window whose one text browser is prepared by MakeSafeHtmlView and kept above
 * other windows; callers reach the browser through View to give it content.
 */
#include "ui/dialogs/html_view_window.h"

#include <QTextBrowser>

#include "ui/result_view/safe_html_view.h"
#include "ui/translate/translate.h"
#include "ui_html_view_window.h"

namespace trawler::ui {

TfrmHTMLView::TfrmHTMLView(const lang::tALanglist &lang, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmHTMLView>()) {
  ui->setupUi(this);
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  MakeSafeHtmlView(*ui->hl);
  ApplyToComponent(this, lang);
}

TfrmHTMLView::~TfrmHTMLView() = default;

QTextBrowser *TfrmHTMLView::View() const { return ui->hl; }

}  // namespace trawler::ui
