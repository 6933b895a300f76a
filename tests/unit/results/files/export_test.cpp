// The HTML, CSV and JSON exports.
#include <gtest/gtest.h>

#include <functional>

#include "files_fixture.h"
#include "results/export_csv.h"
#include "results/export_html.h"
#include "results/export_json.h"
#include "results/export_scope.h"
#include "results/hit.h"
#include "results/html_inline.h"
#include "results/result_set_text.h"
#include "support/text/dates.h"

namespace trawler::results {
namespace {

using testing::AddResult;
using testing::Occurrences;
using testing::ReadAll;
using testing::TempFolder;
using testing::WriteAll;

// Every CSV file this writer creates starts with these three bytes, so the expected file texts
// below put them before the header line.
const std::string kBom = "\xEF\xBB\xBF";

// CsvField wraps each value in double quotes, doubles any inner quote and appends the ';'
// separator, while an empty value is only the separator. A value whose first character is '=',
// '+', '-', '@', a tab or a carriage return gets an apostrophe just inside the opening quote; an
// '=' later in the value, as in "a=b", is left alone.
TEST(CsvExport, FieldsAreQuotedAndFormulasDefused) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a \"b\" c", "\"a \"\"b\"\" c\";"},
      {"", ";"},
      {"plain", "\"plain\";"},
      {"=SUM(A1)", "\"'=SUM(A1)\";"},
      {"+1", "\"'+1\";"},
      {"-2", "\"'-2\";"},
      {"@cmd", "\"'@cmd\";"},
      {"\tx", "\"'\tx\";"},
      {"\rx", "\"'\rx\";"},
      {"a=b", "\"a=b\";"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

// The first call creates the file, so the mark and header come first. The second call passes false
// as its third argument and adds only the result line again, so mark and header stay single. Every
// line ends in CR LF.
TEST(CsvExport, NewFileGetsMarkAndHeaderOnceAndAppendingAddsLines) {
  TempFolder folder;
  const std::string file = folder.File("r.csv");
  tResultsList list;
  // The engines column is built through this hook, so the keys "e1" and "e2" come out as "f:e1;
  // f:e2", joined by a semicolon and a space inside one quoted field.
  list.OnEngineKey = [](const std::string& key, std::string& text) { text = "f:" + key; };
  tUrlResult& r = AddResult(list, {"T \"1\"", {"http://a.lan/"}, {"e1", "e2"}});
  // The CSV line shows this as "x y": the markup is dropped from the description column.
  r.Description = "<b>x</b> y";
  ExportCsv(list, file, true, true);
  // Columns are URL, title, engines, date and description. The date field is empty, two separators
  // in a row, because no date was set. The title's inner quotes are doubled.
  const std::string line = "\"http://a.lan/\";\"T \"\"1\"\"\";\"f:e1; f:e2\";;\"x y\";\r\n";
  EXPECT_EQ(ReadAll(file), kBom + "URL;Title;Engines;Date;Description\r\n" + line);

  ExportCsv(list, file, false, true);
  EXPECT_EQ(ReadAll(file), kBom + "URL;Title;Engines;Date;Description\r\n" + line + line);
}

TEST(CsvExport, WritesTheLocalesShortDate) {
  tResultsList list;
  // The expected text is built with the same locale formatter rather than a fixed string, so the
  // check holds under any locale's short date form.
  AddResult(list, {"t", {"http://a.lan/"}}).Date = *text::TryEncodeDate(2001, 3, 5);
  const std::string lines = CsvExportLines(list, true);
  EXPECT_NE(
      lines.find(";\"" + text::FormatLocaleShortDate(*text::TryEncodeDate(2001, 3, 5)) + "\";"),
      std::string::npos)
      << lines;
}

// A result without relevance or description gets the linked title and, in small type, the engine
// titles joined by "; ". A result with relevance shows the percentage, then a <DD> holding the
// description with CR LF turned into <br>, followed by server, status line, content type and size.
TEST(HtmlExport, ResultLinesFollowTheirParts) {
  tResultsList list;
  // OnEngineTitle gives the text shown for each engine key in the page; the CSV test above used
  // OnEngineKey instead.
  list.OnEngineTitle = [](const std::string& key, std::string& text) { text = "Title " + key; };
  AddResult(list, {"Bare", {"http://a.lan/"}, {"e1", "e2"}});
  tUrlResult& full = AddResult(list, {"Full", {"http://b.lan/"}});
  full.Relevance = 80;
  full.Description = "line <i>one</i>\r\nline two";
  full.Server = "nginx";
  full.Code = 200;
  full.Reason = "OK";
  full.ContentType = "text/html";
  full.Size = "12";
  // The second argument false keeps the description's inline markup; the call at the end passes
  // true and gets plain text.
  const std::string page = HtmlExportText(list, false, true);
  EXPECT_NE(page.find("\r\n   <DT><a href=\"http://a.lan/\" "
                      "target=\"_blank\">Bare</a><br><small>Title e1; Title e2"
                      "</small></DT>\r\n"),
            std::string::npos)
      << page;
  EXPECT_NE(
      page.find(
          "<small>80%</small><br><DD>line <i>one</i><br>line two Server: nginx Result: 200 OK "
          "Content: text/html 12</DD></DT>\r\n"),
      std::string::npos)
      << page;
  EXPECT_EQ(Occurrences(page, "<hr>"), 3);
  // The page opens with a comment naming the program, declares UTF-8 and ends with the blockquote,
  // body and html closing tags on CR LF lines. 33 is the length of that closing text: 15 + 9 + 9.
  EXPECT_EQ(page.rfind("<!-- File created by Trawler at ", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 33), "</blockquote>\r\n</body>\r\n</html>\r\n");

  // In plain output the <i> tags are gone and the CR LF becomes a space instead of <br>.
  const std::string plain = HtmlExportText(list, true, true);
  EXPECT_NE(plain.find("<DD>line one line two Server:"), std::string::npos) << plain;
}

// Keywords, category, engine titles and result titles are all HTML-escaped. Only addresses that
// IsLinkableUrl accepts become links, so the javascript: result is shown as escaped text with no
// anchor before it.
TEST(HtmlExport, EscapesEveryTextAndLinksOnlySafeAddresses) {
  tResultsList list;
  // The keywords go into the page's opening comment, so the "-->" in them must not close that
  // comment early.
  list.Keywords = "--> <script>x</script>";
  list.Category = "<c>";
  list.OnEngineTitle = [](const std::string&, std::string& text) { text = "<e>"; };
  AddResult(list, {"<img src=x onerror=alert(1)>", {"javascript:alert(1)"}});
  AddResult(list, {"ok", {"http://a.lan/?a=1&b=\"2\""}});
  AddResult(list, {"mail", {"MAILTO:me@a.lan"}});
  const std::string page = HtmlExportText(list, false, true);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_EQ(page.find("<e>"), std::string::npos);
  EXPECT_EQ(page.find("<c>"), std::string::npos);
  EXPECT_EQ(page.find("href=\"javascript"), std::string::npos);
  // The first page line holds that comment. A single "-->" there means the one from the keywords
  // was altered.
  EXPECT_EQ(Occurrences(page.substr(0, page.find("\r\n")), "-->"),
            1);  // only the comment's own end
  EXPECT_NE(page.find("<DT>&lt;img src=x onerror=alert(1)&gt;<br>"), std::string::npos) << page;
  // Inside the href attribute '&' and '"' are written as entities.
  EXPECT_NE(page.find("href=\"http://a.lan/?a=1&amp;b=&quot;2&quot;\""), std::string::npos);
  // The scheme check ignores case, and the address is written unchanged.
  EXPECT_NE(page.find("href=\"MAILTO:me@a.lan\""), std::string::npos);
}

// SafeInlineHtml keeps a few formatting tags, lower-cased and without attributes. It drops any
// other tag but keeps the tag's text, followed by a space. It closes tags left open, closes inner
// tags before an outer close and drops the stray later close. It escapes a lone '<', '>', an
// unknown '&' entity and both quote kinds, while valid entity references stay. CR LF and <br/>
// become <br>, and comments vanish with their content.
TEST(HtmlExport, DescriptionsKeepOnlyHarmlessInlineTags) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"<b>bold</b> and <I class=x>it</I>", "<b>bold</b> and <i>it</i>"},
      {"<script>alert(1)</script>", "alert(1) "},
      {"<a href=\"javascript:x\" onclick=y>link</a>", "link "},
      {"<strong>open", "<strong>open</strong>"},
      {"<b><i>x</b>y</i>", "<b><i>x</i></b>y"},
      {"a < b && c > d", "a &lt; b &amp;&amp; c &gt; d"},
      {"&amp; &#38; &#x26; &bogus", "&amp; &#38; &#x26; &amp;bogus"},
      {"one\r\ntwo<br/>three", "one<br>two<br>three"},
      {"<!-- <b> -->x", "x"},
      {"say \"hi\" 'x'", "say &quot;hi&quot; &#39;x&#39;"},
      {"<em", "&lt;em"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeInlineHtml(c.in), c.out) << c.in;
  // http, https, ftp and mailto are accepted in any letter case. A leading space, a missing scheme
  // and the javascript, data and file schemes are refused.
  for (const char* url : {"http://a", "HTTPS://a", "ftp://a", "mailto:a@b"})
    EXPECT_TRUE(IsLinkableUrl(url)) << url;
  for (const char* url :
       {"javascript:x", "data:text/html,x", " http://a", "a.lan/x", "file:///etc"})
    EXPECT_FALSE(IsLinkableUrl(url)) << url;
}

