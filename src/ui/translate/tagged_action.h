#pragma once
// An action whose text the language walk fills from its tag (the interface entry number).

#include <QAction>

namespace trawler::ui {

inline QAction *TaggedAction(QObject *owner, const char *name, int tag) {
  auto *action = new QAction(owner);
  action->setObjectName(name);
  action->setProperty("tag", tag);
  return action;
}

}  // namespace trawler::ui
