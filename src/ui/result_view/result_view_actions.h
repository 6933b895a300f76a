#pragma once
// The commands of the result view: the result list's item commands, the web view's menu and
// the Filters toolbar, each created once with the view. Each action's object name is its
// member's name.

#include <array>

class QAction;

namespace trawler::ui {

struct ResultViewActions {
  // Item commands of the result list (pmItem and its keys).
  QAction *aItemOpen = nullptr;
  QAction *aItemCopy = nullptr;
  QAction *aItemDelete = nullptr;
  QAction *aItemDeletePermanently = nullptr;
  QAction *aItemUndelete = nullptr;
  QAction *aItemSelectAll = nullptr;
  QAction *aItemCheck = nullptr;
  QAction *aItemMarkNew = nullptr;
  QAction *aItemMarkOld = nullptr;
  QAction *aItemMarkChecked = nullptr;
  QAction *aItemMarkUnchecked = nullptr;
  QAction *aItemProperties = nullptr;
  QAction *aViewResultsHTML = nullptr;
  QAction *aItemBlackTemporary = nullptr;
  QAction *aItemBlackPermanent = nullptr;
  // The web view's menu.
  QAction *aWebViewCopyText = nullptr;
  QAction *aWebViewSelectAll = nullptr;
  QAction *aWebViewCopyUrl = nullptr;
  QAction *aBackGround = nullptr;
  QAction *aFontColor = nullptr;
  QAction *miRL = nullptr;  // Translit
  QAction *d1 = nullptr;    // no decoding
  QAction *d2 = nullptr;    // KOI8-R
  QAction *d3 = nullptr;    // cp866
  // The Filters toolbar.
  QAction *tbFilter1 = nullptr;  // new only
  QAction *tbFilter2 = nullptr;  // old only
  QAction *tbFilter3 = nullptr;  // the deleted results
  // The result list header's menu (pmColumns): the Score column shown or not.
  QAction *aShowScore = nullptr;

  // The checked states the window keeps between runs.
  std::array<QAction *, 4> KeptChecked() const { return {d1, d2, d3, miRL}; }
};

}  // namespace trawler::ui
