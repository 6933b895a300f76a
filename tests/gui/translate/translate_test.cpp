// The language walk over a window: captions, hints, items and column headers
// taken by `tag`, over every kind of object a window holds.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "support/lang/lang_list.h"
#include "ui/translate/translate.h"

using trawler::lang::tALanglist;

namespace {

// Entries in the language file form: caption, "#" hint, "%%" items each ended by "%".
tALanglist Lang() {
  tALanglist lang;
  // Entry 109 has a hint but no caption, 112 pads its items with spaces so trimming can be seen,
  // and 113 holds non-ASCII letters and an ampersand. There are no entries for 99 or 150, which
  // two labels use as their tags.
  lang.DefaultInterface.Assign({
      "100=Main window",
      "101=&Search#Starts the search",
      "102=Query:",
      "103=Options",
      "104=Mode%%All words%Any word%Phrase%",
      "105=Engines#Sites and their states",
      "106=&Stop#Stops every site",
      "107=&File",
      "108=Filters",
      "109=#Only a hint",
      "110=Title",
      "111=Relevance",
      "112=Kinds%% One % Two %",
      "113=Über & Ölgrün",
      "114=Output%%Page%Table%",
  });
  // The last case reads this back as the font family of an ordinary label.
  lang.FontName = "DejaVu Serif";
  return lang;
}

// Builds a widget owned by `parent`. It gets an object name so `Window::Find` can reach it, and a
// `tag` property that picks its language entry.
template <class T>
T* Tagged(QWidget* parent, const char* name, int tag) {
  auto* widget = new T(parent);  // owned by its parent
  widget->setObjectName(name);
  widget->setProperty("tag", tag);
  return widget;
}

// A window holding one object of each kind, all with text numbers.
struct Window {
  // Every widget and the action hang off `root` as Qt children, so all of them go when the
  // `Window` is destroyed.
  std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
  // The model has 0 rows and 3 columns, matching the three header labels and the three entries of
  // `columnTags`. It has no Qt parent; the view only points to it.
  QStandardItemModel model{0, 3};