// The last argument false limits the export to selected results, so "one" is left out.
TEST(HtmlExport, WritesSelectedResultsAndReportsProgress) {
  TempFolder folder;
  const std::string file = folder.File("p.htm");
  tResultsList list;
  list.SetMarkInterval(-1);
  AddResult(list, {"one", {"http://a.lan/"}});
  AddResult(list, {"two", {"http://b.lan/"}}).SetSelected(true);
  AddResult(list, {"three", {"http://c.lan/"}}).SetSelected(true);
  std::vector<std::pair<int, int>> steps;
  const trawler::event::Subscription listen1 =
      list.OnSaveProgress.Subscribe([&](tResultsList&, int p, int m) { steps.emplace_back(p, m); });
  ExportHtml(list, file, false, false);
  const std::string page = ReadAll(file);
  EXPECT_EQ(page.find(">one<"), std::string::npos);
  EXPECT_NE(page.find(">two<"), std::string::npos);
  EXPECT_NE(page.find(">three<"), std::string::npos);
  // The bar counts the results written, not those passed over.
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {1, 2}, {1, 1}};
  // The closing pair (1, 1) marks the bar finished, as the failure test below also expects at its
  // end; the pairs before it count the two selected results.
  EXPECT_EQ(steps, expected);
}

// The main addresses a writer wrote, in the order written: each follows `before` and ends at
// the next double quote.
std::vector<std::string> AddressesAfter(const std::string& text, const std::string& before) {
  // Each search restarts one character after the last match, so overlapping matches are found too.
  // If no closing quote follows, find gives npos and substr takes the rest of the text.
  std::vector<std::string> found;
  for (std::size_t at = text.find(before); at != std::string::npos;
       at = text.find(before, at + 1)) {
    const std::size_t start = at + before.size();
    found.push_back(text.substr(start, text.find('"', start) - start));
  }
  return found;
}

