// The service's command line:
//   tallykeep-service --data-dir DIR [--listen HOST:PORT] [--database postgresql://...]
//     [--web-dir DIR] [--tls-cert FILE --tls-key FILE] [--trusted-proxy IP] | --help | --version
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace tk::service {

struct ListenAddress {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0 lets the system choose a free port
};

struct TlsFiles {
  std::filesystem::path certificate;  // PEM, the chain after the server's own
  std::filesystem::path key;          // PEM
  bool Enabled() const { return !certificate.empty(); }
};

struct CommandLine {
  std::filesystem::path data_dir;
  ListenAddress listen;
  std::filesystem::path web_dir;  // the web app's site, served at /app/ when named
  TlsFiles tls;                   // HTTPS when named
  bool show_version = false;  // --version: print it and stop; nothing else is read
  std::string database_url;   // empty: the SQLite file in the data folder
  std::string trusted_proxy;  // empty: every client connects directly
};

// Gives the options, or none after writing what is wrong (or the usage, for --help) to `error`.
std::optional<CommandLine> ParseCommandLine(std::span<const char* const> arguments, std::string& error);

extern const char* const kUsage;

}  // namespace tk::service
