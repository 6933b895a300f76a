#include "presenter/search_panel/search_parameters.h"

#include <algorithm>
#include <charconv>

#include "support/text/case_folding.h"
#include "support/text/dates.h"

namespace trawler::presenter {

void CopySearchParameters(const settings::tDefaultsList &s, core::TEngineList &list,
                          bool gridShown) {
  list.LangFrom = s.LangFrom;
  list.LangTo = s.LangTo;
  list.NewsSubject = s.NewsSubject;
  list.NewsAuthor = s.NewsAuthor;
  list.NewsGroup = s.NewsGroup;
  if (gridShown) {
    list.Language = s.CurrentLanguage;
    list.Charset = s.Charset;
    list.Sort = s.Sort;
    list.Dateb = s.Dateb;
    list.Datee = s.Datee;
    list.SoftType = s.SoftType;
    list.SubWhere = s.SubWhere;
    list.SubRegion = s.SubRegion;
    list.LastName = s.LastName;
    list.Phone = s.Phone;
    list.Street = s.Street;
    list.Country = s.Country;
    list.City = s.City;
    list.House = s.House;
    list.Room = s.Room;
    return;
  }
  for (std::string *field : {&list.Language, &list.Charset, &list.Sort, &list.SoftType,
                             &list.SubWhere, &list.SubRegion, &list.LastName, &list.Phone,
                             &list.Street, &list.Country, &list.City, &list.House, &list.Room})
    field->clear();
  list.Dateb = 0;
  list.Datee = 0;
}

namespace {

struct RoleField {
  std::string_view Role;
  std::string core::TEngineList::*Text = nullptr;
  text::TDateTime core::TEngineList::*Date = nullptr;
  // The sites name the values of a list role; a request finds them by the lowercased name.
  bool ListOfNames = false;
};

const std::vector<RoleField> &RoleFields() {
  using L = core::TEngineList;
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
  return error == std::errc() && end == text.data() + text.size();
}

// YYYY-MM-DD, the one date form a script can write without knowing the locale.
std::optional<text::TDateTime> ReadIsoDate(std::string_view value) {
  if (value.size() != 10 || value[4] != '-' || value[7] != '-') return std::nullopt;
  int year = 0, month = 0, day = 0;
  if (!ReadNumber(value.substr(0, 4), year) || !ReadNumber(value.substr(5, 2), month) ||
      !ReadNumber(value.substr(8, 2), day))
    return std::nullopt;
  return text::TryEncodeDate(year, month, day);
}

}  // namespace

const std::vector<std::string_view> &SettableRoles() {
  static const std::vector<std::string_view> roles = [] {
    std::vector<std::string_view> out;
    for (const RoleField &field : RoleFields()) out.push_back(field.Role);
    return out;
  }();
  return roles;
}

namespace {

// Checks, and sets when an engine list is given.
std::string ApplyParameter(core::TEngineList *engines, std::string_view role,
                           std::string_view value) {
  const auto &fields = RoleFields();
  const auto found = std::find_if(fields.begin(), fields.end(),
                                  [&](const RoleField &field) { return field.Role == role; });
  if (found == fields.end()) return "unknown parameter \"" + std::string(role) + "\"";
  if (found->Text) {
    if (engines)
      engines->*(found->Text) = found->ListOfNames ? text::LowerText(value) : std::string(value);
    return {};
  }
  if (value.empty()) {
    if (engines) engines->*(found->Date) = 0;
    return {};
  }
  const std::optional<text::TDateTime> date = ReadIsoDate(value);
  if (!date)
    return "the date of \"" + std::string(role) + "\" must be YYYY-MM-DD, not \"" +
           std::string(value) + "\"";
  if (engines) engines->*(found->Date) = *date;
  return {};
}

}  // namespace

std::string CheckSearchParameter(std::string_view role, std::string_view value) {
  return ApplyParameter(nullptr, role, value);
}

std::string SetSearchParameter(core::TEngineList &engines, std::string_view role,
                               std::string_view value) {
  return ApplyParameter(&engines, role, value);
}

}  // namespace trawler::presenter
