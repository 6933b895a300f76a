// Requests of one engine, prepared into its HTTP client and inspected there (nothing is sent).

#include <algorithm>
#include <set>

#include "core/request_builder.h"
#include "sites_env.h"
#include "support/settings/defaults_table.h"

namespace trawler::core::testing {
namespace {

// A site with category codes 1 (web) and 2 (news), a first-request address only for code 1 and a
// next-page address under -1. Tests append inputs and keys to it, and asking for news shows a
// category left without an address.
constexpr const char *kWebSite =
    "caption=Site\nurl=http://home.test/\n"
    "category\n{\n1=web\n2=news\n}\n"
    "cgi1\n{\n1=http://h.test/s\n}\n"
    "cgi2\n{\n-1=http://h.test/next\n}\n";

// Each test starts in the web category; every onSearchError is recorded in errors_ and every
// onSearchQueue is counted in queued_, so tests can check what the list reported and not only the
// engine's fields.
class RequestTest : public SitesTest {
 protected:
  struct ErrorSeen {
    TEngine *engine = nullptr;
    int number = 0;
    std::string message;
  };

  RequestTest() {
    list_->Category = "web";
    listening_ += list_->onSearchError.Subscribe(
        [this](TEngine *engine, int number, const std::string &message) {
          errors_.push_back({engine, number, message});
        });
    listening_ += list_->onSearchQueue.Subscribe([this](TEngine *) { ++queued_; });
  }

  // An engine of kWebSite with the given extra lines (inputs and keys).
  TEngine &Engine(const std::string &extra) {
    TEngine &engine = ParseSite(std::string(kWebSite) + extra);
    engine.Active = true;
    // Each input's CurrentName is set to its Name before any request is built, and the expected
    // queries carry these names.
    for (auto &input : engine.Inputs) input->CurrentName = input->Name;
    return engine;
  }

