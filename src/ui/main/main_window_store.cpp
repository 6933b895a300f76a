// The settings store as the window sees it: a damaged store found at start-up is put to the
// user, changes other programs make while the window runs are read again, and a clean close
// leaves a copy of the store to go back to.
#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "results/results_list.h"
#include "support/lang/text_numbers.h"
#include "support/text/dates.h"
#include "ui/domain_preferences/domain_preferences_tab.h"
#include "ui/main/main_window.h"

namespace trawler::ui {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

// How often the window asks the store whether another program changed it: reading a
// counter, cheap enough to do every second.
constexpr int kStoreWatchMs = 1000;

}  // namespace

bool TfrmMain::CheckStore() {
  const platform::Hive hive = platform::Hive::CurrentUser;
  const QString file = Q(FStore->HiveFile(hive).string());
  switch (FStore->Check(hive)) {
    case platform::HiveState::Usable:
      return false;
    case platform::HiveState::Unusable:
      Ask(Asker::Warning,
          Msg(lang::kMsgStoreCannotOpen, {file.toStdString(), FStore->Problem(hive)}) +
              QStringLiteral("\n\n") + Msg(lang::kMsgStoreSessionDefaults),
          QMessageBox::Ok);
      return false;
    case platform::HiveState::Damaged:
      break;
  }
  const QFileInfo backup(Q(FStore->BackupFile(hive).string()));
  QString text = Msg(lang::kMsgStoreDamaged, {file.toStdString(), FStore->Problem(hive)}) +
                 QStringLiteral("\n\n");
  QMessageBox::StandardButtons buttons = QMessageBox::No | QMessageBox::Cancel;
  if (backup.isFile()) {
    buttons |= QMessageBox::Yes;
    text += Msg(lang::kMsgStoreYesRestores, {text::FormatLocaleDateTime(text::LocalDateTimeFromUnix(
                                                backup.lastModified().toSecsSinceEpoch()))}) +
            QStringLiteral("\n");
  }
  text += Msg(lang::kMsgStoreNoResets) + QStringLiteral("\n") + Msg(lang::kMsgStoreCancelKeeps);
  const QMessageBox::StandardButton answer = Ask(Asker::Warning, text, buttons);
  if (answer != QMessageBox::Yes && answer != QMessageBox::No) return false;
  const std::filesystem::path aside =
      answer == QMessageBox::Yes ? FStore->RestoreBackup(hive) : FStore->ResetHive(hive);
  if (aside.empty()) {
    Ask(Asker::Error, Msg(lang::kMsgStoreNotReplaced, {file.toStdString(), FStore->Problem(hive)}),
        QMessageBox::Ok);
    return false;
  }
  Ask(Asker::Information, Msg(lang::kMsgStoreKeptAside, {aside.string()}), QMessageBox::Ok);
  return true;
}

void TfrmMain::WatchStore() {
  FStoreVersion = FStore->ChangeCount(platform::Hive::CurrentUser);
  FStoreWatch = new QTimer(this);
  FStoreWatch->setInterval(kStoreWatchMs);
  connect(FStoreWatch, &QTimer::timeout, this, [this] { StoreChanged(); });
  FStoreWatch->start();
}

void TfrmMain::StoreChanged() {
  const std::int64_t version = FStore->ChangeCount(platform::Hive::CurrentUser);
  if (version < 0 || version == FStoreVersion) return;
  FStoreVersion = version;
  // What trawler-cli or another window wrote replaces what this window holds, except where
  // this window changed a value itself: that one it writes when it closes.
  if (FSettings.Reload(*FStore)) ApplySettings();
  if (FEngines) FEngines->ResultList->ReloadBlackList();
  if (FPreferencesTab) FPreferencesTab->Reload();
}

void TfrmMain::KeepStoreBackup() {
  if (FStoreWatch) FStoreWatch->stop();
  // Only a store that opened sound is copied: a damaged one must not replace the last good copy.
  if (FStore->Check(platform::Hive::CurrentUser) == platform::HiveState::Usable &&
      FStore->Database(platform::Hive::CurrentUser))
    FStore->Backup(platform::Hive::CurrentUser);
}

}  // namespace trawler::ui
