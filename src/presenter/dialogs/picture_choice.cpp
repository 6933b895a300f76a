/*
 * Captions each picture with its index and picks the picture selected when the chooser opens.
 */
#include "presenter/dialogs/picture_choice.h"

namespace trawler::presenter {

std::string PictureCaption(int index) { return std::to_string(index); }

int PreselectedPicture(int initialIndex, int count) {
  if (initialIndex >= 0 && initialIndex < count) return initialIndex;
  return count > 0 ? 0 : -1;
}

}  // namespace trawler::presenter