  Window() {
    // The root's tag is expected to set the window title, not a text property.
    root->setProperty("tag", 100);
    auto* layout = new QVBoxLayout(root.get());
    auto* search = Tagged<QPushButton>(root.get(), "btnSearch", 101);
    // "old" is there so the check can show that the caption replaced it.
    search->setText("old");
    layout->addWidget(search);
    layout->addWidget(Tagged<QLabel>(root.get(), "lblQuery", 102));
    layout->addWidget(Tagged<QGroupBox>(root.get(), "gbOptions", 103));
    // Both combo boxes use entry 104, which has three items. This two-item box must keep a count
    // of 2, so no items may be added.
    auto* fewer = Tagged<QComboBox>(root.get(), "cbxShort", 104);
    fewer->addItems({"a", "b"});
    layout->addWidget(fewer);
    // With four items and three texts, the fourth item "d" is expected to stay as it is.
    auto* more = Tagged<QComboBox>(root.get(), "cbxLong", 104);
    more->addItems({"a", "b", "c", "d"});
    layout->addWidget(more);
    // A radio group with one button more than its items: the last keeps its own text.
    auto* radios = Tagged<QGroupBox>(root.get(), "rgOutput", 114);
    auto* radioLayout = new QVBoxLayout(radios);
    // There are three buttons but only two texts ("Page", "Table"), so "j" should survive.
    for (const char* text : {"p", "t", "j"}) radioLayout->addWidget(new QRadioButton(text, radios));
    layout->addWidget(radios);
    // Entry 112's items " One " and " Two " are expected to arrive trimmed, and the third item "z"
    // stays.
    auto* list = Tagged<QListWidget>(root.get(), "lbKinds", 112);
    list->addItems({"x", "y", "z"});
    layout->addWidget(list);
    // The tab widget carries no tag or name. Only the second page is tagged, so the tab text and
    // tip are expected to be found through the page. The first tab keeps "first".
    auto* tabs = new QTabWidget(root.get());
    tabs->addTab(new QWidget, "first");
    auto* page = new QWidget;
    page->setObjectName("tbs2");
    page->setProperty("tag", 105);
    tabs->addTab(page, "second");
    layout->addWidget(tabs);
    // A `QAction` is not a widget, so `Tagged` cannot build it, and its name and tag are set by
    // hand.
    auto* stop = new QAction("stop", root.get());
    stop->setObjectName("aStop");
    stop->setProperty("tag", 106);
    // This tool button is tagged 101, but it shows its default action. The test expects "Stop"
    // from the action, not "&Search".
    auto* tool = Tagged<QToolButton>(root.get(), "tbStop", 101);
    tool->setDefaultAction(stop);
    layout->addWidget(tool);
    // The menu is never put in the layout. Being a child of `root` is enough for `Find` and the
    // walk.
    auto* menu = Tagged<QMenu>(root.get(), "miFile", 107);
    menu->setTitle("file");
    layout->addWidget(Tagged<QToolBar>(root.get(), "tbFilter", 108));
    // Entry 109's empty caption must leave "kept" alone while its hint becomes the tooltip.
    auto* hinted = Tagged<QLabel>(root.get(), "lblHinted", 109);
    hinted->setText("kept");
    auto* low = Tagged<QLabel>(root.get(), "lblLow", 99);
    low->setText("99 is below the entries");
    auto* unknown = Tagged<QLabel>(root.get(), "lblUnknown", 150);
    unknown->setText("no entry 150");
    // The pointer is not kept. The case finds this label again by its name.
    Tagged<QLabel>(root.get(), "lblUtf8", 113);
    // The view is not made by `Tagged`, so it has no `tag`. `columnTags` gives each header column
    // its own number, and 0 marks a column left untranslated.
    auto* view = new QTableView(root.get());
    view->setObjectName("lvExt");
    view->setModel(&model);
    model.setHorizontalHeaderLabels({"t", "u", "r"});
    view->setProperty("columnTags", QVariantList{110, 0, 111});
    view->horizontalHeader()->resizeSection(2, 20);  // too narrow for "Relevance"
    view->horizontalHeader()->resizeSection(1, 30);  // no caption of ours: left alone
    layout->addWidget(view);
  }
  template <class T>
  T* Find(const char* name) const {
    // `qFatal` stops the run and names the missing object, so a case never dereferences null.
    T* object = root->findChild<T*>(name);
    if (!object) qFatal("no %s", name);
    return object;
  }
};

}  // namespace

class TranslateTest : public QObject {
  Q_OBJECT

