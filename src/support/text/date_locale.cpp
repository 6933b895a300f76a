// Dates as the user sees them: the date style of the chosen language (its
// patterns and month names), or, before one is chosen, the C library's locale
// (LC_TIME) short date and time.

#include <cctype>
#include <cstring>
#include <ctime>
#include <string>

#include "support/text/case_folding.h"
#include "support/text/dates.h"

namespace trawler::text {
namespace {

// Empty until UseDateStyle sets a style. While it is empty, formatting and parsing use the C
// library's LC_TIME forms.
std::optional<DateStyle>& CurrentStyle() {
  static std::optional<DateStyle> style;
  return style;
}

// Last two digits, zero-padded: 2024 gives "24", and 7 gives "07".
std::string TwoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

bool IsFieldLetter(char c) { return c == 'd' || c == 'm' || c == 'y'; }

// Count of equal characters starting at `at`: in "dd.mm.yyyy", position 6 gives 4.
std::size_t RunLength(std::string_view pattern, std::size_t at) {
  std::size_t n = 1;
  while (at + n < pattern.size() && pattern[at + n] == pattern[at]) ++n;
  return n;
}

// Reads 1 to `most` digits at `pos`.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, std::size_t most) {
  std::size_t n = 0;
  int value = 0;
  // Stops after `most` digits, so "20240105" read as a year yields 2024 and leaves the rest. No
  // sign is accepted.
  while (pos + n < text.size() && n < most &&
         std::isdigit(static_cast<unsigned char>(text[pos + n]))) {
    value = value * 10 + (text[pos + n] - '0');
    ++n;
  }
  if (n == 0) return std::nullopt;
  pos += n;
  return value;
}

// The month whose name or abbreviation stands at `pos` (the longest that fits), 1..12.
std::optional<int> ReadMonthName(std::string_view text, std::size_t& pos, const DateStyle& style) {
  int month = 0;
  std::size_t length = 0;
  // Names are tried before abbreviations, and a later entry wins only when it is strictly longer,
  // so "March" beats "Mar" at the same place. Lengths are in bytes, and case is ignored through
  // FoldText.
  for (const auto* names : {&style.MonthNames, &style.MonthAbbreviations})
    for (int i = 0; i < 12; ++i) {
      const std::string& name = (*names)[static_cast<std::size_t>(i)];
      if (name.empty() || name.size() <= length || pos + name.size() > text.size()) continue;
      if (FoldText(text.substr(pos, name.size())) == FoldText(name)) {
        month = i + 1;
        length = name.size();
      }
    }
  if (month == 0) return std::nullopt;
  pos += length;
  return month;
}

// The date of a short pattern at the start of text; `pos` ends after it.
std::optional<CalendarDateTime> ReadStyledDate(std::string_view text, const DateStyle& style,
                                               std::size_t& pos) {
  const std::string_view pattern = style.ShortPattern;
  CalendarDateTime f;
  pos = 0;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (!IsFieldLetter(c)) {
      // Literal pattern characters must appear byte for byte.
      if (pos >= text.size() || text[pos] != c) return std::nullopt;
      ++pos;
      ++i;
      continue;
    }
    const std::size_t run = RunLength(pattern, i);
    i += run;
    std::optional<int> value;
    if (c == 'm' && run >= 3)
      value = ReadMonthName(text, pos, style);
    else
      value = ReadNumber(text, pos, c == 'y' ? 4 : 2);
    if (!value) return std::nullopt;
    if (c == 'd') f.Day = *value;
    if (c == 'm') f.Month = *value;
    // A two-letter year becomes 2000 plus the number. Fields the pattern lacks keep their
    // defaults, and ranges are checked later by TryEncodeDateTime.
    if (c == 'y') f.Year = run == 2 ? 2000 + *value : *value;
  }
  return f;
}

// "14:07" or "14:07:09" making up the rest of the text, after blanks.
bool ReadTime(std::string_view text, std::size_t pos, CalendarDateTime& f) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  // Nothing after the date is accepted and leaves the time fields as they were.
  if (pos == text.size()) return true;
  auto hour = ReadNumber(text, pos, 2);
  if (!hour || pos >= text.size() || text[pos++] != ':') return false;
  auto minute = ReadNumber(text, pos, 2);
  if (!minute) return false;
  std::optional<int> second = 0;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    second = ReadNumber(text, pos, 2);
    if (!second) return false;
  }
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos != text.size()) return false;
  f.Hour = *hour;
  f.Minute = *minute;
  // Seconds above 59 are clamped as for a leap second; hours and minutes are range-checked only
  // when the value is encoded.
  f.Second = *second > 59 ? 59 : *second;
  return true;
}

