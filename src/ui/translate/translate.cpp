/*
 * Walks a Qt object tree and shows it in the current language. ApplyToComponent goes depth-first:
 * it sets the pack's font, applies the entry numbered by an object's tag through ApplyEntry,
 * recurses into the children, and then writes the view's column captions through its model.
 * ApplyEntry sends a caption, a hint and an item list to setters that choose what to change by the
 * object's Qt type. ApplyToApplication starts the walk at each parentless top-level widget.
 */
#include "ui/translate/translate.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <string>
#include <vector>

#include "support/lang/lang_list.h"

namespace trawler::ui {
namespace {

// Tags and column numbers below this value are never applied, so a missing or zero tag is simply
// skipped.
constexpr int kFirstInterfaceEntry = 100;

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text number an object carries, or 0.
int TagOf(const QObject* object) {
  // An object without a tag property gives an invalid variant, so ok stays false and the result is
  // 0.
  bool ok = false;
  const int tag = object->property("tag").toInt(&ok);
  return ok ? tag : 0;
}

// A page of a tab widget: the tab widget holding it, else none.
QTabWidget* TabWidgetOfPage(QWidget* widget) {
  // A tab page's parent is the tab widget's inner stacked widget, so the tab widget is two levels
  // up.
  auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
  if (!stack) return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  // The indexOf check keeps a stacked widget that merely sits inside a tab widget from being taken
  // for a tab page.
  return tabs && tabs->indexOf(widget) >= 0 ? tabs : nullptr;
}

void SetCaption(QObject* object, const QString& caption) {
  // The order of the casts matters: QMenu is also a QWidget and is tested before the generic
  // widget branch, and a tool button showing an action is left alone so the action's text is not
  // overwritten.
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(caption);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(caption);
  } else if (auto* tool = qobject_cast<QToolButton*>(object); tool && tool->defaultAction()) {
    // The button shows its action, which carries the text.
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(caption);
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(caption);
  } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
    group->setTitle(caption);
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    // A tab page's caption goes to its tab; other plain widgets get a caption only when they are a
    // window, tool bar or dock widget.
    if (QTabWidget* tabs = TabWidgetOfPage(widget))
      tabs->setTabText(tabs->indexOf(widget), caption);
    else if (widget->isWindow() || qobject_cast<QToolBar*>(widget) ||
             qobject_cast<QDockWidget*>(widget))
      widget->setWindowTitle(caption);
  }
}

// Both the tool tip and the status tip get the same hint; for a tab page the tab's own tool tip is
// set as well.
void SetHint(QObject* object, const QString& hint) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    if (QTabWidget* tabs = TabWidgetOfPage(widget))
      tabs->setTabToolTip(tabs->indexOf(widget), hint);
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
  }
}

void SetItems(QObject* object, const std::vector<std::string>& texts) {
  if (auto* combo = qobject_cast<QComboBox*>(object)) {
    // Overwrites only min(items, texts) entries: with 3 items and 5 texts the last two texts are
    // dropped, and with 5 items and 3 texts the last two items keep their old text.
    const int count = std::min(combo->count(), static_cast<int>(texts.size()));
    for (int i = 0; i < count; ++i)
      combo->setItemText(i, FromUtf8(texts[static_cast<std::size_t>(i)]));
  } else if (auto* list = qobject_cast<QListWidget*>(object)) {
    const int count = std::min(list->count(), static_cast<int>(texts.size()));
    for (int i = 0; i < count; ++i)
      list->item(i)->setText(FromUtf8(texts[static_cast<std::size_t>(i)]));
  } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
    // A radio group: its items are its radio buttons, in the order they were made.
    const QList<QRadioButton*> buttons =
        group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    // Only direct child radio buttons count, so buttons in a nested group are not taken as this
    // group's items.
    const int count = std::min(static_cast<int>(buttons.size()), static_cast<int>(texts.size()));
    for (int i = 0; i < count; ++i)
      buttons[i]->setText(FromUtf8(texts[static_cast<std::size_t>(i)]));
  }
}

