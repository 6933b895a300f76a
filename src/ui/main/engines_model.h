#pragma once
// The Engines tab's table: a model over the search session's engine reports, one row per
// engine of the current search. It listens to the reports and shows each in the user's
// language; it keeps no state of its own.

#include <QAbstractTableModel>

#include "core/engine_report.h"
#include "support/event/listeners.h"

namespace trawler::lang {
class tALanglist;
}

namespace trawler::ui {

class EnginesModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { colCaption, colState, colReceived, colTotal, colTransferred, kColumnCount };

  EnginesModel(core::EngineReports &reports, const lang::tALanglist &lang,
               QObject *parent = nullptr);

  // Header texts in column order.
  void SetHeaderTexts(const QStringList &texts);
  // Every row again (the language changed, or a pause ended).
  void Repaint();

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Header texts come from the language list through the translation walk.
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                     int role) override;

 private:
  core::EngineReports &FReports;
  const lang::tALanglist &FLang;
  QStringList FHeaders;
  event::Subscriptions FListening;
};

}  // namespace trawler::ui