  std::vector<ErrorSeen> errors_;
  int queued_ = 0;
  event::Subscriptions listening_;
};

// Wraps one input in its own inputs block, with values in a nested block inside it.
// Input("name=hl\ndefault=en") yields inputs, {, input, {, the two lines, } and } on separate
// lines, and several calls are simply concatenated.
std::string Input(const std::string &lines, const std::string &values = "") {
  std::string text = "inputs\n{\ninput\n{\n" + lines + "\n";
  if (!values.empty()) text += "{\n" + values + "\n}\n";
  return text + "}\n}\n";
}

TEST_F(RequestTest, FirstRequestWithQueryAndFixedValues) {
  TEngine &engine =
      Engine(Input("name=q\ninputtype=query\nrequired=1", "andb=+") + Input("name=hl\ndefault=en") +
             Input("name=cat\ninputtype=catalog", "1=w\n2=n"));
  list_->SearchWord = "a b";
  list_->PrepareEngine(engine);
  ASSERT_TRUE(engine.Http);
  // andb=+ marks each word, giving "+a +b", which is encoded to %2Ba+%2Bb; hl sends its default,
  // and the catalog input takes the value of code 1, the web category.
  EXPECT_EQ(engine.Http->Url, "http://h.test/s?q=%2Ba+%2Bb&hl=en&cat=w");
  EXPECT_EQ(engine.LastUrl, engine.Http->Url);
  EXPECT_EQ(engine.LastBase, "http://h.test/s");
  EXPECT_EQ(engine.LastQuery, "q=%2Ba+%2Bb&hl=en&cat=w");
  EXPECT_EQ(engine.LastStage, tStage::First);
  EXPECT_EQ(engine.Stage, tStage::First);
  EXPECT_EQ(engine.Inputs[0]->CurrentValue, "%2Ba+%2Bb");
  EXPECT_TRUE(engine.Http->NoCache);
  EXPECT_EQ(engine.Http->Accept, platform::HttpClient::kDefaultAccept);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(queued_, 2);  // once while preparing, once with the request ready
}

TEST_F(RequestTest, PrefixKeywordsAndSpaces) {
  struct Case {
    const char *prefix;
    const char *expected;  // the parameter as sent
  };
  const Case cases[] = {
      {"%20site:x%20", "q=+site:x+a"},  // keyword replacement, then %20 becomes a space
      {"%KEYWORDS%+", "q=a%2Ba"},       // the keyword is replaced ignoring case
      {"[%keywords%]", "q=[a]a"},
  };
  // Each case builds a new engine with one query input whose prefix is placed before the word "a".
  for (const auto &c : cases) {
    TEngine &engine = Engine(Input(std::string("name=q\ninputtype=query\nprefix=") + c.prefix));
    list_->SearchWord = "a";
    list_->BuildSearchRequest(engine);
    EXPECT_EQ(engine.Query, c.expected) << c.prefix;
  }
}

TEST_F(RequestTest, NoEncodeKeepsSpacesOnFirstPageOnly) {
  // With noencode the raw space reaches the first address, while the next-page address still gets
  // it encoded as +.
  TEngine &engine = Engine("noencode=1\n" + Input("name=q\ninputtype=query"));
  list_->SearchWord = "a b";
  list_->BuildSearchRequest(engine);
  EXPECT_EQ(engine.Http->Url, "http://h.test/s?q=a b");
  ASSERT_TRUE(list_->BuildNextPageRequest(engine));
  EXPECT_EQ(engine.Http->Url, "http://h.test/next?q=a+b");
}

TEST_F(RequestTest, PageNumberBySendModeAndStep) {
  struct Case {
    const char *input;
    const char *first;   // query of the first request
    const char *second;  // of the next two pages
    const char *third;
  };
  // Type 2 sends the number only on next pages and type 1 only on the first request; without a
  // type it is sent each time, wrapped in prefix and suffix. Each page adds koeff times ten: 0
  // becomes 10, a koeff of 0,1 steps 1 to 2 just as 0.1 does, and no koeff steps by 10, so 5
  // becomes 15.
  const Case cases[] = {
      {"name=p\ninputtype=pagenum\ntype=2\nkoeff=1\ndefault=0", "q=x", "q=x&p=10", "q=x&p=20"},
      {"name=p\ninputtype=pagenum\ntype=2\nkoeff=0,1\ndefault=1", "q=x", "q=x&p=2", "q=x&p=3"},
      {"name=p\ninputtype=pagenum\ntype=1\ndefault=0", "q=x&p=0", "q=x", "q=x"},
      {"name=p\ninputtype=pagenum\nprefix=[\nsuffix=]\ndefault=5", "q=x&p=[5]", "q=x&p=[15]",
       "q=x&p=[25]"},
  };
  for (const auto &c : cases) {
    TEngine &engine = Engine(Input("name=q\ninputtype=query") + Input(c.input));
    list_->SearchWord = "x";
    list_->BuildSearchRequest(engine);
    EXPECT_EQ(engine.Query, c.first) << c.input;
    ASSERT_TRUE(list_->BuildNextPageRequest(engine));
    EXPECT_EQ(engine.Query, c.second) << c.input;
    EXPECT_EQ(engine.LastStage, tStage::Next);
    ASSERT_TRUE(list_->BuildNextPageRequest(engine));
    EXPECT_EQ(engine.Query, c.third) << c.input;
  }
}

TEST_F(RequestTest, ErrorsKeepEnginesOut) {
  struct Case {
    const char *name;
    std::string extra;
    const char *category;
    const char *words;
    tMatchMode mode;
    bool exact;
    int error;  // 0: the request is built
    bool activeAfter;
  };
  // Only the three incompatible cases take the engine out; missing keywords or a missing required
  // value report an error but leave it active. With boolean=1101, exact mode fails for two words
  // but not for one word or with ExactMode off. A required input with no name counts as missing,
  // and exists=2#3 does not apply to web, which is code 1.
  const Case cases[] = {
      {"NoAddressForCategory", "", "news", "x", mmAll, false, kErrorIncompatible, false},
      {"NoCategoryCode", "", "mp3", "x", mmAll, false, kErrorIncompatible, false},
      {"UnsupportedModeTwoWords", "boolean=1101\n", "web", "a b", mmExact, true, kErrorIncompatible,
       false},
      {"UnsupportedModeOneWord", "boolean=1101\n", "web", "a", mmExact, true, 0, true},
      {"UnsupportedModeNotExact", "boolean=1101\n", "web", "a b", mmExact, false, 0, true},
      {"QueryRequired", Input("name=q\ninputtype=query\nrequired=1"), "web", "", mmAll, false,
       kErrorNoKeywords, true},
      {"OtherRequired", Input("name=s\ninputtype=sort\nrequired=1"), "web", "x", mmAll, false,
       kErrorRequiredMissing, true},
      {"RequiredWithoutName", Input("inputtype=query\nrequired=1"), "web", "x", mmAll, false,
       kErrorRequiredMissing, true},
      {"RequiredButNotForThisCategory", Input("name=s\ninputtype=sort\nrequired=1\nexists=2#3"),
       "web", "x", mmAll, false, 0, true},
      {"RequiredNextPagesOnly", Input("name=s\ninputtype=sort\nrequired=1\ntype=2"), "web", "x",
       mmAll, false, 0, true},
  };
  // The list's settings carry over between cases, so each case sets all four and clears the
  // recorded errors.
  for (const auto &c : cases) {
    errors_.clear();
    TEngine &engine = Engine(c.extra);
    list_->Category = c.category;
    list_->SearchWord = c.words;
    list_->Matchmode = c.mode;
    list_->ExactMode = c.exact;
    list_->BuildSearchRequest(engine);
    if (c.error == 0) {
      EXPECT_TRUE(errors_.empty()) << c.name;
      EXPECT_FALSE(engine.Http->Url.empty()) << c.name;
    } else {
      // A failure is reported once, naming this engine, and leaves neither an address nor a query
      // behind.
      ASSERT_EQ(errors_.size(), 1u) << c.name;
      EXPECT_EQ(errors_[0].engine, &engine);
      EXPECT_EQ(errors_[0].number, c.error) << c.name;
      EXPECT_EQ(engine.Http->Url, "") << c.name;
      EXPECT_EQ(engine.Query, "") << c.name;
    }
    EXPECT_EQ(engine.Active, c.activeAfter) << c.name;
  }
  // Restores the web category and non-exact mode changed by the cases, then checks the text sent
  // with the no-keywords error.
  list_->Category = "web";
  list_->ExactMode = false;
  errors_.clear();
  TEngine &engine = Engine(Input("name=q\ninputtype=query\nrequired=1"));
  list_->SearchWord = "";
  list_->BuildSearchRequest(engine);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].message, "This query required keywords");
}

