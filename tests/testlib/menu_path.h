#pragma once
// Clicking through menus in a window test, as a user does with the mouse. Header only: the
// window tests link the windows' library.

#include <QAction>
#include <QList>
#include <QMenu>
#include <QtTest>

namespace trawler::testlib {

// `root` pops up over `window` as the button that carries it shows it; each action is then
// clicked in the menu that shows it (a submenu opens on its click).
inline void ClickMenuPath(QWidget *window, QMenu *root, const QList<QAction *> &path) {
  root->popup(window->mapToGlobal(QPoint(40, 40)));
  QMenu *menu = root;
  for (QAction *action : path) {
    QVERIFY(action);
    QTRY_VERIFY(menu->isVisible());
    const QRect place = menu->actionGeometry(action);
    QVERIFY2(place.isValid(), qPrintable(action->text()));
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    if (action->menu()) menu = action->menu();
  }
}

}  // namespace trawler::testlib
