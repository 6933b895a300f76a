#include "ui/main/date_picker.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "support/lang/text_numbers.h"

namespace trawler::ui {

DatePicker::DatePicker(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DatePicker"));
  setProperty("tag", lang::kTextDatePicker);  // the title, from the language walk
  FCalendar = new QCalendarWidget(this);
  FCalendar->setObjectName(QStringLiteral("calendar"));
  FCalendar->setGridVisible(true);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(FCalendar);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click or Enter on a day confirms it, as in most date choosers.
  connect(FCalendar, &QCalendarWidget::activated, this, &QDialog::accept);
  FCalendar->setFocus();
}

void DatePicker::SetDate(const QDate &date) {
  if (date.isValid()) FCalendar->setSelectedDate(date);
}

QDate DatePicker::Date() const { return FCalendar->selectedDate(); }

}  // namespace trawler::ui
