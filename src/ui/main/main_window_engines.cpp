// The Engines tab's context menu: Play, Pause and Stop of one engine, Repeat last search
// step, Search it anyway (a resting site), Open and Copy of the engine's last request address.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

#include "core/engine_list.h"
#include "core/health/search_health.h"
#include "core/search_session.h"
#include "presenter/main/engine_menu.h"
#include "presenter/main/engine_rows.h"
#include "support/lang/text_numbers.h"
#include "ui/main/main_window.h"
#include "ui_main_window.h"

namespace trawler::ui {

// Builds the Engines tab's context menu once. Each action's object name is both the key
// ShowEnginesMenu looks it up by and the command string EngineCommand receives.
void TfrmMain::CreateEnginesMenu() {
  pmEngines = new QMenu(this);
  pmEngines->setObjectName("pmEngines");
  FEngineGroup = new QActionGroup(this);
  // An entry named "-" becomes a separator. The tag is kept as the action's "tag" property, and
  // the action's text is left empty here.
  const struct {
    const char *name;
    int tag;
    QKeySequence key;
  } entries[] = {{"miEnginePlay", 382, Qt::Key_Insert},
                 {"miEnginePause", 383, {}},
                 {"miEngineStop", 384, Qt::Key_Delete},
                 {"-", 0, {}},
                 {"miEngineRepeat", 373, {}},
                 {"miEngineResume", lang::kTextSearchAnyway, {}},
                 {"-", 0, {}},
                 {"miEngineOpen", 149, Qt::Key_Return},
                 {"miEngineCopy", 150, {}},
                 {"-", 0, {}},
                 {"miEngineProperties", 364, QKeySequence(Qt::ALT | Qt::Key_Return)}};
  for (const auto &entry : entries) {
    if (entry.name[0] == '-') {
      pmEngines->addSeparator();
      continue;
    }
    QAction *action = pmEngines->addAction(QString());
    action->setObjectName(entry.name);
    action->setProperty("tag", entry.tag);
    action->setShortcut(entry.key);
    // WidgetShortcut together with addAction on lvSearch makes Insert, Delete and Return act only
    // while the engine table has focus, not anywhere in the window.
    action->setShortcutContext(Qt::WidgetShortcut);
    ui->lvSearch->addAction(action);
    const QString command = entry.name;
    // Play, Pause and Stop share an exclusive group, so at most one of them shows a check mark.
    if (command == "miEnginePlay" || command == "miEnginePause" || command == "miEngineStop") {
      action->setCheckable(true);
      FEngineGroup->addAction(action);
    }
    connect(action, &QAction::triggered, this, [this, command] { EngineCommand(command); });
  }
  // Double-clicking a row runs the same command as the menu's default entry, Open.
  pmEngines->setDefaultAction(pmEngines->findChild<QAction *>("miEngineOpen"));
  connect(ui->lvSearch, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { ShowEnginesMenu(pos); });
  connect(ui->lvSearch, &QAbstractItemView::doubleClicked, this,
          [this] { EngineCommand(QStringLiteral("miEngineOpen")); });
}

namespace {

// With no current index this gives -1, which ReportAt turns into nullptr.
int SelectedRow(const QTableView *view) {
  const QModelIndex current = view->currentIndex();
  return current.isValid() ? current.row() : -1;
}

const core::EngineReport *ReportAt(core::EngineReports &reports, int row) {
  // Both ends are checked, so a row equal to the report count (row 5 of 5 items) also gives
  // nullptr.
  if (row < 0 || row >= static_cast<int>(reports.Items().size())) return nullptr;
  return &reports.Items()[static_cast<std::size_t>(row)];
}

// A resting site not yet asked for anyway.
bool Resting(const core::EngineReport &report) {
  return report.state == core::EngineState::Skipped && report.pause && !report.resumed;
}

}  // namespace

// With no report at the selected row, Linked is false and the other inputs keep their defaults;
// EngineMenuFor then decides every entry's checked and enabled state.
void TfrmMain::ShowEnginesMenu(const QPoint &pos) {
  const core::EngineReport *report = ReportAt(FSearch->Reports(), SelectedRow(ui->lvSearch));
  core::TEngine *engine = report ? report->engine : nullptr;
  presenter::EngineMenuInputs in;
  in.Linked = engine != nullptr;
  if (engine) {
    in.Picture = presenter::RowOf(*report, FLang, core::health::UnixNow()).Picture;
    in.HasLastUrl = !engine->LastUrl.empty();
    in.CanRepeat = FEngines->CanRepeat(*engine);
    in.Resting = Resting(*report);
  }
  const presenter::EngineMenuState m = presenter::EngineMenuFor(in);
  auto set = [this](const char *name, bool checked, bool enabled) {
    QAction *action = pmEngines->findChild<QAction *>(name);
    action->setChecked(checked);
    action->setEnabled(enabled);
  };
  FEngineGroup->setExclusive(false);  // the group may show none checked
  set("miEnginePlay", m.PlayChecked, m.PlayEnabled);
  set("miEnginePause", m.PauseChecked, m.PauseEnabled);
  set("miEngineStop", m.StopChecked, m.StopEnabled);
  // Exclusivity comes back once the three states are set, so a later click still moves the check
  // between them.
  FEngineGroup->setExclusive(true);
  set("miEngineRepeat", false, m.RepeatEnabled);
  set("miEngineResume", false, m.ResumeEnabled);
  set("miEngineOpen", false, m.OpenEnabled);
  set("miEngineCopy", false, m.CopyEnabled);
  set("miEngineProperties", false, engine != nullptr);
  // The signal's position is relative to the table's viewport, so it is mapped from there to
  // screen coordinates.
  pmEngines->popup(ui->lvSearch->viewport()->mapToGlobal(pos));
}

// The row is looked up again rather than kept from when the menu opened, and each branch repeats
// its own condition. Enabled states are refreshed only when the menu opens, so a shortcut can
// arrive after the engine's state has changed.
void TfrmMain::EngineCommand(const QString &command) {
  const core::EngineReport *report = ReportAt(FSearch->Reports(), SelectedRow(ui->lvSearch));
  core::TEngine *engine = report ? report->engine : nullptr;
  if (!engine) return;  // the row's engine was replaced by a site list reload
  const int picture = presenter::RowOf(*report, FLang, core::health::UnixNow()).Picture;
  core::TEngineList &list = *FEngines;
  if (command == "miEnginePlay") {
    // Example: picture 2 on an active engine that is Ready resumes it; picture 1 never does.
    if ((picture == 0 || picture == 2) && engine->Active && (engine->Suspended || engine->Ready))
      list.ResumeEngine(*engine);
  } else if (command == "miEnginePause") {
    if ((picture == 0 || picture == 1) && engine->Active && !engine->Suspended)
      list.SetSuspendRequest(*engine, true);
  } else if (command == "miEngineStop") {
    // Pictures 0 to 2 allow Stop; after stopping, the list's Schedule is called with no engine.
    if (picture <= 2 && engine->Active) {
      list.StopEngine(*engine);
      list.Schedule(nullptr);
    }
  } else if (command == "miEngineRepeat") {
    // Repeat takes the opposite range from Play, Pause and Stop: pictures above 2 only.
    if (picture > 2 && list.CanRepeat(*engine)) list.RepeatLastRequest(*engine);
  } else if (command == "miEngineResume") {
    if (Resting(*report)) ResumeSite(*engine);
  } else if (command == "miEngineOpen") {
    OpenUrl("", engine->LastUrl);
  } else if (command == "miEngineProperties") {
    ShowSiteProperties(*engine);
  } else if (command == "miEngineCopy") {
    if (engine->LastUrl.empty()) return;
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    auto *data = new QMimeData;
    data->setUrls({QUrl(QString::fromStdString(engine->LastUrl))});
    data->setText(QString::fromStdString(engine->LastUrl));
    // The "text/x-moz-url" form is the address and the engine's caption on two lines, so a paste
    // can carry both the link and its title.
    data->setData(QStringLiteral("text/x-moz-url"), (QString::fromStdString(engine->LastUrl) +
                                                     '\n' + QString::fromStdString(engine->Caption))
                                                        .toUtf8());
    QApplication::clipboard()->setMimeData(data);
  }
}

}  // namespace trawler::ui