// Fault mended: the exports wrote every result of the list, those the user deleted and those
// a black list deleted among them. They write what the list shows, in the view's order.
TEST(ExportScope, EveryExportWritesWhatTheListShowsInTheViewsOrder) {
  using Strings = std::vector<std::string>;
  // The six results are added in this order, so Items(0) to Items(5) are kA to kF, which the
  // selection case relies on.
  const char* const kA = "http://a.lan/";
  const char* const kB = "http://b.lan/";     // deleted by the user
  const char* const kC = "http://w.c.lan/1";  // deleted by a black-list mask added later
  const char* const kD = "http://d.lan/fox";
  const char* const kE = "http://e.lan/";  // black before it arrived: arrives deleted
  const char* const kF = "http://f.lan/";
  // Each case gives a change, the all-or-selected choice, a view order as addresses and the main
  // addresses expected. kB, kC and kE are deleted in every case, so the normal view yields kA, kD
  // and kF, and the deleted view yields exactly the other three.
  const struct {
    const char* name;
    std::function<void(tResultsList&)> change;  // after deleting and black-listing
    bool all;
    Strings viewOrder;
    Strings written;
  } cases[] = {
      {"every shown result in list order", {}, true, {}, {kA, kD, kF}},
      {"the view's order", {}, true, {kF, kA, kD}, {kF, kA, kD}},
      {"deleted results the view still names stay out; unnamed shown ones follow",
       {},
       true,
       {kB, kF, kC, kA},
       {kF, kA, kD}},
      {"selection only",
       [](tResultsList& list) {
         // Items 0 and 5 are kA and kF. With the view order kF, kA, kD the unselected kD drops out
         // and the view's order stays.
         list.Items(0)->SetSelected(true);
         list.Items(5)->SetSelected(true);
       },
       false,
       {kF, kA, kD},
       {kF, kA}},
      {"the deleted view shows the deleted results",
       [](tResultsList& list) { list.SetViewMode(vmDeleted); },
       true,
       {},
       {kB, kC, kE}},
      {"the search-in-retrieved filter",
       [](tResultsList& list) { list.SetFilter(fmAllWords, true, true, true, "fox", false); },
       true,
       {},
       {kD}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tResultsList list;
    list.SetMarkInterval(-1);
    // kE is black-listed before any hit arrives, so AddHit already adds it deleted, as the
    // assertion after the loop checks.
    list.AddBlack(kE, true, false);
    for (const char* url : {kA, kB, kC, kD, kE, kF}) {
      tHit hit;
      hit.Url = url;
      hit.Title = url;
      hit.Engine = "e1";
      list.AddHit(hit, false);
    }
    ASSERT_TRUE(list.Items(4)->Deleted());
    list.Items(1)->SetSelected(true);
    // Deleting the selection removes kB. The mask added afterwards only reaches the already
    // present kC through DeleteMatching, which brings the deleted count to three.
    list.DeleteSelected(false);
    list.AddBlack("*.c.lan", true, false);
    list.DeleteMatching("*.c.lan");
    ASSERT_EQ(list.DeletedCount(), 3);
    // The case's change runs after all deletions, so a selection, view mode or filter set there
    // acts on the final set.
    if (c.change) c.change(list);

    // The view order is mapped from addresses to the list's result pointers, including results
    // that are deleted, so ShownResults itself must leave those out.
    ExportScope viewOrder;
    for (const std::string& url : c.viewOrder)
      for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->MainUrl() == url) viewOrder.push_back(list.Items(i));
    // One scope feeds all three writers below, so CSV, HTML and JSON must name the same addresses
    // in the same order.
    const ExportScope scope = ShownResults(list, c.all, viewOrder);
    // Each CSV line starts with its quoted address; the first has no line break before it.
    const std::string lines = "\n" + CsvExportLines(list, scope);
    EXPECT_EQ(AddressesAfter(lines, "\n\""), c.written) << lines;
    const std::string page = HtmlExportText(list, scope, false);
    EXPECT_EQ(AddressesAfter(page, "<DT><a href=\""), c.written) << page;
    const std::string json = JsonExportText(list, scope);
    EXPECT_EQ(AddressesAfter(json, "\"url\":\""), c.written) << json;
    // Without a view order, the overloads taking only the all flag must give the same addresses as
    // the scope built above.
    if (c.viewOrder.empty()) {
      // What trawler-cli writes: the list's order, nothing to reorder.
      EXPECT_EQ(AddressesAfter("\n" + CsvExportLines(list, c.all), "\n\""), c.written);
      EXPECT_EQ(AddressesAfter(HtmlExportText(list, false, c.all), "<DT><a href=\""), c.written);
      EXPECT_EQ(AddressesAfter(JsonExportText(list, c.all), "\"url\":\""), c.written);
    }
  }
}

