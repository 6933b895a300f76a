#pragma once
// The commands of the main window, each created once when the window is built; menus,
// toolbars and shortcuts only place them. Each action's object name is its member's name.

#include <array>

class QAction;

namespace trawler::ui {

struct MainActions {
  // Search
  QAction *aSearch = nullptr;
  QAction *aPause = nullptr;
  QAction *aStop = nullptr;
  QAction *aRefresh = nullptr;
  QAction *aReset = nullptr;
  QAction *aPackSearch = nullptr;
  QAction *s1 = nullptr;  // Search in retrieved
  QAction *aAdvSearch = nullptr;  // the parameter grid instead of the simple panel
  // File
  QAction *aLoadResult = nullptr;
  QAction *aSaveResults = nullptr;
  QAction *aSaveAsResults = nullptr;
  QAction *aManageResults = nullptr;
  QAction *aExit = nullptr;
  // Services
  QAction *aUpdateSiteList = nullptr;
  QAction *aExtractor = nullptr;
  QAction *aManageCats = nullptr;  // the category manager
  QAction *aOptions = nullptr;
  QAction *aPanelFile = nullptr;
  QAction *aPanelSearch = nullptr;
  QAction *aPanelHelp = nullptr;
  QAction *aPanelFilters = nullptr;
  QAction *aSaveSettings = nullptr;
  QAction *aImportSettings = nullptr;  // reads an exported settings file back
  // Help
  QAction *aHelp = nullptr;
  QAction *aHome = nullptr;
  QAction *aSendMail = nullptr;
  QAction *aAbout = nullptr;
  QAction *aStats = nullptr;
  QAction *aUpdate = nullptr;  // Check For New Version
  QAction *aLinks = nullptr;
  QAction *miDonation = nullptr;
  QAction *miProposeServer = nullptr;
  QAction *miOxbowHome = nullptr;  // fixed entries of Related Links
  QAction *miOxbowPrograms = nullptr;
  // Window
  QAction *aMenu = nullptr;
  QAction *aRestore = nullptr;
  // Language: shows every window in the pack the Language and LanguageEncoding settings name.
  QAction *aChangeLanguage = nullptr;

  // The toolbar switches, in the order of the Panels menu.
  std::array<QAction *, 4> Panels() const {
    return {aPanelFile, aPanelSearch, aPanelFilters, aPanelHelp};
  }
};

}  // namespace trawler::ui
