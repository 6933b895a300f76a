/*
 * Builds a request's extra search parameters from the saved settings, and lets a terminal set them
 * one role name at a time. RoleFields is the single table tying each role name to a text or date
 * member of TSearchParameters through member pointers. SettableRoles lists its names.
 * CheckSearchParameter and SetSearchParameter both run ApplyParameter over the table; the first
 * passes no parameters, so it only validates. A new role therefore needs one new row in that
 * table.
 */
#include "presenter/search_panel/search_parameters.h"

#include <algorithm>
#include <charconv>

#include "support/text/case_folding.h"
#include "support/text/dates.h"

namespace trawler::presenter {

core::TSearchParameters SearchParametersOf(const settings::tDefaultsList &s, bool gridShown) {
  core::TSearchParameters p;
  p.LangFrom = s.LangFrom;
  p.LangTo = s.LangTo;
  p.NewsSubject = s.NewsSubject;
  p.NewsAuthor = s.NewsAuthor;
  p.NewsGroup = s.NewsGroup;
  // Returning here leaves every later member at the value a default-constructed TSearchParameters
  // gives it.
  if (!gridShown) return p;
  p.Language = s.CurrentLanguage;
  p.Charset = s.Charset;
  p.Sort = s.Sort;
  p.Dateb = s.Dateb;
  p.Datee = s.Datee;
  p.SoftType = s.SoftType;
  p.SubWhere = s.SubWhere;
  p.SubRegion = s.SubRegion;
  p.LastName = s.LastName;
  p.Phone = s.Phone;
  p.Street = s.Street;
  p.Country = s.Country;
  p.City = s.City;
  p.House = s.House;
  p.Room = s.Room;
  return p;
}

namespace {

struct RoleField {
  std::string_view Role;
  // Each row of RoleFields sets exactly one of Text and Date, and ApplyParameter treats any row
  // without Text as a date row.
  std::string core::TSearchParameters::*Text = nullptr;
  text::TDateTime core::TSearchParameters::*Date = nullptr;
  // The sites name the values of a list role; a request finds them by the lowercased name.
  bool ListOfNames = false;
};

const std::vector<RoleField> &RoleFields() {
  using L = core::TSearchParameters;
  // This function-local static is built on first use, and its row order is the order SettableRoles
  // reports.
  static const std::vector<RoleField> fields{
      {"language", &L::Language, nullptr, true},
      {"langfrom", &L::LangFrom, nullptr, true},
      {"langto", &L::LangTo, nullptr, true},
      {"charset", &L::Charset, nullptr, true},
      {"sort", &L::Sort, nullptr, true},
      {"dateb", nullptr, &L::Dateb},
      {"datee", nullptr, &L::Datee},
      {"subwhere", &L::SubWhere, nullptr, true},
      {"subregion", &L::SubRegion, nullptr, true},
      {"countrylist", &L::Country, nullptr, true},
      {"city", &L::City},
      {"street", &L::Street},
      {"house", &L::House},
      {"room", &L::Room},
      {"lastname", &L::LastName},
      {"phone", &L::Phone},
      {"newssubject", &L::NewsSubject},
      {"newsgroup", &L::NewsGroup},
      {"newsauthor", &L::NewsAuthor},
  };
  return fields;
}

bool ReadNumber(std::string_view text, int &out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Both a parse error and trailing characters fail, so '12a' and '+1' are rejected. An empty
  // field is refused before from_chars is called.
  return error == std::errc() && end == text.data() + text.size();
}

// YYYY-MM-DD, the one date form a script can write without knowing the locale.
std::optional<text::TDateTime> ReadIsoDate(std::string_view value) {
  // Only the shape is checked here. Whether the numbers form a real day, such as a 31st in a
  // 30-day month, is left to TryEncodeDate, whose result is returned unchanged.
  if (value.size() != 10 || value[4] != '-' || value[7] != '-') return std::nullopt;
  int year = 0, month = 0, day = 0;
  if (!ReadNumber(value.substr(0, 4), year) || !ReadNumber(value.substr(5, 2), month) ||
      !ReadNumber(value.substr(8, 2), day))
    return std::nullopt;
  return text::TryEncodeDate(year, month, day);
}

}  // namespace

const std::vector<std::string_view> &SettableRoles() {
  // The roles are derived once from RoleFields so the two lists cannot disagree. The views point
  // at the table's string literals, which live for the whole program.
  static const std::vector<std::string_view> roles = [] {
    std::vector<std::string_view> out;
    for (const RoleField &field : RoleFields()) out.push_back(field.Role);
    return out;
  }();
  return roles;
}

namespace {

// Checks, and sets when parameters are given.
std::string ApplyParameter(core::TSearchParameters *parameters, std::string_view role,
                           std::string_view value) {
  const auto &fields = RoleFields();
  // Lookup is linear and case-sensitive, so 'Language' is reported as an unknown parameter.
  const auto found = std::find_if(fields.begin(), fields.end(),
                                  [&](const RoleField &field) { return field.Role == role; });
  if (found == fields.end()) return "unknown parameter \"" + std::string(role) + "\"";
  if (found->Text) {
    // List roles are stored lowercased because requests look their values up by lowercased name.
    // Other text is kept exactly as given, empty values included.
    if (parameters)
      parameters->*(found->Text) = found->ListOfNames ? text::LowerText(value) : std::string(value);
    return {};
  }
  // An empty value clears a date to 0 instead of failing, so a terminal can unset a date.
  if (value.empty()) {
    if (parameters) parameters->*(found->Date) = 0;
    return {};
  }
  const std::optional<text::TDateTime> date = ReadIsoDate(value);
  // Example: a date written with a one-digit month has 9 characters, fails the length test, and
  // yields this message naming the role and the value.
  if (!date)
    return "the date of \"" + std::string(role) + "\" must be YYYY-MM-DD, not \"" +
           std::string(value) + "\"";
  if (parameters) parameters->*(found->Date) = *date;
  return {};
}

}  // namespace

std::string CheckSearchParameter(std::string_view role, std::string_view value) {
  // Every branch of ApplyParameter returns the same text whether or not parameters are given, so a
  // check predicts exactly what setting would report.
  return ApplyParameter(nullptr, role, value);
}

std::string SetSearchParameter(core::TSearchParameters &parameters, std::string_view role,
                               std::string_view value) {
  return ApplyParameter(&parameters, role, value);
}

}  // namespace trawler::presenter
