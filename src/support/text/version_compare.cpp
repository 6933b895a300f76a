#include "support/text/version_compare.h"

#include "support/text/integer_text.h"
#include "support/text/string_toolkit.h"

namespace trawler::text {

namespace {

// The part that starts at `pos` (moved past the part and its dot), or 0 once the text has no
// more parts.
int NextPart(std::string_view text, std::size_t &pos) {
  if (pos > text.size()) return 0;
  std::size_t end = text.find('.', pos);
  if (end == std::string_view::npos) end = text.size();
  const int value = IntOfText(text.substr(pos, end - pos), 0);
  pos = end + 1;
  return value;
}

}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  std::size_t pa = 0, pb = 0;
  while (pa <= a.size() || pb <= b.size()) {
    const int x = NextPart(a, pa);
    const int y = NextPart(b, pb);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool VersionAbove(std::string_view a, std::string_view b) { return CompareVersions(a, b) > 0; }

bool NeedsNewerProgram(std::string_view required, std::string_view program) {
  return !TrimBlanks(required).empty() && VersionAbove(required, program);
}

}  // namespace trawler::text
