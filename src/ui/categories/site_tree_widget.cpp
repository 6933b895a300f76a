/*
 * Packs the engine keys of the dragged site rows into one payload of the custom type that only the
 * manager's lists take.
 */
#include "ui/categories/site_tree_widget.h"

#include <QMimeData>

namespace trawler::ui {

QMimeData *SiteTreeWidget::mimeData(const QList<QTreeWidgetItem *> &items) const {
  QStringList keys;
  for (const QTreeWidgetItem *item : items) keys << item->text(kEngineKeyColumn);
  auto *data = new QMimeData;
  data->setData(QString::fromLatin1(kEngineKeysMime), keys.join(QLatin1Char('\n')).toUtf8());
  return data;
}

}  // namespace trawler::ui