// The target path is a directory, so the CSV writer cannot create its file. It must throw
// ResultSetError and still send the final progress step (1, 1). The HTML export into a missing
// folder throws too, and the name list shows neither export left any file behind.
TEST(ExportErrors, FailedExportLeavesTheFileAndEndsProgress) {
  TempFolder folder;
  tResultsList list;
  AddResult(list, {"one", {"http://a.lan/"}});
  std::vector<std::pair<int, int>> steps;
  const trawler::event::Subscription listen2 =
      list.OnSaveProgress.Subscribe([&](tResultsList&, int p, int m) { steps.emplace_back(p, m); });
  // A folder where the file should be cannot be replaced.
  std::filesystem::create_directory(folder.File("taken.csv"));
  EXPECT_THROW(ExportCsv(list, folder.File("taken.csv"), true, true), ResultSetError);
  EXPECT_EQ(steps.back(), std::make_pair(1, 1));
  EXPECT_THROW(ExportHtml(list, folder.File("no/dir.htm"), false, true), ResultSetError);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken.csv"});
}

TEST(JsonExport, DocumentCarriesTheSetAndEveryResult) {
  tResultsList list;
  list.Keywords = "a \"b\"\\";
  list.Category = "web";
  list.MatchMode = 3;
  list.OnEngineTitle = [](const std::string& key, std::string& text) { text = "T-" + key; };
  // The second address differs from the first only in the host's case and still stays a further
  // address, listed under other_urls.
  tUrlResult& r = AddResult(list, {"x\ty\x01", {"http://a.lan/", "http://A.lan/"}, {"e1"}});
  r.Description = "<b>d</b>";
  r.Relevance = 5;
  // Ten additions of 0.2 do not give exactly 2 in binary floating point, yet the document must
  // show "score":2, so the writer prints the score with fewer digits than an exact round trip
  // would need.
  r.Score = 0.2 + 0.2 + 0.2 + 0.2 + 0.2 + 0.2 + 0.2 + 0.2 + 0.2 + 0.2;  // a sum of shares
  r.CheckState = csGood;
  r.Code = 301;
  r.Reason = "Moved";
  // Adding 0.5 to the day value sets the time to noon, hence "T12:00:00". The zone offset after it
  // depends on the machine, so the check stops before it.
  r.Date = *text::TryEncodeDate(2001, 3, 5) + 0.5;
  const std::string json = JsonExportText(list, true);
  for (const std::string part :
       {"\"query\":\"a \\\"b\\\"\\\\\"", "\"category\":\"web\"", "\"match_mode\":3",
        "\"search_date\":null", "\"title\":\"x\\ty\\u0001\"", "\"url\":\"http://a.lan/\"",
        "\"other_urls\":[\"http://A.lan/\"]", "\"engines\":[{\"key\":\"e1\",\"title\":\"T-e1\"}]",
        "\"date\":\"2001-03-05T12:00:00", "\"relevance\":5,\"score\":2,", "\"description\":\"d\"",
        "\"check_state\":0", "\"deleted\":false",
        "\"link_check\":{\"code\":301,\"reason\":\"Moved\",\"content_type\":\"\",\"size\":\"\","
        "\"server\":\"\"}"})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
}

