// The options dialog opened from the main window: every control loads its setting and Save
// writes it, Close discards, the fallbacks of the lists, the proxy fields, the language and
// its character set, the history cleared from the dialog, the pages the drop-down opens, the
// drop-down's switches, the Language menu, and the SDF page's switches reaching the next
// search against the site simulator.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "core/engine_list.h"
#include "core/health/search_health.h"
#include "platform/registry.h"
#include "presenter/options/charset_table.h"
#include "presenter/options/option_controls.h"
#include "sitesim/sim_pages.h"
#include "sitesim/site_simulator.h"
#include "support/settings/defaults_list.h"
#include "support/settings/defaults_table.h"
#include "testlib/menu_path.h"
#include "testlib/profile_settings.h"
#include "testlib/window_context.h"
#include "ui/main/asker.h"
#include "ui/main/main_window.h"
#include "ui/options/colour_button.h"
#include "ui/options/options_dialog.h"

using namespace trawler;
using presenter::ControlKind;
using presenter::OptionControl;

namespace {

constexpr int kSearchTimeoutMs = 30000;

void WriteFile(const std::filesystem::path &file, const std::string &text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The sites a search asked, by their ids.
QStringList AskedSites(const sitesim::SiteSimulator &sim) {
  // A std::set both drops repeats, since one site gets many requests in a search, and sorts the
  // ids, so the result can be compared with a fixed list such as {"s01", "s02", "s03", "s04"}
  // whatever order the requests came in.
  std::set<std::string> ids;
  for (const sitesim::RecordedRequest &request : sim.requestsTo("/site/")) {
    // Six is the length of "/site/", so this relies on each recorded target starting with that
    // prefix; for a target like "/site/s02/search?q=x", rest is "s02/search?q=x" and the id kept
    // is "s02". A rest with no further slash makes find return npos, and the whole rest is taken
    // as the id.
    const std::string rest = request.target.substr(6);
    ids.insert(rest.substr(0, rest.find('/')));
  }
  QStringList list;
  for (const std::string &id : ids) list << QString::fromStdString(id);
  return list;
}

}  // namespace

// Drives a real main window against one site simulator. The simulator, the site folder and the
// language data folder last for the whole case. The profile folder, and with it every stored
// setting, is made anew for each test, and the window is rebuilt by each test that calls
// OpenWindow.
class OptionsDialogTest : public QObject {
  Q_OBJECT

  std::unique_ptr<sitesim::SiteSimulator> FSim;
  // FSites holds the two .sdf files written once in initTestCase; FData becomes XDG_DATA_HOME, so
  // the language packs written there are the ones the window lists.
  QTemporaryDir FSites, FData;
  // Held by pointer so init can replace it with an empty folder before each test, and cleanup can
  // delete it after the window is gone.
  std::unique_ptr<QTemporaryDir> FProfile;
  // Handed to each window as its Questions; init clears its recorded answers and questions and
  // sets the default reply, so one test's dialogs do not answer another's.
  ui::ScriptedAsker FAsker;
  std::unique_ptr<ui::TfrmMain> FWindow;

  // Edits the profile's stored settings directly, not through the window; tests call it before
  // OpenWindow so the window loads the changed values at start. A failed QVERIFY here returns only
  // from this helper.
  void WriteSettings(const std::function<void(settings::tDefaultsList &)> &change) {
    QVERIFY(testsupport::ChangeProfileSettings(FProfile->path().toStdString(), change));
  }

  // Loads a fresh settings list from the profile's registry store rather than reading
  // FWindow->Settings(). This lets a test tell a value that was written to disk from one that only
  // changed in memory, as in the Close, autodetect and drop-down tests.
  settings::tDefaultsList Stored() {
    platform::RegistryStore store(FProfile->path().toStdString());
    settings::tDefaultsList values;
    values.Load(store);
    return values;
  }

  // The window gets this test's profile and the shared site folder; LocalSites is set on the
  // options. Readiness is judged by the Search action becoming enabled, and every test waits for
  // that before touching the window.
  void OpenWindow() {
    context::ContextOptions where;
    ui::MainWindowOptions options;
    where.ProfileDir = FProfile->path().toStdString();
    where.SitesDir = FSites.path().toStdString();
    options.Questions = &FAsker;
    options.LocalSites = true;
    // Assigning a new window destroys any earlier one held in FWindow.
    FWindow = std::make_unique<ui::TfrmMain>(testlib::WindowContext(where), options);
    FWindow->show();
    Activate(FWindow.get());
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
  }

  // Only warns when activation fails, since some window managers refuse it; later focus and key
  // checks then report the failure more precisely.
  static void Activate(QWidget *window) {
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) qWarning("the window did not become active");
  }