TEST_F(RequestTest, FallbackAddressServesEveryCategory) {
  // A cgi1 address under -1 serves every category, even images, which has no code on this site.
  TEngine &engine = ParseSite("category\n{\n1=web\n}\ncgi1\n{\n-1=http://any.test/\n}\n");
  for (const char *category : {"web", "images"}) {
    list_->Category = category;
    list_->BuildSearchRequest(engine);
    EXPECT_EQ(engine.Http->Url, "http://any.test/") << category;
  }
}

TEST_F(RequestTest, ExistsLimitsInputsToCodes) {
  // exists lists the category codes an input is sent for, joined by #, and a blank list means
  // every code. Web (code 1) gets a and c, news (code 2) all three; the -1 address is what lets
  // news build at all.
  TEngine &engine =
      Engine("cgi1\n{\n-1=http://h.test/any\n}\n" + Input("name=a\ndefault=1\nexists=1#2") +
             Input("name=b\ndefault=2\nexists=2") + Input("name=c\ndefault=3\nexists= "));
  list_->BuildSearchRequest(engine);
  EXPECT_EQ(engine.Query, "a=1&c=3");
  list_->Category = "news";
  list_->BuildSearchRequest(engine);
  EXPECT_EQ(engine.Query, "a=1&b=2&c=3");
}

