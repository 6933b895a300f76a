// The window and trawler-cli on one profile: what the terminal writes while the window is
// open is seen by the window and survives its close; a damaged store is put to the user
// and never written unless the user agrees; a clean close leaves a backup to go back to.
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "results/results_list.h"
#include "sitesim/site_simulator.h"
#include "support/settings/defaults_list.h"
#include "ui/main/asker.h"
#include "testlib/main_window_fixture.h"
#include "ui/main/main_window.h"

using namespace trawler;

namespace {

struct Run {
  int Code = -1;
  std::string Out, Err;
};

std::string ReadAll(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

// trawler-cli with its output in files of `scratch`; the window's loop waits meanwhile,
// as it would while the user types in a terminal.
Run Cli(const QString &profile, std::vector<std::string> args, const QString &scratch) {
  args.insert(args.begin(), {TRAWLER_CLI_PATH, "--profile", profile.toStdString()});
  const std::string out = (scratch + "/out").toStdString(), err = (scratch + "/err").toStdString();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

}  // namespace

class SharedStoreTest : public QObject, protected testlib::MainWindowFixture {
  Q_OBJECT

 private:
  QTemporaryDir FScratch;

  QString Profile() const { return FProfile->path(); }
  QString HiveFile() const { return Profile() + "/current_user.db"; }

  Run Cli(std::vector<std::string> args) {
    return ::Cli(Profile(), std::move(args), FScratch.path());
  }

  std::string CliLine(std::vector<std::string> args) {
    const Run run = Cli(std::move(args));
    return run.Code == 0 ? run.Out : "exit " + std::to_string(run.Code) + ": " + run.Err;
  }

  // A store of a few pages with settings in it, written and closed by the terminal.
  void StoreWithSettings() {
    QCOMPARE(CliLine({"config", "set", "Timeout", "45"}), std::string());
    QCOMPARE(CliLine({"blacklist", "add", "kept.lan"}), std::string());
  }

  void DamageFirstPage() {
    std::string bytes = ReadAll(HiveFile().toStdString());
    QVERIFY(bytes.size() > 4096);
    for (std::size_t i = 0; i < 4096; ++i) bytes[i] = static_cast<char>(i * 13);
    std::ofstream(HiveFile().toStdString(), std::ios::binary | std::ios::trunc) << bytes;
  }

 private slots:
  void initTestCase() { StartSites(sitesim::DemoSites(2)); }

  void init() { FreshProfile(); }

  void cleanup() { CloseWindow(); }

  void cleanupTestCase() { StopSites(); }

  void terminalChangesSurviveTheWindowsClose() {
    OpenWindow();
    FWindow->Engines().ResultList->AddBlack("window.lan", true, true);
    FWindow->Settings().ConnectionsLimit = 3;  // changed in the window, written at its close

    QCOMPARE(CliLine({"config", "set", "Timeout", "45"}), std::string());
    QCOMPARE(CliLine({"config", "set", "HitsPerEngine", "77"}), std::string());
    QCOMPARE(CliLine({"config", "set", "GridLines", "1"}), std::string());
    for (int i = 0; i < 20; ++i)
      QCOMPARE(CliLine({"blacklist", "add", "t" + std::to_string(i) + ".lan"}), std::string());

    // The running window reads the store again and shows what the terminal wrote.
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->Settings().Timeout, 45, 5000);
    QCOMPARE(FWindow->Settings().HitsPerEngine, 77);
    QCOMPARE(FWindow->Settings().ConnectionsLimit, 3);
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->Engines().ResultList->PermanentCount(), 21, 5000);

    FWindow.reset();
    QCOMPARE(CliLine({"config", "get", "Timeout"}), std::string("45\n"));
    QCOMPARE(CliLine({"config", "get", "HitsPerEngine"}), std::string("77\n"));
    QCOMPARE(CliLine({"config", "get", "GridLines"}), std::string("1\n"));
    QCOMPARE(CliLine({"config", "get", "ConnectionsLimit"}), std::string("3\n"));
    const std::string listed = CliLine({"blacklist", "list"});
    QCOMPARE(std::count(listed.begin(), listed.end(), '\n'), 21L);
    for (const char *url : {"window.lan", "t0.lan", "t19.lan"})
      QVERIFY2(listed.find(url) != std::string::npos, listed.c_str());
    QVERIFY2(QFileInfo::exists(HiveFile() + ".backup"), "a clean close keeps a backup");
  }

  // Cancel leaves the damaged file exactly as it was, however the session ends; No keeps
  // it aside and starts a fresh store.
  void damagedStoreIsAskedAbout_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("cancel") << int(QMessageBox::Cancel);
    QTest::newRow("fresh store") << int(QMessageBox::No);
  }
  void damagedStoreIsAskedAbout() {
    QFETCH(int, answer);
    StoreWithSettings();
    DamageFirstPage();
    const std::string damaged = ReadAll(HiveFile().toStdString());
    FAsker.Answers = {QMessageBox::StandardButton(answer)};
    OpenWindow();
    QVERIFY(!FAsker.Asked.empty());
    QVERIFY2(FAsker.Asked.front().text.contains(QStringLiteral("is damaged")),
             qPrintable(FAsker.Asked.front().text));
    QCOMPARE(FWindow->Settings().Timeout, 30);
    FWindow->Settings().Timeout = 50;
    FWindow->Engines().ResultList->AddBlack("new.lan", true, true);
    FWindow.reset();

    const QStringList aside =
        QDir(Profile()).entryList({QStringLiteral("current_user.db.damaged-*")}, QDir::Files);
    if (answer == QMessageBox::Cancel) {
      QCOMPARE(ReadAll(HiveFile().toStdString()), damaged);
      QVERIFY(aside.isEmpty());
      QVERIFY(!QFileInfo::exists(HiveFile() + ".backup"));
      QCOMPARE(Cli({"config", "get", "Timeout"}).Code, 1);
    } else {
      QCOMPARE(aside.size(), 1);
      QCOMPARE(ReadAll((Profile() + "/" + aside.front()).toStdString()), damaged);
      QCOMPARE(CliLine({"config", "get", "Timeout"}), std::string("50\n"));
      QCOMPARE(CliLine({"blacklist", "list"}), std::string("on\tnew.lan\n"));
    }
  }

  void backupOfTheLastCleanCloseIsOffered() {
    StoreWithSettings();
    OpenWindow();
    FWindow.reset();
    QVERIFY(QFileInfo::exists(HiveFile() + ".backup"));
    DamageFirstPage();
    FAsker.Answers = {QMessageBox::Yes};
    OpenWindow();
    QVERIFY(!FAsker.Asked.empty());
    QVERIFY2(FAsker.Asked.front().text.contains(QStringLiteral("Yes: keep the damaged file aside")),
             qPrintable(FAsker.Asked.front().text));
    QCOMPARE(FWindow->Settings().Timeout, 45);
    QCOMPARE(FWindow->Engines().ResultList->PermanentCount(), 1);
  }
};

QTEST_MAIN(SharedStoreTest)
#include "shared_store_test.moc"
