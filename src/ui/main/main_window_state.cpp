// The window state kept between runs: placement and a few checked states under
// "Software\Oxbow\Trawler\Main", the toolbar layout under "...\Toolbars" (in Qt's own
// format, as binary values).
#include <QAction>
#include <QActionGroup>
#include <QByteArray>
#include <QColor>
#include <QTabWidget>

#include <vector>

#include "platform/registry.h"
#include "support/quickmenu/quick_menu.h"
#include "support/settings/program_key.h"
#include "ui/main/main_window.h"
#include "ui/result_view/result_view.h"
#include "ui_main_window.h"

namespace trawler::ui {

namespace {

// Main holds the placement, the checked states, the active page, the preview colours and the
// quick-menu sort; Toolbars holds only "State".
constexpr auto kMainKey = settings::kProgramKey / "Main";
constexpr auto kToolbarsKey = settings::kProgramKey / "Toolbars";

// The stored value of a command's checked state: "<object name>.Checked".
std::string CheckedValueName(const QAction *action) {
  return action->objectName().toStdString() + ".Checked";
}

// A missing value becomes an empty array, which the restore functions treat the same as nothing
// stored.
QByteArray ToBytes(const std::optional<std::vector<std::uint8_t>> &value) {
  if (!value) return {};
  return QByteArray(reinterpret_cast<const char *>(value->data()),
                    static_cast<qsizetype>(value->size()));
}

std::vector<std::uint8_t> FromBytes(const QByteArray &bytes) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

// With no Main key the window just maximises and every other state keeps its default. Otherwise
// each value is applied only when it is present, so a partly written key restores what it has.
void TfrmMain::RestoreWindowState() {
  platform::RegKey key(*FStore);
  if (!key.OpenKey(kMainKey, false)) {
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  // Either an empty placement or one that restoreGeometry rejects falls back to maximised.
  const QByteArray placement = ToBytes(key.ReadBinary("Placement"));
  if (placement.isEmpty() || !restoreGeometry(placement))
    setWindowState(windowState() | Qt::WindowMaximized);
  for (QAction *action : FAct.Panels())
    if (const auto on = key.ReadBool(CheckedValueName(action))) action->setChecked(*on);
  if (const auto on = key.ReadBool(CheckedValueName(FAct.aAdvSearch)))
    FAct.aAdvSearch->setChecked(*on);
  // The page is stored by object name; a name no child has leaves the current page unchanged.
  if (const auto page = key.ReadString("pc.ActivePage"))
    if (auto *tab = ui->pc->findChild<QWidget *>(QString::fromStdString(*page)))
      ui->pc->setCurrentWidget(tab);
  // The web-view menu's decoding and transliteration entries, and the preview's colours.
  for (QAction *action : FView->Actions().KeptChecked())
    if (const auto on = key.ReadBool(CheckedValueName(action))) action->setChecked(*on);
  // The colours are applied only as a pair. The cast back to QRgb undoes the int32 cast made on
  // save: opaque white, 0xFFFFFFFF, is stored as -1 and read back as 0xFFFFFFFF.
  const auto background = key.ReadInteger("hl.DefBackground");
  const auto fontColor = key.ReadInteger("hl.DefFontColor");
  if (background && fontColor)
    FView->SetPreviewColors(QColor::fromRgb(static_cast<QRgb>(*background)),
                            QColor::fromRgb(static_cast<QRgb>(*fontColor)));
  // Any stored number other than qmsCategory becomes qmsTitle.
  if (const auto sort = key.ReadInteger("qml.SortType"); sort && FQuickMenu)
    FQuickMenu->SetSortType(*sort == quickmenu::qmsCategory ? quickmenu::qmsCategory
                                                            : quickmenu::qmsTitle);
}

// Writes the same value names that RestoreWindowState reads, gathered in a batch that is committed
// once all of them are written.
void TfrmMain::SaveWindowState() {
  platform::RegistryBatch batch(*FStore);
  platform::RegKey key(*FStore);
  if (!key.OpenKey(kMainKey, true)) return;
  key.WriteBinary("Placement", FromBytes(saveGeometry()));
  for (QAction *action : FAct.Panels())
    key.WriteBool(CheckedValueName(action), action->isChecked());
  key.WriteBool(CheckedValueName(FAct.aAdvSearch), FAct.aAdvSearch->isChecked());
  // Stores the object name that RestoreWindowState looks up with findChild.
  key.WriteString("pc.ActivePage", ui->pc->currentWidget()->objectName().toStdString());
  if (FQuickMenu) key.WriteInteger("qml.SortType", FQuickMenu->SortType());
  if (FView) {
    for (QAction *action : FView->Actions().KeptChecked())
      key.WriteBool(CheckedValueName(action), action->isChecked());
    key.WriteInteger("hl.DefBackground",
                     static_cast<std::int32_t>(FView->PreviewBackground().rgb()));
    key.WriteInteger("hl.DefFontColor", static_cast<std::int32_t>(FView->PreviewFontColor().rgb()));
  }
  batch.Commit();
}

// With no key or an empty state, the toolbars keep the layout they were built with.
void TfrmMain::RestoreToolbarLayout() {
  platform::RegKey key(*FStore);
  if (!key.OpenKey(kToolbarsKey, false)) return;
  const QByteArray state = ToBytes(key.ReadBinary("State"));
  if (!state.isEmpty()) restoreState(state);
}

void TfrmMain::SaveToolbarLayout() {
  platform::RegKey key(*FStore);
  if (key.OpenKey(kToolbarsKey, true)) key.WriteBinary("State", FromBytes(saveState()));
}

}  // namespace trawler::ui