TEST_F(RequestTest, RolesReadTheSearchSettings) {
  list_->Matchmode = mmBoolean;
  list_->Language = "en";
  list_->Sort = "Date";  // the setting is not lowercased: no line matches
  list_->Dateb = *text::TryEncodeDate(2001, 3, 5);
  list_->Datee = *text::TryEncodeDate(2002, 4, 6);
  list_->NewsGroup = "comp lang";
  // The boolean line of the match input is empty, so its default dflt is sent. The language takes
  // the first line matching en ignoring case, the start date without a format becomes 05/03/2001
  // before encoding, and the end date follows its format. The newsgroup's space is sent as +
  // despite and=., and the input with no name adds nothing.
  TEngine &engine = Engine(
      Input("name=m\ninputtype=match\ndefault=dflt", "and=all\nboolean=") +
      Input("name=l\ninputtype=language", "EN=english\nen=second") +
      Input("name=s\ninputtype=sort\ndefault=rel", "date=d") + Input("name=d1\ninputtype=dateb") +
      Input("name=d2\ninputtype=datee\nformat=yyyy-mm-dd") +
      Input("name=g\ninputtype=newsgroup", "and=.") + Input("inputtype=query\ndefault=unnamed"));
  list_->BuildSearchRequest(engine);
  EXPECT_EQ(engine.Query, "m=dflt&l=english&s=rel&d1=05%2F03%2F2001&d2=2002-04-06&g=comp+lang");
}

TEST_F(RequestTest, Koi8rSiteSendsKoi8rBytes) {
  TEngine &engine = Engine("charset=koi8r\n" + Input("name=q\ninputtype=query"));
  // Each Cyrillic letter becomes one KOI8-R byte, percent-encoded, and the space becomes +.
  list_->SearchWord = "а б";
  list_->BuildSearchRequest(engine);
  EXPECT_EQ(engine.Query, "q=%C1+%C2");
}

TEST_F(RequestTest, PostRequestAndRepeat) {
  TEngine &engine = Engine("cgitype=post\n" + Input("name=q\ninputtype=query"));
  list_->SearchWord = "x";
  list_->BuildSearchRequest(engine);
  // A post request keeps the query out of the address and sends it as the body.
  EXPECT_EQ(engine.Http->Url, "http://h.test/s");
  EXPECT_EQ(engine.Http->PostBody, "q=x");
  EXPECT_EQ(engine.LastMethod, tHttpMethod::Post);

  // The engine finished its search; the user repeats the last request.
  engine.Active = false;
  engine.Ready = false;
  // Clearing the client's address and body shows that the repeat rebuilds them from the stored
  // last request, fires onSearchRepeat and reactivates the engine at the first stage.
  engine.Http->Url.clear();
  engine.Http->PostBody.clear();
  TEngine *repeated = nullptr;
  listening_ += list_->onSearchRepeat.Subscribe([&](TEngine *sender) { repeated = sender; });
  ASSERT_TRUE(list_->RepeatLastRequest(engine));
  EXPECT_EQ(repeated, &engine);
  EXPECT_EQ(engine.Http->Url, "http://h.test/s");
  EXPECT_EQ(engine.Http->PostBody, "q=x");
  EXPECT_TRUE(engine.Active);
  EXPECT_EQ(engine.Stage, tStage::First);

  engine.Ready = true;  // a prepared request is waiting: nothing to repeat
  EXPECT_FALSE(list_->RepeatLastRequest(engine));
}

TEST_F(RequestTest, NextPagesUseTheirOwnMethod) {
  // cgi2type=post changes only next pages: the first request keeps the query in the address, and
  // the next one posts it to the next-page address.
  TEngine &engine = Engine("cgi2type=post\n" + Input("name=q\ninputtype=query"));
  list_->SearchWord = "x";
  list_->BuildSearchRequest(engine);
  EXPECT_EQ(engine.Http->Url, "http://h.test/s?q=x");
  ASSERT_TRUE(list_->BuildNextPageRequest(engine));
  EXPECT_EQ(engine.Http->Url, "http://h.test/next");
  EXPECT_EQ(engine.Http->PostBody, "q=x");
  EXPECT_EQ(engine.LastMethod, tHttpMethod::Post);
}

