#include "ui/main/load_progress.h"

#include <QCoreApplication>
#include <QPushButton>

#include "ui_load_progress.h"

namespace trawler::ui {

namespace {
// Painting and taking events for every step would cost more than the load.
constexpr qint64 kStepEveryMs = 50;
}  // namespace

TfrmLoadProgress::TfrmLoadProgress(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmLoadProgress>()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("frmLoadProgress"));
  setWindowModality(Qt::ApplicationModal);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmLoadProgress::reject);
}

TfrmLoadProgress::~TfrmLoadProgress() = default;

void TfrmLoadProgress::Start(const QString &text) {
  ui->lblFile->setText(text);
  ui->pbLoad->setValue(0);
  FCancelled = false;
  FThrown = false;
  show();
  FShown.invalidate();
}

void TfrmLoadProgress::Step(std::int64_t done, std::int64_t total, int from, int to) {
  if (!FShown.isValid() || FShown.elapsed() >= kStepEveryMs) {
    FShown.start();
    const std::int64_t part = total > 0 ? done * (to - from) / total : 0;
    ui->pbLoad->setValue(from + static_cast<int>(part));
    QCoreApplication::processEvents();
  }
  // Once: a load that ends still raises its closing progress, which must not throw again
  // while the first LoadCancelled unwinds.
  if (FCancelled && !FThrown) {
    FThrown = true;
    throw LoadCancelled{};
  }
}

void TfrmLoadProgress::reject() {
  // The dialog stays until the load has ended; it only asks the load to stop.
  FCancelled = true;
  ui->btnCancel->setEnabled(false);
}

}  // namespace trawler::ui
