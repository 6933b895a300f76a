/*
 * Copies the advanced-input values of a search, dates included, into the engine list's fields of
 * the same names, one assignment per field.
 */
#include "core/search_request.h"

#include "core/engine_list.h"

namespace trawler::core {

// Plain assignment: an empty string or a zero date replaces what the list held for the previous
// search.
void ApplySearchParameters(const TSearchParameters &p, TEngineList &list) {
  list.Language = p.Language;
  list.Charset = p.Charset;
  list.Sort = p.Sort;
  list.SoftType = p.SoftType;
  list.SubWhere = p.SubWhere;
  list.SubRegion = p.SubRegion;
  list.Country = p.Country;
  list.City = p.City;
  list.Street = p.Street;
  list.House = p.House;
  list.Room = p.Room;
  list.LastName = p.LastName;
  list.Phone = p.Phone;
  list.LangFrom = p.LangFrom;
  list.LangTo = p.LangTo;
  list.NewsSubject = p.NewsSubject;
  list.NewsAuthor = p.NewsAuthor;
  list.NewsGroup = p.NewsGroup;
  list.Dateb = p.Dateb;
  list.Datee = p.Datee;
}

}  // namespace trawler::core