// trawler-cli's listings: one element a line, so that a line is one site or one entry, and a
// text that is not UTF-8 (a file name from an old disk) spoils no document.
TEST(JsonExport, ListingsStandOneElementALine) {
  using Json = nlohmann::ordered_json;
  // JsonDocumentText puts each array element on its own line, with the brackets on lines of their
  // own, even for an empty array. Everything else stays compact, the text ends with a newline, and
  // an invalid UTF-8 byte is replaced rather than making the call fail.
  const struct {
    const char* name;
    Json document;
    const char* text;
  } cases[] = {
      {"object", Json{{"sites", {Json{{"key", "a"}}, Json{{"key", "b"}}}}, {"n", 2}},
       "{\"sites\":[\n{\"key\":\"a\"},\n{\"key\":\"b\"}\n],\"n\":2}\n"},
      {"empty array member", Json{{"sites", Json::array()}}, "{\"sites\":[\n]}\n"},
      {"array", Json::array({Json{{"url", "x"}}, Json{{"url", "y"}}}),
       "[\n{\"url\":\"x\"},\n{\"url\":\"y\"}\n]\n"},
      {"empty array", Json::array(), "[\n]\n"},
      {"bad UTF-8", Json{{"file", "a\xff.twf"}}, "{\"file\":\"a\xEF\xBF\xBD.twf\"}\n"},
  };
  for (const auto& c : cases) {
    const std::string text = JsonDocumentText(c.document);
    EXPECT_EQ(text, c.text) << c.name;
    // The bad UTF-8 case is not compared after parsing, because its byte was replaced and the
    // parsed text differs from the document.
    if (std::string(c.name) != "bad UTF-8") {
      EXPECT_EQ(Json::parse(text), c.document) << c.name;
    }
  }
}

TEST(JsonExport, IsoDatesCarryTheirOffset) {
  // Adding 0.25 gives 06:00. The 25 characters are 19 for date and time plus a six-character
  // offset like +02:00, whose sign depends on the local zone.
  const std::string iso = IsoDateTime(*text::TryEncodeDate(2020, 7, 1) + 0.25);
  ASSERT_EQ(iso.size(), 25u) << iso;
  EXPECT_EQ(iso.substr(0, 19), "2020-07-01T06:00:00");
  EXPECT_TRUE(iso[19] == '+' || iso[19] == '-');
  // A zero date means no date and yields an empty string.
  EXPECT_EQ(IsoDateTime(0), "");
}

}  // namespace
}  // namespace trawler::results
