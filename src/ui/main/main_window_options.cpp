// The options dialog, the Options drop-down with its switches and the Language menu.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "core/engine_list.h"
#include "core/search_session.h"
#include "presenter/options/options_menu.h"
#include "presenter/options/options_rules.h"
#include "support/lang/language.h"
#include "support/lang/text_numbers.h"
#include "support/text/case_folding.h"
#include "ui/main/hint_switch.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/result_view/result_view.h"
#include "ui_main_window.h"

namespace trawler::ui {

namespace {

// Name of the dynamic property through which menus and actions here carry a number; the entries
// that get it are created with empty text.
constexpr const char *kTag = "tag";

QString Q(const std::string &text) { return QString::fromStdString(text); }

// Removes every '&', the mnemonic marker in Qt captions, so an entry reading "Ne&w" is stored as
// "New".
std::string WithoutAmpersands(QString text) { return text.remove('&').toStdString(); }

}  // namespace

// Builds the Options command and its pmOptions drop-down: an entry that opens the dialog, the
// Language submenu, then one submenu per presenter group. It ends by filling the Language menu and
// hooking its rebuild to pack loading.
void TfrmMain::CreateOptionsCommands() {
  FAct.aOptions = AddAction("aOptions", 265);
  FAct.aOptions->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
  connect(FAct.aOptions, &QAction::triggered, this, [this] { OptionsExecute(); });

  pmOptions = new QMenu(this);
  pmOptions->setObjectName("pmOptions");
  QAction *open = pmOptions->addAction(QString());
  open->setObjectName("miOptionsOpen");
  open->setProperty(kTag, 149);
  // It triggers aOptions instead of calling OptionsExecute, so the menu and the command take the
  // same path.
  connect(open, &QAction::triggered, FAct.aOptions, &QAction::trigger);
  pmOptions->addSeparator();
  mLanguage = new QMenu(this);
  mLanguage->setObjectName("mLanguage");
  mLanguage->setProperty(kTag, lang::kTextLanguageMenu);
  pmOptions->addMenu(mLanguage);
  pmOptions->addSeparator();

  // Each group's first entry opens the dialog on that group's page, and a separator follows it
  // before the group's own entries.
  for (const presenter::OptionsMenuGroup &group : presenter::OptionsMenuGroups()) {
    auto *menu = new QMenu(this);
    menu->setObjectName(QString::fromUtf8(group.Name.data(), qsizetype(group.Name.size())));
    menu->setProperty(kTag, group.Tag);
    pmOptions->addMenu(menu);
    QAction *openPage = menu->addAction(QString());
    openPage->setObjectName(menu->objectName() + "Open");
    openPage->setProperty(kTag, 149);
    connect(openPage, &QAction::triggered, this,
            [this, page = group.Page] { OpenOptionsOnPage(static_cast<int>(page)); });
    menu->addSeparator();
    for (const presenter::OptionsMenuEntry &entry : group.Entries) {
      switch (entry.Kind) {
        case presenter::MenuEntryKind::Separator:
          menu->addSeparator();
          break;
        case presenter::MenuEntryKind::Toggle: {
          QAction *toggle = menu->addAction(QString());
          toggle->setObjectName(
              QStringLiteral("mi") +
              QString::fromUtf8(entry.Setting.data(), qsizetype(entry.Setting.size())));
          toggle->setProperty(kTag, entry.Tag);
          toggle->setCheckable(true);
          // The pair of action and setting name is what ShowOptionsMenuChecks walks to set the
          // checks and what OptionsToggle searches by name.
          FOptionToggles.push_back({toggle, entry.Setting});
          connect(toggle, &QAction::triggered, this,
                  [this, name = entry.Setting](bool on) { OptionToggled(name, on); });
          break;
        }
        case presenter::MenuEntryKind::PauseModes: {
          QMenu *modes = menu->addMenu(QString());
          modes->setObjectName("mPauseMode");
          modes->setProperty(kTag, entry.Tag);
          // A QActionGroup is exclusive by default, so checking one pause mode unchecks the other
          // two.
          FPauseGroup = new QActionGroup(this);
          // The same index 0..2 picks the tag from kPauseModeTags, is stored in
          // FSettings.PauseMode and is cast to core::tPauseMode for the engine list, so the
          // setting and the list change together.
          for (int mode = 0; mode < 3; ++mode) {
            QAction *choice = modes->addAction(QString());
            choice->setObjectName(QStringLiteral("miPauseMode%1").arg(mode));
            choice->setProperty(kTag, presenter::kPauseModeTags[mode]);
            choice->setCheckable(true);
            FPauseGroup->addAction(choice);
            connect(choice, &QAction::triggered, this, [this, mode] {
              FSettings.PauseMode = mode;
              FEngines->PauseMode = static_cast<core::tPauseMode>(mode);
            });
          }
          break;
        }
        case presenter::MenuEntryKind::Browsers:
          // Left empty here; ShowOptionsMenuChecks refills it from FSettings.Browsers each time
          // the checks are shown.
          mBrowsers = menu->addMenu(QString());
          mBrowsers->setObjectName("mDefaultBrowser");
          mBrowsers->setProperty(kTag, entry.Tag);
          FBrowserGroup = new QActionGroup(this);
          break;
        case presenter::MenuEntryKind::ClearHistory: {
          QAction *clear = menu->addAction(QString());
          clear->setObjectName("miClearHistory");
          clear->setProperty(kTag, entry.Tag);
          connect(clear, &QAction::triggered, this, [this] { ClearSearchHistory(); });
          break;
        }
      }
    }
  }
  // Every later LoadPacks rebuilds the Language menu through OnLoad; the direct call covers the
  // packs already loaded.
  FLang.OnLoad = [this](lang::tALanglist &) { FillLanguageMenu(); };
  FillLanguageMenu();
}

// Linear search over FOptionToggles; returns nullptr when no toggle has that setting name.
QAction *TfrmMain::OptionsToggle(std::string_view setting) const {
  for (const auto &[action, name] : FOptionToggles)
    if (name == setting) return action;
  return nullptr;
}

// The value is written into FSettings first. Only the settings listed below are also pushed to the
// object that uses them; any other name changes FSettings alone.
void TfrmMain::OptionToggled(std::string_view setting, bool on) {
  presenter::SetSetting(FSettings, setting, on);
  core::TEngineList &list = *FEngines;
  if (setting == "ShowHints") {
    FHints->SetShowHints(on);
  } else if (setting == "GridLines" || setting == "UseExtList" || setting == "ShowItemHint") {
    FView->ApplySettings();
  } else if (setting == "AutoCheckLinks") {
    // MaxConnections is derived from the connections limit together with the new switch, so it is
    // recomputed on every change of this switch.
    list.MaxConnections = core::SearchConnections(FSettings.ConnectionsLimit, on);
  } else if (setting == "ExactMode") {
    list.ExactMode = on;
  } else if (setting == "PostStats") {
    list.PostStats = on;
  } else if (setting == "AllowCookie") {
    list.AcceptCookies = on;
  }
}

// Without a system tray the window cannot go there: the choice is grey and its tip says why,
// in the drop-down and in the dialog.
void TfrmMain::ShowTrayChoice() {
  if (ti) return;
  const QString why = Msg(lang::kMsgNoSystemTray);
  QList<QObject *> places;
  places << findChild<QAction *>(QStringLiteral("miMinimizeToSysTray"));
  // The dialog is made only on first use, so until then only the menu entry is greyed;
  // OptionsExecute calls this again once the dialog exists.
  if (frmOptions) places << frmOptions->findChild<QWidget *>(QStringLiteral("cbxSystray"));
  // A findChild that found nothing adds a null pointer, and qobject_cast of null is null, so that
  // place is skipped.
  for (QObject *place : places) {
    if (auto *action = qobject_cast<QAction *>(place)) {
      action->setEnabled(false);
      action->setToolTip(why);
      action->setStatusTip(why);
    } else if (auto *box = qobject_cast<QWidget *>(place)) {
      box->setEnabled(false);
      box->setToolTip(why);
      box->setStatusTip(why);
    }
  }
}

void TfrmMain::ShowOptionsMenuChecks() {
  for (const auto &[action, setting] : FOptionToggles) {
    // An entry whose setting has no value keeps its check; a value is read as bool, and std::get
    // throws std::bad_variant_access if it holds another type.
    const auto value = presenter::GetSetting(FSettings, setting);
    if (value) action->setChecked(std::get<bool>(*value));
  }
  ShowLanguageChecks();
  ShowTrayChoice();
  const QList<QAction *> modes = FPauseGroup->actions();
  // The position in the group is the pause mode, so a PauseMode outside 0..2 leaves every mode
  // unchecked.
  for (int i = 0; i < modes.size(); ++i) modes[i]->setChecked(i == FSettings.PauseMode);
  // The known browsers, one radio entry each.
  for (QAction *old : FBrowserGroup->actions()) delete old;
  for (const std::string &browser : FSettings.Browsers) {
    QAction *choice = mBrowsers->addAction(Q(browser));
    choice->setCheckable(true);
    choice->setChecked(browser == FSettings.DefaultBrowser);
    FBrowserGroup->addAction(choice);
    connect(choice, &QAction::triggered, this,
            [this, choice] { FSettings.DefaultBrowser = WithoutAmpersands(choice->text()); });
  }
}

// Clearing the combo's items would also clear its edit text, so the typed query is read first and
// written back.
void TfrmMain::ClearSearchHistory() {
  FSettings.History.clear();
  const QString query = ui->edtQuery->currentText();
  ui->edtQuery->clear();
  ui->edtQuery->setEditText(query);
  if (GridShown()) BuildSearchPanel();  // its keywords row offers the history too
}

void TfrmMain::FillLanguageMenu() {
  // OnLoad can fire before CreateOptionsCommands has made the menu.
  if (!mLanguage) return;
  // Old pack submenus are children of the menu, not only of its actions.
  for (QMenu *old : mLanguage->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
    old->deleteLater();
  // clear() deletes the actions but not the pack submenus, which are children of the menu and were
  // disposed of with deleteLater above.
  mLanguage->clear();
  QAction *refresh = mLanguage->addAction(Caption(lang::kTextRefresh));
  refresh->setObjectName("miLanguageRefresh");
  refresh->setProperty(kTag, 144);
  connect(refresh, &QAction::triggered, this, [this] {
    // Not from inside the menu that reloading rebuilds.
    QTimer::singleShot(0, this, [this] {
      // ChangeLanguage then applies the chosen language from the freshly loaded packs, and the
      // checks are set again on the rebuilt menu.
      FLang.LoadPacks();  // fires OnLoad, which rebuilds this menu
      ChangeLanguage();
      ShowLanguageChecks();
    });
  });
  mLanguage->addSeparator();
  // The built-in English first, a language like the packs (unless a pack takes its name).
  const bool englishPack = std::any_of(FLang.Packs().begin(), FLang.Packs().end(), [](auto &p) {
    return p->Described && lang::IsBuiltInLanguage(p->Caption);
  });
  if (!englishPack) {
    // Choosing it passes an empty format, which ChooseLanguage stores as the encoding.
    QAction *english = mLanguage->addAction(Q(std::string(lang::kBuiltInLanguage)));
    english->setObjectName("miBuiltInLanguage");
    english->setCheckable(true);
    connect(english, &QAction::triggered, this,
            [this] { ChooseLanguage(std::string(lang::kBuiltInLanguage), ""); });
  }
  // Packs that are not Described get no entry. The submenu's action keeps the caption as data,
  // which ShowLanguageChecks compares with FSettings.Language.
  for (const auto &pack : FLang.Packs()) {
    if (!pack->Described) continue;
    QMenu *packMenu = mLanguage->addMenu(Q(pack->Caption));
    packMenu->setObjectName(QStringLiteral("miPack_") + Q(pack->Caption));
    if (!pack->IconFile.empty()) packMenu->setIcon(QIcon(Q(pack->IconFile.string())));
    packMenu->menuAction()->setToolTip(Msg(lang::kMsgPackCreatedBy, {pack->Author}));
    packMenu->menuAction()->setCheckable(true);
    packMenu->menuAction()->setData(Q(pack->Caption));
    // Index 0 is the pack as it stands; a pack with formats "A" and "B" gives the entries
    // standard, separator, "A", "B".
    std::vector<std::string> formats{""};
    for (const auto &format : pack->Formats) formats.push_back(format->Name);
    for (std::size_t i = 0; i < formats.size(); ++i) {
      // The first entry is no format at all: the pack's texts as they stand.
      QAction *choice =
          packMenu->addAction(i == 0 ? Caption(lang::kTextStandardFormat) : Q(formats[i]));
      if (i == 0) choice->setProperty(kTag, lang::kTextStandardFormat);
      choice->setCheckable(true);
      choice->setData(Q(formats[i]));
      connect(choice, &QAction::triggered, this,
              [this, caption = pack->Caption, format = formats[i]] {
                ChooseLanguage(caption, format);
              });
      // The separator follows the standard entry only when at least one format comes after it.
      if (i == 0 && formats.size() > 1) packMenu->addSeparator();
    }
  }
  // The rebuilt entries start unchecked, so the checks are set from the settings again.
  ShowLanguageChecks();
}

// The built-in entry is checked when no pack is current. A pack submenu is checked when its
// caption matches FSettings.Language ignoring case, and its format entries can be checked only
// inside that pack.
void TfrmMain::ShowLanguageChecks() {
  for (QAction *entry : mLanguage->actions()) {
    if (entry->objectName() == QLatin1String("miBuiltInLanguage"))
      entry->setChecked(FLang.CurrentPack() == nullptr);
    if (!entry->menu()) continue;
    const bool chosen =
        text::SameTextIgnoreCase(entry->data().toString().toStdString(), FSettings.Language);
    entry->setChecked(chosen);
    for (QAction *format : entry->menu()->actions())
      if (format->isCheckable())
        format->setChecked(chosen &&
                           text::SameTextIgnoreCase(format->data().toString().toStdString(),
                                                    FSettings.LanguageEncoding));
  }
}

void TfrmMain::ChooseLanguage(const std::string &caption, const std::string &format) {
  // Both are stored without '&', matching the plain text the checks compare against.
  FSettings.Language = WithoutAmpersands(Q(caption));
  FSettings.LanguageEncoding = WithoutAmpersands(Q(format));
  ChangeLanguage();  // every window of the program is translated
  ShowLanguageChecks();
}

// Creates the dialog once, on first need, over the window's settings, language, engine list and
// store, opened on the General page.
void TfrmMain::EnsureOptionsDialog() {
  if (frmOptions) return;
  frmOptions = new TfrmOptionsN(FSettings, FLang, *FEngines, *FStore, this);
  frmOptions->setObjectName("frmOptions");
  frmOptions->setWindowIcon(FAct.aOptions->icon());
  frmOptions->ShowPage(presenter::OptionsPage::General);
}

// The page is set before aOptions is triggered; OptionsExecute then finds the dialog made and
// keeps that page.
void TfrmMain::OpenOptionsOnPage(int page) {
  EnsureOptionsDialog();
  frmOptions->ShowPage(static_cast<presenter::OptionsPage>(page));
  FAct.aOptions->trigger();
}

void TfrmMain::OptionsExecute() {
  // StoreHistory runs before Fill, so what it records is in place when the dialog is filled.
  EnsureOptionsDialog();
  StoreHistory();
  frmOptions->Fill();
  // Called after the dialog exists, so its tray box is greyed too.
  ShowTrayChoice();
  // A copy taken before the dialog runs, compared afterwards to find which changed settings wait
  // for the next search.
  const settings::tDefaultsList before = FSettings;
  if (FAsker->RunDialog(*frmOptions) == QDialog::Accepted) {
    ApplySettings();
    if (FSearch->Running()) {
      // The running search keeps what it started with; say which edits wait for the next one.
      QStringList names;
      for (const std::string &name : presenter::NextSearchChanges(before, FSettings)) {
        const presenter::OptionControl *control = presenter::FindControlOfSetting(name);
        // The hint says it in full where the caption is a fragment ("per all").
        QString caption;
        // A control with no Tag, or a setting with no control, falls through to the raw setting
        // name.
        if (control && control->Tag) {
          caption = Q(FLang.HintText(control->Tag));
          if (caption.isEmpty()) caption = Caption(control->Tag);
        }
        caption = caption.remove('&').trimmed();
        // With no text left after removing '&' and spaces, the setting's own name is listed.
        names << (caption.isEmpty() ? Q(name) : caption);
      }
      if (!names.isEmpty())
        ShowStatusText(Msg(lang::kMsgNextSearchChanges, {names.join(", ").toStdString()}));
    }
  }
  // The history combo is refilled from FSettings.History, whatever button closed the dialog,
  // keeping the text being typed.
  const QString query = ui->edtQuery->currentText();
  ui->edtQuery->clear();
  for (const std::string &line : FSettings.History) ui->edtQuery->addItem(Q(line));
  ui->edtQuery->setEditText(query);
  // Sites and files switched on the SDF page (stored at once, whichever button closed the
  // dialog) join or leave the category's candidates for the next search.
  ReapplySelection();
}

}  // namespace trawler::ui
