/*
 * Builds the about box's lines in order: product name, version, the three lines on what the
 * program is, the sites line, then whichever contact addresses are set. The texts come from the
 * language list, and values go in through FormatMessage.
 */
#include "presenter/dialogs/about_box.h"

#include "support/lang/lang_list.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"

namespace trawler::presenter {

std::vector<std::string> AboutLines(const AboutFacts &facts, const lang::tALanglist &texts) {
  std::vector<std::string> lines = {
      "Trawler",
      lang::FormatMessage(texts.MessageText(lang::kMsgAboutVersion), {facts.Version}),
      "",
      texts.MessageText(lang::kMsgAboutWhat1),
      texts.MessageText(lang::kMsgAboutWhat2),
      texts.MessageText(lang::kMsgAboutWhat3),
      "",
  };
  // "Sites: 57" rather than "57 sites": no plural forms for the packs to get wrong.
  if (!facts.SdfVersion.empty())
    lines.push_back(lang::FormatMessage(texts.MessageText(lang::kMsgAboutSiteDescriptions),
                                        {facts.SdfVersion, facts.Sites}));
  else
    lines.push_back(lang::FormatMessage(texts.MessageText(lang::kMsgAboutSites), {facts.Sites}));
  // The blank separator is added only when a contact line follows, so with neither address set the
  // list ends on the sites line.
  if (!facts.HomeUrl.empty() || !facts.Email.empty()) lines.push_back("");
  if (!facts.HomeUrl.empty()) lines.push_back(facts.HomeUrl);
  if (!facts.Email.empty()) lines.push_back(facts.Email);
  return lines;
}

}  // namespace trawler::presenter
