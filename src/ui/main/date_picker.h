#pragma once
// The "Date Picker" dialog of the parameter grid's date rows: a calendar, OK and Cancel.

#include <QDate>
#include <QDialog>

class QCalendarWidget;

namespace trawler::ui {

class DatePicker : public QDialog {
  Q_OBJECT
 public:
  explicit DatePicker(QWidget *parent = nullptr);
  void SetDate(const QDate &date);
  QDate Date() const;

 private:
  QCalendarWidget *FCalendar;
};

}  // namespace trawler::ui
