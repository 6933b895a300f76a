#pragma once
// Qt's own texts (the standard buttons of message boxes, file dialogs, the context menus of
// text boxes, the calendar) in the language of the chosen language pack: the translations
// Qt ships (Debian's qt6-translations-l10n) for the pack's locale, and that locale as the
// default for Qt's dates and numbers. With no pack, or a locale Qt has no translation for,
// Qt speaks English.

namespace trawler::lang {
class tALanglist;
}

namespace trawler::ui {

// Returns whether a translation of Qt was loaded for the list's current pack.
bool UseQtTranslations(const lang::tALanglist &lang);

}  // namespace trawler::ui
