// The small dialogs the main window opens: the about box (Help menu), the e-mail dialog
// (Send Mail, Propose server, the about box's mail link) and the site properties (the
// Engines tab's menu). Each is created on first use, translated then, and kept.
#include <QString>

#include "core/engine_list.h"
#include "core/engine_report.h"
#include "core/health/search_health.h"
#include "core/search_session.h"
#include "presenter/dialogs/about_box.h"
#include "presenter/dialogs/site_health.h"
#include "presenter/dialogs/site_properties.h"
#include "results/html_inline.h"
#include "support/lang/text_numbers.h"
#include "support/settings/url_list.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/email_dialog.h"
#include "ui/dialogs/site_properties.h"
#include "ui/main/main_window.h"

namespace trawler::ui {

void TfrmMain::ShowAbout() {
  const std::string home = settings::UrlForLanguage(FSettings.HomeUrls, FLang.PackLangId());
  const std::string mail = settings::UrlForLanguage(FSettings.EmailUrls, FLang.PackLangId());
  if (!FAboutBox) {
    FAboutBox = new TAboutBox(FLang, this);
    connect(FAboutBox, &TAboutBox::HomePageClicked, this, [this] {
      OpenUrl("", settings::UrlForLanguage(FSettings.HomeUrls, FLang.PackLangId()));
    });
    connect(FAboutBox, &TAboutBox::MailClicked, this, [this] {
      const std::string address = settings::UrlForLanguage(FSettings.EmailUrls, FLang.PackLangId());
      if (address.empty()) return;
      OpenMailDialog(presenter::DraftFor(presenter::MailPurpose::AboutBoxLink, address,
                                         FEngines->AgentVersion));
    });
  }
  presenter::AboutFacts facts;
  facts.Version = FVersion;
  for (const auto &sdf : FEngines->SDFList.Items)
    if (!sdf->Version.empty()) facts.SdfVersion = sdf->Version;
  facts.Sites = static_cast<int>(FEngines->Engines.size());
  facts.HomeUrl = home;
  facts.Email = mail;
  FAboutBox->SetLines(presenter::AboutLines(facts, FLang));
  FAboutBox->OfferLinks(!mail.empty(), !home.empty());
  FAboutBox->open();
}

void TfrmMain::OpenMailDialog(const presenter::MailDraft &draft) {
  if (!FEmail) {
    FEmail = new TfrmEmail(FLang, this);
    // The mail program is the desktop's handler of mailto: addresses.
    FEmail->OnSend = [this](const std::string &mailto) { OpenUrl("System", mailto); };
  }
  FEmail->SetDraft(draft);
  FEmail->open();
}

void TfrmMain::ShowSiteProperties(core::TEngine &engine) {
  if (!FSiteProperties) {
    FSiteProperties = new TfrmSiteProperties(FLang, this);
    FSiteProperties->OnOpenUrl = [this](const std::string &url) { OpenCheckedUrl(url); };
  }
  // The engine is found again by its key: the site files may be reloaded meanwhile.
  const std::string key = core::TEngineList::EngineKey(engine);
  FSiteProperties->OnResume = [this, key] {
    if (core::TEngine *site = FEngines->FindEngine(key)) ResumeSite(*site);
  };
  FSiteProperties->Fill(presenter::DescribeSite(engine, FEngines->Category, FLang),
                        FSearch->Reports().ReportFor(engine));
  FSiteProperties->ShowHealth(
      presenter::HealthTextsOf(*FEngines, engine, FLang, core::health::UnixNow()));
  FSiteProperties->open();
}

bool TfrmMain::ResumeSite(core::TEngine &engine) {
  if (!FSearch->Reports().Resume(*FEngines, engine)) {
    Ask(Asker::Error, Msg(lang::kMsgResumeNotStored), QMessageBox::Ok);
    return false;
  }
  if (FSiteProperties && FSiteProperties->isVisible())
    FSiteProperties->ShowHealth(
        presenter::HealthTextsOf(*FEngines, engine, FLang, core::health::UnixNow()));
  return true;
}

void TfrmMain::OpenCheckedUrl(const std::string &url) {
  // A site description may name any address; only the web and mail schemes open without
  // a question.
  if (url.empty()) return;
  if (!results::IsLinkableUrl(url) &&
      !AskYesNo(Msg(lang::kMsgOpenAddress) + QStringLiteral("\n") + QString::fromStdString(url),
                true))
    return;
  OpenUrl("", url);
}

}  // namespace trawler::ui
