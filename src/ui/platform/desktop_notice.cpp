/*
 * Shows a desktop notification by calling Notify on the session bus's freedesktop notification
 * service, after checking that the bus is connected and the service is registered.
 */
#include "ui/platform/desktop_notice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace trawler::ui {

bool ShowDesktopNotice(const QString &title, const QString &text) {
  static const QString kService = QStringLiteral("org.freedesktop.Notifications");
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService))
    return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                     kService, QStringLiteral("Notify"));
  // Application name, id to replace (none), icon, summary, body, actions, hints, time-out
  // (-1: the service's own).
  call << QStringLiteral("Trawler") << 0u << QString() << title << text << QStringList()
       << QVariantMap() << -1;
  // send queues the call without waiting for a reply, so true means only that the message went
  // out, not that a notice appeared.
  return bus.send(call);
}

}  // namespace trawler::ui
