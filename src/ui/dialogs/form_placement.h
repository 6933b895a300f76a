#pragma once
// A window's position and size kept in the registry store between runs, as a binary value
// in Qt's own geometry format.

#include <string>

class QWidget;

namespace trawler::platform {
class RegistryStore;
}

namespace trawler::ui {

// Restores the placement stored under `key` as `valueName`; false when none was stored
// or it could not be applied.
bool RestorePlacement(QWidget &window, platform::RegistryStore &store, const std::string &key,
                      const std::string &valueName);
void SavePlacement(const QWidget &window, platform::RegistryStore &store, const std::string &key,
                   const std::string &valueName);

}  // namespace trawler::ui
