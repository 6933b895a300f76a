#pragma once
// The one comparison of dotted versions, used wherever the program weighs one version against
// another: the site files' "required=", the window's question about a newer program, and the
// web update.
//
// Versions are compared part by part from the left, each part read with the program's integer
// conversion (0 when it is not a number) and compared as a whole number; missing parts count
// as 0. So "1.10" is above "1.9", "1.2" is above "1.1.0.0", "2" equals "2.0", and a part of
// 1000 or more never spills into the part before it ("1.1000" stays below "2").

#include <string_view>

namespace trawler::text {

// <0, 0 or >0 as `a` is older than, equal to or newer than `b`. Blanks around the whole
// text are ignored.
int CompareVersions(std::string_view a, std::string_view b);

// True when version a is above version b.
bool VersionAbove(std::string_view a, std::string_view b);

// True when a site file's required version names a version (not blank) above the program's:
// such a file's sites are not loaded, and the window offers an update.
bool NeedsNewerProgram(std::string_view required, std::string_view program);

}  // namespace trawler::text
