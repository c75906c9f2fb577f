/*
 * Answers GET requests under /app/ with the files of one folder. The routes pass a single path
 * segment to ServeFile, which checks the name, looks its extension up in a table, picks the file
 * or a pre-compressed copy, and answers 304 or the bytes. File contents are not kept in memory:
 * each full reply reads the disk again.
 */
#include "static_site.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "http_support.h"

namespace tk::service {
namespace {

struct FileType {
  std::string_view extension;
  const char* content_type;
  // The library compresses these itself for clients that accept it: never send them compressed.
  bool library_compresses;
};

// Also the list of what may be served: a file whose extension is missing here is answered with
// 404.
constexpr FileType kTypes[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".wasm", "application/wasm", false},
    {".data", "application/octet-stream", false},
    {".webmanifest", "application/manifest+json", false},
    {".json", "application/json", true},
    {".png", "image/png", false},
    {".svg", "image/svg+xml", true},
    {".ico", "image/x-icon", false},
};

// Packed copies cannot be asked for by their own names: "app.wasm.br" ends in no listed extension
// and gives null.
const FileType* TypeOf(std::string_view name) {
  for (const auto& type : kTypes)
    if (name.size() > type.extension.size() && name.ends_with(type.extension)) return &type;
  return nullptr;
}

// Refusing a leading dot keeps out "..", and a slash is not among the accepted characters, so a
// name stays inside the folder.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
  });
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Size and modification time: changes with every build without reading the file.
std::string ETagOf(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  const auto time = std::filesystem::last_write_time(file, error).time_since_epoch().count();
  return "\"" + std::to_string(size) + "-" + std::to_string(time) + "\"";
}

void ServeFile(const std::filesystem::path& folder, const std::string& name, const httplib::Request& req,
               httplib::Response& res) {
  const FileType* type = IsPlainName(name) ? TypeOf(name) : nullptr;
  std::error_code error;
  const auto file = folder / name;
  // A refused name leaves type null, so the disk is not asked about it.
  if (!type || !std::filesystem::is_regular_file(file, error)) {
    SendMessage(res, 404, "Recurso não encontrado.");
    return;
  }
  // The smallest pre-compressed form the client takes: brotli, then gzip.
  auto send = file;
  std::string_view coding;
  for (std::string_view candidate : {"br", "gzip"}) {
    const auto packed = folder / (name + (candidate == "br" ? ".br" : ".gz"));
    // Types the library compresses are skipped even if a packed copy exists, as they would
    // otherwise be compressed twice.
    if (type->library_compresses || !AcceptsEncoding(req, candidate) || !std::filesystem::is_regular_file(packed, error)) continue;
    send = packed;
    coding = candidate;
    break;
  }
  // Taken from the form chosen above, so the brotli, gzip and plain forms of one name are told
  // apart by their own size and time.
  const std::string etag = ETagOf(send);
  res.set_header("Cache-Control", "no-cache");
  res.set_header("ETag", etag);
  // Sent with the plain form too, because another client may get a packed one from the same
  // address.
  res.set_header("Vary", "Accept-Encoding");
  res.set_header("X-Content-Type-Options", "nosniff");
  if (req.get_header_value("If-None-Match") == etag) {
    res.status = 304;
    return;
  }
  auto bytes = ReadWhole(send);
  if (!bytes) {
    SendMessage(res, 500, "Erro interno do serviço.");
    return;
  }
  if (!coding.empty()) res.set_header("Content-Encoding", std::string(coding));
  res.status = 200;
  // The type is that of the requested name: app.wasm.br goes out as application/wasm, with "br" in
  // Content-Encoding.
  res.set_content(std::move(*bytes), type->content_type);
}

}  // namespace

void AddStaticSite(httplib::Server& server, const std::filesystem::path& folder) {
  // Without the trailing slash, relative addresses in the page would resolve against the root
  // instead of /app/.
  server.Get("/app", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/app/", 301); });
  // The folder is copied into the handlers, which outlive this call.
  server.Get("/app/", [folder](const httplib::Request& req, httplib::Response& res) {
    ServeFile(folder, "index.html", req, res);
  });
  server.Get(R"(/app/([^/]+))", [folder](const httplib::Request& req, httplib::Response& res) {
    ServeFile(folder, req.matches[1].str(), req, res);
  });
}

}  // namespace tk::service
