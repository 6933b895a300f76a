/*
 * Turns a profile directory into a name: a fixed one when none is given, else one drawn from a
 * hash of its absolute path.
 */
#include "ui/main/instance_name.h"

#include <QCryptographicHash>
#include <QDir>

namespace trawler::ui {

QString InstanceName(const QString &profileDir) {
  if (profileDir.isEmpty()) return QStringLiteral("trawlr");
  // The absolute path makes a relative and an absolute spelling of the same directory hash alike.
  const QByteArray digest = QCryptographicHash::hash(QDir(profileDir).absolutePath().toUtf8(),
                                                     QCryptographicHash::Sha256);
  // Keeps 16 hex digits, the digest's first 8 bytes.
  return QStringLiteral("trawlr-") + QString::fromLatin1(digest.toHex().left(16));
}

}  // namespace trawler::ui
