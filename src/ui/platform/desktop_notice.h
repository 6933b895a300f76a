#pragma once
// A notice on the desktop (the freedesktop notification service of the session), for news a
// user should see while working in another window, such as the end of a search.

#include <QString>

namespace trawler::ui {

// Sends the notice without waiting for the service; false when the session has no
// notification service to take it.
bool ShowDesktopNotice(const QString &title, const QString &text);

}  // namespace trawler::ui
