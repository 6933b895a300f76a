/*
 * Sets up a stay-on-top result window with one text browser and reports its activation through a
 * signal. It restores its geometry from the registry on the first show and saves it on every hide.
 */
#include "ui/dialogs/property_window.h"

#include <QEvent>
#include <QTextBrowser>

#include "support/settings/program_key.h"
#include "ui/dialogs/form_placement.h"
#include "ui/result_view/safe_html_view.h"
#include "ui/translate/translate.h"
#include "ui_property_window.h"

namespace trawler::ui {

namespace {

constexpr const char *kPlacementValue = "TfrmProperty.Placement";

// The placement is kept under the program's main key, as one value named after this window.
std::string PlacementKey() { return std::string(settings::kProgramKey); }

}  // namespace

TfrmProperty::TfrmProperty(const lang::tALanglist &lang, platform::RegistryStore &store,
                           QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmProperty>()), FStore(store) {
  ui->setupUi(this);
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  MakeSafeHtmlView(*ui->hl);
  ApplyToComponent(this, lang);
}

TfrmProperty::~TfrmProperty() = default;

QTextBrowser *TfrmProperty::View() const { return ui->hl; }

void TfrmProperty::SavePlacement() {
  // Saving waits until a restore has been tried, so a window that was never shown does not
  // overwrite the stored placement with its default geometry.
  if (FPlacementRestored) ui::SavePlacement(*this, FStore, PlacementKey(), kPlacementValue);
}

bool TfrmProperty::event(QEvent *event) {
  // The event still goes on to QDialog, so activation is only observed here, not consumed.
  if (event->type() == QEvent::WindowActivate) emit Activated();
  return QDialog::event(event);
}

void TfrmProperty::showEvent(QShowEvent *event) {
  // The placement is restored only on the first show; later shows keep the place where the user
  // last left the window during this run.
  if (!FPlacementRestored) {
    FPlacementRestored = true;
    RestorePlacement(*this, FStore, PlacementKey(), kPlacementValue);
  }
  QDialog::showEvent(event);
}

void TfrmProperty::hideEvent(QHideEvent *event) {
  SavePlacement();
  QDialog::hideEvent(event);
}

}  // namespace trawler::ui
