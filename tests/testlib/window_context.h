#pragma once
// The program context a window test opens its main window on, on a Qt event loop, as the
// desktop program's entry does. Header only: the window tests link the windows' library.

#include <memory>
#include <utility>

#include "context/program_context.h"
#include "ui/platform/qt_event_loop.h"

namespace trawler::testlib {

inline std::shared_ptr<context::ProgramContext> WindowContext(context::ContextOptions where) {
  return std::make_shared<context::ProgramContext>(std::make_unique<ui::QtEventLoop>(),
                                                   std::move(where));
}

}  // namespace trawler::testlib
