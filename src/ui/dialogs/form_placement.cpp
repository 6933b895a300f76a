/*
 * Copies a window's Qt geometry bytes into and out of a binary registry value, converting between
 * QByteArray and a byte vector.
 */
#include "ui/dialogs/form_placement.h"

#include <QByteArray>
#include <QWidget>

#include "platform/registry.h"

namespace trawler::ui {

bool RestorePlacement(QWidget &window, platform::RegistryStore &store, const std::string &key,
                      const std::string &valueName) {
  platform::RegKey reg(store);
  // The key is opened without creating it, so restoring never makes a key. A missing key or an
  // empty value both return false and leave the window as it is.
  if (!reg.OpenKey(key, false)) return false;
  const auto value = reg.ReadBinary(valueName);
  if (!value || value->empty()) return false;
  return window.restoreGeometry(QByteArray(reinterpret_cast<const char *>(value->data()),
                                           static_cast<qsizetype>(value->size())));
}

void SavePlacement(const QWidget &window, platform::RegistryStore &store, const std::string &key,
                   const std::string &valueName) {
  platform::RegKey reg(store);
  // The key is opened with create; if that fails, the placement is not saved and no error is
  // reported.
  if (!reg.OpenKey(key, true)) return;
  const QByteArray bytes = window.saveGeometry();
  reg.WriteBinary(valueName, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace trawler::ui
