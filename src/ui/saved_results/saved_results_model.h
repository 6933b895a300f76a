#pragma once
// The rows of the saved-results list: the catalogue's items as the presenter describes
// them, sorted by a header click. An edit of a name does not rename anything by itself:
// it asks the window (OnRename), which renames the file or refuses.

#include <QAbstractTableModel>
#include <QIcon>

#include <functional>
#include <vector>

#include "presenter/saved_results/saved_rows.h"

namespace trawler::ui {

class SavedResultsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit SavedResultsModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                     int role) override;
  void sort(int column, Qt::SortOrder order) override;

  void SetRows(std::vector<presenter::SavedRow> rows);
  const std::vector<presenter::SavedRow> &Rows() const { return FRows; }
  // The row whose name is `name` ignoring case, or -1.
  int RowOf(const std::string &name) const;

  // The name the user knows a category key by (none: the key shows).
  std::function<QString(const std::string &key)> CategoryName;

  // A row's name was edited to `name`; true when the rename happened.
  std::function<bool(int row, const std::string &name)> OnRename;

 private:
  std::vector<presenter::SavedRow> FRows;
  QIcon FPicture;
  QString FHeaders[presenter::kSavedColumnCount];
};

}  // namespace trawler::ui
