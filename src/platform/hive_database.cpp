#include "platform/hive_database.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trawler::platform {

namespace {

// Long enough for a second running copy to finish a batch of settings.
constexpr int BusyTimeoutMs = 5000;

const char *const SchemaSql = R"(
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER REFERENCES keys(id),
  name TEXT NOT NULL,
  name_fold TEXT NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS keys_by_name ON keys(parent, name_fold);
CREATE TABLE IF NOT EXISTS reg_values(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  key_id INTEGER NOT NULL REFERENCES keys(id),
  name TEXT NOT NULL,
  name_fold TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB);
CREATE UNIQUE INDEX IF NOT EXISTS values_by_name ON reg_values(key_id, name_fold);
INSERT OR IGNORE INTO keys(id, parent, name, name_fold) VALUES(1, NULL, '', '');
)";

}  // namespace

HiveStatement::~HiveStatement() {
  if (FStmt) {
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
  }
}

HiveStatement &HiveStatement::Bind(int index, std::int64_t value) {
  if (FStmt && sqlite3_bind_int64(FStmt, index, value) != SQLITE_OK) FFailed = true;
  return *this;
}

HiveStatement &HiveStatement::BindText(int index, std::string_view value) {
  // An empty view may carry a null pointer, which SQLite would store as NULL rather than as
  // the empty string the caller wrote.
  const char *data = value.empty() ? "" : value.data();
  if (FStmt && sqlite3_bind_text64(FStmt, index, data, value.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8) != SQLITE_OK)
    FFailed = true;
  return *this;
}

HiveStatement &HiveStatement::BindBlob(int index, const void *data, std::size_t size) {
  // A zero-length blob must stay a blob, not become NULL.
  if (FStmt &&
      sqlite3_bind_blob64(FStmt, index, size ? data : "", size, SQLITE_TRANSIENT) != SQLITE_OK)
    FFailed = true;
  return *this;
}

HiveStatement &HiveStatement::BindNull(int index) {
  if (FStmt && sqlite3_bind_null(FStmt, index) != SQLITE_OK) FFailed = true;
  return *this;
}

bool HiveStatement::Step() {
  if (!FStmt || FFailed) {
    FFailed = true;
    return false;
  }
  const int rc = sqlite3_step(FStmt);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    FFailed = true;
    if (FDb) FDb->NoteFailure();
  }
  return false;
}

bool HiveStatement::Run() {
  while (Step()) {
  }
  return !FFailed;
}

int HiveStatement::ColumnType(int column) const { return sqlite3_column_type(FStmt, column); }

std::int64_t HiveStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(FStmt, column);
}

std::string HiveStatement::ColumnText(int column) const {
  const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(FStmt, column));
  const int size = sqlite3_column_bytes(FStmt, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::string HiveStatement::ColumnBlob(int column) const {
  const auto *data = static_cast<const char *>(sqlite3_column_blob(FStmt, column));
  const int size = sqlite3_column_bytes(FStmt, column);
  return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

namespace {

std::string SqliteReason(sqlite3 *db, int rc) {
  const char *message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return message ? message : sqlite3_errstr(rc);
}

bool IsDamage(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_RANGE:
      return true;
    case SQLITE_IOERR:
      // A file cut short reads past its end.
      return rc == SQLITE_IOERR_SHORT_READ;
    default:
      return false;
  }
}

// Runs SQLite's quick check on a read-only connection, so a damaged file is
// never written (not even by a checkpoint when the connection closes).
bool CheckExisting(const std::filesystem::path &file, HiveDatabase::OpenProblem &problem) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) {
    problem.Reason = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    problem.Reason = "not a regular file";
    return false;
  }
  if (st.st_size == 0) {
    // SQLite would take an empty file for a new database and fill it.
    problem.Damaged = true;
    problem.Reason = "the file is empty";
    return false;
  }
  sqlite3 *db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt *stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        const std::string first = text ? text : "";
        if (first != "ok") {
          problem.Damaged = true;
          problem.Reason = "the database is damaged: " + first;
        }
        rc = SQLITE_OK;
      }
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
      problem.Damaged = IsDamage(rc);
      problem.Reason = SqliteReason(db, rc);
    }
    sqlite3_finalize(stmt);
  } else {
    problem.Damaged = IsDamage(rc);
    problem.Reason = SqliteReason(db, rc);
  }
  sqlite3_close(db);
  return problem.Reason.empty();
}

