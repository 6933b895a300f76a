#pragma once
// The category manager's site list: a tree widget whose drags carry the engine keys of the
// selected sites, so that only the manager's own lists take them.

#include <QTreeWidget>

namespace trawler::ui {

inline constexpr const char *kEngineKeysMime = "application/x-trawler-engine-keys";
// The column that holds a site row's engine key (hidden).
inline constexpr int kEngineKeyColumn = 5;

class SiteTreeWidget : public QTreeWidget {
  Q_OBJECT
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  QStringList mimeTypes() const override { return {QString::fromLatin1(kEngineKeysMime)}; }
  QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
};

}  // namespace trawler::ui
