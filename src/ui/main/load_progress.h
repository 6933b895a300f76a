#pragma once
// TfrmLoadProgress: the progress of opening a large result set, with Cancel (the button or
// Escape). While it shows, the loading code calls Step now and then; the dialog paints and
// takes the user's keys and clicks then, and once the user cancelled, the next Step throws
// LoadCancelled so that the load ends where it stands (once: the load's closing steps may
// report progress again as it unwinds). The dialog is modal: the main
// window takes no input meanwhile.

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <memory>

namespace Ui {
class TfrmLoadProgress;
}

namespace trawler::ui {

// Thrown by Step after the user cancelled.
struct LoadCancelled {};

class TfrmLoadProgress : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmLoadProgress(QWidget *parent = nullptr);
  ~TfrmLoadProgress() override;

  // Shows the dialog with `text` above the bar, the bar at 0.
  void Start(const QString &text);
  // Moves the bar to `done` of `total` within the part of the bar from `from` to `to`
  // (parts of 1000), a few times a second at most, and lets the dialog's events run.
  // Throws LoadCancelled at the first call after the user cancelled (and only then).
  void Step(std::int64_t done, std::int64_t total, int from, int to);
  bool Cancelled() const { return FCancelled; }

  // Escape and the close button cancel like the Cancel button.
  void reject() override;

 private:
  std::unique_ptr<Ui::TfrmLoadProgress> ui;
  QElapsedTimer FShown;
  bool FCancelled = false;
  bool FThrown = false;
};

}  // namespace trawler::ui
