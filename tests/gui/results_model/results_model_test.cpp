// The result view's model over a real result list: rows bound both ways,
// batch removal, sorting by each column, and what the rows show.

#include <QAbstractItemModelTester>
#include <QFont>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "results/results_list.h"
#include "ui/results_model/locale_sort_keys.h"
#include "ui/results_model/results_model.h"
#include "ui/results_model/row_compare.h"

using trawler::results::tHit;
using trawler::results::tResultsList;
using trawler::results::tUrlResult;
using trawler::ui::ResultsModel;

namespace {

// Engine, date and relevance have no defaults here, so every sample spells them out. Only position
// may be left off.
struct HitSample {
  const char* title;
  const char* url;
  const char* engine;
  double date;
  int relevance;
  int position = 0;  // in the engine's answer; 0 gives no score
};

// Returns the Result member of what AddHit reports. The tests use it as the result the hit ended
// up in.
tUrlResult* Add(tResultsList& list, const HitSample& sample) {
  tHit hit;
  hit.Title = sample.title;
  hit.Url = sample.url;
  hit.Engine = sample.engine;
  hit.Date = sample.date;
  hit.Relevance = sample.relevance;
  hit.Position = sample.position;
  return list.AddHit(hit, false).Result;
}

// A model checked by Qt's model tester for every change it makes.
struct Fixture {
  // Members are destroyed in reverse order: the subscriptions first, then the tester, then the
  // model, and the list last. The list therefore outlives everything bound to it.
  tResultsList list;
  ResultsModel model;
  // The tester watches every signal the model emits and turns any breach of the item-model rules
  // into a QtTest failure.
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
  trawler::event::Subscriptions listening;

  Fixture() {
    model.SetResultsList(&list);
    // The list's begin and end update events are forwarded to the model's batch calls, so changes
    // made inside a list update reach the model as one batch. Each += keeps one subscription alive
    // in listening.
    listening += list.OnBeginUpdate.Subscribe([this](tResultsList&) { model.BeginBatch(); });
    listening += list.OnEndUpdate.Subscribe([this](tResultsList&) { model.EndBatch(); });
  }
  QString Text(int row, int column) const { return model.index(row, column).data().toString(); }
  // Reads one column top to bottom in the model's row order. This is the order the view would
  // show.
  QStringList Column(int column) const {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) texts << Text(row, column);
    return texts;
  }
};

QStringList Titles(const Fixture& f) { return f.Column(trawler::ui::rcTitle); }

}  // namespace

class ResultsModelTest : public QObject {
  Q_OBJECT

 private slots:
  // A fixed English (United States) locale makes text order and number formatting the same on
  // every machine. The C-locale test restores it after switching away.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void FillShowsVisibleResultsInListOrderBoundBothWays() {
    Fixture f;
    Add(f.list, {"Alpha", "http://a.lan/", "e1", 0, 10});
    tUrlResult* hidden = Add(f.list, {"Beta", "http://b.lan/", "e1", 0, 20});
    Add(f.list, {"Gamma", "http://c.lan/", "e2", 0, 30});
    // Beta is deleted and refiltered before Fill, so Fill must skip it.
    hidden->SetDeleted(true);
    hidden->ApplyFilter();
    QSignalSpy counts(&f.model, &ResultsModel::rowCountChanged);

    f.model.Fill();

