/*
 * Builds the list of category pictures from the given style's standard icons, in a fixed order, so
 * that a category's stored picture number selects the icon at that position in the returned list.
 */
#include "ui/categories/category_pictures.h"

#include <QStyle>

namespace trawler::ui {

QList<QIcon> CategoryPictures(const QStyle &style) {
  // The order of this array is the numbering: a stored picture number is an index into it, so
  // inserting or reordering entries changes the picture of every existing category, while
  // appending keeps them. With twenty entries the numbers run from 0 to 19, and number 1 gives the
  // computer icon.
  static constexpr QStyle::StandardPixmap kPictures[] = {QStyle::SP_DirIcon,
                                                         QStyle::SP_ComputerIcon,
                                                         QStyle::SP_DriveNetIcon,
                                                         QStyle::SP_FileIcon,
                                                         QStyle::SP_DirHomeIcon,
                                                         QStyle::SP_DesktopIcon,
                                                         QStyle::SP_TrashIcon,
                                                         QStyle::SP_DriveHDIcon,
                                                         QStyle::SP_DriveCDIcon,
                                                         QStyle::SP_DriveDVDIcon,
                                                         QStyle::SP_MediaVolume,
                                                         QStyle::SP_MessageBoxInformation,
                                                         QStyle::SP_MessageBoxWarning,
                                                         QStyle::SP_MessageBoxQuestion,
                                                         QStyle::SP_DialogHelpButton,
                                                         QStyle::SP_FileDialogContentsView,
                                                         QStyle::SP_FileDialogDetailedView,
                                                         QStyle::SP_BrowserReload,
                                                         QStyle::SP_DialogSaveButton,
                                                         QStyle::SP_MediaPlay};
  QList<QIcon> pictures;
  // The icons come from the style passed in, so the same number can look different under another
  // style, but the count and order stay the same.
  for (QStyle::StandardPixmap pixmap : kPictures) pictures << style.standardIcon(pixmap);
  return pictures;
}

}  // namespace trawler::ui
