#pragma once
// The editors of the property grid's value column, one kind per row's edit mode, and the
// button drawn on rows that have one.

#include <QStyledItemDelegate>

namespace trawler::ui {

class TPropertyGrid;

class PropertyGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit PropertyGridDelegate(TPropertyGrid *grid);

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override;
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override;
  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override;
  bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

  // Where a button row's button sits in its value cell.
  static QRect ButtonRect(const QRect &cell);

 protected:
  bool eventFilter(QObject *editor, QEvent *event) override;

 private:
  TPropertyGrid *FGrid;
};

}  // namespace trawler::ui
