/*
 * Runs SQL over one libpq connection, either waiting for each reply or, after BeginWrite, queueing
 * statements and reading their replies later. Prepare maps SQL text to a server-side name, and the
 * statement it returns collects bound values and passes them to Query or Send. Each statement
 * queued in pipeline mode adds one entry to sent_, and ReadBack takes one entry per reply, so the
 * two must stay in step. A queued statement's failure therefore surfaces in a later Query,
 * ExecuteScript or Commit, while Rollback swallows it.
 */
#include "postgres_database.h"

#include <charconv>

namespace tk::service {
namespace {

std::string ErrorOf(PGconn* connection, const PGresult* result) {
  std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return "postgresql: " + message;
}

bool Succeeded(const PGresult* result) {
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

PostgresResult Checked(PGconn* connection, PGresult* raw) {
  // Ownership is taken before the check, so a failed result is freed when this throws, after its
  // message has been copied.
  PostgresResult result(raw);
  if (!Succeeded(result.get())) throw DatabaseError(ErrorOf(connection, result.get()));
  return result;
}

class PostgresStatement final : public StatementEngine {
 public:
  PostgresStatement(PostgresDatabase& db, std::string name) : db_(db), name_(std::move(name)) {}

  void BindInteger(int index, std::int64_t value) override { Set(index, std::to_string(value), 0); }
  void BindText(int index, std::string_view value) override { Set(index, std::string(value), 0); }
  void BindBytes(int index, std::span<const unsigned char> value) override {
    Set(index, std::string(reinterpret_cast<const char*>(value.data()), value.size()), 1);
  }
  void BindNull(int index) override {
    // Set makes sure the slot exists. Emptying it then makes Parameters pass a null pointer, which
    // is SQL NULL, while an empty text keeps a valid pointer.
    Set(index, {}, 0);
    values_[static_cast<std::size_t>(index - 1)].reset();
  }

  bool Step() override {
    // The first Step runs the query and fetches its rows; later ones only advance row_, from -1 to
    // 0 for the first row. With two rows the third call gives false. Values bound meanwhile count
    // only after Reset.
    if (!result_) {
      result_ = db_.Query(name_, Parameters());
      row_ = -1;
    }
    return ++row_ < PQntuples(result_.get());
  }
  void Reset() override { result_.reset(); }
  void Execute() override {
    // A statement already run by Step is not run a second time; its rows are just dropped.
    if (!result_) db_.Send(name_, Parameters());
    Reset();
  }

  std::int64_t Int(int column) const override {
    const char* text = PQgetvalue(result_.get(), row_, column);
    // SQL NULL arrives as an empty string, from which nothing parses, so it reads as 0; IsNull
    // tells the two apart.
    std::int64_t value = 0;
    std::from_chars(text, text + PQgetlength(result_.get(), row_, column), value);
    return value;
  }
  std::string Text(int column) const override {
    return std::string(PQgetvalue(result_.get(), row_, column),
                       static_cast<std::size_t>(PQgetlength(result_.get(), row_, column)));
  }
  bool IsNull(int column) const override { return PQgetisnull(result_.get(), row_, column) == 1; }

 private:
  void Set(int index, std::string value, int format) {
    // Bind indexes start at 1. Binding index 3 first makes three slots, and any left unset go out
    // as NULL.
    const auto slot = static_cast<std::size_t>(index - 1);
    if (values_.size() <= slot) {
      values_.resize(slot + 1);
      formats_.resize(slot + 1, 0);
    }
    values_[slot] = std::move(value);
    formats_[slot] = format;
  }

  // The pointers lead into values_, so the result must be used before the next bind or the
  // statement's end.
  PostgresParameters Parameters() const {
    PostgresParameters parameters;
    parameters.formats = formats_;
    for (const auto& value : values_) {
      parameters.values.push_back(value ? value->data() : nullptr);
      parameters.lengths.push_back(value ? static_cast<int>(value->size()) : 0);
    }
    return parameters;
  }

  PostgresDatabase& db_;
  std::string name_;
  std::vector<std::optional<std::string>> values_;
  std::vector<int> formats_;
  PostgresResult result_;
  int row_ = -1;
};

PGresult* ExecPrepared(PGconn* connection, const std::string& name, const PostgresParameters& parameters) {
  return PQexecPrepared(connection, name.c_str(), static_cast<int>(parameters.values.size()),
                        parameters.values.data(), parameters.lengths.data(), parameters.formats.data(), 0);
}

}  // namespace

PostgresDatabase::PostgresDatabase(const std::string& url) : connection_(PQconnectdb(url.c_str())) {
  if (PQstatus(connection_) != CONNECTION_OK) {
    // libpq gives a connection object even on failure, and the destructor does not run when the
    // constructor throws, so it is freed here, after its message is read.
    const std::string message = ErrorOf(connection_, nullptr);
    PQfinish(connection_);
    throw DatabaseError("cannot connect to the database: " + message);
  }
  // Notices (such as "relation already exists, skipping") are not errors; keep them off stderr.
  PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
}

PostgresDatabase::~PostgresDatabase() { PQfinish(connection_); }

Statement PostgresDatabase::Prepare(std::string_view sql) {
  std::string text(sql);
  auto found = prepared_.find(text);
  if (found == prepared_.end()) {
    std::string name = "s";
    name += std::to_string(names_++);
    if (Pipelining()) {
      if (PQsendPrepare(connection_, name.c_str(), text.c_str(), 0, nullptr) == 0) {
        throw DatabaseError(ErrorOf(connection_, nullptr));
      }
      // The name enters the cache below before the server has confirmed it; keeping the text lets
      // ReadBack remove the entry if preparing fails.
      sent_.push_back(text);
    } else {
      Checked(connection_, PQprepare(connection_, name.c_str(), text.c_str(), 0, nullptr));
    }
    found = prepared_.emplace(std::move(text), std::move(name)).first;
  }
  return Statement(std::make_unique<PostgresStatement>(*this, found->second));
}

void PostgresDatabase::ExecuteScript(const char* sql) {
  // Scripts may hold several statements, which pipeline mode does not take.
  if (Pipelining()) EndPipeline();
  Checked(connection_, PQexec(connection_, sql));
}

void PostgresDatabase::BeginWrite() {
  if (PQenterPipelineMode(connection_) == 0 ||
      PQsendQueryParams(connection_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 0) {
    throw DatabaseError(ErrorOf(connection_, nullptr));
  }
  sent_.emplace_back();
}

void PostgresDatabase::Commit() {
  // ExecuteScript may have left pipeline mode with the transaction still open; a plain COMMIT then
  // ends it.
  if (!Pipelining()) return ExecuteScript("COMMIT");
  if (PQsendQueryParams(connection_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 0) {
    throw DatabaseError(ErrorOf(connection_, nullptr));
  }
  sent_.emplace_back();
  EndPipeline();
}

void PostgresDatabase::Rollback() {
  if (Pipelining()) {
    try {
      EndPipeline();
    } catch (const DatabaseError&) {
      // The failure that led here; the transaction is rolled back below all the same.
    }
  }
  ExecuteScript("ROLLBACK");
}

PostgresResult PostgresDatabase::Query(const std::string& name, const PostgresParameters& parameters) {
  if (!Pipelining()) return Checked(connection_, ExecPrepared(connection_, name, parameters));
  SendPrepared(name, parameters);
  // The server holds its replies until asked to send them.
  if (PQsendFlushRequest(connection_) == 0 || PQflush(connection_) != 0) {
    throw DatabaseError(ErrorOf(connection_, nullptr));
  }
  // This query was queued last, so the last result is its own: after BEGIN, a prepare and an
  // insert, sent_ holds four entries and the fourth reply is returned.
  return ReadBack();
}

void PostgresDatabase::Send(const std::string& name, const PostgresParameters& parameters) {
  if (!Pipelining()) {
    Checked(connection_, ExecPrepared(connection_, name, parameters));
    return;
  }
  SendPrepared(name, parameters);
}

void PostgresDatabase::SendPrepared(const std::string& name, const PostgresParameters& parameters) {
  if (PQsendQueryPrepared(connection_, name.c_str(), static_cast<int>(parameters.values.size()),
                          parameters.values.data(), parameters.lengths.data(), parameters.formats.data(), 0) == 0) {
    throw DatabaseError(ErrorOf(connection_, nullptr));
  }
  sent_.emplace_back();
}

PostgresResult PostgresDatabase::ReadBack() {
  std::string failure;
  PostgresResult last;
  while (!sent_.empty()) {
    const std::string prepared_text = std::move(sent_.front());
    sent_.pop_front();
    last.reset(PQgetResult(connection_));
    // Each statement's results end with a null.
    if (last) {
      while (PGresult* more = PQgetResult(connection_)) PQclear(more);
    }
    if (Succeeded(last.get())) continue;
    // Also reached when the prepare was merely skipped; the next Prepare of this text sends it
    // again under a new name.
    if (!prepared_text.empty()) prepared_.erase(prepared_text);
    // The statements after a failure are skipped (aborted): the first failure is the one to tell.
    if (failure.empty()) {
      failure = last && PQresultStatus(last.get()) == PGRES_PIPELINE_ABORTED
                    ? "postgresql: skipped after an earlier statement of the transaction failed"
                    : ErrorOf(connection_, last.get());
    }
  }
  if (!failure.empty()) throw DatabaseError(failure);
  return last;
}

void PostgresDatabase::EndPipeline() {
  std::string failure;
  if (PQpipelineSync(connection_) == 0) failure = ErrorOf(connection_, nullptr);
  try {
    ReadBack();
  } catch (const DatabaseError& error) {
    if (failure.empty()) failure = error.what();
  }
  // The sync has a result of its own, with no entry in sent_. It must be read before
  // PQexitPipelineMode, which refuses while results are pending. Testing failure last means
  // leaving is tried even after a statement failed.
  const PostgresResult sync(PQgetResult(connection_));
  if ((!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC || PQexitPipelineMode(connection_) == 0) &&
      failure.empty()) {
    failure = ErrorOf(connection_, nullptr);
  }
  if (!failure.empty()) throw DatabaseError(failure);
}

}  // namespace tk::service
