#pragma once
// The picture chooser's rules: the caption of each picture and the one chosen when the
// chooser opens.

#include <string>

namespace trawler::presenter {

// A picture is captioned with its number, from "0".
std::string PictureCaption(int index);

// The picture selected when the chooser shows `count` pictures: the one the caller names
// when there is such a picture, else the first, else none (-1).
int PreselectedPicture(int initialIndex, int count);

}  // namespace trawler::presenter
