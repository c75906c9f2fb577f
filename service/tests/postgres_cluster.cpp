/*
 * Starts a private PostgreSQL server for tests, hands out databases in it and runs SQL through
 * libpq. The constructor finds the server's programs, picks the account to run them as, waits for
 * initdb to finish and then polls the spawned server until it answers; the destructor stops the
 * server before deleting its folder. The folder ties the parts together: it holds the data, the
 * log and the socket that the connection strings name.
 */
#include "postgres_cluster.h"

#include <glob.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace tk::service::testing {
namespace {

constexpr const char* kUser = "tk";
// Only a guard against a server that never starts; no test measures time.
constexpr int kStartGuardTenths = 300;

std::filesystem::path ServerBinaries() {
  glob_t found{};
  std::filesystem::path folder;
  // glob sorts its matches as text, so with versions 15 and 16 installed the last one, 16, is
  // taken. Dropping "initdb" from its path leaves the folder that also holds `postgres`.
  if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
    folder = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path();
  }
  globfree(&found);
  if (folder.empty()) throw PostgresUnavailable("PostgreSQL cannot run here: no initdb under /usr/lib/postgresql");
  return folder;
}

// The unprivileged account the server runs as when the tests run as the superuser (PostgreSQL
// refuses to run as root).
passwd* ServerAccount() {
  // Null tells Spawn to keep the current user; only root has to step down to another.
  if (geteuid() != 0) return nullptr;
  if (passwd* account = getpwnam("postgres")) return account;
  // The command's own result is not looked at: the lookup after it decides whether the account
  // exists.
  std::system("useradd --system --no-create-home --shell /usr/sbin/nologin tk-postgres >/dev/null 2>&1");
  if (passwd* account = getpwnam("tk-postgres")) return account;
  throw PostgresUnavailable("PostgreSQL cannot run here: no unprivileged user to run it as");
}

// Forks and runs `arguments` as `account` (when given); the child dies with this process.
pid_t Spawn(const std::vector<std::string>& arguments, const passwd* account, const std::filesystem::path& log) {
  const pid_t pid = fork();
  // Only the child goes past this line, and it ends in execv or _exit, so it never returns into
  // the test's code.
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The group is changed first, because a process that has given up root may no longer change it.
  if (account && (setgid(account->pw_gid) != 0 || setuid(account->pw_uid) != 0)) _exit(126);
  // Opened for appending, since initdb and the server write to the same log one after the other.
  if (FILE* out = std::freopen(log.c_str(), "a", stdout)) dup2(fileno(out), STDERR_FILENO);
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// Gives the exit code, or 128 plus the signal's number as shells do: a child ended by SIGTERM (15)
// gives 143.
int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Lets a unique_ptr finish the connection on every way out of Run. libpq wants that even for a
// connection that failed.
struct ConnectionCloser {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};

}  // namespace

PostgresCluster::PostgresCluster() {
  const std::filesystem::path binaries = ServerBinaries();
  const passwd* account = ServerAccount();
  std::string pattern = (std::filesystem::temp_directory_path() / "tk-postgres-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  // mkdtemp opens the folder to its owner alone, so a server under another user could not enter it
  // without this.
  if (account && chown(folder_.c_str(), account->pw_uid, account->pw_gid) != 0) {
    throw std::runtime_error("cannot hand the cluster folder to the server's user");
  }
  const std::filesystem::path log = folder_ / "server.log";
  const std::string data = (folder_ / "data").string();
  // initdb must have ended before the server starts on the same data. With "trust" no password is
  // asked, so the connection strings carry only a user name.
  if (Wait(Spawn({(binaries / "initdb").string(), "-D", data, "-U", kUser, "--auth=trust", "-E", "UTF8",
                  "--locale=C", "--no-sync"},
                 account, log)) != 0) {
    throw PostgresUnavailable("PostgreSQL cannot run here: initdb failed; see " + log.string());
  }
  // Fast and throwaway: nothing waits for the disk. Socket only, no TCP port.
  server_ = Spawn({(binaries / "postgres").string(), "-D", data, "-k", folder_.string(), "-c", "listen_addresses=",
                   "-c", "fsync=off", "-c", "synchronous_commit=off", "-c", "full_page_writes=off", "-c",
                   "max_connections=300"},
                  account, log);
  // 300 tries with 100 ms between them give the server about 30 seconds. The ping names the
  // "postgres" database, which initdb creates.
  for (int tenth = 0; tenth < kStartGuardTenths; ++tenth) {
    if (PQping(UrlOf("postgres").c_str()) == PQPING_OK) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  throw PostgresUnavailable("PostgreSQL cannot run here: the server did not start; see " + log.string());
}

PostgresCluster::~PostgresCluster() {
  if (server_ > 0) {
    kill(server_, SIGINT);  // fast shutdown
    // The folder may go only after the server has ended, or files could still be written while it
    // is being deleted.
    Wait(server_);
  }
  // With an error code, a failed deletion does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string PostgresCluster::UrlOf(const std::string& database) const {
  // The host part is left empty and given as a parameter instead: libpq takes a host that starts
  // with a slash as the folder of a Unix socket.
  return "postgresql:///" + database + "?host=" + folder_.string() + "&user=" + kUser;
}

std::string PostgresCluster::NewDatabase() {
  // Counted up before use, so the names run tk_1, tk_2 and so on within this cluster.
  const std::string name = "tk_" + std::to_string(++databases_);
  // The name is made here from a counter: no outside text reaches this SQL.
  Execute(UrlOf("postgres"), "CREATE DATABASE " + name);
  return UrlOf(name);
}

namespace {

// The first value the SQL gives ("" for none); throws on failure.
std::string Run(const std::string& url, const std::string& sql) {
  std::unique_ptr<PGconn, ConnectionCloser> connection(PQconnectdb(url.c_str()));
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(connection.get()));
  }
  PGresult* result = PQexec(connection.get(), sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  // The message and the value are copied into strings because PQclear frees what libpq's pointers
  // refer to. The status is judged after that, so a throw leaves no result behind.
  const std::string message = PQresultErrorMessage(result);
  const std::string value = status == PGRES_TUPLES_OK && PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error("SQL failed: " + message);
  return value;
}

}  // namespace

void PostgresCluster::Execute(const std::string& url, const std::string& sql) { Run(url, sql); }

// A query without rows gives "", on which stoll throws instead of giving a number.
long long PostgresCluster::QueryNumber(const std::string& url, const std::string& sql) {
  return std::stoll(Run(url, sql));
}

bool TestingOnPostgres() {
  const char* engine = std::getenv("TK_TEST_ENGINE");
  return engine && std::string(engine) == "postgresql";
}

PostgresCluster& SharedCluster() {
  // Built on the first call and destroyed at normal exit, which stops the server. If the
  // constructor throws, the next call tries again.
  static PostgresCluster cluster;
  return cluster;
}

}  // namespace tk::service::testing
