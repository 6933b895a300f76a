/*
 * Builds the bracketed title: label "Category" with text "Music" gives "Trawler [Category:
 * Music]".
 */
#include "presenter/main/window_title.h"

namespace trawler::presenter {

std::string WindowTitle(std::string_view label, std::string_view text) {
  std::string title(kProgramTitle);
  title += " [";
  title += label;
  title += ": ";
  title += text;
  title += "]";
  return title;
}

}  // namespace trawler::presenter
