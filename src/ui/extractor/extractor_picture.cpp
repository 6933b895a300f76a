/*
 * Opens the extractor through the main window's action and chooses the template at index 1 when
 * the box has that many entries. It then starts a run and polls every 100 ms until the run ends.
 * Half a second later it grabs the window into the file and reports through done whether that was
 * saved; it reports false at once when no extractor window exists.
 */
#include "ui/extractor/extractor_picture.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "ui/extractor/extractor_window.h"
#include "ui/main/main_window.h"

namespace trawler::ui {

namespace {
constexpr int kPollMs = 100;
constexpr int kHttpUrlsTemplate = 1;
}  // namespace

void PictureExtractorRun(TfrmMain &window, const QString &file, QObject *context,
                         std::function<void(bool saved)> done) {
  window.Actions().aExtractor->trigger();
  TfrmExtractor *extractor = window.Extractor();
  if (!extractor) {
    done(false);
    return;
  }
  extractor->setGeometry(40, 40, 560, 520);
  if (auto *templates = extractor->findChild<QComboBox *>("cbxTemplates");
      templates && templates->count() > kHttpUrlsTemplate) {
    templates->setCurrentIndex(kHttpUrlsTemplate);
    emit templates->activated(kHttpUrlsTemplate);
  }
  if (auto *start = extractor->findChild<QPushButton *>("btnGo")) start->click();
  // The poll function holds a pointer to itself so it can schedule itself again; clearing it at
  // the end releases that.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [extractor, file, context, done, poll] {
    if (extractor->Running()) {
      QTimer::singleShot(kPollMs, context, *poll);
      return;
    }
    // Let the last lines and the buttons paint before the picture is taken.
    QTimer::singleShot(500, context, [extractor, file, done, poll] {
      done(extractor->grab().save(file));
      *poll = nullptr;
    });
  };
  QTimer::singleShot(kPollMs, context, *poll);
}

}  // namespace trawler::ui
