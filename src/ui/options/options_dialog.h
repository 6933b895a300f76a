#pragma once
// TfrmOptionsN: the options dialog. Ten pages of controls, each bound to one setting of the
// settings store by the table of presenter/options; Save writes them all and closes with OK,
// Close discards the edits. The SDF page switches site files and single sites on and off at
// once (the engine list stores the switch as it is made).

#include <QDialog>

#include <memory>

#include "presenter/options/option_controls.h"

class QListWidget;
class QListWidgetItem;

namespace Ui {
class TfrmOptionsN;
}
namespace trawler::core {
class TEngineList;
}
namespace trawler::lang {
class tALanglist;
}
namespace trawler::platform {
class RegistryStore;
}
namespace trawler::settings {
class tDefaultsList;
}

namespace trawler::ui {

class TfrmOptionsN : public QDialog {
  Q_OBJECT
 public:
  TfrmOptionsN(settings::tDefaultsList &settings, const lang::tALanglist &lang,
               core::TEngineList &engines, platform::RegistryStore &store,
               QWidget *parent = nullptr);
  ~TfrmOptionsN() override;

  // Every control takes the value of its setting; the file list of the SDF page is rebuilt,
  // and the page list shows the pages' titles in the current language.
  void Fill();
  void ShowPage(presenter::OptionsPage page);
  presenter::OptionsPage Page() const;

 private:
  void FillControl(const presenter::OptionControl &control);
  void SaveControl(const presenter::OptionControl &control);
  void Save();
  void LanguageSelected();
  void ApplyProxyRule();
  void ApplyExtListRule();
  void DetectProxy();
  void ClearHistory();
  void FillFiles();
  void FillSites();
  void FileChecked(QListWidgetItem *item);
  void SiteChecked(QListWidgetItem *item);
  void ShowSiteChecks();
  QWidget *Control(const presenter::OptionControl &control) const;
  void FillPageList();

  std::unique_ptr<Ui::TfrmOptionsN> ui;
  settings::tDefaultsList &FSettings;
  const lang::tALanglist &FLang;
  core::TEngineList &FEngines;
  platform::RegistryStore &FStore;
  bool FIgnoreChecks = false;
  QListWidget *lbPages = nullptr;  // the pages' titles, beside the pages
};

}  // namespace trawler::ui
