#pragma once
// TfrmProperty: the result properties window. It shows the description of one result in a
// safe HTML view (nothing fetched, links handled by the owner), stays on top of the other
// windows, is not modal, and keeps its position and size between runs. Close, Escape and
// Enter close it.

#include <QDialog>

#include <memory>

class QTextBrowser;

namespace Ui {
class TfrmProperty;
}

namespace trawler::lang {
class tALanglist;
}
namespace trawler::platform {
class RegistryStore;
}

namespace trawler::ui {

class TfrmProperty : public QDialog {
  Q_OBJECT
 public:
  TfrmProperty(const lang::tALanglist &lang, platform::RegistryStore &store,
               QWidget *parent = nullptr);
  ~TfrmProperty() override;

  QTextBrowser *View() const;  // hl
  // Writes the position and size to the registry store (also done when the window hides).
  void SavePlacement();

 signals:
  // The window became the active one: the web-view commands now act on its view.
  void Activated();

 protected:
  bool event(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  std::unique_ptr<Ui::TfrmProperty> ui;
  platform::RegistryStore &FStore;
  bool FPlacementRestored = false;
};

}  // namespace trawler::ui