std::string FormatTm(TDateTime date, const char* format) {
  if (date == 0) return {};
  const CalendarDateTime f = DecodeDateTime(date);
  if (f.Year == 0) return {};
  std::tm tm{};
  tm.tm_year = f.Year - 1900;
  tm.tm_mon = f.Month - 1;
  tm.tm_mday = f.Day;
  tm.tm_hour = f.Hour;
  tm.tm_min = f.Minute;
  tm.tm_sec = f.Second;
  tm.tm_isdst = -1;
  // Fill the weekday and day of the year, which some locales print.
  if (auto days = TryEncodeDate(f.Year, 1, 1)) {
    // Day of the year, from the integer parts of the two day numbers.
    tm.tm_yday = static_cast<int>(static_cast<long long>(date) - static_cast<long long>(*days));
    // 1899-12-30 (day 0) was a Saturday.
    long long day = static_cast<long long>(date);
    // Saturday is weekday 6 in tm, and adding 7 again keeps negative day numbers non-negative. For
    // example, day 1 gives 0, which is Sunday.
    tm.tm_wday = static_cast<int>(((day + 6) % 7 + 7) % 7);
  }
  char buffer[128];
  // strftime returns 0 when the result does not fit the buffer, which gives an empty string.
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
  return std::string(buffer, n);
}

// Reads text by one strptime format; the whole text must be used up apart
// from trailing blanks.
bool ParseBy(const std::string& text, const char* format, std::tm& tm) {
  tm = std::tm{};
  // strptime returns the position after what it read, or null when the format does not match.
  const char* end = strptime(text.c_str(), format, &tm);
  if (!end) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}

}  // namespace

// Example: for 2024-01-05, "d mmmm yyyy" gives "5 ", then MonthNames[0], then " 2024". Only
// lowercase d, m and y are fields; "y" alone or three or more times gives the full year.
std::string FormatDateStyled(std::string_view pattern, const DateStyle& style, TDateTime date) {
  if (date == 0) return {};
  const CalendarDateTime f = DecodeDateTime(date);
  if (f.Year == 0) return {};
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (!IsFieldLetter(c)) {
      out += c;
      ++i;
      continue;
    }
    const std::size_t run = RunLength(pattern, i);
    i += run;
    const auto month = static_cast<std::size_t>(f.Month - 1);
    if (c == 'd') out += run >= 2 ? TwoDigits(f.Day) : std::to_string(f.Day);
    if (c == 'y') out += run == 2 ? TwoDigits(f.Year % 100) : std::to_string(f.Year);
    if (c == 'm' && run == 1) out += std::to_string(f.Month);
    if (c == 'm' && run == 2) out += TwoDigits(f.Month);
    if (c == 'm' && run == 3) out += style.MonthAbbreviations[month];
    if (c == 'm' && run >= 4) out += style.MonthNames[month];
  }
  return out;
}

void UseDateStyle(std::optional<DateStyle> style) { CurrentStyle() = std::move(style); }

std::string FormatLocaleShortDate(TDateTime date) {
  // The short date from the chosen style, or else the C library's "%x".
  if (const auto& style = CurrentStyle())
    return FormatDateStyled(style->ShortPattern, *style, date);
  return FormatTm(date, "%x");
}

std::string FormatLocaleDateTime(TDateTime date) {
  if (const auto& style = CurrentStyle()) {
    if (date == 0) return {};
    // The date comes from the chosen style, and the time always comes from strftime.
    return FormatDateStyled(style->ShortPattern, *style, date) + FormatTm(date, " %H:%M:%S");
  }
  return FormatTm(date, "%x %X");
}

std::string FormatLocaleLongDateTime(TDateTime date) {
  if (const auto& style = CurrentStyle()) {
    if (date == 0) return {};
    return FormatDateStyled(style->LongPattern, *style, date) + FormatTm(date, " %H:%M");
  }
  return FormatTm(date, "%x %H:%M");
}

TDateTime ParseLocaleDateTime(std::string_view text) {
  // strptime needs a terminated string; cap the length, a date is short.
  if (text.empty() || text.size() > 200 || text.find('\0') != std::string_view::npos) return 0;
  // The chosen style is tried first; if it fails, the C library formats follow.
  if (const auto& style = CurrentStyle()) {
    std::size_t pos = 0;
    std::optional<CalendarDateTime> f = ReadStyledDate(text, *style, pos);
    if (f && ReadTime(text, pos, *f))
      if (auto value = TryEncodeDateTime(*f)) return *value;
  }
  const std::string s(text);
  // Most detailed first. ParseBy needs the whole text used up, so "%x" alone only matches a bare
  // date.
  static constexpr const char* kFormats[] = {"%x %X", "%x %H:%M", "%x"};
  for (const char* format : kFormats) {
    std::tm tm{};
    if (!ParseBy(s, format, tm)) continue;
    CalendarDateTime f;
    f.Year = tm.tm_year + 1900;
    f.Month = tm.tm_mon + 1;
    f.Day = tm.tm_mday;
    f.Hour = tm.tm_hour;
    f.Minute = tm.tm_min;
    f.Second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    if (auto value = TryEncodeDateTime(f)) return *value;
  }
  return 0;
}

}  // namespace trawler::text
