#pragma once
// TfrmSave, the export dialog: writes the result list, or its selected results, as the
// program's result-set file, an HTML page, a CSV file, a JSON document or one Internet
// shortcut file per result. The result-set file keeps every result with its marks; the
// other forms hold the results the view shows, in its order. The choices and the work are the
// presenter's (save_rules, export_run); the dialog asks for the file or folder, shows progress and
// reports errors.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "presenter/save/save_rules.h"

namespace Ui {
class TfrmSave;
}
namespace trawler::lang {
class tALanglist;
}
namespace trawler::results {
class tResultsList;
class tUPResultsList;
class tUrlResult;
}  // namespace trawler::results

namespace trawler::ui {

class Asker;

class TfrmSave : public QDialog {
  Q_OBJECT
 public:
  // What the dialog needs of the window that opens it.
  struct Host {
    results::tResultsList *List = nullptr;
    results::tUPResultsList *Catalogue = nullptr;  // none: no catalogue to keep current
    Asker *Questions = nullptr;
    const lang::tALanglist *Lang = nullptr;
    std::function<std::string()> SearchLog;                           // lines joined with CR LF
    std::function<std::string()> ServersLog;                          // the Engines rows
    std::string FavoritesFolder;                                      // proposed for shortcut files
    std::function<std::string(const std::string &key)> CategoryName;  // as the user knows it
    std::function<void(const QString &)> ShowStatus;                  // the window's status panel
    // The results of the result view's rows, top first: HTML, CSV, JSON and shortcut files
    // are written in this order. None: the list's order.
    std::function<std::vector<const results::tUrlResult *>()> ViewOrder;
  };

  // exec() results beyond Accepted (the export was written) and Rejected (closed).
  static constexpr int Abandoned = 2;  // the hidden Cancel button: abandon what asked to save

  TfrmSave(Host host, QWidget *parent = nullptr);
  ~TfrmSave() override;

  // Set before showing: the name the file dialogs start from.
  void SetDefaultName(const std::string &name) { FDefaultName = name; }
  // Shows the Cancel button (the dialog was opened to save before something else).
  void SetCancelOffered(bool offered);

  presenter::SaveOutput Output() const;
  void SetOutput(presenter::SaveOutput output);
  // The file (or folder) of the last export written.
  const std::string &WrittenTarget() const { return FWritten; }

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void ShowOptions();
  void Begin();
  QString Message(int n, const std::string &file) const;

  std::unique_ptr<Ui::TfrmSave> ui;
  Host FHost;
  std::string FDefaultName;
  std::string FWritten;
  bool FBusy = false;
};

}  // namespace trawler::ui
