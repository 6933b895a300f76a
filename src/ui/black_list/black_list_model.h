#pragma once
// The rows of the black-list tab: row i is entry i of the black list the result list
// shows, with the entry's URL and its check mark. Checking a row checks the entry; an edit
// stores the URL as the tab's rules say (lowercased, never a second copy of another entry).

#include <QAbstractListModel>

namespace trawler::results {
class tResultsList;
}

namespace trawler::ui {

class BlackListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit BlackListModel(results::tResultsList &list, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The language walk sets the caption (the view's columnTags).
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                     int role) override;

  // Shows the list as it is now (FillBlackListView).
  void Fill();
  // Shows no rows until the next Fill (the list is about to change).
  void Empty();
  // The list is going away: no rows from now on, and an editor still open when the window
  // closes changes nothing.
  void Detach();

 private:
  results::tResultsList &FList;
  int FRows = 0;
  bool FDetached = false;
  QString FHeader;
};

}  // namespace trawler::ui
