/*
 * Maps each grid row kind to the numbers of its interface texts: GridKindString gives the caption
 * number that Builder::Row passes to Caption, and GridKindHintString gives the hint number.
 * GridKindStoresIndex tells whether the row's setting is a list position rather than text.
 */
#include "presenter/search_panel/grid_rows.h"

namespace trawler::presenter {

int GridKindString(GridKind kind) {
  switch (kind) {
    case GridKind::Category:
      return 120;
    case GridKind::Keywords:
      return 121;
    case GridKind::MatchMode:
      return 122;
    case GridKind::Sort:
      return 134;
    case GridKind::Language:
      return 123;
    case GridKind::Charset:
      return 173;
    case GridKind::DateFrom:
      return 181;
    case GridKind::DateBefore:
      return 182;
    case GridKind::LangFrom:
      return 163;
    case GridKind::LangTo:
      return 164;
    case GridKind::NewsGroup:
      return 179;
    case GridKind::NewsSubject:
      return 178;
    case GridKind::SubWhere:
      return 198;
    case GridKind::InTitles:
      return 168;
    case GridKind::InLinks:
      return 169;
    case GridKind::InDescriptions:
      return 170;
    case GridKind::Country:
      return 222;
    case GridKind::City:
      return 223;
    case GridKind::LastName:
      return 202;
    case GridKind::Phone:
      return 203;
    case GridKind::Street:
      return 204;
    case GridKind::House:
      return 205;
    case GridKind::Room:
      return 206;
    case GridKind::NewsAuthor:
      return 214;
    case GridKind::SubRegion:
      return 245;
    case GridKind::UseRegExp:
      return 363;
  }
  // A value outside the listed cases gets 0.
  return 0;
}

// The three "search in" rows have no hint and get 0. Every other kind uses the text number of its
// caption as its hint.
int GridKindHintString(GridKind kind) {
  switch (kind) {
    case GridKind::InTitles:
    case GridKind::InLinks:
    case GridKind::InDescriptions:
      return 0;
    default:
      return GridKindString(kind);
  }
}

// These five kinds are exactly those IndexSetting in grid_builder maps to an index field, so the
// two lists must stay in step.
bool GridKindStoresIndex(GridKind kind) {
  switch (kind) {
    case GridKind::MatchMode:
    case GridKind::InTitles:
    case GridKind::InLinks:
    case GridKind::InDescriptions:
    case GridKind::UseRegExp:
      return true;
    default:
      return false;
  }
}

}  // namespace trawler::presenter
