#include "postgres_database.h"

#include <charconv>
#include <memory>
#include <vector>

namespace tk::service {
namespace {

struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string ErrorOf(PGconn* connection, const PGresult* result) {
  std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return "postgresql: " + message;
}

Result Checked(PGconn* connection, PGresult* raw) {
  Result result(raw);
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw DatabaseError(ErrorOf(connection, result.get()));
  return result;
}

class PostgresStatement final : public StatementEngine {
 public:
  PostgresStatement(PGconn* connection, std::string name) : connection_(connection), name_(std::move(name)) {}

  void BindInteger(int index, std::int64_t value) override { Set(index, std::to_string(value), 0); }
  void BindText(int index, std::string_view value) override { Set(index, std::string(value), 0); }
  void BindBytes(int index, std::span<const unsigned char> value) override {
    Set(index, std::string(reinterpret_cast<const char*>(value.data()), value.size()), 1);
  }
  void BindNull(int index) override {
    Set(index, {}, 0);
    values_[static_cast<std::size_t>(index - 1)].reset();
  }

  bool Step() override {
    if (!result_) {
      std::vector<const char*> values;
      std::vector<int> lengths;
      for (const auto& value : values_) {
        values.push_back(value ? value->data() : nullptr);
        lengths.push_back(value ? static_cast<int>(value->size()) : 0);
      }
      result_ = Checked(connection_, PQexecPrepared(connection_, name_.c_str(), static_cast<int>(values.size()),
                                                    values.data(), lengths.data(), formats_.data(), 0));
      row_ = -1;
    }
    return ++row_ < PQntuples(result_.get());
  }
  void Reset() override { result_.reset(); }

  std::int64_t Int(int column) const override {
    const char* text = PQgetvalue(result_.get(), row_, column);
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
    const auto slot = static_cast<std::size_t>(index - 1);
    if (values_.size() <= slot) {
      values_.resize(slot + 1);
      formats_.resize(slot + 1, 0);
    }
    values_[slot] = std::move(value);
    formats_[slot] = format;
  }

  PGconn* connection_;
  std::string name_;
  std::vector<std::optional<std::string>> values_;
  std::vector<int> formats_;
  Result result_;
  int row_ = -1;
};

}  // namespace

PostgresDatabase::PostgresDatabase(const std::string& url) : connection_(PQconnectdb(url.c_str())) {
  if (PQstatus(connection_) != CONNECTION_OK) {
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
    std::string name = "s" + std::to_string(prepared_.size());
    Checked(connection_, PQprepare(connection_, name.c_str(), text.c_str(), 0, nullptr));
    found = prepared_.emplace(std::move(text), std::move(name)).first;
  }
  return Statement(std::make_unique<PostgresStatement>(connection_, found->second));
}

void PostgresDatabase::ExecuteScript(const char* sql) { Checked(connection_, PQexec(connection_, sql)); }

}  // namespace tk::service
