/*
 * Default message-box forms of the host's question, error and information calls. Each box is
 * parented to the active window and titled Trawler.
 */
#include "ui/result_view/result_view_host.h"

#include <QApplication>
#include <QMessageBox>

namespace trawler::ui {

bool ResultViewHost::AskYesNo(const QString& text, bool warning) {
  const QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  QWidget* parent = QApplication::activeWindow();
  const QMessageBox::StandardButton answer =
      warning ? QMessageBox::warning(parent, QStringLiteral("Trawler"), text, buttons)
              : QMessageBox::question(parent, QStringLiteral("Trawler"), text, buttons);
  // Any answer other than Yes, including closing the box, gives false.
  return answer == QMessageBox::Yes;
}

void ResultViewHost::ShowError(const QString& text) {
  QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Trawler"), text);
}

void ResultViewHost::ShowInformation(const QString& text) {
  QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Trawler"), text);
}

}  // namespace trawler::ui
