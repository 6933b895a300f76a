#pragma once
// One search as the user asks for it: the category whose sites are asked, the words, how
// they combine, and the values of the sites' advanced inputs. A front end fills one from its
// search panel or its command line and hands it to the search session, which puts it into
// the engine list together with the settings; the session keeps it as the search that
// Refresh repeats.

#include <string>

#include "core/search_types.h"
#include "support/text/dates.h"

namespace trawler::core {

class TEngineList;

// The values of the sites' advanced inputs (empty, or 0 for a date: not given).
struct TSearchParameters {
  std::string Language, Charset, Sort, SoftType;
  std::string SubWhere, SubRegion;
  std::string Country, City, Street, House, Room, LastName, Phone;
  std::string LangFrom, LangTo;
  std::string NewsSubject, NewsAuthor, NewsGroup;
  text::TDateTime Dateb = 0, Datee = 0;

  bool operator==(const TSearchParameters &) const = default;
};

struct TSearchRequest {
  std::string Category;
  std::string Words;
  tMatchMode Match = mmAll;
  TSearchParameters Parameters;

  bool operator==(const TSearchRequest &) const = default;
};

// Puts the parameters into the fields of the engine list its requests are built from.
void ApplySearchParameters(const TSearchParameters &parameters, TEngineList &list);

}  // namespace trawler::core
