// The web update from the main window: the Check For New Version command, the automatic check
// once the machine is online, the decision what is new when a check ends, the wizard and the
// reloads it asks for.
#include <QAction>
#include <QCoreApplication>
#include <QTimer>

#include <cmath>

#include "context/program_context.h"
#include "core/engine_list.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "support/lang/language.h"
#include "support/lang/text_numbers.h"
#include "support/text/case_folding.h"
#include "support/update/update_decision.h"
#include "support/update/update_keys.h"
#include "support/update/updates.h"
#include "ui/main/main_window.h"
#include "ui/platform/qt_event_loop.h"
#include "ui/translate/translate.h"
#include "ui/update/update_wizard.h"

namespace trawler::ui {

namespace {

// What is installed, as the decision step asks it.
class InstalledVersions : public update::LocalVersions {
 public:
  InstalledVersions(const core::TEngineList &engines, const lang::tALanglist &lang,
                    std::string version, std::filesystem::path data)
      : FEngines(engines), FLang(lang), FVersion(std::move(version)), FData(std::move(data)) {}
  std::string ProgramVersion() const override { return FVersion; }
  std::optional<SiteFile> FindSiteFile(const std::string &id) const override {
    const core::TSDFInfo *sdf = FEngines.FindSDF(id);
    if (!sdf) return std::nullopt;
    return SiteFile{sdf->Date, sdf->Enabled};
  }
  std::optional<text::TDateTime> FindLanguagePack(const std::string &caption) const override {
    for (const auto &pack : FLang.Packs())
      if (pack->Described && text::SameTextIgnoreCase(pack->Caption, caption)) return pack->Date;
    return std::nullopt;
  }
  std::filesystem::path DataDirectory() const override { return FData; }

 private:
  const core::TEngineList &FEngines;
  const lang::tALanglist &FLang;
  std::string FVersion;
  std::filesystem::path FData;
};

bool IsToday(text::TDateTime date) {
  return date != 0 && std::floor(date) == std::floor(text::Now());
}

}  // namespace

std::filesystem::path TfrmMain::UpdateDataDirectory() const {
  return FContext->UpdateDataDirectory();
}

void TfrmMain::CreateUpdateCommands() {
  FUpdates = std::make_unique<update::tUpdates>(FLoop);
  FUpdates->OnCheck = [this] { UpdateChecked(); };
  FAct.aUpdate = AddAction("aUpdate", 209);
  connect(FAct.aUpdate, &QAction::triggered, this, [this] {
    FUpdates->Tag = 2;
    StartUpdateCheck();
  });
}

void TfrmMain::MaybeStartAutomaticCheck() {
  // Once per run, when the machine first has an address; never in a demo on this machine.
  if (!FUpdates || FUpdates->Tag != 0 || !FOnline || FAddress == QStringLiteral("0.0.0.0") ||
      FOptions.LocalSites)
    return;
  FUpdates->Tag = 1;
  if (FSettings.CheckForUpdate && !IsToday(FSettings.LastUpdate)) StartUpdateCheck();
}

void TfrmMain::StartUpdateCheck() {
  // While the wizard shows one list, no second check may replace it.
  if (FUpdateWizard && FUpdateWizard->isVisible()) return;
  update::tUpdates &u = *FUpdates;
  u.UpdateUrls = FOptions.UpdateList.empty() ? FSettings.UpdateUrls
                                             : std::vector<std::string>{FOptions.UpdateList};
  u.Proxy = FSettings.Proxy();
  u.UserAgent = FSettings.IdentifyAs;
  u.TrustedKeys = update::TrustedUpdateKeys(*FStore);
  if (!IsOnline() && u.Tag == 2) {
    if (!isVisible() || Ask(Asker::Warning, Msg(lang::kMsgNotConnected),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
      return;
  }
  FAct.aUpdate->setEnabled(false);
  u.CheckForUpdates();
}

void TfrmMain::UpdateChecked() {
  update::tUpdates &u = *FUpdates;
  const bool manual = u.Tag == 2;
  // 1.
  FAct.aUpdate->setEnabled(true);
  FSettings.LastUpdate = text::Now();
  if (!u.Success()) {
    // A check the user asked for says why it found nothing: no address, an address that did
    // not answer or answered with something else, or a list that was not trusted.
    if (manual)
      Ask(Asker::Error,
          Msg(lang::kMsgUpdateListNotRead) + QStringLiteral("\r\n") +
              QString::fromStdString(u.Failure()),
          QMessageBox::Ok);
    return;
  }
  // 2. Only a trusted descriptor gets here.
  update::CopyServiceAddresses(u.Descriptor(), FSettings);
  ShowServiceCommands();
  // 3-5.
  u.CheckVersion = FVersion;
  const InstalledVersions local(*FEngines, FLang, FVersion, UpdateDataDirectory());
  update::SetLocalState(u.Descriptor().updates, local, manual);
  const std::vector<size_t> counting =
      update::CountingUpdates(u.Descriptor().updates, FVersion, manual);
  // 6-7.
  if (!counting.empty())
    ShowUpdateWizard();
  else if (manual)
    Ask(Asker::Information, Msg(lang::kMsgNoUpdate), QMessageBox::Ok);
}

void TfrmMain::ShowUpdateWizard() {
  if (FUpdateWizard && FUpdateWizard->isVisible()) return;
  if (!FUpdateWizard) {
    FUpdateWizard = new TfrmUpdate(FLoop, *FUpdates, this);
    FUpdateWizard->setObjectName("frmUpdate");
    ApplyToComponent(FUpdateWizard, FLang);
  }
  UpdateWizardOptions o;
  o.LanguageId = FLang.PackLangId();
  o.Lang = &FLang;
  o.ProgramVersion = FVersion;
  o.Proxy = FSettings.Proxy();
  o.UserAgent = FSettings.IdentifyAs;
  o.TempDirectory = platform::TempDirectory();
  o.ProgramDirectory = UpdateDataDirectory();
  o.Questions = FAsker;
  o.HideProgram = [this](bool hide) {
    if (hide)
      HideToTray();
    else
      RestoreFromTray();
  };
  o.OnHalt = [this] { QTimer::singleShot(0, this, [this] { close(); }); };
  FUpdateWizard->Prepare(o);
  if (FUpdateWizard->exec() != QDialog::Accepted) return;
  if (FUpdateWizard->ReloadSites()) {
    if (FFlow.State() == presenter::SearchState::Idle)
      UpdateSiteList();
    else
      FSiteListPending = true;  // after the search
  }
  if (FUpdateWizard->ReloadLanguages()) {
    FLang.LoadPacks();
    ChangeLanguage();
  }
  // The site and category pictures are drawn by the program itself: an icons update has
  // nothing to reload.
}

const update::tUpdates *TfrmMain::Updates() const { return FUpdates.get(); }

}  // namespace trawler::ui
