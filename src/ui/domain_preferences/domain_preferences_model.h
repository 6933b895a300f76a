#pragma once
// The rows of the Domain Preferences tab: one per host mask of the result list's
// preferences, with its factor. An edit goes to the store at once (one value per mask) and
// weighs the results again; a factor that does not read, or a mask already listed, is
// refused with the number of the message that says why.

#include <QAbstractTableModel>

#include <functional>
#include <optional>
#include <string>

namespace trawler::platform {
class RegistryStore;
}
namespace trawler::results {
class tResultsList;
}

namespace trawler::ui {

class DomainPreferencesModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { colMask, colFactor, colCount };

  DomainPreferencesModel(results::tResultsList &list, platform::RegistryStore &store,
                         QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The language walk sets the captions (the view's columnTags).
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                     int role) override;

  // Sets (or replaces) one mask's factor; false when the store refused it (reported).
  bool Put(const std::string &mask, double factor);
  bool Remove(const std::string &mask);
  // The row of a mask; -1 when it is not listed.
  int RowOf(const std::string &mask) const;
  // Shows the preferences as the result list holds them now.
  void Fill();
  // Reads the preferences from the store again into the result list; false when the store
  // cannot be read (the list keeps what it had).
  bool Reload();
  // Reload, when the store holds other preferences than the list; true when they changed.
  bool ReloadIfChanged();

  // A change was stored and the results weighed again.
  std::function<void()> OnChanged;
  // An edit was refused: the number of the message that says why.
  std::function<void(int message)> OnRefused;

 private:
  bool Refused(int message);

  results::tResultsList &FList;
  platform::RegistryStore &FStore;
  int FRows = 0;
  QString FHeaders[colCount];
};

}  // namespace trawler::ui
