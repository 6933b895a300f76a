/*
 * Opens addresses through two injected callbacks. By default these are the browser layer's direct
 * launch and its conversation call. FUseDde chooses between them and is updated after each
 * opening.
 */
#include "presenter/main/url_opener.h"

#include "support/browsers/browsers.h"

namespace trawler::presenter {

UrlOpener::UrlOpener()
    : UrlOpener([](const std::string &browser,
                   const std::string &url) { return browsers::LaunchUrl(browser, url); },
                [](const std::string &browser, const std::string &url) {
                  return browsers::DdeOpenUrlAutoStart(browser, url, true, true);
                }) {}

UrlOpener::UrlOpener(Launch launch, Launch conversation)
    : FLaunch(std::move(launch)), FConversation(std::move(conversation)) {}

void UrlOpener::Open(const std::string &browser, const std::string &url,
                     const std::string &defaultBrowser, bool notUseDde) {
  if (url.empty()) return;
  const std::string &target = browser.empty() ? defaultBrowser : browser;
  // After a failed conversation FUseDde is false, so the next address is launched directly. A
  // direct launch sets it true whatever its result, also when notUseDde forced the launch.
  if (FUseDde && !notUseDde) {
    FUseDde = FConversation(target, url);
  } else {
    FLaunch(target, url);
    FUseDde = true;
  }
}

}  // namespace trawler::presenter
