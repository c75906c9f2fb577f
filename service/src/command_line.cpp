/*
 * Walks the arguments from left to right as pairs of a name and its value and writes each value
 * over a default in CommandLine, so an option given twice keeps its last value. Rules about a
 * missing or half-given option wait until the walk ends, because options may come in any order.
 * Every way of stopping without options, --help included, goes through the error text and an empty
 * result.
 */
#include "command_line.h"

#include <charconv>
#include <string_view>

namespace tk::service {

const char* const kUsage =
    "usage: tallykeep-service --data-dir DIR [--listen HOST:PORT] [--database postgresql://...]\n"
    "         [--web-dir DIR] [--tls-cert FILE --tls-key FILE] [--trusted-proxy IP] | --help | --version\n"
    "  --data-dir DIR     folder of the database (tallykeep.sqlite3) and of an optional banners.xml\n"
    "  --listen HOST:PORT address to serve on (default 127.0.0.1:8080; port 0 picks a free one;\n"
    "                     an IPv6 host goes in brackets, as in [::1]:8080)\n"
    "  --database URL     keep the data in this PostgreSQL database instead of the SQLite file\n"
    "  --web-dir DIR      serves the web app's site (scripts/web.sh) at /app/\n"
    "  --tls-cert FILE    serves HTTPS with this PEM certificate (chain) and\n"
    "  --tls-key FILE     this PEM key; both or neither\n"
    "  --trusted-proxy IP the front proxy's address: its X-Real-IP header names the client\n"
    "  --help             prints this text\n"
    "  --version          prints the version\n";

namespace {

// Splits at the last colon, since an IPv6 host has colons of its own: [::1]:8080 gives the host
// ::1 and the port 8080. An empty host is refused.
std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  const std::string_view port_text = text.substr(colon + 1);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  int port = -1;
  const auto [end, error] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // The number must fill the whole text: from_chars would take 80 from 80x and stop there, and an
  // empty port is an error of its own. Port 0 passes.
  if (error != std::errc() || end != port_text.data() + port_text.size() || port < 0 || port > 65535) {
    return std::nullopt;
  }
  return ListenAddress{std::string(host), port};
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(std::span<const char* const> arguments, std::string& error) {
  CommandLine options;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    if (option == "--help") {
      error = kUsage;
      return std::nullopt;
    }
    if (option == "--version") {
      // Leaves before the checks at the end, so --version works without --data-dir.
      options.show_version = true;
      return options;
    }
    const bool takes_value = option == "--data-dir" || option == "--listen" || option == "--database" ||
                             option == "--web-dir" || option == "--tls-cert" || option == "--tls-key" ||
                             option == "--trusted-proxy";
    // This also keeps the step to the value below inside the span.
    if (i + 1 == arguments.size() || !takes_value) {
      error = "unknown option or missing value: " + std::string(option) + "\n" + kUsage;
      return std::nullopt;
    }
    const std::string_view value = arguments[++i];
    if (option == "--data-dir") {
      options.data_dir = value;
    } else if (option == "--database") {
      if (!value.starts_with("postgresql://") && !value.starts_with("postgres://")) {
        error = "--database wants a postgresql:// address\n";
        return std::nullopt;
      }
      options.database_url = value;
    } else if (option == "--web-dir") {
      options.web_dir = value;
    } else if (option == "--tls-cert") {
      options.tls.certificate = value;
    } else if (option == "--tls-key") {
      options.tls.key = value;
    } else if (option == "--trusted-proxy") {
      options.trusted_proxy = value;
    } else if (const auto address = ParseListenAddress(value)) {
      // Only --listen can get here, because takes_value has turned away other names; an option
      // added there needs a branch of its own above this one.
      options.listen = *address;
    } else {
      error = "--listen wants HOST:PORT, not " + std::string(value) + "\n";
      return std::nullopt;
    }
  }
  if (options.data_dir.empty()) {
    error = std::string("--data-dir is required\n") + kUsage;
    return std::nullopt;
  }
  // Unequal means that just one of the two was named.
  if (options.tls.certificate.empty() != options.tls.key.empty()) {
    error = std::string("--tls-cert and --tls-key go together\n") + kUsage;
    return std::nullopt;
  }
  return options;
}

}  // namespace tk::service