TEST_F(RequestTest, NextPageFromCapturedAddress) {
  TEngine &engine = ParseSite("category\n{\n1=web\n}\ncgi1\n{\n1=http://h.test/s\n}\n");
  list_->BuildSearchRequest(engine);
  // The captured NextPageUrl is used as it stands and then cleared; this site has no cgi2, so
  // without a capture there is no next page.
  const auto lastUrl = engine.LastUrl;
  engine.NextPageUrl = "http://h.test/page?n=2";
  ASSERT_TRUE(list_->BuildNextPageRequest(engine));
  EXPECT_EQ(engine.Http->Url, "http://h.test/page?n=2");
  EXPECT_EQ(engine.LastUrl, lastUrl);  // a captured address is not a built request
  EXPECT_EQ(engine.NextPageUrl, "");
  EXPECT_FALSE(list_->BuildNextPageRequest(engine));  // nothing captured: the search ends
}

TEST_F(RequestTest, MissingRequiredValueEndsPaging) {
  // sid is required on next pages only; until it has a value, the next page is refused and the
  // client's address and the query are emptied.
  TEngine &engine =
      Engine(Input("name=q\ninputtype=query") + Input("name=sid\nrequired=1\ntype=2"));
  list_->SearchWord = "x";
  list_->BuildSearchRequest(engine);
  EXPECT_FALSE(list_->BuildNextPageRequest(engine));
  EXPECT_EQ(engine.Query, "");
  EXPECT_EQ(engine.Http->Url, "");
  engine.Inputs[1]->CurrentValue = "abc";  // as if captured from the page
  EXPECT_TRUE(list_->BuildNextPageRequest(engine));
  EXPECT_EQ(engine.Query, "q=x&sid=abc");
}

TEST_F(RequestTest, PresearchThenFirstRequest) {
  // With a presearch address, PrepareEngine fetches it first with the acceptpre Accept value; the
  // token captured there is sent with the first request, which goes back to the default Accept.
  TEngine &engine = Engine("presearch\n{\n1=http://h.test/pre\n}\nacceptpre=text/html\n" +
                           Input("name=q\ninputtype=query") + Input("name=token"));
  list_->SearchWord = "x";
  list_->PrepareEngine(engine);
  EXPECT_EQ(engine.Http->Url, "http://h.test/pre");
  EXPECT_EQ(engine.Http->Accept, "text/html");
  EXPECT_EQ(engine.Stage, tStage::Presearch);
  EXPECT_EQ(engine.LastStage, tStage::Presearch);
  EXPECT_EQ(engine.LastBase, "http://h.test/pre");

  engine.Inputs[1]->CurrentValue = "t1";  // captured from the presearch page
  list_->BuildSearchRequest(engine);
  EXPECT_EQ(engine.Http->Url, "http://h.test/s?q=x&token=t1");
  EXPECT_EQ(engine.Http->Accept, platform::HttpClient::kDefaultAccept);
}

