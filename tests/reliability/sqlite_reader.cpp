/*
 * Reads an SQLite file through one read-only connection, held from constructor to destructor. The
 * public methods build their SQL text and pass it to Query, which copies each column into a
 * string, so results stay valid after the statement is finalized.
 */
#include "reliability/sqlite_reader.h"

#include <sqlite3.h>

#include <stdexcept>

namespace reliability {

SqliteReader::SqliteReader(const std::filesystem::path& database) {
  if (sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open " + database.string());
}

SqliteReader::~SqliteReader() { sqlite3_close(db_); }

std::vector<std::vector<std::string>> SqliteReader::Query(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    throw std::runtime_error("bad query: " + sql);
  std::vector<std::vector<std::string>> rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    auto& row = rows.emplace_back();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      // Asking for the blob first makes SQLite turn a number into text, so 42 arrives as "42" and
      // the byte count below matches it. The explicit length keeps embedded zero bytes. NULL and a
      // zero-length blob both give a null pointer and end up as an empty string.
      const char* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      row.emplace_back(bytes ? std::string(bytes, sqlite3_column_bytes(statement, column)) : std::string());
    }
  }
  sqlite3_finalize(statement);
  return rows;
}

std::vector<std::string> SqliteReader::Tables() {
  std::vector<std::string> names;
  for (auto& row : Query("SELECT name FROM sqlite_master WHERE type = 'table'")) names.push_back(row.at(0));
  return names;
}

int64_t SqliteReader::CountRows(const std::string& table) {
  // count(*) yields one row even for an empty table, so both at(0) calls find a value.
  return std::stoll(Query("SELECT count(*) FROM \"" + table + "\"").at(0).at(0));
}

std::vector<std::string> SqliteReader::Values(const std::string& table) {
  // Rows are flattened in order: two rows of three columns give six values.
  std::vector<std::string> values;
  for (auto& row : Query("SELECT * FROM \"" + table + "\""))
    for (auto& value : row) values.push_back(value);
  return values;
}

}  // namespace reliability
