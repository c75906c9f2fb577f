#include "reliability/sqlite_reader.h"

#include <dlfcn.h>

#include <stdexcept>

namespace reliability {

struct SqliteReader::Library {
  Library() : handle(::dlopen("libsqlite3.so.0", RTLD_NOW)) {
    if (!handle) throw std::runtime_error("libsqlite3.so.0 not found");
    Load(open, "sqlite3_open_v2");
    Load(close, "sqlite3_close");
    Load(prepare, "sqlite3_prepare_v2");
    Load(step, "sqlite3_step");
    Load(finalize, "sqlite3_finalize");
    Load(columnCount, "sqlite3_column_count");
    Load(columnBlob, "sqlite3_column_blob");
    Load(columnBytes, "sqlite3_column_bytes");
  }
  template <class F>
  void Load(F& function, const char* name) {
    function = reinterpret_cast<F>(::dlsym(handle, name));
    if (!function) throw std::runtime_error(std::string("no ") + name);
  }
  static constexpr int kReadOnly = 0x1;  // SQLITE_OPEN_READONLY
  static constexpr int kRow = 100;       // SQLITE_ROW

  void* handle;
  int (*open)(const char*, void**, int, const char*);
  int (*close)(void*);
  int (*prepare)(void*, const char*, int, void**, const char**);
  int (*step)(void*);
  int (*finalize)(void*);
  int (*columnCount)(void*);
  const void* (*columnBlob)(void*, int);
  int (*columnBytes)(void*, int);
};

namespace {
const SqliteReader::Library& TheLibrary();
}

SqliteReader::SqliteReader(const std::filesystem::path& database) : library_(TheLibrary()) {
  if (library_.open(database.c_str(), &db_, Library::kReadOnly, nullptr) != 0) throw std::runtime_error("cannot open " + database.string());
}

SqliteReader::~SqliteReader() { library_.close(db_); }

std::vector<std::vector<std::string>> SqliteReader::Query(const std::string& sql) {
  void* statement = nullptr;
  if (library_.prepare(db_, sql.c_str(), -1, &statement, nullptr) != 0) throw std::runtime_error("bad query: " + sql);
  std::vector<std::vector<std::string>> rows;
  while (library_.step(statement) == Library::kRow) {
    auto& row = rows.emplace_back();
    for (int column = 0; column < library_.columnCount(statement); ++column) {
      const char* bytes = static_cast<const char*>(library_.columnBlob(statement, column));
      row.emplace_back(bytes ? std::string(bytes, library_.columnBytes(statement, column)) : std::string());
    }
  }
  library_.finalize(statement);
  return rows;
}

std::vector<std::string> SqliteReader::Tables() {
  std::vector<std::string> names;
  for (auto& row : Query("SELECT name FROM sqlite_master WHERE type = 'table'")) names.push_back(row.at(0));
  return names;
}

int64_t SqliteReader::CountRows(const std::string& table) { return std::stoll(Query("SELECT count(*) FROM \"" + table + "\"").at(0).at(0)); }

std::vector<std::string> SqliteReader::Values(const std::string& table) {
  std::vector<std::string> values;
  for (auto& row : Query("SELECT * FROM \"" + table + "\""))
    for (auto& value : row) values.push_back(value);
  return values;
}

namespace {
const SqliteReader::Library& TheLibrary() {
  static const SqliteReader::Library library;
  return library;
}
}  // namespace

}  // namespace reliability