  // Runs `body` on the options dialog once it is shown modally; `open` opens it (and returns
  // when it has closed). The body ends by pressing Save or Close.
  void WithDialog(const std::function<void()> &open,
                  const std::function<void(ui::TfrmOptionsN &)> &body) {
    // ran lives on this stack frame and is captured by reference. That is valid because open()
    // does not return until the modal dialog has closed, so the timer fires inside the dialog's
    // own event loop, while this frame still exists.
    bool ran = false;
    auto *poll = new QTimer(this);
    // The body runs only once the dialog exists, is shown and is the active modal widget, meaning
    // the modal loop has started. The timer is then stopped and scheduled for deletion, so the
    // body runs exactly once per call.
    connect(poll, &QTimer::timeout, this, [this, poll, body, &ran] {
      auto *dialog = FWindow->OptionsDialog();
      if (!dialog || !dialog->isVisible() || QApplication::activeModalWidget() != dialog) return;
      poll->stop();
      poll->deleteLater();
      Activate(dialog);
      ran = true;
      body(*dialog);
      // When the body did not press Save or Close, Close is clicked for it so that open() can
      // return. This includes a body left early by a failing QCOMPARE, which returns only from the
      // lambda; without this click the modal loop would wait for ever.
      if (dialog->isVisible())
        QTest::mouseClick(Child<QPushButton>(*dialog, "btnClose"), Qt::LeftButton);
    });
    // Polls every 20 ms. The timer must be started before open(), because open() blocks inside the
    // modal loop until the dialog closes.
    poll->start(20);
    open();
    // ran stays false when the dialog never became the active modal widget while open() ran, for
    // example when the click missed the button.
    QVERIFY(ran);
    // The dialog object survives closing and is only hidden. The language-menu test relies on
    // this, because it retitles the existing dialog.
    QVERIFY(!FWindow->OptionsDialog()->isVisible());
    // Gives the main window activation back, so that the keys and clicks of the next step reach it
    // and not the hidden dialog.
    Activate(FWindow.get());
  }

  // The dialog opened by a click on the Options toolbar button.
  void WithOptions(const std::function<void(ui::TfrmOptionsN &)> &body) {
    WithDialog(
        [this] {
          auto *bar = FWindow->findChild<QToolBar *>("tbMain");
          QWidget *button = bar->widgetForAction(FWindow->Actions().aOptions);
          QVERIFY(button && button->isVisible());
          // Clicks 8 pixels from the button's left edge at mid height, rather than at its centre.
          QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        },
        body);
  }

  // qFatal ends the whole run at once when a widget name is not found, so a renamed control fails
  // loudly instead of dereferencing null.
  template <typename T>
  static T *Child(QWidget &parent, const char *name) {
    T *child = parent.findChild<T *>(name);
    if (!child) qFatal("no child %s", name);
    return child;
  }
  // Overload for the OptionControl tables, whose names are string_views; it copies into a
  // std::string to get the terminating null that findChild's char pointer needs.
  template <typename T>
  static T *Child(QWidget &parent, std::string_view name) {
    return Child<T>(parent, std::string(name).c_str());
  }