// A column the user sizes is widened to show its whole caption (a longer language's
// caption would otherwise be cut); a wider column stays as it is.
void FitCaption(QAbstractItemView* view, int column, const QString& caption) {
  QHeaderView* header = nullptr;
  if (auto* tree = qobject_cast<QTreeView*>(view))
    header = tree->header();
  else if (auto* table = qobject_cast<QTableView*>(view))
    header = table->horizontalHeader();
  // Only columns the user sizes are touched; stretched or fixed columns keep the size their mode
  // gives them.
  if (!header || column >= header->count() ||
      header->sectionResizeMode(column) != QHeaderView::Interactive)
    return;
  const QStyle* style = header->style();
  // Needed width is the text plus four header margins plus the sort mark, e.g. 80 px text, margin
  // 4 and mark 16 give 80+16+16 = 112.
  const int needed = header->fontMetrics().horizontalAdvance(caption) +
                     4 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                     style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
  // Only widens: a section already at 112 px or wider for that caption stays unchanged.
  if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
}

void ApplyColumns(QObject* object, const lang::tALanglist& lang) {
  auto* view = qobject_cast<QAbstractItemView*>(object);
  if (!view || !view->model()) return;
  // columnTags is a list indexed by column; a missing property gives an empty list and no column
  // is changed.
  const QVariantList tags = view->property("columnTags").toList();
  for (int column = 0; column < tags.size(); ++column) {
    bool ok = false;
    const int n = tags[column].toInt(&ok);
    // Non-integer entries and numbers below the first interface entry leave that column's caption
    // as it is.
    if (!ok || n < kFirstInterfaceEntry) continue;
    const std::string caption = lang.CaptionText(n);
    if (caption.empty()) continue;
    view->model()->setHeaderData(column, Qt::Horizontal, FromUtf8(caption));
    // The width is measured on the caption with its '&' characters removed.
    FitCaption(view, column, FromUtf8(caption).remove('&'));
  }
}

void SetFont(QObject* object, const lang::tALanglist& lang) {
  auto* widget = qobject_cast<QWidget*>(object);
  // An empty font name leaves all fonts as they are.
  if (!widget || lang.FontName.empty()) return;
  const QString family = FromUtf8(lang.FontName);
  // Returns early when the family already matches, so the widget's font is left untouched.
  if (widget->font().family() == family) return;
  QFont font = widget->font();
  font.setFamily(family);
  widget->setFont(font);
}

}  // namespace

// Each part is applied only when non-empty, so an entry without a hint keeps the object's current
// tool tip.
void ApplyEntry(QObject* object, int n, const lang::tALanglist& lang) {
  if (!object) return;
  const lang::InterfaceEntry entry = lang.Entry(n);
  if (!entry.Caption.empty()) SetCaption(object, FromUtf8(entry.Caption));
  if (!entry.Hint.empty()) SetHint(object, FromUtf8(entry.Hint));
  if (!entry.Items.empty()) SetItems(object, lang::SplitItems(entry.Items));
}

void ApplyToComponent(QObject* root, const lang::tALanglist& lang) {
  if (!root) return;
  // The font is set on every widget in the tree, whether or not it carries a tag.
  SetFont(root, lang);
  const int tag = TagOf(root);
  if (tag >= kFirstInterfaceEntry) ApplyEntry(root, tag, lang);
  // A copy: applying an entry may create objects (a tab bar's buttons).
  const QObjectList children = root->children();
  for (QObject* child : children) ApplyToComponent(child, lang);
  // Columns come last, after the view's own entry and all its children have been applied.
  ApplyColumns(root, lang);
}

void ApplyToApplication(const lang::tALanglist& lang) {
  const QWidgetList windows = QApplication::topLevelWidgets();
  // topLevelWidgets can include widgets that have a parent but are shown as windows; those are
  // skipped here because they are reached through their parent's walk.
  for (QWidget* window : windows)
    if (!window->parentWidget()) ApplyToComponent(window, lang);
}

}  // namespace trawler::ui