    QCOMPARE(Titles(f), QStringList({"Alpha", "Gamma"}));
    QCOMPARE(f.Text(1, trawler::ui::rcUrl), QString("http://c.lan/"));
    QCOMPARE(f.Text(1, trawler::ui::rcEngine), QString("e2"));
    QCOMPARE(f.Text(1, trawler::ui::rcRelevance), QString("30"));
    // Fill reports the new count exactly once, with the final value of 2.
    QCOMPARE(counts.size(), 1);
    QCOMPARE(counts.last().at(0).toInt(), 2);
    for (int row = 0; row < 2; ++row) {
      tUrlResult* result = f.model.ResultAt(row);
      QVERIFY(result);
      QCOMPARE(f.model.RowOf(result), row);
      // Filling binds each shown result to its row, and the result keeps a handle to that row.
      QVERIFY(result->ListItem());
    }
    QCOMPARE(f.model.RowOf(hidden), -1);
    // A row past the end or a negative row gives null instead of failing.
    QVERIFY(!f.model.ResultAt(2));
    QVERIFY(!f.model.ResultAt(-1));
  }

  // The model hears every result a search adds to its list; it gives a row only to those
  // the list shows, and a later Fill agrees with what was appended.
  void OnlyResultsTheListShowsGetARow() {
    const struct {
      const char* name;
      int viewMode;
      const char* filter;  // search in retrieved, in titles
      bool black;          // the address is on the black list: the result arrives deleted
      bool shown;
    } cases[] = {
        {"plain", trawler::results::vmAll, "", false, true},
        {"black", trawler::results::vmAll, "", true, false},
        {"black in the deleted view", trawler::results::vmDeleted, "", true, true},
        {"plain in the deleted view", trawler::results::vmDeleted, "", false, false},
        {"new in the old-only view", trawler::results::vmOldOnly, "", false, false},
        {"new in the new-only view", trawler::results::vmNewOnly, "", false, true},
        {"filtered out", trawler::results::vmAll, "zebra", false, false},
        {"filtered in", trawler::results::vmAll, "fox", false, true},
    };
    // Each case gets a fresh fixture. The view mode, filter and black entry are set before the
    // result arrives, so the model must decide at arrival.
    for (const auto& c : cases) {
      Fixture f;
      f.list.SetViewMode(c.viewMode);
      if (*c.filter)
        f.list.SetFilter(trawler::results::fmAllWords, true, false, false, c.filter, false);
      if (c.black) f.list.AddBlack("http://black.lan/", true, false);
      // The result is checked without any Fill, so a row can only come from the model hearing the
      // list.
      tUrlResult* r =
          Add(f.list, {"red fox", c.black ? "http://black.lan/" : "http://a.lan/", "e", 0, 1});
      QVERIFY2(r, c.name);
      // The model heard the list itself: nobody handed it the result.
      QVERIFY2(f.model.rowCount() == (c.shown ? 1 : 0), c.name);
      QCOMPARE(f.model.RowOf(r), c.shown ? 0 : -1);
      // AppendResult returns the existing row for a shown result and -1 for a hidden one, and
      // never adds a duplicate.
      QCOMPARE(f.model.AppendResult(*r), c.shown ? 0 : -1);  // a shown one keeps its row
      QCOMPARE(f.model.rowCount(), c.shown ? 1 : 0);
      f.model.Fill();
      QVERIFY2(f.model.rowCount() == (c.shown ? 1 : 0), c.name);
    }
  }

  void FillReportsProgressAFewTimesOnly() {
    Fixture f;
    for (int i = 0; i < 1000; ++i)
      Add(f.list, {"t", ("http://h" + std::to_string(i) + ".lan/").c_str(), "e", 0, 1});
    int calls = 0;
    int last = -1;
    // The callback must see positions rise strictly, and the maximum is always the total of 1000.
    f.model.Fill([&](int position, int maximum) {
      ++calls;
      QVERIFY(position > last);
      QCOMPARE(maximum, 1000);
      last = position;
    });
    QCOMPARE(f.model.rowCount(), 1000);
    // At most 101 calls for 1000 rows, which allows about one report per percent.
    QVERIFY(calls > 0 && calls <= 101);
  }

  void ChangesOfTheResultReachTheRow() {
    Fixture f;
    tUrlResult* result = Add(f.list, {"Alpha", "http://a.lan/", "e1", 0, 10});
    f.model.Fill();
    QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);

    result->Relevance = 77;
    // RefreshRow is what carries the changed field into the row's text.
    result->RefreshRow();
    QCOMPARE(f.Text(0, trawler::ui::rcRelevance), QString("77"));
    QVERIFY(!changed.isEmpty());

    changed.clear();
    result->SetCheckState(trawler::results::csBad);
    // A check-state change must give exactly one dataChanged, starting at the title column.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().column(), int(trawler::ui::rcTitle));
  }

  void ScoreShowsWhatTheResultKeepsAndFollowsItsChanges() {
    Fixture f;
    tUrlResult* result = Add(f.list, {"Alpha", "http://a.lan/", "e1", 0, 10, 3});
    Add(f.list, {"Beta", "http://b.lan/", "e1", 0, 10});  // no place known: no score
    f.model.Fill();
    // The header of the score column carries this text here. The test checks it only as given.
    QCOMPARE(f.model.headerData(trawler::ui::rcScore, Qt::Horizontal).toString(), QString("385"));
    // The result found at position 3 scores 1/3, shown with two decimals. A result with no known
    // position shows an empty cell.
    QCOMPARE(f.Text(0, trawler::ui::rcScore), QString("0.33"));
    QCOMPARE(f.Text(1, trawler::ui::rcScore), QString());
    QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);

    tHit hit;
    hit.Url = "http://www.a.lan/";
    hit.Engine = "e2";
    hit.Position = 1;
    // The hit's www address joins the existing a.lan result. Engine e2 at position 1 adds 1,
    // giving 1/3 + 1, shown as "1.33".
    f.list.AddHit(hit, false);

    QCOMPARE(f.Text(0, trawler::ui::rcScore), QString("1.33"));
    bool scoreRepainted = false;
    for (const QList<QVariant>& signal : changed)
      scoreRepainted |= signal.at(0).value<QModelIndex>().row() == 0 &&
                        signal.at(1).value<QModelIndex>().column() >= trawler::ui::rcScore;
    QVERIFY(scoreRepainted);
    QCOMPARE(result->Score, 1.0 / 3 + 1);
  }

  void EditingTheTitleSetsItAndRefusesAnEmptyOne() {
    Fixture f;
    tUrlResult* result = Add(f.list, {"Alpha", "http://a.lan/", "e1", 0, 10});
    f.model.Fill();
    const QModelIndex title = f.model.index(0, trawler::ui::rcTitle);
    QVERIFY(f.model.flags(title) & Qt::ItemIsEditable);
    QVERIFY(!(f.model.flags(f.model.index(0, trawler::ui::rcUrl)) & Qt::ItemIsEditable));

    // The non-ASCII title is stored in the result as UTF-8, and reading it back as a QString must
    // give it unchanged.
    QVERIFY(f.model.setData(title, QString::fromUtf8("Ärger über Öl")));
    QCOMPARE(QString::fromStdString(result->Title), QString::fromUtf8("Ärger über Öl"));
    QCOMPARE(title.data().toString(), QString::fromUtf8("Ärger über Öl"));

    // An empty title is refused: setData returns false and the old title stays.
    QVERIFY(!f.model.setData(title, QString()));
    QCOMPARE(QString::fromStdString(result->Title), QString::fromUtf8("Ärger über Öl"));
  }

  void AResultLeavingTheViewTakesItsRow() {
    Fixture f;
    Add(f.list, {"Alpha", "http://a.lan/", "e", 0, 1});
    tUrlResult* beta = Add(f.list, {"Beta", "http://b.lan/", "e", 0, 1});
    Add(f.list, {"Gamma", "http://c.lan/", "e", 0, 1});
    f.model.Fill();

    // Freeing a result removes its row. The row below moves up, and RowOf follows the move.
    f.list.FreeResult(beta);
    QCOMPARE(Titles(f), QStringList({"Alpha", "Gamma"}));
    QCOMPARE(f.model.RowOf(f.list.Items(1)), 1);
  }

  void RowsRemovedInsideABatchLeaveAtItsEnd() {
    struct Case {
      const char* name;
      // every selects which results are touched. With 1, all 40 are touched as a single block.
      // With 10, rows 0, 10, 20 and 30 are touched. With 2 or 3 out of 400, many separate runs are
      // touched.
      int every;  // touch every n-th result: one block, a few runs, many runs
      int count;
      bool byViewMode;  // hide the results through the view mode (the list's own
                        // batch), else delete them inside a batch of the window's
    };
    const Case cases[] = {{"one block", 1, 40, false},
                          {"a few runs", 10, 40, false},
                          {"many runs", 2, 400, false},
                          {"view mode, many runs", 3, 400, true}};
    for (const Case& c : cases) {
      Fixture f;
      for (int i = 0; i < c.count; ++i)
        Add(f.list, {std::to_string(i).c_str(), ("http://h" + std::to_string(i) + ".lan/").c_str(),
                     "e", 0, i});
      f.model.Fill();
      // In the view-mode cases, every n-th result stops being new, so the new-only mode will hide
      // it. In the other cases, it is selected for deletion.
      for (int i = 0; i < c.count; i += c.every) {
        if (c.byViewMode)
          f.list.Items(i)->SetIsNew(false);
        else
          f.list.Items(i)->SetSelected(true);
      }
      QSignalSpy counts(&f.model, &ResultsModel::rowCountChanged);

      if (c.byViewMode) {
        // Switching the view mode runs inside the list's own update, which the fixture forwards as
        // a batch.
        f.list.SetViewMode(trawler::results::vmNewOnly);
      } else {
        f.model.BeginBatch();
        f.list.DeleteSelected(false);
        // Inside the batch, the deletions are held back, so the row count has not changed yet.
        QVERIFY2(f.model.rowCount() == c.count, c.name);  // nothing left yet
        f.model.EndBatch();
      }

      QStringList expected;
      for (int i = 0; i < c.count; ++i)
        if (f.list.Items(i)->Visible()) expected << QString::number(i);
      QVERIFY2(expected.size() < c.count, c.name);
      QVERIFY2(Titles(f) == expected, c.name);
      // Whatever the number of runs removed, the batch must end with a single count change.
      QVERIFY2(counts.size() == 1, c.name);
      for (int row = 0; row < f.model.rowCount(); ++row)
        QVERIFY2(f.model.RowOf(f.model.ResultAt(row)) == row, c.name);
    }
  }

  // Scores from the positions are c 1/2, b1 1, a 1/4 and b2 1. Ascending order is therefore a, c,
  // then the b1–b2 tie, broken by relevance: b2 (9) before b1 (100).
  void SortsByEachColumnStablyInBothDirections() {
    struct Case {
      int column;
      bool ascending;
      QStringList titles;  // the order after the sort
    };
    // Rows of equal keys keep their order (b1 before b2) in both directions.
    const Case cases[] = {
        {trawler::ui::rcTitle, true, {"a", "b1", "b2", "c"}},
        {trawler::ui::rcTitle, false, {"c", "b2", "b1", "a"}},
        {trawler::ui::rcUrl, true, {"a", "c", "b1", "b2"}},
        {trawler::ui::rcUrl, false, {"b2", "b1", "c", "a"}},
        // In the user's language, not by bytes ("Zeta" last), and with case
        // ("alpha" before "Alpha" in English).
        {trawler::ui::rcEngine, true, {"c", "b1", "b2", "a"}},
        {trawler::ui::rcEngine, false, {"a", "b2", "b1", "c"}},
        // c and b1 fall on the same day at different hours: equal.
        {trawler::ui::rcDate, true, {"a", "c", "b1", "b2"}},
        {trawler::ui::rcDate, false, {"b2", "c", "b1", "a"}},
        {trawler::ui::rcRelevance, true, {"b2", "c", "a", "b1"}},
        {trawler::ui::rcRelevance, false, {"b1", "a", "c", "b2"}},
        // b1 and b2 score alike: the relevance decides.
        {trawler::ui::rcScore, true, {"a", "c", "b2", "b1"}},
        {trawler::ui::rcScore, false, {"b1", "b2", "c", "a"}},
    };
    for (const Case& c : cases) {
      Fixture f;
      // Fresh data for each case, added in the same order, so ties fall back to this insertion
      // order.
      Add(f.list, {"c", "http://b.lan/", "alpha", 45000.75, 20, 2});
      Add(f.list, {"b1", "http://x.lan/1", "Alpha", 45000.25, 100, 1});
      Add(f.list, {"a", "http://a.lan/", "Zeta", 44000, 30, 4});
      Add(f.list, {"b2", "http://x.lan/2", "beta", 46000, 9, 1});
      f.model.Fill();

      f.model.SortByColumn(c.column, c.ascending);

      // Names the column and direction in a failure message, together with the order actually
      // shown.
      const QString what = QString("column %1 %2").arg(c.column).arg(c.ascending ? "up" : "down");
      QVERIFY2(Titles(f) == c.titles, qPrintable(what + ": " + Titles(f).join(',')));
      for (int row = 0; row < f.model.rowCount(); ++row)
        QVERIFY2(f.model.RowOf(f.model.ResultAt(row)) == row, qPrintable(what));
    }
  }

  void AListLongEnoughToBeKeyedOnSeveralThreadsSortsAsOneCollatorOrdersIt() {
    // Titles that differ in case and accents, with many ties (stability shows), in an
    // order of their own; the view must come out exactly as a stable sort by one
    // collator's keys puts them.
    const char* words[] = {"pike",
                           "Pike",
                           "p\xc3\xae"
                           "ke",
                           "trout",
                           "Trout",
                           "salmon",
                           "\xc3\xa9"
                           "cho"};
    tResultsList list;
    ResultsModel model;
    model.SetResultsList(&list);
    std::vector<std::string> titles;
    const int rows = 70000;
    for (int i = 0; i < rows; ++i) {
      // Unsigned multiplication wraps around, spreading the word and number choices over the rows
      // in a repeatable order.
      const unsigned mixed = static_cast<unsigned>(i) * 2654435761u;
      titles.push_back(std::string(words[mixed % 7]) + " " + std::to_string(mixed % 97));
      tHit hit;
      hit.Title = titles.back();
      hit.Url = "http://h" + std::to_string(i) + ".lan/";
      hit.Engine = "e";
      list.AddHit(hit, false);
    }
    model.Fill();
    model.SortByColumn(trawler::ui::rcTitle, true);

    // The expectation comes from a stable sort of row indices by the keys of the default locale's
    // collator. The model must give exactly that order.
    trawler::ui::LocaleSortKeys keys{QLocale()};
    std::vector<std::string> keyOf;
    for (const std::string& title : titles) keyOf.push_back(keys.Key(title));
    std::vector<int> expected(rows);
    for (int i = 0; i < rows; ++i) expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return keyOf[a] < keyOf[b]; });
    for (int row = 0; row < rows; ++row)
      QVERIFY2(
          model.ResultAt(row) == list.Items(expected[row]),
          qPrintable(QString("row %1: %2").arg(row).arg(model.index(row, 0).data().toString())));
  }

  // Table keys must order ASCII texts exactly as the collator's own keys do, in
  // every locale that offers them; locales whose order is not that of single
  // ASCII characters level by level must not offer them.
  void TableKeysOrderAsciiTextsAsTheCollatorDoes() {
    const char* const withTable[] = {"en_US", "de_DE", "fr_FR", "sv_SE", "es_ES", "tr_TR", "ru_RU",
                                     "ja_JP", "zh_CN", "ar_EG", "el_GR", "pl_PL", "lt_LT"};
    // Danish "aa", Czech and Slovak "ch", Hungarian "cs", Croatian "lj"; accents read
    // backwards; punctuation ignored at first (Thai).
    const char* const withoutTable[] = {"da_DK", "cs_CZ", "sk_SK", "hu_HU",
                                        "hr_HR", "fr_CA", "th_TH"};
    // Each of these locales must report that it has no table.
    for (const char* name : withoutTable)
      QVERIFY2(!trawler::ui::LocaleSortKeys(QLocale(QString::fromLatin1(name))).HasTable(), name);
    // Texts that share starts and differ in letter case, digits, punctuation,
    // blanks and control characters, the things keys order by.
    const std::string alphabet = std::string("aAbBzZ09 ./:-_?=&%~'\"!#()[]{}|@^`+,;<>*$chCHllLL") +
                                 '\x01' + '\x1f' + '\x7f' + '\t';
    // A fixed seed makes the random texts the same on every run.
    std::mt19937 random(12);
    std::vector<std::string> texts = {"", "a", "A", "a-b", "ab", "a b", "a\x01b", "ch", "cH"};
    for (int i = 0; i < 3000; ++i) {
      // A third of the texts start with a shared URL, a third with "Re", and a third with nothing,
      // so many share long starts.
      std::string text = i % 3 == 0 ? "http://site.lan/" : (i % 3 == 1 ? "Re" : "");
      const int length = static_cast<int>(random() % 12);
      for (int j = 0; j < length; ++j) text += alphabet[random() % alphabet.size()];
      texts.push_back(text);
    }
    const auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    for (const char* name : withTable) {
      trawler::ui::LocaleSortKeys keys{QLocale(QString::fromLatin1(name))};
      QVERIFY2(keys.HasTable(), name);
      std::vector<std::string> collated, tabled;
      for (const std::string& text : texts) {
        collated.push_back(keys.Key(text));
        std::string key;
        // Every one of these texts is ASCII, so TableKey must succeed.
        QVERIFY(keys.TableKey(text, key));
        tabled.push_back(key);
      }
      for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j : {i + 1, (i * 7919 + 13) % texts.size(), (i * 104729) % texts.size()}) {
          if (j >= texts.size()) continue;
          // Only the sign of each comparison has to agree between collator keys and table keys,
          // not the key bytes.
          QVERIFY2(sign(collated[i].compare(collated[j])) == sign(tabled[i].compare(tabled[j])),
                   qPrintable(QString("%1: \"%2\" and \"%3\"")
                                  .arg(name, QString::fromStdString(texts[i]),
                                       QString::fromStdString(texts[j]))));
        }
    }
    // A text beyond ASCII gets no table key.
    std::string key;
    QVERIFY(!trawler::ui::LocaleSortKeys(QLocale("en_US")).TableKey("caf\xc3\xa9", key));
  }

  // A column sorted through table keys meets a title beyond ASCII: every row is
  // keyed again by the collator, so the two kinds of key are never compared.
  void ATextBeyondAsciiRekeysTheWholeColumnByTheCollator() {
    Fixture f;
    std::vector<std::string> titles;
    for (const char* title : {"b", "Zebra", "a", "d-e", "c", "de", "A", "ab", "x y"}) {
      titles.push_back(title);
      // The URLs are numbered by the running count, so each hit stays a separate result.
      const std::string url = "http://a.lan/" + std::to_string(titles.size());
      Add(f.list, {title, url.c_str(), "e", 0, 1});
    }
    f.model.Fill();
    f.model.SortByColumn(trawler::ui::rcTitle, true);
    for (const char* title : {"\xc3\xa1", "\xc3\xa9t\xc3\xa9", "Zo\xc3\xab", "\xc3\x85se"}) {
      titles.push_back(title);
      const std::string url = "http://b.lan/" + std::to_string(titles.size());
      // Each non-ASCII title is appended after the table-keyed sort. The next sort must re-key
      // every row instead of mixing the two kinds of key.
      f.model.AppendResult(*Add(f.list, {title, url.c_str(), "e", 0, 1}));
    }
    f.model.SortByColumn(trawler::ui::rcTitle, true);

    trawler::ui::LocaleSortKeys keys{QLocale()};
    // The expected order is a stable sort of all titles, in insertion order, by the collator's
    // keys.
    std::stable_sort(titles.begin(), titles.end(), [&](const std::string& a, const std::string& b) {
      return keys.Key(a) < keys.Key(b);
    });
    QStringList expected;
    for (const std::string& title : titles) expected << QString::fromStdString(title);
    QCOMPARE(Titles(f), expected);
  }

  void InTheCLocaleTextsSortByCodePoints() {
    // Capitals before small letters, and a letter with an accent after "z".
    QLocale::setDefault(QLocale::c());
    Fixture f;
    Add(f.list, {"c", "http://c.lan/", "zulu", 0, 1});
    Add(f.list, {"b", "http://b.lan/",
                 "\xc3\xa9"
                 "cho",
                 0, 1});
    Add(f.list, {"a", "http://a.lan/", "Zeta", 0, 1});
    Add(f.list, {"d", "http://d.lan/", "alpha", 0, 1});
    f.model.Fill();
    // In the C locale, the engine names order by code point: "Zeta" (a), "alpha" (d), "zulu" (c),
    // then "écho" (b).
    f.model.SortByColumn(trawler::ui::rcEngine, true);
    const QStringList byBytes = Titles(f);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The same model re-sorted after the default locale is changed gives English order: alpha,
    // écho, Zeta, zulu. This shows that each sort reads the current locale.
    f.model.SortByColumn(trawler::ui::rcEngine, true);
    QCOMPARE(byBytes, QStringList({"a", "d", "c", "b"}));
    QCOMPARE(Titles(f), QStringList({"d", "b", "a", "c"}));
  }

  void SortingKeepsTheSelectionOnItsResultsAndLaterRowsAppend() {
    Fixture f;
    Add(f.list, {"c", "http://c.lan/", "e", 0, 1});
    Add(f.list, {"a", "http://a.lan/", "e", 0, 1});
    tUrlResult* b = Add(f.list, {"b", "http://b.lan/", "e", 0, 1});
    f.model.Fill();
    // The persistent index on row 2 holds result b. After the title sort, b sits at row 1.
    QPersistentModelIndex held = f.model.index(2, 0);

    f.model.SortByColumn(trawler::ui::rcTitle, true);
    QCOMPARE(held.row(), 1);
    QCOMPARE(f.model.ResultAt(held.row()), b);

    tUrlResult* late = Add(f.list, {"0 first by title", "http://d.lan/", "e", 0, 1});
    // A result appended after a sort goes to the end, not to its sorted place, so "0 first by
    // title" lands at row 3.
    QCOMPARE(f.model.AppendResult(*late), 3);
    QCOMPARE(f.model.AppendResult(*late), 3);  // already shown: same row
    QCOMPARE(Titles(f), QStringList({"a", "b", "c", "0 first by title"}));
  }

  void ASortAfterATextChangedUsesTheNewText() {
    Fixture f;
    Add(f.list, {"b", "http://b.lan/", "e", 0, 1});
    tUrlResult* a = Add(f.list, {"a", "http://a.lan/", "e", 0, 1});
    Add(f.list, {"c", "http://c.lan/", "e", 0, 1});
    f.model.Fill();
    f.model.SortByColumn(trawler::ui::rcTitle, true);
    f.model.SortByColumn(trawler::ui::rcUrl, true);
    QCOMPARE(Titles(f), QStringList({"a", "b", "c"}));

    // The title of a is changed to "d" through the model, and it gains the address z.lan. After
    // RefreshRow, both new texts must be used by the next sorts.
    QVERIFY(f.model.setData(f.model.index(f.model.RowOf(a), trawler::ui::rcTitle), "d"));
    a->AddUrl("http://z.lan/");
    a->RefreshRow();
    f.model.SortByColumn(trawler::ui::rcTitle, true);
    QCOMPARE(Titles(f), QStringList({"b", "c", "d"}));
    f.model.SortByColumn(trawler::ui::rcUrl, true);
    QCOMPARE(Titles(f), QStringList({"b", "c", "d"}));
    QCOMPARE(f.Text(2, trawler::ui::rcUrl), QString("http://z.lan/"));
  }

  void NewResultsAreDrawnBoldAndColouredOnlyWhenTheProgramDraws() {
    struct Case {
      bool useExtList, bold, showHint;
    };
    // The cases are: bold without the program drawing, drawing without bold, and both on. Only the
    // last should give a bold new row.
    const Case cases[] = {{false, true, false}, {true, false, true}, {true, true, true}};
    for (const Case& c : cases) {
      Fixture f;
      Add(f.list, {"New one", "http://a.lan/", "e", 0, 1});
      tUrlResult* old = Add(f.list, {"Old one", "http://b.lan/", "e", 0, 1});
      old->SetIsNew(false);
      f.model.Fill();
      QFont viewFont("DejaVu Serif", 13);
      // The options are, in order: the program draws the list, bold for new rows, the colour, the
      // hint on old rows, and the view font.
      f.model.SetDisplayOptions({c.useExtList, c.bold, QColor(Qt::red), c.showHint, viewFont});

      const QVariant font = f.model.index(0, 1).data(Qt::FontRole);
      // The new row is bold only when the program draws the list and bold is on. When a font is
      // given, it is the view font.
      QCOMPARE(font.isValid() && font.value<QFont>().bold(), c.useExtList && c.bold);
      if (font.isValid()) {  // the view's own font, in bold
        QCOMPARE(font.value<QFont>().family(), QString("DejaVu Serif"));
        QCOMPARE(font.value<QFont>().pointSize(), 13);
      }
      QCOMPARE(f.model.index(0, 1).data(Qt::ForegroundRole).isValid(), c.useExtList);
      // The old row gets neither a font nor a colour. Its tooltip holds its title only when the
      // hint option is on.
      QVERIFY(!f.model.index(1, 1).data(Qt::FontRole).isValid());
      QVERIFY(!f.model.index(1, 1).data(Qt::ForegroundRole).isValid());
      const QString tip = f.model.index(1, 0).data(Qt::ToolTipRole).toString();
      QCOMPARE(tip.contains("Old one"), c.showHint);
    }
  }

  void RowPictureFollowsTheCheckState() {
    Fixture f;
    tUrlResult* result = Add(f.list, {"a", "http://a.lan/", "e", 0, 1});
    f.model.Fill();
    QVERIFY(!f.model.index(0, 1).data(Qt::DecorationRole).isValid());
    // Column 0's icon is rendered at 16 pixels so that the check states can be compared as images.
    const auto picture = [&] {
      return f.model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    };
    const QImage unchecked = picture();
    result->SetCheckState(trawler::results::csGood);
    const QImage good = picture();
    result->SetCheckState(trawler::results::csBad);
    const QImage bad = picture();
    QVERIFY(!unchecked.isNull());
    // Each of the three check states must give a different picture.
    QVERIFY(unchecked != good && good != bad && bad != unchecked);
  }

  void EitherSideMayGoFirst() {
    auto list = std::make_unique<tResultsList>();
    Add(*list, {"a", "http://a.lan/", "e", 0, 1});
    {
      ResultsModel model;
      model.SetResultsList(list.get());
      // While the model is alive, the result is bound to its row. Destroying the model must unbind
      // it.
      model.Fill();
      QVERIFY(list->Items(0)->ListItem());
    }
    QVERIFY(!list->Items(0)->ListItem());

    ResultsModel model;
    model.SetResultsList(list.get());
    model.Fill();
    // Destroying the list first must leave the bound model empty rather than holding dangling
    // rows.
    list.reset();
    QCOMPARE(model.rowCount(), 0);
  }

  void HeaderTextsAndPlainComparisons() {
    struct DayCase {
      double a, b;
      int sign;
    };
    const DayCase days[] = {
        {0.2, 0.5, 0}, {0.5, 0.2, 0}, {1.9, 2.1, -1}, {2.1, 1.9, 1}, {-0.5, 0.5, -1}};
    for (const DayCase& c : days) QCOMPARE(trawler::ui::CompareDays(c.a, c.b), c.sign);

    struct IntCase {
      const char* text;
      int value;
    };
    // Only a whole decimal number with at most one sign and nothing else counts. An empty text,
    // trailing letters, two signs, an overflowing value or a leading blank all give 0.
    const IntCase ints[] = {{"42", 42},   {"-7", -7}, {"+5", 5},          {"", 0},
                            {"12abc", 0}, {"+-5", 0}, {"99999999999", 0}, {" 3", 0}};
    for (const IntCase& c : ints) QVERIFY2(trawler::ui::RelevanceOfText(c.text) == c.value, c.text);
  }

  // The shortcut through eight bytes after the shared start must give the
  // order of the plain byte comparison: texts ending inside or before those
  // bytes, a zero byte, bytes above 0x7F, equal texts keeping their order.
  void ByteOrderAgreesWithThePlainComparison() {
    const std::vector<std::vector<std::string>> sets = {
        {"http://b.lan/2", "http://a.lan/1", "http://a.lan/", "http://a.lan/1", "http://a.lan/10",
         "http://a.lan/1", "http://\xC3\xA4.lan/", "http://a.lan"},
        {"same start then 12345678A", "same start then 12345678", "same start then 12345678B",
         "same start then 12345678A", "same start then 1234567"},
        {"ab", std::string("ab\0", 3), "ab", "", "\xFF", "a\x7F", "a\x80"},
        {"only"},
        {}};
    // Many texts in groups that share long starts, parting at every depth, some
    // ending inside a group's shared bytes, some equal: sorted level by level.
    std::vector<std::string> grouped;
    std::mt19937 random(7);
    // The 40-character middle makes shared starts much longer than eight bytes.
    const std::string middles[] = {"", "/articles/", "/articles/2026/12/", std::string(40, 'm')};
    for (int i = 0; i < 3000; ++i) {
      std::string text = "http://site" + std::to_string(i % 7) + middles[random() % 4];
      const int tail = static_cast<int>(random() % 14);
      // The tail bytes include zero, control, high and ordinary bytes, so texts differ or end at
      // every kind of byte.
      const char bytes[] = {'\0', '\x01', 'a', '\x7f', '\x80', '\xff', '/', '9'};
      for (int j = 0; j < tail; ++j) text += bytes[random() % sizeof bytes];
      grouped.push_back(text);
    }
    auto all = sets;
    all.push_back(grouped);
    for (const auto& set : all) {
      // The pointers point into the set, which is not changed during the loop, so they stay valid
      // for the comparison.
      std::vector<const std::string*> texts;
      for (const std::string& text : set) texts.push_back(&text);
      for (bool ascending : {true, false}) {
        // The reference order is a stable order from plain string comparison in the same
        // direction. The byte shortcut must return the identical index sequence.
        const std::vector<int> plain = trawler::ui::StableOrder(
            static_cast<int>(set.size()),
            [&](int a, int b) {
              return set[static_cast<std::size_t>(a)].compare(set[static_cast<std::size_t>(b)]);
            },
            ascending);
        QCOMPARE(trawler::ui::StableOrderOfBytes(texts, ascending), plain);
      }
    }
  }
};

QTEST_MAIN(ResultsModelTest)
#include "results_model_test.moc"
