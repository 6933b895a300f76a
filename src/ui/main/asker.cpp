/*
 * Implements both askers: MessageBoxAsker forwards each question to the matching QMessageBox or
 * QFileDialog static call, while ScriptedAsker records each question in Asked and returns prepared
 * answers, so window code can run without a user. RunDialog is a plain exec by default; the
 * scripted one also schedules a callback for once the dialog is running.
 */
#include "ui/main/asker.h"

#include <QDialog>
#include <QFileDialog>
#include <QTimer>

namespace trawler::ui {

QMessageBox::StandardButton MessageBoxAsker::Ask(QWidget *parent, Kind kind, const QString &text,
                                                 QMessageBox::StandardButtons buttons) {
  const QString title = QStringLiteral("Trawler");
  switch (kind) {
    case Information:
      return QMessageBox::information(parent, title, text, buttons);
    case Warning:
      return QMessageBox::warning(parent, title, text, buttons);
    case Error:
      return QMessageBox::critical(parent, title, text, buttons);
    case Confirmation:
      return QMessageBox::question(parent, title, text, buttons);
  }
  // Reached only when kind holds a value outside the four enumerators.
  return QMessageBox::Cancel;
}

QString MessageBoxAsker::AskSaveFile(QWidget *parent, const QString &folder,
                                     const QString &filter) {
  return QFileDialog::getSaveFileName(parent, QString(), folder, filter);
}

QString MessageBoxAsker::AskOpenFile(QWidget *parent, const QString &title, const QString &folder,
                                     const QString &filter) {
  return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString MessageBoxAsker::AskExportFile(QWidget *parent, const QString &title,
                                       const QString &proposed, const QString &filter,
                                       bool overwritePrompt) {
  // With overwritePrompt false, DontConfirmOverwrite lets an existing file be chosen without the
  // dialog asking first.
  return QFileDialog::getSaveFileName(
      parent, title, proposed, filter, nullptr,
      overwritePrompt ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
}

QString MessageBoxAsker::AskFolder(QWidget *parent, const QString &title, const QString &folder) {
  return QFileDialog::getExistingDirectory(parent, title, folder);
}

int Asker::RunDialog(QDialog &dialog) { return dialog.exec(); }

QString ScriptedAsker::AskExportFile(QWidget *, const QString &, const QString &proposed,
                                     const QString &filter, bool overwritePrompt) {
  Asked.push_back({Confirmation, QStringLiteral("export file")});
  Proposed = proposed;
  ProposedFilter = filter;
  ProposedOverwritePrompt = overwritePrompt;
  return ExportFile;
}

QString ScriptedAsker::AskFolder(QWidget *, const QString &, const QString &folder) {
  Asked.push_back({Confirmation, QStringLiteral("folder")});
  Proposed = folder;
  return Folder;
}

int ScriptedAsker::RunDialog(QDialog &dialog) {
  if (OnDialogShown) {
    QDialog *shown = &dialog;
    // The zero-delay timer fires once exec below has entered the dialog's event loop, so the
    // callback can work the shown dialog; tying it to the dialog drops it if the dialog is
    // destroyed first.
    QTimer::singleShot(0, shown, [this, shown] { OnDialogShown(*shown); });
  }
  return dialog.exec();
}

QString ScriptedAsker::AskOpenFile(QWidget *, const QString &, const QString &, const QString &) {
  Asked.push_back({Confirmation, QStringLiteral("open file")});
  return OpenFile;
}

QString ScriptedAsker::AskSaveFile(QWidget *, const QString &, const QString &) {
  Asked.push_back({Confirmation, QStringLiteral("save file")});
  return SaveFile;
}

QMessageBox::StandardButton ScriptedAsker::Ask(QWidget *, Kind kind, const QString &text,
                                               QMessageBox::StandardButtons buttons) {
  Asked.push_back({kind, text});
  if (!Answers.empty()) {
    const QMessageBox::StandardButton answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  // With an empty queue, Default applies only if offered: Default Yes with Yes|No gives Yes, but
  // with Ok|Cancel it falls through.
  if (Default != QMessageBox::NoButton && buttons.testFlag(Default)) return Default;
  // Tries each flag bit from the lowest up and returns the first one offered; the loop ends once
  // the shift pushes the bit out of the unsigned width. Ok|Cancel gives Ok, whose flag is lower.
  for (unsigned bit = 1; bit != 0; bit <<= 1)
    if (buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
      return static_cast<QMessageBox::StandardButton>(bit);
  return QMessageBox::Cancel;
}

}  // namespace trawler::ui