 private slots:
  // Translation is applied once, and then every case reads back one value from the same window.
  void EachKindOfObjectTakesItsEntry() {
    Window w;
    const tALanglist lang = Lang();
    trawler::ui::ApplyToComponent(w.root.get(), lang);

    // `what` labels the failure message, and `actual` reads the current value from the window.
    struct Case {
      const char* what;
      std::function<QString(const Window&)> actual;
      QString expected;
    };
    // The tab widget has no object name, so it is found by type and captured by pointer.
    auto* tabs = w.root->findChild<QTabWidget*>();
    const Case cases[] = {
        {"window title", [](const Window& w) { return w.root->windowTitle(); }, "Main window"},
        {"button text", [](const Window& w) { return w.Find<QPushButton>("btnSearch")->text(); },
         "&Search"},
        {"button tip", [](const Window& w) { return w.Find<QPushButton>("btnSearch")->toolTip(); },
         "Starts the search"},
        {"label", [](const Window& w) { return w.Find<QLabel>("lblQuery")->text(); }, "Query:"},
        {"group box", [](const Window& w) { return w.Find<QGroupBox>("gbOptions")->title(); },
         "Options"},
        {"fewer items than texts",
         [](const Window& w) {
           auto* c = w.Find<QComboBox>("cbxShort");
           // The count goes in front of the texts to show that nothing was appended.
           return QString::number(c->count()) + ":" + c->itemText(0) + "," + c->itemText(1);
         },
         "2:All words,Any word"},
        {"more items than texts",
         [](const Window& w) {
           auto* c = w.Find<QComboBox>("cbxLong");
           QStringList texts;
           for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
           return texts.join(',');
         },
         "All words,Any word,Phrase,d"},
        {"radio group: title and buttons in order",
         [](const Window& w) {
           auto* g = w.Find<QGroupBox>("rgOutput");
           QStringList texts{g->title()};
           // The expected string relies on `findChildren` returning the buttons in the order they
           // were added.
           for (auto* b : g->findChildren<QRadioButton*>()) texts << b->text();
           return texts.join(',');
         },
         "Output,Page,Table,j"},
        {"list items trimmed",
         [](const Window& w) {
           auto* l = w.Find<QListWidget>("lbKinds");
           return l->item(0)->text() + "," + l->item(1)->text() + "," + l->item(2)->text();
         },
         "One,Two,z"},
        {"tab text", [tabs](const Window&) { return tabs->tabText(1); }, "Engines"},
        {"tab tip", [tabs](const Window&) { return tabs->tabToolTip(1); },
         "Sites and their states"},
        {"other tab", [tabs](const Window&) { return tabs->tabText(0); }, "first"},
        {"action text", [](const Window& w) { return w.Find<QAction>("aStop")->text(); }, "&Stop"},
        {"action tip", [](const Window& w) { return w.Find<QAction>("aStop")->toolTip(); },
         "Stops every site"},
        {"action status tip", [](const Window& w) { return w.Find<QAction>("aStop")->statusTip(); },
         "Stops every site"},
        {"tool button shows its action",
         [](const Window& w) { return w.Find<QToolButton>("tbStop")->text(); }, "Stop"},
        {"menu title", [](const Window& w) { return w.Find<QMenu>("miFile")->title(); }, "&File"},
        {"tool bar title",
         [](const Window& w) { return w.Find<QToolBar>("tbFilter")->windowTitle(); }, "Filters"},
        {"empty caption keeps the text",
         [](const Window& w) { return w.Find<QLabel>("lblHinted")->text(); }, "kept"},
        {"hint without caption",
         [](const Window& w) { return w.Find<QLabel>("lblHinted")->toolTip(); }, "Only a hint"},
        {"tag below 100", [](const Window& w) { return w.Find<QLabel>("lblLow")->text(); },
         "99 is below the entries"},
        {"number without entry",
         [](const Window& w) { return w.Find<QLabel>("lblUnknown")->text(); }, "no entry 150"},
        {"UTF-8 text", [](const Window& w) { return w.Find<QLabel>("lblUtf8")->text(); },
         QString::fromUtf8("Über & Ölgrün")},
        {"tagged column",
         [](const Window& w) { return w.model.headerData(0, Qt::Horizontal).toString(); }, "Title"},
        {"untagged column",
         [](const Window& w) { return w.model.headerData(1, Qt::Horizontal).toString(); }, "u"},
        {"second tagged column",
         [](const Window& w) { return w.model.headerData(2, Qt::Horizontal).toString(); },
         "Relevance"},
        {"a narrow column widened to its caption",
         [](const Window& w) {
           QHeaderView* header = w.Find<QTableView>("lvExt")->horizontalHeader();
           // The width is compared with the text's advance rather than a fixed pixel count. The
           // true result prints as "1", and column 1 must still be 30 wide.
           return QString::number(header->sectionSize(2) >=
                                  header->fontMetrics().horizontalAdvance("Relevance")) +
                  "," + QString::number(header->sectionSize(1));
         },
         "1,30"},
        {"font name", [](const Window& w) { return w.Find<QLabel>("lblQuery")->font().family(); },
         "DejaVu Serif"},
    };
    for (const Case& c : cases) {
      const QString actual = c.actual(w);
      // The message gives the case name and the value actually read.
      QVERIFY2(actual == c.expected, qPrintable(QString("%1: \"%2\"").arg(c.what, actual)));
    }
  }

  // Both windows are top-level with no parent, so only an application-wide walk can reach them.
  void ApplicationWalkReachesEveryWindow() {
    Window first;
    Window second;
    trawler::ui::ApplyToApplication(Lang());
    QCOMPARE(first.root->windowTitle(), QString("Main window"));
    // The second window is checked through a nested action, not just its title.
    QCOMPARE(second.Find<QAction>("aStop")->text(), QString("&Stop"));
  }
};

// `QTEST_MAIN` creates the application object and runs each private slot. The `.moc` include is
// needed because the `Q_OBJECT` class lives in this `.cpp`.
QTEST_MAIN(TranslateTest)
#include "translate_test.moc"
