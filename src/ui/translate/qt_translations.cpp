#include "ui/translate/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <string>

#include "support/lang/lang_list.h"
#include "support/lang/language.h"
#include "support/lang/locale_ids.h"
#include "support/text/integer_text.h"

namespace trawler::ui {

namespace {

// The one translator of Qt's texts installed at a time.
std::unique_ptr<QTranslator> &Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

// The locale a pack stands for: its language identifier, else the first locale it is chosen
// for; empty when it names none Qt knows.
QString PackLocale(const lang::tALanglist &lang) {
  const lang::tALanguage *pack = lang.CurrentPack();
  if (!pack) return {};
  std::string name = lang::LocaleNameFromId(text::IntOfText(pack->LangId, 0));
  for (std::size_t i = 0; name.empty() && i < pack->Locale.size(); ++i)
    name = lang::LocaleNameFromId(text::IntOfText(pack->Locale[i], 0));
  return QString::fromStdString(name);
}

}  // namespace

bool UseQtTranslations(const lang::tALanglist &lang) {
  if (Installed()) {
    QCoreApplication::removeTranslator(Installed().get());
    Installed().reset();
  }
  const QString name = PackLocale(lang);
  QLocale::setDefault(name.isEmpty() ? QLocale::system() : QLocale(name));
  if (name.isEmpty()) return false;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(name), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  Installed() = std::move(translator);
  return true;
}

}  // namespace trawler::ui
