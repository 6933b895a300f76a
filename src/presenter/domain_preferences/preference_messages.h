#pragma once
// What a new domain preference starts as; the texts the preferences ask for are named with the
// program's other texts.

#include <string_view>

#include "support/lang/text_numbers.h"

namespace trawler::presenter {

using lang::kMsgBadPreferenceFactor;
using lang::kMsgBadPreferenceMask;
using lang::kMsgPreferencesNotRead;
using lang::kMsgPreferencesNotWritten;
using lang::kTextDomainPreferencesTab;
using lang::kTextFactor;
using lang::kTextHostMask;
using lang::kTextShowHigher;
using lang::kTextShowLower;

// Add starts a row as a mask to overwrite and a factor that raises.
inline constexpr std::string_view kNewPreferenceMask = "*.example.org";
inline constexpr double kNewPreferenceFactor = 2;

}  // namespace trawler::presenter
