#pragma once
// TfrmSiteProperties: everything a user needs to judge one site. General: its address (a
// link), description file, key, region, description and the categories it serves.
// Additional: the match modes it supports and its search parameters, each with the values
// it offers. Last search: how the site's part of the last search went, request by request.
// Health: its state (answering, broken, paused until when), the outcome of its last searches,
// its times and hits per search, its last answer, and a button to search it anyway.
// Every text from the site or a page is shown as text.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_report.h"
#include "presenter/dialogs/site_health.h"
#include "presenter/dialogs/site_properties.h"

namespace Ui {
class TfrmSiteProperties;
}

namespace trawler::lang {
class tALanglist;
}

namespace trawler::ui {

class TfrmSiteProperties : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmSiteProperties(const lang::tALanglist &lang, QWidget *parent = nullptr);
  ~TfrmSiteProperties() override;

  // Shows a site and its last search; the first parameter row is selected.
  void Fill(const presenter::SiteProperties &site, const core::EngineReport &report);

  // Shows the site's health (again, after a Resume).
  void ShowHealth(const presenter::SiteHealthTexts &health);

  // A click on the address: the caller opens it.
  std::function<void(const std::string &url)> OnOpenUrl;
  // Search It Anyway on the Health page: the caller ends the pause and shows the health again.
  std::function<void()> OnResume;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void ParamSelectionChanged();
  void ColourUrl(bool hovered);

  std::unique_ptr<Ui::TfrmSiteProperties> ui;
  const lang::tALanglist &FLang;
  std::vector<const core::TEngineInput *> FInputs;  // one per parameter row
};

}  // namespace trawler::ui
