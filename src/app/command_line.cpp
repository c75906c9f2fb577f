/*
 * Turns the arguments into a CommandLine in one pass from left to right, without checking whether
 * folders, dates or codes make sense; main does that where it uses them. Flags are set at once,
 * while the other options take the following argument as their value. The first argument not
 * understood ends the parse with a message in `error`.
 */
#include "app/command_line.h"

namespace Vessora::Tallykeep::V2 {

// Written by hand, so an option added to ParseCommandLine needs its line here too.
const char* const kUsage =
    "usage: tallykeep [--data-dir DIR] [--set KEY=VALUE]... [--headless] [--clock ISO-DATETIME]\n"
    "                 [--script FILE|-] [--tour DIR] [--assets DIR] [--follow CODE] [--verbose]\n"
    "                 [--help] [--version]\n"
    "  --data-dir DIR     folder of the stored settings and the saved game\n"
    "                     (default ~/.local/share/tallykeep)\n"
    "  --set KEY=VALUE    overrides one setting of config.json, such as VessoraRequestUrl\n"
    "  --headless         runs without a window (needs --script or --tour)\n"
    "  --clock DATETIME   starts a fake clock at this local time, as in 2026-12-22T20:00:00\n"
    "  --script FILE|-    runs an automation script (- reads standard input)\n"
    "  --tour DIR         plays the guided tour headless, screenshots written into DIR\n"
    "  --assets DIR       reads the app's assets from DIR instead of the installed ones\n"
    "  --follow CODE      follows the live table CODE of the web service, read-only\n"
    "  --verbose          also logs debug lines (replies of the web service, library chatter)\n"
    "  --help             prints this text\n"
    "  --version          prints the version\n";

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i onto the value, so the loop does not read it again as an option.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    std::optional<std::string> v;
    if (bool* flag = arg == "--headless" ? &line.headless
                     : arg == "--verbose" ? &line.verbose
                     : arg == "--help"    ? &line.help
                     : arg == "--version" ? &line.version
                                          : nullptr) {
      *flag = true;
      continue;
    }
    // Names are checked before a value is taken, so an unknown last argument is reported as
    // unknown, not as lacking a value.
    if (arg != "--data-dir" && arg != "--assets" && arg != "--set" && arg != "--clock" && arg != "--script" &&
        arg != "--tour" && arg != "--follow") {
      error = "unknown argument: " + arg;
      return std::nullopt;
    }
    if (!(v = value())) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    // A repeated option keeps its last value; only --set collects them all.
    if (arg == "--data-dir") line.dataDir = *v;
    else if (arg == "--assets") line.assetsDir = *v;
    else if (arg == "--clock") line.clock = *v;
    else if (arg == "--script") line.script = *v;
    else if (arg == "--tour") line.tourDir = *v;
    else if (arg == "--follow") line.follow = *v;
    else {
      // Splits at the first equals sign: A=b=c gives A and b=c, A= gives an empty value, and =x is
      // refused.
      size_t eq = v->find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs KEY=VALUE";
        return std::nullopt;
      }
      line.settings.emplace_back(v->substr(0, eq), v->substr(eq + 1));
    }
  }
  return line;
}

}  // namespace Vessora::Tallykeep::V2
