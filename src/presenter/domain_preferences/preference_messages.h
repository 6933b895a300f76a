#pragma once
// The texts the domain preferences ask for, by number, and what a new entry starts as.

#include <string_view>

namespace trawler::presenter {

inline constexpr int kMsgBadPreferenceFactor = 63;
inline constexpr int kMsgBadPreferenceMask = 64;
inline constexpr int kMsgPreferencesNotWritten = 65;
inline constexpr int kMsgPreferencesNotRead = 66;

inline constexpr int kTextDomainPreferencesTab = 456;
inline constexpr int kTextShowHigher = 457;
inline constexpr int kTextShowLower = 458;
inline constexpr int kTextHostMask = 459;
inline constexpr int kTextFactor = 460;

// Add starts a row as a mask to overwrite and a factor that raises.
inline constexpr std::string_view kNewPreferenceMask = "*.example.org";
inline constexpr double kNewPreferenceFactor = 2;

}  // namespace trawler::presenter
