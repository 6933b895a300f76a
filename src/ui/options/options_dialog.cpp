/*
 * Binds each entry of presenter::OptionControls to the child widget with that object name. Fill
 * copies settings into the widgets through FillControl, and Save copies every widget back through
 * SaveControl, then writes to the store, restoring the earlier settings if the write fails. A list
 * beside the hidden tab bar mirrors the tab titles and stays in step with the current tab. The SDF
 * page lists site files and the sites of the selected file; ticking either changes FEngines at
 * once, and FIgnoreChecks keeps the item handlers quiet while the code sets check states itself.
 */
#include "ui/options/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>

#include <algorithm>

#include "core/engine_list.h"
#include "core/health/search_health.h"
#include "presenter/dialogs/site_health.h"
#include "presenter/options/charset_table.h"
#include "presenter/options/options_rules.h"
#include "support/lang/lang_list.h"
#include "support/lang/text_numbers.h"
#include "support/settings/defaults_list.h"
#include "support/text/case_folding.h"
#include "ui/options/colour_button.h"
#include "ui/pictures/pictures.h"
#include "ui/translate/translate.h"
#include "ui_options_dialog.h"

namespace trawler::ui {

namespace {

using presenter::ControlKind;
using presenter::OptionControl;

QString Q(const std::string &text) { return QString::fromStdString(text); }
// A string_view need not end in a NUL, so the length is passed explicitly rather than read up to a
// terminator.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Joins the lines with newlines for a tooltip; an empty vector gives an empty string, which
// FillSites tests for.
QString Lines(const std::vector<std::string> &lines) {
  QStringList list;
  for (const std::string &line : lines) list << Q(line);
  return list.join('\n');
}

// Site items carry their engine's key under this role, so the check handlers find the engine by
// key rather than by its shown caption.
constexpr int kEngineKeyRole = Qt::UserRole;

}  // namespace

TfrmOptionsN::TfrmOptionsN(settings::tDefaultsList &settings, const lang::tALanglist &lang,
                           core::TEngineList &engines, platform::RegistryStore &store,
                           QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmOptionsN>()),
      FSettings(settings),
      FLang(lang),
      FEngines(engines),
      FStore(store) {
  ui->setupUi(this);
  // Only controls that are spin boxes get the table's range and step; for any other widget, or a
  // name with no matching child, qobject_cast yields null and the entry is skipped.
  for (const OptionControl &control : presenter::OptionControls()) {
    if (auto *spin = qobject_cast<QSpinBox *>(Control(control))) {
      spin->setRange(control.Min, control.Max);
      spin->setSingleStep(control.Step);
    }
  }
  // Filled once, in table order; FillControl and SaveControl then set and read this box only by
  // index, through CharsetIndexOf and CharsetValueAt.
  for (const presenter::CharsetEntry &entry : presenter::CharsetTable())
    ui->cbxLanguageCharset->addItem(Q(entry.Name));
  // The Identify control selects in this list by the index UserAgentIndex returns, so the list
  // must keep the order of presenter::UserAgents.
  for (std::string_view agent : presenter::UserAgents()) ui->cbxIdentify->addItem(Q(agent));
  // A user agent is a long line: the box shows its start, its list the whole lines.
  ui->cbxIdentify->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The closed box is sized for about 32 characters, however long the agents in its list are.
  ui->cbxIdentify->setMinimumContentsLength(32);
  ui->cbxExactLimit->setEnabled(false);
  // The pages are listed beside them instead of on tabs: every title reads whole in the
  // longer languages, and the dialog stays narrow enough for a small screen.
  lbPages = new QListWidget(this);
  lbPages->setObjectName("lbPages");
  lbPages->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  ui->pc->tabBar()->hide();
  ui->pc->setDocumentMode(true);
  auto *pagesRow = new QHBoxLayout;
  // The tab widget is taken out of the dialog's layout and put back at the same position inside a
  // row with the page list; a stretch of 1 gives the pages any extra width while the list keeps
  // its fixed width.
  const int at = ui->layDialog->indexOf(ui->pc);
  ui->layDialog->removeWidget(ui->pc);
  pagesRow->addWidget(lbPages);
  pagesRow->addWidget(ui->pc, 1);
  ui->layDialog->insertLayout(at, pagesRow, 1);
  // The two connections link list row and tab index both ways; each side signals only on a real
  // change, so one switch settles after a single round.
  connect(lbPages, &QListWidget::currentRowChanged, ui->pc, &QTabWidget::setCurrentIndex);
  connect(ui->pc, &QTabWidget::currentChanged, lbPages,
          [this](int page) { lbPages->setCurrentRow(page); });
  ui->pc->setCurrentIndex(0);
  // Translation runs before FillPageList, because the list copies the tab titles as they stand at
  // that moment.
  ApplyToComponent(this, FLang);
  FillPageList();
  // The smallest size that shows every page, which fits a screen of 800 × 600.
  resize(minimumSizeHint());

  connect(ui->btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // activated fires only on a user's choice, not on setCurrentIndex, so FillControl selecting a
  // pack does not reach LanguageSelected; Fill calls it explicitly.
  connect(ui->cbxLanguages, &QComboBox::activated, this, [this] { LanguageSelected(); });
  connect(ui->edtProxy, &QLineEdit::textChanged, this, [this] { ApplyProxyRule(); });
  connect(ui->edtProxyUser, &QLineEdit::textChanged, this, [this] { ApplyProxyRule(); });
  // clicked fires only for the user's clicks, so a value set by FillControl does not reach this
  // rule; Fill applies it itself.
  connect(ui->cbxUseExtList, &QCheckBox::clicked, this, [this] { ApplyExtListRule(); });
  connect(ui->btnProxyDetect, &QPushButton::clicked, this, [this] { DetectProxy(); });
  connect(ui->btnClearHistory, &QPushButton::clicked, this, [this] { ClearHistory(); });
  // Changing the selected file rebuilds the site list for the file now selected.
  connect(ui->lvSDFS, &QListWidget::itemSelectionChanged, this, [this] { FillSites(); });
  connect(ui->lvSDFS, &QListWidget::itemChanged, this,
          [this](QListWidgetItem *item) { FileChecked(item); });
  connect(ui->lvServers, &QListWidget::itemChanged, this,
          [this](QListWidgetItem *item) { SiteChecked(item); });
}

TfrmOptionsN::~TfrmOptionsN() = default;

QWidget *TfrmOptionsN::Control(const OptionControl &control) const {
  // Looks the widget up by object name on every call; gives null when no child has that name.
  return findChild<QWidget *>(Q(control.Control));
}

void TfrmOptionsN::ShowPage(presenter::OptionsPage page) {
  // The page enum's values are used directly as tab indices, so its order must follow the order of
  // the tabs.
  ui->pc->setCurrentIndex(static_cast<int>(page));
}

presenter::OptionsPage TfrmOptionsN::Page() const {
  return static_cast<presenter::OptionsPage>(ui->pc->currentIndex());
}

void TfrmOptionsN::FillPageList() {
  // The language walk writes the titles on the (hidden) tabs; the list shows them.
  const QSignalBlocker quiet(lbPages);
  lbPages->clear();
  int widest = 0;
  for (int i = 0; i < ui->pc->count(); ++i) {
    // Drops the mnemonic markers, so "&General" is listed and measured as "General".
    const QString title = ui->pc->tabText(i).remove('&');
    lbPages->addItem(title);
    widest = std::max(widest, lbPages->fontMetrics().horizontalAdvance(title));
  }
  // Fixed width is the widest title plus both frames plus a 16-pixel margin: a widest title of 120
  // pixels with a 1-pixel frame gives 138.
  lbPages->setFixedWidth(widest + 2 * lbPages->frameWidth() + 16);
  // The signals were blocked while filling, so the row is set here to match the tab that is
  // current.
  lbPages->setCurrentRow(ui->pc->currentIndex());
}

void TfrmOptionsN::Fill() {
  // Refreshes the titles, which may have been translated into another language since the
  // constructor ran.
  FillPageList();
  // The lists whose entries come from outside the dialog.
  ui->cbxLanguages->clear();
  for (const std::string &caption : presenter::PackCaptions(FLang))
    ui->cbxLanguages->addItem(Q(caption));
  // Sorts a copy without regard to case, so the order of FSettings.Browsers itself is left
  // unchanged.
  std::vector<std::string> browsers = FSettings.Browsers;
  std::sort(browsers.begin(), browsers.end(), [](const std::string &a, const std::string &b) {
    return text::UpperText(a) < text::UpperText(b);
  });
  ui->cbxDefaultBrowser->clear();
  for (const std::string &browser : browsers) ui->cbxDefaultBrowser->addItem(Q(browser));

  for (const OptionControl &control : presenter::OptionControls()) FillControl(control);
  // Sets the encoding box and charset for the language just selected; the Encoding entry of the
  // control table leaves that to this call.
  LanguageSelected();
  // The button is enabled only while there is history to clear.
  ui->btnClearHistory->setEnabled(!FSettings.History.empty());
  FillFiles();
  ApplyProxyRule();
  ApplyExtListRule();
}

void TfrmOptionsN::FillControl(const OptionControl &control) {
  // A setting that GetSetting does not return leaves its control as it was.
  const auto value = presenter::GetSetting(FSettings, control.Setting);
  if (!value) return;
  QWidget *widget = Control(control);
  // Reads the value as a 32-bit integer, or 0 when the variant holds another type; textValue does
  // the same for text, giving an empty string.
  const auto number = [&] {
    const auto *n = std::get_if<std::int32_t>(&*value);
    return n ? *n : 0;
  };
  const auto textValue = [&] {
    const auto *s = std::get_if<std::string>(&*value);
    return s ? Q(*s) : QString();
  };
  switch (control.Kind) {
    case ControlKind::Check:
      if (const auto *on = std::get_if<bool>(&*value))
        qobject_cast<QCheckBox *>(widget)->setChecked(*on);
      break;
    case ControlKind::Number:
      qobject_cast<QSpinBox *>(widget)->setValue(number());
      break;
    case ControlKind::Text:
    case ControlKind::Password:
      qobject_cast<QLineEdit *>(widget)->setText(textValue());
      break;
    case ControlKind::Browser: {
      auto *box = qobject_cast<QComboBox *>(widget);
      // findText gives -1 for a browser not in the list; std::max turns that into 0, so the first
      // sorted browser is shown.
      box->setCurrentIndex(std::max(0, box->findText(textValue(), Qt::MatchExactly)));
      break;
    }
    case ControlKind::Language: {
      auto *box = qobject_cast<QComboBox *>(widget);
      // No pack named and none current: the window shows the built-in English.
      const QString shown = textValue().isEmpty() && FLang.CurrentPack() == nullptr
                                ? Q(lang::kBuiltInLanguage)
                                : textValue();
      // A caption not in the list gives -1, which leaves the box with no selection;
      // LanguageSelected then works with an empty name.
      box->setCurrentIndex(box->findText(shown, Qt::MatchExactly));
      break;
    }
    case ControlKind::Encoding:
      break;  // filled by the language rule
    case ControlKind::Font:
      if (!textValue().isEmpty())
        qobject_cast<QFontComboBox *>(widget)->setCurrentFont(QFont(textValue()));
      break;
    case ControlKind::Charset:
      qobject_cast<QComboBox *>(widget)->setCurrentIndex(presenter::CharsetIndexOf(number()));
      break;
    case ControlKind::Colour:
      qobject_cast<TColourButton *>(widget)->SetColour(ColourFromStored(number()));
      break;
    case ControlKind::PauseMode: {
      auto *box = qobject_cast<QComboBox *>(widget);
      // The box's count goes along, so PauseModeIndex can keep the stored mode within the entries
      // present.
      box->setCurrentIndex(presenter::PauseModeIndex(number(), box->count()));
      break;
    }
    case ControlKind::Identify:
      qobject_cast<QComboBox *>(widget)->setCurrentIndex(
          presenter::UserAgentIndex(textValue().toStdString()));
      break;
    case ControlKind::ProxyType:
      // The entries stand in the order of the kinds; a name of no kind shows HTTP.
      qobject_cast<QComboBox *>(widget)->setCurrentIndex(static_cast<int>(
          settings::ProxyKindNamed(textValue().toStdString()).value_or(platform::ProxyKind::Http)));
      break;
  }
}

// Reads every widget back whatever it was filled from; each combo-box kind stores its shown text,
// so Language stores a pack caption and Encoding a shown encoding name.
void TfrmOptionsN::SaveControl(const OptionControl &control) {
  QWidget *widget = Control(control);
  presenter::SettingValue value;
  switch (control.Kind) {
    case ControlKind::Check:
      value = qobject_cast<QCheckBox *>(widget)->isChecked();
      break;
    case ControlKind::Number:
      // The spin box value is clamped again to the control's table range before it is stored.
      value = presenter::ClampToControl(control, qobject_cast<QSpinBox *>(widget)->value());
      break;
    case ControlKind::Text:
    case ControlKind::Password:
      value = qobject_cast<QLineEdit *>(widget)->text().toStdString();
      break;
    case ControlKind::Browser:
    case ControlKind::Language:
    case ControlKind::Encoding:
    case ControlKind::Identify:
      value = qobject_cast<QComboBox *>(widget)->currentText().toStdString();
      break;
    case ControlKind::Font:
      value = qobject_cast<QFontComboBox *>(widget)->currentFont().family().toStdString();
      break;
    case ControlKind::Charset:
      value = presenter::CharsetValueAt(qobject_cast<QComboBox *>(widget)->currentIndex());
      break;
    case ControlKind::Colour:
      value = std::int32_t{StoredFromColour(qobject_cast<TColourButton *>(widget)->Colour())};
      break;
    case ControlKind::PauseMode:
      // A box with no selection reports -1, which is stored as 0.
      value = std::int32_t{std::max(0, qobject_cast<QComboBox *>(widget)->currentIndex())};
      break;
    case ControlKind::ProxyType:
      value = std::string(settings::ProxyKindName(
          qobject_cast<QComboBox *>(widget)->currentIndex() == 1 ? platform::ProxyKind::Socks5h
                                                                 : platform::ProxyKind::Http));
      break;
  }
  presenter::SetSetting(FSettings, control.Setting, value);
}

void TfrmOptionsN::Save() {
  // The edits go to a copy first: a store that refuses them leaves memory as it was too.
  const settings::tDefaultsList before = FSettings;
  for (const OptionControl &control : presenter::OptionControls()) SaveControl(control);
  // On a failed write the whole settings object is put back from the copy, so no half-saved edit
  // stays in memory.
  if (!FSettings.Save(FStore)) {
    FSettings = before;
    QMessageBox::warning(this, windowTitle(), Q(FLang.MessageText(lang::kMsgSettingsNotWritten)));
    return;
  }
  // The dialog closes with OK only after a successful write; on failure it stays open for another
  // try or Close.
  accept();
}

void TfrmOptionsN::LanguageSelected() {
  // With no pack selected the presenter gets an empty name rather than stale text.
  const QString selected =
      ui->cbxLanguages->currentIndex() >= 0 ? ui->cbxLanguages->currentText() : QString();
  const presenter::LanguageView view =
      presenter::LanguageChanged(FLang, selected.toStdString(), FSettings.LanguageEncoding);
  ui->cbxEncoding->setVisible(view.ShowEncoding);
  ui->lblEncoding->setVisible(view.ShowEncoding);
  // While the encoding box is hidden its previous entries are left as they were.
  if (!view.ShowEncoding) return;
  ui->cbxEncoding->clear();
  for (const std::string &name : view.Encodings) ui->cbxEncoding->addItem(Q(name));
  ui->cbxEncoding->setCurrentIndex(view.EncodingIndex);
  // The presenter may leave the charset alone, in which case the user's choice stays.
  if (view.CharsetIndex) ui->cbxLanguageCharset->setCurrentIndex(*view.CharsetIndex);
}

void TfrmOptionsN::ApplyProxyRule() {
  // Runs on each edit of the proxy host and user fields, and from Fill and DetectProxy, so which
  // proxy fields are enabled always follows the current text.
  const presenter::ProxyView view = presenter::ProxyRule(ui->edtProxy->text().toStdString(),
                                                         ui->edtProxyUser->text().toStdString());
  ui->sePort->setEnabled(view.Port);
  ui->lblPort->setEnabled(view.Port);
  ui->cbxProxyType->setEnabled(view.Port);
  ui->lblProxyType->setEnabled(view.Port);
  ui->lblProxyUser->setEnabled(view.User);
  ui->edtProxyUser->setEnabled(view.User);
  ui->aeOverrideProxy->setEnabled(view.Bypass);
  ui->lblOverrideProxy->setEnabled(view.Bypass);
  ui->lblProxyPassword->setEnabled(view.Password);
  ui->edtProxyPassword->setEnabled(view.Password);
}

void TfrmOptionsN::ApplyExtListRule() {
  const bool on = ui->cbxUseExtList->isChecked();
  ui->ccbNewItems->setEnabled(on);
  ui->lblNewItems->setEnabled(on);
  ui->cbxBoldNewItems->setEnabled(on);
}

void TfrmOptionsN::DetectProxy() {
  // DiscoverProxy writes the host, port and bypass list into FSettings itself; copying them into
  // the widgets keeps them, because Save rereads every widget.
  FSettings.DiscoverProxy();
  ui->edtProxy->setText(Q(FSettings.ProxyHost));
  ui->sePort->setValue(FSettings.ProxyPort);
  ui->aeOverrideProxy->setText(Q(FSettings.OverrideProxy));
  ApplyProxyRule();
}

void TfrmOptionsN::ClearHistory() {
  // History is emptied in FSettings at once, not at Save; the button goes off because nothing is
  // left to clear.
  FSettings.History.clear();
  ui->btnClearHistory->setEnabled(false);
}

void TfrmOptionsN::FillFiles() {
  // Guards FileChecked while items are cleared and built, so setting their boxes is not taken as a
  // user's switch.
  FIgnoreChecks = true;
  ui->lvSDFS->clear();
  // The site list is cleared too, since no file is selected after the rebuild.
  ui->lvServers->clear();
  for (const auto &sdf : FEngines.SDFList.Items) {
    // Files with no engines are left out, so every listed file has sites to show.
    if (sdf->Engines.empty()) continue;
    // The item text is the file's Id, which FileChecked and FillSites use to find the file again.
    auto *item = new QListWidgetItem(Q(sdf->Id));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(sdf->Enabled ? Qt::Checked : Qt::Unchecked);
    item->setToolTip(Lines(sdf->Description));
    ui->lvSDFS->addItem(item);
  }
  FIgnoreChecks = false;
}

void TfrmOptionsN::FillSites() {
  FIgnoreChecks = true;
  ui->lvServers->clear();
  const QList<QListWidgetItem *> selected = ui->lvSDFS->selectedItems();
  // Only the first selected file is shown; a name FindSDF does not find leaves the site list
  // empty.
  if (!selected.isEmpty())
    if (core::TSDFInfo *sdf = FEngines.FindSDF(selected.front()->text().toStdString()))
      for (const auto &engine : sdf->Engines) {
        auto *item = new QListWidgetItem(Q(engine->Caption));
        // A broken or resting site is marked over its picture, and its tip says why first.
        const presenter::SiteHealthMark mark =
            presenter::MarkOf(FEngines, *engine, FLang, core::health::UnixNow());
        const QIcon picture =
            engine->ImageIndex >= 0 ? pictures::ToolPicture(engine->ImageIndex) : QIcon();
        item->setIcon(pictures::WithHealthMark(
            picture, mark.Mark == presenter::SiteMark::Broken   ? pictures::HealthMark::Broken
                     : mark.Mark == presenter::SiteMark::Paused ? pictures::HealthMark::Paused
                                                                : pictures::HealthMark::None));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(core::TEngineList::IsEnabled(*engine) ? Qt::Checked : Qt::Unchecked);
        item->setData(kEngineKeyRole, Q(core::TEngineList::EngineKey(*engine)));
        const QString description = Lines(engine->Description);
        // The health tip comes first, then a blank line, then the description: a tip of "Resting"
        // and a description "Finds news" give "Resting\n\nFinds news"; without a description only
        // the tip is used, and without a tip only the description.
        item->setToolTip(mark.Tip.empty()
                             ? description
                             : Q(mark.Tip) + (description.isEmpty()
                                                  ? QString()
                                                  : QStringLiteral("\n\n") + description));
        ui->lvServers->addItem(item);
      }
  FIgnoreChecks = false;
}

void TfrmOptionsN::FileChecked(QListWidgetItem *item) {
  if (FIgnoreChecks) return;
  core::TSDFInfo *sdf = FEngines.FindSDF(item->text().toStdString());
  if (!sdf) return;
  const bool on = item->checkState() == Qt::Checked;
  // An item change that leaves the check state as stored, such as a text edit, is ignored.
  if (on == sdf->Enabled) return;
  FEngines.SetSdfEnabled(*sdf, on);
  // The sites shown may read differently through IsEnabled once their file is switched, so their
  // boxes are read again.
  ShowSiteChecks();
}

void TfrmOptionsN::SiteChecked(QListWidgetItem *item) {
  if (FIgnoreChecks) return;
  // The listed sites belong to the first selected file, whose check state decides whether a site
  // may be switched on.
  const QList<QListWidgetItem *> files = ui->lvSDFS->selectedItems();
  if (files.isEmpty()) return;
  core::TEngine *engine = FEngines.FindEngine(item->data(kEngineKeyRole).toString().toStdString());
  if (!engine) return;
  const bool on = item->checkState() == Qt::Checked;
  // An item change that matches the engine's current state is ignored.
  if (on == core::TEngineList::IsEnabled(*engine)) return;
  if (files.front()->checkState() == Qt::Checked) {
    FEngines.SetEngineEnabled(*engine, on);
  } else {
    // A site of a switched-off file cannot be switched on.
    FIgnoreChecks = true;
    item->setCheckState(Qt::Unchecked);
    FIgnoreChecks = false;
  }
}

void TfrmOptionsN::ShowSiteChecks() {
  FIgnoreChecks = true;
  for (int i = 0; i < ui->lvServers->count(); ++i) {
    QListWidgetItem *item = ui->lvServers->item(i);
    const core::TEngine *engine =
        FEngines.FindEngine(item->data(kEngineKeyRole).toString().toStdString());
    // A site whose key no longer finds an engine keeps the box it had.
    if (engine)
      item->setCheckState(core::TEngineList::IsEnabled(*engine) ? Qt::Checked : Qt::Unchecked);
  }
  FIgnoreChecks = false;
}

}  // namespace trawler::ui
