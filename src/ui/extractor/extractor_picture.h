#pragma once
// A picture of the expression extractor for the documentation: once a search has ended,
// open the extractor from the main window's command, run its HTTP URLs template over the
// results and save a picture of the window.

#include <QString>

#include <functional>

class QObject;

namespace trawler::ui {

class TfrmMain;

// Calls done(saved) once the picture is saved (or could not be); `context` ends the wait
// when it is destroyed first.
void PictureExtractorRun(TfrmMain &window, const QString &file, QObject *context,
                         std::function<void(bool saved)> done);

}  // namespace trawler::ui
