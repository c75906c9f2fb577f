#pragma once
// Reads the service's SQLite file from a test: every text of every table, and row counts.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace reliability {

class SqliteReader {
 public:
  // Opens read-only; throws when the file cannot be opened.
  explicit SqliteReader(const std::filesystem::path& database);
  ~SqliteReader();
  SqliteReader(const SqliteReader&) = delete;
  SqliteReader& operator=(const SqliteReader&) = delete;

  std::vector<std::string> Tables();
  int64_t CountRows(const std::string& table);
  // Every value of every row of the table, as text (blobs as their bytes).
  std::vector<std::string> Values(const std::string& table);

 private:
  // The rows of a query, each column as text.
  std::vector<std::vector<std::string>> Query(const std::string& sql);

  sqlite3* db_ = nullptr;
};

}  // namespace reliability
