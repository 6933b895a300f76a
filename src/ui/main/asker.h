#pragma once
// The questions and notices the main window puts to the user. The program answers them
// with message boxes; window tests give the window an Asker with scripted answers.

#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace trawler::ui {

class Asker {
 public:
  enum Kind { Information, Warning, Error, Confirmation };
  virtual ~Asker() = default;
  // Returns the button pressed (QMessageBox::Cancel when the question was dismissed).
  virtual QMessageBox::StandardButton Ask(QWidget *parent, Kind kind, const QString &text,
                                          QMessageBox::StandardButtons buttons) = 0;
  // The file to save a result set to; empty when the user cancelled.
  virtual QString AskSaveFile(QWidget *parent, const QString &folder, const QString &filter) = 0;
  // The file to open; empty when the user cancelled.
  virtual QString AskOpenFile(QWidget *parent, const QString &title, const QString &folder,
                              const QString &filter) = 0;
  // The file to write an export or a settings file to, starting from `proposed`; with
  // overwritePrompt the dialog asks before an existing file is chosen. Empty when cancelled.
  virtual QString AskExportFile(QWidget *parent, const QString &title, const QString &proposed,
                                const QString &filter, bool overwritePrompt) = 0;
  // A folder, starting from `folder`; empty when cancelled.
  virtual QString AskFolder(QWidget *parent, const QString &title, const QString &folder) = 0;
  // Runs a modal dialog to its end and returns its result.
  virtual int RunDialog(QDialog &dialog);
};

class MessageBoxAsker : public Asker {
 public:
  QMessageBox::StandardButton Ask(QWidget *parent, Kind kind, const QString &text,
                                  QMessageBox::StandardButtons buttons) override;
  QString AskSaveFile(QWidget *parent, const QString &folder, const QString &filter) override;
  QString AskOpenFile(QWidget *parent, const QString &title, const QString &folder,
                      const QString &filter) override;
  QString AskExportFile(QWidget *parent, const QString &title, const QString &proposed,
                        const QString &filter, bool overwritePrompt) override;
  QString AskFolder(QWidget *parent, const QString &title, const QString &folder) override;
};

// Answers from a queue; an empty queue answers with Default, else the first button offered. Every
// question is recorded.
class ScriptedAsker : public Asker {
 public:
  struct Question {
    Kind kind;
    QString text;
  };
  std::deque<QMessageBox::StandardButton> Answers;
  // The answer when the queue is empty, when it is one of the buttons offered.
  QMessageBox::StandardButton Default = QMessageBox::NoButton;
  std::vector<Question> Asked;
  // The answer to a save-file question (empty: cancelled).
  QString SaveFile;
  // The answer to an open-file question (empty: cancelled).
  QString OpenFile;
  // The answers to export-file and folder questions (empty: cancelled), and what the last
  // of them proposed.
  QString ExportFile;
  QString Folder;
  QString Proposed;
  QString ProposedFilter;
  bool ProposedOverwritePrompt = false;
  // Called with each modal dialog once it is shown (a test then works it through the
  // event path); the dialog's result is returned as usual.
  std::function<void(QDialog &)> OnDialogShown;

  QMessageBox::StandardButton Ask(QWidget *parent, Kind kind, const QString &text,
                                  QMessageBox::StandardButtons buttons) override;
  QString AskSaveFile(QWidget *parent, const QString &folder, const QString &filter) override;
  QString AskOpenFile(QWidget *parent, const QString &title, const QString &folder,
                      const QString &filter) override;
  QString AskExportFile(QWidget *parent, const QString &title, const QString &proposed,
                        const QString &filter, bool overwritePrompt) override;
  QString AskFolder(QWidget *parent, const QString &title, const QString &folder) override;
  int RunDialog(QDialog &dialog) override;
};

}  // namespace trawler::ui