  // Waits, for up to qWaitFor's default of five seconds, until the widget really holds the
  // application focus, because key clicks are sent to the widget. It returns the widget, so a call
  // can feed QTest::keyClick directly.
  static QWidget *Focus(QWidget *widget) {
    widget->setFocus();
    if (!QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; }))
      qWarning("%s did not take the focus", qPrintable(widget->objectName()));
    return widget;
  }

  // A click on a check box's square (the box itself spans the page).
  static void ClickCheck(QCheckBox *box) {
    // QCheckBox reacts only to clicks on its indicator and label. The box is as wide as the page,
    // so a centre click could land on empty space; 8 pixels in hits the square. The before/after
    // compare only warns, and the caller's own check fails the test.
    const bool before = box->isChecked();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    if (box->isChecked() == before) qWarning("%s did not change", qPrintable(box->objectName()));
  }

  // Makes current the tab whose page contains the control, so the control can be shown, focused
  // and clicked. A control on no page leaves the tab unchanged.
  static void ShowPageOf(ui::TfrmOptionsN &dialog, QWidget *control) {
    auto *pages = Child<QTabWidget>(dialog, "pc");
    for (int i = 0; i < pages->count(); ++i)
      if (pages->widget(i)->isAncestorOf(control)) pages->setCurrentIndex(i);
  }

  // Passes the main window along, so the menu walk in testlib runs against it.
  void ClickMenuPath(QMenu *root, const QList<QAction *> &path) {
    testlib::ClickMenuPath(FWindow.get(), root, path);
  }

  // An entry matches either by its own object name or, for a submenu entry, by the name of the
  // submenu it opens. Returns null when nothing matches.
  QAction *MenuEntry(QMenu *menu, const QString &name) {
    for (QAction *action : menu->actions())
      if (action->objectName() == name || (action->menu() && action->menu()->objectName() == name))
        return action;
    return nullptr;
  }

  // A value of the control's kind different from the defaults.
  static presenter::SettingValue Edited(const OptionControl &control, ui::TfrmOptionsN &dialog) {
    switch (control.Kind) {
      case ControlKind::Check:
        return !Child<QCheckBox>(dialog, control.Control)->isChecked();
      case ControlKind::Number: {
        const int now = Child<QSpinBox>(dialog, control.Control)->value();
        return std::int32_t{now == control.Max ? control.Min : control.Max - 1};
      }
      case ControlKind::Text:
      case ControlKind::Password:
        // Prefixing the setting's own name makes each text field's value distinct, so two fields
        // saved into each other's setting would not match.
        return std::string("edited.") + std::string(control.Setting);
      case ControlKind::Charset:
        return std::int32_t{238};
      case ControlKind::Colour:
        return std::int32_t{0x123456};
      case ControlKind::PauseMode:
        return std::int32_t{2};
      case ControlKind::Identify:
        // The last entry of the user-agent list, which differs from the default one the comment
        // names.
        return std::string(presenter::UserAgents().back());  // a browser's, not the default
      case ControlKind::ProxyType:
        return std::string("socks5h");
      case ControlKind::Font: {
        // A family other than the one shown: which fonts a machine has decides the list.
        auto *box = Child<QFontComboBox>(dialog, control.Control);
        // Takes the first family whose name differs from the one shown. Only when every entry
        // matches does it fall back to item 0.
        for (int i = 0; i < box->count(); ++i)
          if (box->itemText(i) != box->currentText()) return box->itemText(i).toStdString();
        return box->itemText(0).toStdString();
      }
      case ControlKind::Browser:
        return Child<QComboBox>(dialog, control.Control)->itemText(0).toStdString();
      case ControlKind::Language:
        return std::string("Deutsch (test)");
      case ControlKind::Encoding:
        return std::string("<none>");
    }
    // Reached only for a kind the switch does not list; it returns a value-initialised variant.
    return {};
  }

  // Puts a value into the control the way its widget holds it.
  static void SetControl(const OptionControl &control, ui::TfrmOptionsN &dialog,
                         const presenter::SettingValue &value) {
    // text() is only called in cases whose value holds a std::string; std::get would throw
    // bad_variant_access on any other alternative.
    QWidget *widget = Child<QWidget>(dialog, control.Control);
    const auto text = [&] { return QString::fromStdString(std::get<std::string>(value)); };
    switch (control.Kind) {
      case ControlKind::Check:
        qobject_cast<QCheckBox *>(widget)->setChecked(std::get<bool>(value));
        break;
      case ControlKind::Number:
        qobject_cast<QSpinBox *>(widget)->setValue(std::get<std::int32_t>(value));
        break;
      case ControlKind::Text:
      case ControlKind::Password:
        qobject_cast<QLineEdit *>(widget)->setText(text());
        break;
      case ControlKind::Charset:
        qobject_cast<QComboBox *>(widget)->setCurrentIndex(
            presenter::CharsetIndexOf(std::get<std::int32_t>(value)));
        break;
      case ControlKind::Colour:
        qobject_cast<ui::TColourButton *>(widget)->SetColour(
            ui::ColourFromStored(std::get<std::int32_t>(value)));
        break;
      case ControlKind::PauseMode:
        qobject_cast<QComboBox *>(widget)->setCurrentIndex(std::get<std::int32_t>(value));
        break;
      case ControlKind::ProxyType:
        // The bool from the comparison becomes the index: "socks5h" selects item 1, and any other
        // text selects item 0. The verification in everyControlSavesItsSettingAndShowsItAgain uses
        // the same mapping.
        qobject_cast<QComboBox *>(widget)->setCurrentIndex(std::get<std::string>(value) ==
                                                           "socks5h");
        break;
      default:
        // Covers the combo kinds chosen by text: Identify, Font, Browser, Language and Encoding.
        // QFontComboBox derives from QComboBox, so the cast holds for fonts too.
        qobject_cast<QComboBox *>(widget)->setCurrentText(text());
        break;
    }
  }

 private slots:
  // XDG_DATA_HOME must be set before any window starts, so that the packs written under
  // FData/trawler/languages are found. The Russian test pack also carries a codepage and one
  // TRANSLIT format; the German one has only a caption. Later checks expect "Iskat" on the Search
  // action and "Nastrojki" as the dialog's title from these interface files.
  void initTestCase() {
    // Language packs come from the user's data folder.
    qputenv("XDG_DATA_HOME", FData.path().toUtf8());
    const std::filesystem::path packs =
        std::filesystem::path(FData.path().toStdString()) / "trawler" / "languages";
    WriteFile(packs / "rutest" / ".description",
              "<language><caption>Russian (test)</caption><codepage>204</codepage><formats>"
              "<format><name>TRANSLIT</name></format></formats></language>");
    WriteFile(packs / "rutest" / "interface", "142=Iskat\n265=Nastrojki\n");
    WriteFile(packs / "detest" / ".description",
              "<language><caption>Deutsch (test)</caption></language>");
    WriteFile(packs / "detest" / "interface", "142=Suchen\n");

    // Two site files over one simulator: "sitesim" with Alpha and Bravo, "second" with
    // Charlie and Delta.
    FSim = std::make_unique<sitesim::SiteSimulator>(sitesim::DemoSites(4));
    // start() must return nonzero for the simulator to count as running; its baseUrl() is written
    // into both site files.
    QVERIFY(FSim->start() != 0);
    const auto &sites = FSim->sites();
    const std::filesystem::path dir = FSites.path().toStdString();
    WriteFile(dir / "a.sdf", sitesim::SiteFileText({sites[0], sites[1]}, FSim->baseUrl()));
    std::string second = sitesim::SiteFileText({sites[2], sites[3]}, FSim->baseUrl());
    // Ten is the length of "id=sitesim". Renaming the id gives the second file an identity of its
    // own, so the SDF page lists two files, the second shown as "second". If the text were absent,
    // find would return npos and replace would throw std::out_of_range.
    second.replace(second.find("id=sitesim"), 10, "id=second");
    WriteFile(dir / "b.sdf", second);
  }

  // The profile is made first, because WriteSettings writes into it. ShowAtStartup off keeps the
  // dialog from opening with the window, and EndSearchNotify off avoids a question after each
  // search.
  void init() {
    FProfile = std::make_unique<QTemporaryDir>();
    FAsker.Answers.clear();
    FAsker.Asked.clear();
    FAsker.Default = QMessageBox::No;  // unsaved results are not saved
    // A profile that does not open the dialog by itself and asks nothing at the end.
    WriteSettings([](settings::tDefaultsList &s) {
      s.ShowAtStartup = false;
      s.EndSearchNotify = false;
    });
  }

  // The window is destroyed before its profile folder is deleted.
  void cleanup() {
    FWindow.reset();
    FProfile.reset();
  }

  void cleanupTestCase() { FSim->stop(); }

  void everyControlSavesItsSettingAndShowsItAgain() {
    // Sets every control except Encoding, saves, and checks each value both on disk and in a
    // second opening of the dialog. Saving and loading must agree for every kind of control.
    OpenWindow();
    std::vector<std::pair<const OptionControl *, presenter::SettingValue>> edits;
    WithOptions([&](ui::TfrmOptionsN &dialog) {
      for (const OptionControl &control : presenter::OptionControls()) {
        if (control.Kind == ControlKind::Encoding) continue;  // follows the language
        const presenter::SettingValue value = Edited(control, dialog);
        SetControl(control, dialog, value);
        edits.emplace_back(&control, value);
      }
      QTest::mouseClick(Child<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
    });
    const settings::tDefaultsList stored = Stored();
    // SettingValue equality needs the same variant alternative as well as the same value, which is
    // why Edited builds std::int32_t explicitly.
    for (const auto &[control, value] : edits)
      QVERIFY2(presenter::GetSetting(stored, control->Setting) == value,
               std::string(control->Setting).c_str());
    // Opened again, every control shows what was saved.
    WithOptions([&](ui::TfrmOptionsN &dialog) {
      for (const auto &[control, value] : edits) {
        const OptionControl &c = *control;
        QWidget *widget = Child<QWidget>(dialog, c.Control);
        bool same = false;
        // Reads each widget back the way SetControl wrote it. Charset maps the code to an index,
        // PauseMode is the index itself, ProxyType is 1 for "socks5h", and the other combos
        // compare by text.
        switch (c.Kind) {
          case ControlKind::Check:
            same = qobject_cast<QCheckBox *>(widget)->isChecked() == std::get<bool>(value);
            break;
          case ControlKind::Number:
            same = qobject_cast<QSpinBox *>(widget)->value() == std::get<std::int32_t>(value);
            break;
          case ControlKind::Text:
          case ControlKind::Password:
            same = qobject_cast<QLineEdit *>(widget)->text().toStdString() ==
                   std::get<std::string>(value);
            break;
          case ControlKind::Colour:
            same = ui::StoredFromColour(qobject_cast<ui::TColourButton *>(widget)->Colour()) ==
                   std::get<std::int32_t>(value);
            break;
          case ControlKind::ProxyType:
            same = qobject_cast<QComboBox *>(widget)->currentIndex() ==
                   (std::get<std::string>(value) == "socks5h" ? 1 : 0);
            break;
          case ControlKind::Charset:
          case ControlKind::PauseMode:
            same = qobject_cast<QComboBox *>(widget)->currentIndex() ==
                   (c.Kind == ControlKind::Charset
                        ? presenter::CharsetIndexOf(std::get<std::int32_t>(value))
                        : std::get<std::int32_t>(value));
            break;
          default:
            same = qobject_cast<QComboBox *>(widget)->currentText().toStdString() ==
                   std::get<std::string>(value);
        }
        QVERIFY2(same, std::string(c.Control).c_str());
      }
    });
  }

  void closeDiscardsTheEdits() {
    // The edits are reverted on Close: the window's settings and the stored value must both keep
    // what they had before the dialog opened.
    OpenWindow();
    const int hits = FWindow->Settings().HitsPerEngine;
    const bool grid = FWindow->Settings().GridLines;
    WithOptions([&](ui::TfrmOptionsN &dialog) {
      auto *gridLines = Child<QCheckBox>(dialog, "cbxGridLines");
      ShowPageOf(dialog, gridLines);
      ClickCheck(gridLines);
      QCOMPARE(gridLines->isChecked(), !grid);
      auto *spin = Child<QSpinBox>(dialog, "seMaxPerEngine");
      ShowPageOf(dialog, spin);
      QTest::keyClick(Focus(spin), Qt::Key_Up);  // one step of 25
      // Per the existing note, one Up press on seMaxPerEngine moves the value by 25: from 100,
      // say, to 125.
      QCOMPARE(spin->value(), hits + 25);
      QTest::mouseClick(Child<QPushButton>(dialog, "btnClose"), Qt::LeftButton);
    });
    QCOMPARE(FWindow->Settings().HitsPerEngine, hits);
    QCOMPARE(FWindow->Settings().GridLines, grid);
    QCOMPARE(Stored().HitsPerEngine, hits);
  }

  void unknownStoredValuesShowTheirFallbackAndSaveIt() {
    // Both values are unknown to the dialog's lists: the user agent is not in the list, and 5 is
    // not a known charset code.
    WriteSettings([](settings::tDefaultsList &s) {
      s.IdentifyAs = "curl/8.0";
      s.LanguageCharset = 5;
    });
    OpenWindow();
    WithOptions([](ui::TfrmOptionsN &dialog) {
      // An unknown user agent is shown as the default one, and the unknown charset as "DEFAULT".
      // Saving then writes those fallbacks, which read back as DefaultUserAgent() and 1.
      QCOMPARE(Child<QComboBox>(dialog, "cbxIdentify")->currentText(),
               QString::fromStdString(std::string(settings::DefaultUserAgent())));
      QCOMPARE(Child<QComboBox>(dialog, "cbxLanguageCharset")->currentText(),
               QStringLiteral("DEFAULT"));
      QTest::keyClick(Focus(Child<QPushButton>(dialog, "btnSave")), Qt::Key_Space);
    });
    QCOMPARE(Stored().IdentifyAs, std::string(settings::DefaultUserAgent()));
    QCOMPARE(Stored().LanguageCharset, 1);
  }

  void proxyFieldsNeedAHostAndThePasswordAUser() {
    // Until a host is typed, the port, user, password and bypass fields stay disabled. A host
    // enables all of them except the password, which needs a user too.
    OpenWindow();
    WithOptions([](ui::TfrmOptionsN &dialog) {
      auto *host = Child<QLineEdit>(dialog, "edtProxy");
      auto *user = Child<QLineEdit>(dialog, "edtProxyUser");
      auto *port = Child<QSpinBox>(dialog, "sePort");
      auto *password = Child<QLineEdit>(dialog, "edtProxyPassword");
      auto *bypass = Child<QLineEdit>(dialog, "aeOverrideProxy");
      ShowPageOf(dialog, host);
      QCOMPARE(host->text(), QString());
      for (QWidget *w : {static_cast<QWidget *>(port), static_cast<QWidget *>(user),
                         static_cast<QWidget *>(password), static_cast<QWidget *>(bypass)})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
      QTest::keyClicks(Focus(host), "proxy.example");
      QVERIFY(port->isEnabled() && user->isEnabled() && bypass->isEnabled());
      QVERIFY(!password->isEnabled());
      QTest::keyClicks(Focus(user), "bob");
      QVERIFY(password->isEnabled());
      // Three Backspace presses erase "bob", and an empty user disables the password field again.
      QTest::keyClick(Focus(user), Qt::Key_Backspace);
      QTest::keyClick(user, Qt::Key_Backspace);
      QTest::keyClick(user, Qt::Key_Backspace);
      QVERIFY(!password->isEnabled());
    });
  }

  void aSocksProxyIsChosenByKeysAndStoredWithItsType() {
    OpenWindow();
    WithOptions([](ui::TfrmOptionsN &dialog) {
      auto *type = Child<QComboBox>(dialog, "cbxProxyType");
      auto *host = Child<QLineEdit>(dialog, "edtProxy");
      ShowPageOf(dialog, type);
      // Index 0 is HTTP, 1 is SOCKS5. The type box stays disabled until a host is typed, so the
      // Down key is only sent after the host.
      QCOMPARE(type->currentIndex(), 0);  // a profile without a type has an HTTP proxy
      QVERIFY(!type->isEnabled());        // no host, no proxy to choose a type for
      QTest::keyClicks(Focus(host), "127.0.0.1");
      QVERIFY(type->isEnabled());
      QTest::keyClick(Focus(type), Qt::Key_Down);
      QCOMPARE(type->currentIndex(), 1);
      auto *port = Child<QSpinBox>(dialog, "sePort");
      // Ctrl+A selects the spin box's text, so the typed 9050 replaces the old port instead of
      // being appended to it.
      QTest::keyClick(Focus(port), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(port, "9050");
      QTest::keyClick(Focus(Child<QPushButton>(dialog, "btnSave")), Qt::Key_Space);
    });
    const settings::tDefaultsList stored = Stored();
    // The type is stored as the text "socks5h"; Proxy() turns the stored fields into a kind, host
    // and port.
    QCOMPARE(stored.ProxyType, std::string("socks5h"));
    QCOMPARE(stored.Proxy().Kind, platform::ProxyKind::Socks5h);
    QCOMPARE(stored.Proxy().Host, std::string("127.0.0.1"));
    QCOMPARE(stored.Proxy().PortToUse(), 9050);
    // The window's settings, which its searches, link checks and updates take, hold it too.
    QCOMPARE(FWindow->Settings().Proxy().Kind, platform::ProxyKind::Socks5h);
    // Opened again, the dialog shows the SOCKS5 proxy.
    WithOptions([](ui::TfrmOptionsN &dialog) {
      QCOMPARE(Child<QComboBox>(dialog, "cbxProxyType")->currentIndex(), 1);
      QVERIFY(Child<QComboBox>(dialog, "cbxProxyType")->isEnabled());
    });
  }

  void autodetectFillsTheProxyAndTheColourFollowsTheExtendedList() {
    OpenWindow();
    qputenv("http_proxy", "http://proxy.example:3128/");
    qputenv("no_proxy", "localhost,.example.org");
    WithOptions([](ui::TfrmOptionsN &dialog) {
      auto *detect = Child<QPushButton>(dialog, "btnProxyDetect");
      ShowPageOf(dialog, detect);
      QTest::mouseClick(detect, Qt::LeftButton);
      QCOMPARE(Child<QLineEdit>(dialog, "edtProxy")->text(), QStringLiteral("proxy.example"));
      QCOMPARE(Child<QSpinBox>(dialog, "sePort")->value(), 3128);
      QVERIFY(Child<QLineEdit>(dialog, "aeOverrideProxy")->text().contains("localhost"));
      QVERIFY(Child<QSpinBox>(dialog, "sePort")->isEnabled());

      // The extended list is on by default. Switching it off disables the new-item colour, its
      // label and the bold switch.
      auto *extended = Child<QCheckBox>(dialog, "cbxUseExtList");
      ShowPageOf(dialog, extended);
      QVERIFY(extended->isChecked());
      QVERIFY(Child<QWidget>(dialog, "ccbNewItems")->isEnabled());
      ClickCheck(extended);
      QVERIFY(!extended->isChecked());
      QVERIFY(!Child<QWidget>(dialog, "ccbNewItems")->isEnabled());
      QVERIFY(!Child<QWidget>(dialog, "lblNewItems")->isEnabled());
      QVERIFY(!Child<QWidget>(dialog, "cbxBoldNewItems")->isEnabled());
    });
    // A failing check inside the body only ends the lambda, so these unsets are still reached and
    // the proxy variables do not leak into later tests.
    qunsetenv("http_proxy");
    qunsetenv("no_proxy");
    // Found proxy values are in memory at once (written at the next save), even after Close.
    QCOMPARE(FWindow->Settings().ProxyHost, std::string("proxy.example"));
    QCOMPARE(Stored().ProxyHost, std::string());
  }

  void choosingAPackProposesItsCharsetAndFormats() {
    OpenWindow();
    WithOptions([](ui::TfrmOptionsN &dialog) {
      auto *languages = Child<QComboBox>(dialog, "cbxLanguages");
      ShowPageOf(dialog, languages);
      QCOMPARE(Child<QComboBox>(dialog, "cbxLanguageCharset")->currentText(),
               QStringLiteral("DEFAULT"));
      // The pack is reached with Home and then one Down per index. With the pack at index 2, for
      // example, Home and two Downs select it.
      const int russian = languages->findText("Russian (test)");
      QVERIFY(russian >= 0);
      Focus(languages);
      QTest::keyClick(languages, Qt::Key_Home);
      for (int i = 0; i < russian; ++i) QTest::keyClick(languages, Qt::Key_Down);
      QCOMPARE(languages->currentText(), QStringLiteral("Russian (test)"));
      // Choosing the pack proposes its codepage 204 as the charset, shown as "Cyrillic". The
      // encoding list holds two entries, the second being the pack's one TRANSLIT format.
      QCOMPARE(Child<QComboBox>(dialog, "cbxLanguageCharset")->currentText(),
               QStringLiteral("Cyrillic"));
      auto *encoding = Child<QComboBox>(dialog, "cbxEncoding");
      QVERIFY(encoding->isVisible());
      QCOMPARE(encoding->count(), 2);
      QCOMPARE(encoding->itemText(1), QStringLiteral("TRANSLIT"));
      QTest::mouseClick(Child<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
    });
    QCOMPARE(Stored().LanguageCharset, 204);
    QCOMPARE(Stored().Language, std::string("Russian (test)"));
    // Saved and applied: the window speaks the pack at once.
    QCOMPARE(FWindow->Actions().aSearch->text(), QStringLiteral("Iskat"));
  }

  void clearedHistoryIsGoneFromTheQueryBoxAfterClose() {
    // Two stored history entries give the query box two items when the window opens.
    WriteSettings([](settings::tDefaultsList &s) { s.History = {"red fox", "blue whale"}; });
    OpenWindow();
    auto *query = FWindow->findChild<QComboBox *>("edtQuery");
    QCOMPARE(query->count(), 2);
    WithOptions([](ui::TfrmOptionsN &dialog) {
      auto *clear = Child<QPushButton>(dialog, "btnClearHistory");
      ShowPageOf(dialog, clear);
      QVERIFY(clear->isEnabled());
      QTest::mouseClick(clear, Qt::LeftButton);
      // The button is disabled once there is nothing left to clear. The query box is empty even
      // though the dialog was closed without saving, so clearing acts at once.
      QVERIFY(!clear->isEnabled());
      QTest::mouseClick(Child<QPushButton>(dialog, "btnClose"), Qt::LeftButton);
    });
    QCOMPARE(query->count(), 0);
  }

  void openEntriesChooseThePageAndTheButtonKeepsTheLastOne() {
    OpenWindow();
    QMenu *options = FWindow->OptionsMenu();
    QMenu *security = FWindow->findChild<QMenu *>("pmoSecurity");
    QVERIFY(security);
    // The three openings depend on their order. The Security submenu's entry opens the Security
    // page first; only after that do the drop-down's first entry and the toolbar button reopen the
    // last page shown.
    WithDialog(
        [&] {
          ClickMenuPath(options, {security->menuAction(), security->actions().front()});
        },
        [](ui::TfrmOptionsN &dialog) {
          QCOMPARE(dialog.Page(), presenter::OptionsPage::Security);
        });
    // The drop-down's first entry and the button: the page last shown.
    WithDialog([&] { ClickMenuPath(options, {options->actions().front()}); },
               [](ui::TfrmOptionsN &dialog) {
                 QCOMPARE(dialog.Page(), presenter::OptionsPage::Security);
               });
    WithOptions([](ui::TfrmOptionsN &dialog) {
      QCOMPARE(dialog.Page(), presenter::OptionsPage::Security);
    });
  }

  void dropDownSwitchesChangeTheSettingAtOnce() {
    OpenWindow();
    QMenu *options = FWindow->OptionsMenu();
    QMenu *iface = FWindow->findChild<QMenu *>("pmoInterface");
    // OptionsToggle looks up the drop-down's switch by setting name. Flipping it changes the
    // setting, the check mark and lvExt's grid at once.
    QAction *grid = FWindow->OptionsToggle("GridLines");
    QVERIFY(grid && iface);
    QCOMPARE(grid->isChecked(), FWindow->Settings().GridLines);
    const bool before = FWindow->Settings().GridLines;
    ClickMenuPath(options, {iface->menuAction(), grid});
    QCOMPARE(FWindow->Settings().GridLines, !before);
    QCOMPARE(grid->isChecked(), !before);
    QCOMPARE(FWindow->findChild<QTableView *>("lvExt")->showGrid(), !before);

    QMenu *search = FWindow->findChild<QMenu *>("pmoSearch");
    QMenu *modes = FWindow->findChild<QMenu *>("mPauseMode");
    QVERIFY(search && modes);
    // The third pause-mode entry sets Settings().PauseMode to 2, while the engine list's PauseMode
    // is still pmNone when checked.
    ClickMenuPath(options, {search->menuAction(), modes->menuAction(), modes->actions()[2]});
    QCOMPARE(FWindow->Settings().PauseMode, 2);
    QCOMPARE(FWindow->Engines().PauseMode, core::pmNone);
    QAction *checks = FWindow->OptionsToggle("AutoCheckLinks");
    const int limit = FWindow->Settings().ConnectionsLimit;
    ClickMenuPath(options, {search->menuAction(), checks});
    // With automatic link checks on, the engine list gets one connection less than
    // ConnectionsLimit; with them off, it gets the full limit. Either way the check passes,
    // whichever state the click left.
    QCOMPARE(FWindow->Engines().MaxConnections,
             FWindow->Settings().AutoCheckLinks ? limit - 1 : limit);
    // Memory only until the next save.
    QCOMPARE(Stored().PauseMode, 0);

    // Clear Search History Now empties the query box's list at once.
    auto *query = FWindow->findChild<QComboBox *>("edtQuery");
    // An item is added first, so that an empty box afterwards shows the menu entry had something
    // to clear.
    query->addItem("red fox");
    QMenu *security = FWindow->findChild<QMenu *>("pmoSecurity");
    ClickMenuPath(options, {security->menuAction(), MenuEntry(security, "miClearHistory")});
    QCOMPARE(query->count(), 0);
    QVERIFY(FWindow->Settings().History.empty());
  }

  void languageMenuAppliesThePackToEveryWindowAtOnce() {
    OpenWindow();
    // The dialog exists (so it must follow the language too).
    WithOptions([](ui::TfrmOptionsN &) {});
    QMenu *languages = FWindow->LanguageMenu();
    // Each pack's submenu is named "miPack_" plus the pack's caption; its first entry picks the
    // pack with an empty encoding.
    QMenu *pack = FWindow->findChild<QMenu *>("miPack_Russian (test)");
    QVERIFY(pack);
    QVERIFY(!pack->menuAction()->isChecked());
    ClickMenuPath(FWindow->OptionsMenu(),
                  {languages->menuAction(), pack->menuAction(), pack->actions().front()});
    QCOMPARE(FWindow->Settings().Language, std::string("Russian (test)"));
    QCOMPARE(FWindow->Settings().LanguageEncoding, std::string());
    QCOMPARE(FWindow->Actions().aSearch->text(), QStringLiteral("Iskat"));
    QCOMPARE(FWindow->OptionsDialog()->windowTitle(), QStringLiteral("Nastrojki"));
    // Fetched again after the switch rather than reusing the earlier pointer, so the checks read
    // the menu the window holds now.
    pack = FWindow->findChild<QMenu *>("miPack_Russian (test)");
    QVERIFY(pack->menuAction()->isChecked());
    QVERIFY(pack->actions().front()->isChecked());
    QMenu *german = FWindow->findChild<QMenu *>("miPack_Deutsch (test)");
    ClickMenuPath(FWindow->OptionsMenu(),
                  {languages->menuAction(), german->menuAction(), german->actions().front()});
    QCOMPARE(FWindow->Actions().aSearch->text(), QStringLiteral("Suchen"));
  }

  void limitsEditedDuringASearchWaitForTheNextOne() {
    // Site 0 is made slow (1500 ms per answer) with a single page, so the search is still running
    // while the dialog is used. updateSite changes the running simulator.
    sitesim::SimSite slow = FSim->sites()[0];
    slow.latencyMs = 1500;
    slow.total = slow.hitsPerPage;  // one slow page
    FSim->updateSite(slow);
    OpenWindow();
    auto *query = FWindow->findChild<QComboBox *>("edtQuery");
    query->setEditText("red fox");
    QTest::keyClick(Focus(query), Qt::Key_Return);
    // Checked right after Return, so the search must enter Searching synchronously on the key
    // press.
    QCOMPARE(FWindow->State(), presenter::SearchState::Searching);
    const int perAll = FWindow->Engines().MaxCountPerAll;
    WithOptions([](ui::TfrmOptionsN &dialog) {
      auto *spin = Child<QSpinBox>(dialog, "seMaxPerAll");
      ShowPageOf(dialog, spin);
      QTest::keyClick(Focus(spin), Qt::Key_Up);
      QTest::mouseClick(Child<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
    });
    // One Up press on seMaxPerAll adds 50. The check assumes the window's HitsPerAll equalled the
    // engine list's MaxCountPerAll before the edit.
    QCOMPARE(FWindow->Settings().HitsPerAll, perAll + 50);
    QCOMPARE(FWindow->Engines().MaxCountPerAll, perAll);  // the running search keeps its own
    QCOMPARE(FWindow->State(), presenter::SearchState::Searching);
    const QString status = FWindow->findChild<QLabel *>("sbHint")->text();
    QVERIFY2(status.contains("next search") && status.contains("Maximum links count per all"),
             qPrintable(status));
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
    // The slow site is restored from a fresh DemoSites(4) before the next search, so that search
    // runs at normal speed.
    FSim->updateSite(sitesim::DemoSites(4)[0]);
    QTest::keyClick(Focus(query), Qt::Key_Return);
    QCOMPARE(FWindow->Engines().MaxCountPerAll, perAll + 50);
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
  }

  void switchedOffFileAndSiteAreLeftOutOfTheNextSearch() {
    OpenWindow();
    // A search with Enter in the query box; the sites it asked.
    auto search = [this]() -> QStringList {
      FSim->clearRequests();
      auto *query = FWindow->findChild<QComboBox *>("edtQuery");
      query->setEditText("red fox");
      if (!QTest::qWaitFor([this] { return FWindow->Actions().aSearch->isEnabled(); })) return {};
      QTest::keyClick(Focus(query), Qt::Key_Return);
      if (!QTest::qWaitFor([this] { return FWindow->State() == presenter::SearchState::Idle; },
                           kSearchTimeoutMs))
        return {};
      return AskedSites(*FSim);
    };
    // Ids of the four simulated sites: s01 and s02 come from the first file, s03 and s04 from
    // "second".
    const QStringList all{"s01", "s02", "s03", "s04"};
    QCOMPARE(search(), all);

    WithOptions([](ui::TfrmOptionsN &dialog) {
      auto *files = Child<QListWidget>(dialog, "lvSDFS");
      auto *sites = Child<QListWidget>(dialog, "lvServers");
      ShowPageOf(dialog, files);
      QCOMPARE(files->count(), 2);
      QCOMPARE(files->item(1)->text(), QStringLiteral("second"));
      QVERIFY(files->item(1)->toolTip().contains("Simulated sites"));
      // Selecting a file lists its sites; clicking a check box switches it.
      QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                        files->visualItemRect(files->item(1)).center());
      QCOMPARE(sites->count(), 2);
      QCOMPARE(sites->item(0)->text(), QStringLiteral("Sim Charlie"));
      QCOMPARE(sites->item(0)->checkState(), Qt::Checked);
      // Space on the focused file list switches off the selected file. Its sites are then shown
      // unchecked too, and Space on one of them leaves it unchecked.
      QTest::keyClick(Focus(files), Qt::Key_Space);  // the selected file off
      QCOMPARE(files->item(1)->checkState(), Qt::Unchecked);
      QCOMPARE(sites->item(0)->checkState(), Qt::Unchecked);
      QCOMPARE(sites->item(1)->checkState(), Qt::Unchecked);
      // A site of a switched-off file cannot be switched on.
      sites->setCurrentRow(0);
      QTest::keyClick(Focus(sites), Qt::Key_Space);
      QCOMPARE(sites->item(0)->checkState(), Qt::Unchecked);
      // In the first file, Bravo alone off.
      QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                        files->visualItemRect(files->item(0)).center());
      QCOMPARE(sites->item(1)->text(), QStringLiteral("Sim Bravo"));
      sites->setCurrentRow(1);
      QTest::keyClick(Focus(sites), Qt::Key_Space);
      QCOMPARE(sites->item(1)->checkState(), Qt::Unchecked);
      QTest::mouseClick(Child<QPushButton>(dialog, "btnClose"), Qt::LeftButton);
    });
    // Stored at once, even though the dialog was closed without saving.
    QCOMPARE(search(), QStringList{"s01"});

    WithOptions([](ui::TfrmOptionsN &dialog) {
      auto *files = Child<QListWidget>(dialog, "lvSDFS");
      auto *sites = Child<QListWidget>(dialog, "lvServers");
      QCOMPARE(files->item(1)->checkState(), Qt::Unchecked);
      files->setCurrentRow(1);
      QTest::keyClick(Focus(files), Qt::Key_Space);
      // Switching the file back on shows its sites checked, because only the file was switched
      // off, never the sites themselves.
      QCOMPARE(sites->item(0)->checkState(), Qt::Checked);  // its sites were never off
      files->setCurrentRow(0);
      QCOMPARE(sites->item(1)->checkState(), Qt::Unchecked);
      sites->setCurrentRow(1);
      QTest::keyClick(Focus(sites), Qt::Key_Space);
    });
    QCOMPARE(search(), all);
  }

  // The SDF page marks a resting site and a broken one over their pictures, and their tips
  // say why first; a healthy site has no mark.
  void siteListMarksRestingAndBrokenSites() {
    OpenWindow();
    // Health is written to the store after the window is open. The dialog, opened later, must read
    // it when its site list is filled.
    core::health::SiteHealthStore store(FWindow->Engines().Registry());
    auto keyOf = [this](const char *caption) {
      return core::TEngineList::EngineKey(*FWindow->Engines().FindEngineByCaption(caption));
    };
    core::health::SiteHealth resting, broken;
    // A pause 600 seconds ahead with the Blocked outcome; in the tip it reads as "(access
    // refused)".
    resting.Standing.Pause = {core::health::UnixNow() + 600, core::health::SiteOutcome::Blocked};
    broken.Standing.Broken = true;
    QVERIFY(store.Save(keyOf("Sim Alpha"), resting));
    QVERIFY(store.Save(keyOf("Sim Bravo"), broken));

    WithOptions([](ui::TfrmOptionsN &dialog) {
      auto *files = Child<QListWidget>(dialog, "lvSDFS");
      auto *sites = Child<QListWidget>(dialog, "lvServers");
      ShowPageOf(dialog, files);
      QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                        files->visualItemRect(files->item(0)).center());
      QCOMPARE(sites->item(0)->text(), QStringLiteral("Sim Alpha"));
      // Alpha's tip starts with the pause and names its reason, and Bravo's starts with "broken:
      // ". Both items carry a picture, while Charlie, in the second file, has neither mark.
      QVERIFY2(sites->item(0)->toolTip().startsWith("paused until ") &&
                   sites->item(0)->toolTip().contains("(access refused)"),
               qPrintable(sites->item(0)->toolTip()));
      QVERIFY(!sites->item(0)->icon().isNull());
      QVERIFY2(sites->item(1)->toolTip().startsWith("broken: "),
               qPrintable(sites->item(1)->toolTip()));
      QVERIFY(!sites->item(1)->icon().isNull());
      QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                        files->visualItemRect(files->item(1)).center());
      QCOMPARE(sites->item(0)->text(), QStringLiteral("Sim Charlie"));
      QVERIFY(!sites->item(0)->toolTip().contains("paused") &&
              !sites->item(0)->toolTip().contains("broken"));
      QTest::mouseClick(Child<QPushButton>(dialog, "btnClose"), Qt::LeftButton);
    });
  }
};

// QTEST_MAIN creates the QApplication and runs the private slots in order. The moc include is
// needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