// A new hive is made complete beside the target and linked into place: a
// second copy starting at the same moment sees either no file or a whole one.
bool CreateNew(const std::filesystem::path &file, HiveDatabase::OpenProblem &problem) {
  std::filesystem::path made = file;
  made += ".new-" + std::to_string(::getpid());
  ::unlink(made.c_str());
  const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    problem.Reason = std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  sqlite3 *db = nullptr;
  int rc = sqlite3_open_v2(made.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, SchemaSql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) problem.Reason = SqliteReason(db, rc);
  sqlite3_close(db);
  bool placed = false;
  if (rc == SQLITE_OK) {
    placed = ::link(made.c_str(), file.c_str()) == 0 || errno == EEXIST;
    if (!placed) problem.Reason = std::strerror(errno);
  }
  ::unlink(made.c_str());
  return placed;
}

}  // namespace

std::unique_ptr<HiveDatabase> HiveDatabase::Open(const std::filesystem::path &file,
                                                 OpenProblem &problem) {
  problem = OpenProblem();
  struct stat st;
  if (::lstat(file.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      problem.Reason = std::strerror(errno);
      return nullptr;
    }
    if (!CreateNew(file, problem)) return nullptr;
  }
  if (!CheckExisting(file, problem)) return nullptr;
  sqlite3 *db = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    problem.Damaged = IsDamage(rc);
    problem.Reason = SqliteReason(db, rc);
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<HiveDatabase> hive(new HiveDatabase(db));
  sqlite3_busy_timeout(db, BusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  if (!hive->InitSchema()) {
    const int code = sqlite3_extended_errcode(db);
    problem.Damaged = IsDamage(code);
    problem.Reason = SqliteReason(db, code);
    return nullptr;
  }
  return hive;
}

std::int64_t HiveDatabase::DataVersion() {
  HiveStatement version = Prepare("PRAGMA data_version");
  return version.Step() ? version.ColumnInt(0) : -1;
}

void HiveDatabase::NoteFailure() {
  const int raw = errno;
  FLastError = sqlite3_errmsg(FDb);
  // SQLite says "disk I/O error"; the system's reason (a full disk, a file-size limit, no
  // rights) is what the user can act on. SQLite keeps it only for some calls; for a failed
  // write it is still in errno, unless something else failed since.
  int error = sqlite3_system_errno(FDb);
  const int code = sqlite3_errcode(FDb) & 0xFF;
  if (error == 0 && (code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_READONLY)) {
    switch (raw) {
      case EFBIG:
      case ENOSPC:
      case EDQUOT:
      case EIO:
      case EROFS:
      case EACCES:
      case EPERM:
        error = raw;
        break;
      default:
        break;
    }
  }
  if (error != 0) FLastError += std::string(" (") + std::strerror(error) + ")";
}

bool HiveDatabase::BackupTo(const std::filesystem::path &target, std::string &error) {
  sqlite3 *copy = nullptr;
  int rc =
      sqlite3_open_v2(target.c_str(), &copy,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(copy, BusyTimeoutMs);
    sqlite3_backup *backup = sqlite3_backup_init(copy, "main", FDb, "main");
    if (!backup) {
      rc = sqlite3_errcode(copy);
    } else {
      do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
      } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
      rc = sqlite3_backup_finish(backup);
    }
  }
  if (rc != SQLITE_OK) error = SqliteReason(copy, rc);
  // The copy is a plain file of its own, with no -wal beside it.
  if (rc == SQLITE_OK &&
      sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
    error = SqliteReason(copy, sqlite3_errcode(copy));
  sqlite3_close(copy);
  return error.empty();
}

bool HiveDatabase::InitSchema() {
  // Write-ahead logging lets readers and one writer of two running copies
  // proceed together, and a killed process never leaves half a commit.
  // Switching a new file to it needs the file to itself, and SQLite reports
  // "busy" at once instead of waiting when another copy is doing the same.
  bool wal = false;
  for (int waited = 0; !wal && waited <= BusyTimeoutMs; waited += 10) {
    HiveStatement mode = Prepare("PRAGMA journal_mode=WAL");
    if (mode.Step() && mode.ColumnText(0) == "wal") {
      wal = true;
    } else if ((sqlite3_errcode(FDb) & 0xFF) != SQLITE_BUSY) {
      return false;
    } else {
      ::usleep(10000);
    }
  }
  if (!wal) return false;
  // NORMAL is safe against a crashed process in WAL mode; a power cut may
  // lose the last changes but never corrupts the file.
  if (!Exec("PRAGMA synchronous=NORMAL") || !Exec("PRAGMA foreign_keys=ON")) return false;
  {
    // An existing hive is used without taking the write lock, so a copy of
    // the program can start while another is in the middle of a batch.
    HiveStatement ready = Prepare(
        "SELECT (SELECT count(*) FROM sqlite_master WHERE name IN "
        "('keys', 'keys_by_name', 'reg_values', 'values_by_name')) = 4 "
        "AND EXISTS(SELECT 1 FROM keys WHERE id = 1)");
    if (ready.Valid() && ready.Step() && ready.ColumnInt(0) == 1) return true;
  }
  HiveTransaction init(*this);
  return init.Active() && Exec(SchemaSql) && init.Commit();
}

HiveDatabase::~HiveDatabase() {
  for (auto &[sql, stmt] : FStatements) sqlite3_finalize(stmt);
  sqlite3_close(FDb);
}

HiveStatement HiveDatabase::Prepare(const char *sql) {
  auto found = FStatements.find(std::string_view(sql));
  if (found != FStatements.end()) return HiveStatement(found->second, this);
  sqlite3_stmt *stmt = nullptr;
  if (sqlite3_prepare_v3(FDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return HiveStatement(nullptr);
  }
  FStatements.emplace(sql, stmt);
  return HiveStatement(stmt, this);
}

bool HiveDatabase::Exec(const char *sql) {
  if (sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  NoteFailure();
  return false;
}

std::int64_t HiveDatabase::Changes() const { return sqlite3_changes64(FDb); }

bool HiveDatabase::WritesAllowed() const { return FDepth == 0 || !sqlite3_get_autocommit(FDb); }

int HiveDatabase::BeginLevel() {
  if (!WritesAllowed()) return -1;
  const bool ok = FDepth == 0 ? Exec("BEGIN IMMEDIATE")
                              : Exec(("SAVEPOINT level" + std::to_string(FDepth)).c_str());
  return ok ? FDepth++ : -1;
}

bool HiveDatabase::CommitLevel(int level) {
  if (level < 0 || level >= FDepth) return false;
  if (level == 0) {
    const bool ok = Exec("COMMIT");
    if (!ok && !sqlite3_get_autocommit(FDb)) Exec("ROLLBACK");
    FDepth = 0;
    return ok;
  }
  const std::string name = "level" + std::to_string(level);
  const bool ok = Exec(("RELEASE " + name).c_str());
  if (!ok) Exec(("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
  FDepth = level;
  return ok;
}

void HiveDatabase::RollbackLevel(int level) {
  if (level < 0 || level >= FDepth) return;
  if (level == 0) {
    if (!sqlite3_get_autocommit(FDb)) Exec("ROLLBACK");
    FDepth = 0;
    return;
  }
  const std::string name = "level" + std::to_string(level);
  Exec(("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
  FDepth = level;
}

}  // namespace trawler::platform
