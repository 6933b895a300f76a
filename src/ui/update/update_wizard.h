#pragma once
// TfrmUpdate: the update wizard. Four pages: the maker's message ("start"), the list of
// updates to tick ("list"), the run with a progress bar for the current operation and one
// for all ticked updates ("end"), and the errors of the run ("finish"). The work itself is
// the update runner's; the wizard turns its events into the view and the user's clicks into
// calls. Shown modally; it returns Accepted when sites, languages or icons must be reloaded.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "presenter/update/update_rows.h"
#include "support/update/update_runner.h"

namespace Ui {
class TfrmUpdate;
}
namespace trawler::platform {
class EventLoop;
}
namespace trawler::update {
class tUpdates;
}
namespace trawler::lang {
class tALanglist;
}

namespace trawler::ui {

class Asker;

struct UpdateWizardOptions {
  std::string LanguageId = "0";  // the current pack's language identifier
  std::string ProgramVersion;
  settings::ProxyValue Proxy;
  std::string UserAgent;
  std::filesystem::path TempDirectory;     // downloads
  std::filesystem::path ProgramDirectory;  // the writable data folder updates install into
  Asker *Questions = nullptr;              // asks before anything downloaded is started
  const lang::tALanglist *Lang = nullptr;  // the texts of the questions and stages
  // Hides (true) or shows again (false) the program's other windows during a run.
  std::function<void(bool hide)> HideProgram;
  std::function<void()> OnHalt;  // an update asks the program to close
};

class TfrmUpdate : public QDialog {
  Q_OBJECT
 public:
  TfrmUpdate(platform::EventLoop &loop, update::tUpdates &updates, QWidget *parent = nullptr);
  ~TfrmUpdate() override;

  // Makes the wizard ready to show the last check's descriptor (or, when the check found
  // no trusted one, why) from its first page.
  void Prepare(const UpdateWizardOptions &options);

  bool ReloadSites() const { return FRunner.ReloadSites; }
  bool ReloadLanguages() const { return FRunner.ReloadLanguages; }
  bool ReloadIcons() const { return FRunner.ReloadIcons; }
  bool Running() const { return FRunner.Running(); }
  // The rows of the list page (filled when the page is first entered).
  const std::vector<presenter::UpdateRow> &Rows() const { return FRows; }

 public slots:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  void ShowPage(presenter::WizardPage page);
  // Message n of the language list given with the options (empty without one).
  QString Text(int message) const;
  void FillList();
  void ItemSelected();
  void StartRun();
  void RunEnded();
  void FinishClicked();
  void ShowItemState(size_t runnerItem, update::ItemState state);
  bool AnyTicked() const;
  presenter::WizardPage Page() const;

  std::unique_ptr<Ui::TfrmUpdate> ui;
  update::tUpdates &FUpdates;
  update::UpdateRunner FRunner;
  UpdateWizardOptions FOptions;
  std::vector<update::tUpdateInfo> FInfos;  // the descriptor's updates, mirrors chosen here
  std::vector<presenter::UpdateRow> FRows;
  std::vector<int> FRunRows;  // the list row of each runner item
  bool FListFilled = false;
  bool FHasList = false;
  bool FHidden = false;
};

}  // namespace trawler::ui