TEST_F(RequestTest, HeadersFromSiteAndSettings) {
  struct Case {
    const char *keys;
    const char *identifyAs;
    const char *referer;    // of the presearch request
    const char *userAgent;  // nullptr: one of the browsers' agents
  };
  const std::string ownAgent(settings::DefaultUserAgent());
  // The presearch referer falls back to the site's url when there is no referrer key. agent or
  // useragent, trimmed, wins over IdentifyAs, and random takes one of UserAgents. The last case
  // puts CR and LF into both sources: they are dropped and the text around them is joined.
  const Case cases[] = {
      {"referrer=http://ref.test/\nagent=Bot/1", "Trawler", "http://ref.test/", "Bot/1"},
      {"", "Trawler", "http://home.test/", "Trawler"},
      // The program's default agent unless the site names its own, with either key.
      {"", ownAgent.c_str(), "http://home.test/", ownAgent.c_str()},
      {"useragent=  Mozilla/5.0 (X11; Linux x86_64) Site/1  ", ownAgent.c_str(),
       "http://home.test/", "Mozilla/5.0 (X11; Linux x86_64) Site/1"},
      {"agent=Mozilla/5.0 (Windows NT 10.0) Site/2", ownAgent.c_str(), "http://home.test/",
       "Mozilla/5.0 (Windows NT 10.0) Site/2"},
      {"useragent=random", "Trawler", "http://home.test/", nullptr},
      {"referrer=http://a.test/\rX-Evil: 1", "Trawler\r\nX-Evil: 2", "http://a.test/X-Evil: 1",
       "TrawlerX-Evil: 2"},
  };
  for (const auto &c : cases) {
    // The presearch under -1 runs in any category, and the CRLF after ru must not reach the
    // Accept-Language value.
    TEngine &engine = Engine(
        std::string("presearch\n{\n-1=http://h.test/pre\n}\nacceptlanguage=ru\r\n") + c.keys);
    list_->IdentifyAs = c.identifyAs;
    list_->PrepareEngine(engine);
    EXPECT_EQ(engine.Http->Referer, c.referer) << c.keys;
    EXPECT_EQ(engine.Http->AcceptLanguage, "ru");
    if (c.userAgent) {
      EXPECT_EQ(engine.Http->UserAgent, c.userAgent) << c.keys;
    } else {
      const auto &agents = list_->UserAgents;
      EXPECT_NE(std::find(agents.begin(), agents.end(), engine.Http->UserAgent), agents.end());
    }
    for (const auto *header :
         {&engine.Http->Referer, &engine.Http->UserAgent, &engine.Http->AcceptLanguage}) {
      EXPECT_EQ(header->find_first_of("\r\n"), std::string::npos) << c.keys;
    }
  }
}

TEST_F(RequestTest, FirstRequestRefererAfterPresearch) {
  TEngine &engine = Engine("referrer=http://ref.test/\n");
  list_->PrepareEngine(engine);
  EXPECT_EQ(engine.Http->Referer, "http://ref.test/");  // a new client has fetched nothing
  // Stands for the address the client ended on; the next first request uses it as referer unless
  // RequiredPreRef asks for the site's referrer.
  engine.Http->FinalUrl = "http://h.test/landed";
  list_->BuildSearchRequest(engine);
  EXPECT_EQ(engine.Http->Referer, "http://h.test/landed");
  engine.RequiredPreRef = true;
  list_->BuildSearchRequest(engine);
  EXPECT_EQ(engine.Http->Referer, "http://ref.test/");
}

TEST_F(RequestTest, RandomAgentIsSpreadOverEveryBrowserAgent) {
  const auto browsers = settings::BrowserUserAgents();
  ASSERT_EQ(list_->UserAgents, std::vector<std::string>(browsers.begin(), browsers.end()));
  TEngine &engine = Engine("useragent=random\n");
  std::set<std::string> seen;
  // UserAgents holds exactly the browser agents, and 600 random picks must hit each of them at
  // least once.
  for (int i = 0; i < 600; ++i) {
    list_->PrepareEngine(engine);
    seen.insert(engine.Http->UserAgent);
  }
  EXPECT_EQ(seen.size(), browsers.size());
}

TEST_F(RequestTest, ProxyUnlessBypassed) {
  list_->Proxy.Kind = platform::ProxyKind::Socks5h;
  list_->Proxy.Host = "127.0.0.1";
  list_->Proxy.Port = 3128;
  list_->Proxy.User = "u";
  list_->Proxy.Password = "p";
  struct Case {
    const char *override;
    bool direct;
  };
  // Bypass entries are split at ; and may use *. The host h.test matches *.test, the second entry
  // of other.test;h.test, and h.*, but not x.test or the empty list, which keep the proxy.
  const Case cases[] = {
      {"", false}, {"*.test", true}, {"other.test;h.test", true}, {"h.*", true}, {"x.test", false}};
  for (const auto &c : cases) {
    list_->Proxy.Bypass = c.override;
    TEngine &engine = Engine("");
    list_->BuildSearchRequest(engine);
    // A bypassed host gets a default ProxyServer; otherwise the client carries the list's proxy as
    // a ProxyServer.
    EXPECT_EQ(engine.Http->Proxy,
              c.direct ? platform::ProxyServer{} : static_cast<platform::ProxyServer>(list_->Proxy))
        << c.override;
  }
}

}  // namespace
}  // namespace trawler::core::testing
