#pragma once
// The pictures a category may carry, by number: drawn from the desktop's style so that the
// program ships no image files. A category's stored picture number indexes this list.

#include <QIcon>
#include <QList>

class QStyle;

namespace trawler::ui {

QList<QIcon> CategoryPictures(const QStyle &style);

}  // namespace trawler::ui
