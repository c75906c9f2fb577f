/*
 * Reads a script line by line, splits each line into a command word and its argument, and hands
 * them to one Driver that lives for the whole run. The argument is parsed inside the branch
 * conditions, so a known command with a malformed argument falls through to the same error as an
 * unknown one. The run stops at the first failure, at quit, or once the host is no longer running.
 */
#include "platform/automation/script.h"

#include <cctype>
#include <charconv>
#include <locale>
#include <sstream>
#include <optional>
#include <string>

#include "platform/automation/driver.h"
#include "platform/backend/host.h"

namespace platform {
namespace {

// Names match exactly, in lower case; anything else gives nullopt, which the caller reports as not
// a command.
std::optional<KeyboardHandler::Key> KeyNamed(const std::string& name) {
  using K = KeyboardHandler::Key;
  if (name == "enter") return K::Enter;
  if (name == "tab") return K::Tab;
  if (name == "backtab") return K::BackTab;
  if (name == "escape") return K::Escape;
  return std::nullopt;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Quotes come off only as a pair, so a lone quote stays part of the text.
std::string Unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// A stream in the classic locale: the web build's C++ library has no floating-point from_chars.
std::optional<double> Seconds(const std::string& s) {
  // Requiring a leading digit rules out signs, blanks and forms such as ".5". The peek below then
  // rejects leftovers, so "2.5" passes and "5s" does not.
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front()))) return std::nullopt;
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  double value = 0;
  if (!(in >> value) || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  return value;
}

// Splits "TEXT SECONDS" at its last blank.
bool SplitLast(const std::string& rest, std::string& text, double& seconds) {
  // Splitting at the last blank lets the text contain blanks without quotes: Novo jogo 2.5 gives
  // "Novo jogo" and 2.5. The outputs are written only on success.
  size_t blank = rest.find_last_of(' ');
  if (blank == std::string::npos) return false;
  auto value = Seconds(Trim(rest.substr(blank + 1)));
  if (!value) return false;
  text = Unquote(Trim(rest.substr(0, blank)));
  seconds = *value;
  return true;
}

}  // namespace

int RunScript(Host& host, std::istream& script, std::ostream& output, std::ostream& errors,
              const std::function<void(const std::string&)>& onScreenshot) {
  Driver driver(host);
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    // Skipped lines are counted too, so the number in an error matches the script as an editor
    // shows it.
    ++number;
    // Trimming also drops the carriage return of CRLF files and allows indented commands and
    // comments.
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t blank = line.find(' ');
    std::string command = line.substr(0, blank);
    std::string rest = blank == std::string::npos ? "" : Trim(line.substr(blank + 1));
    // Starts out ok, so a branch that has nothing to report, such as dump, passes the check below.
    DriverResult result;
    std::string text;
    double seconds = 0;
    if (command == "tap" && !rest.empty()) {
      result = driver.Tap(Unquote(rest));
    } else if (command == "hold" && SplitLast(rest, text, seconds)) {
      result = driver.Hold(text, seconds);
    } else if (command == "type" && !rest.empty()) {
      // The name is one word, or quoted when it has blanks.
      size_t split = rest[0] == '"' ? rest.find('"', 1) + 1 : rest.find(' ');
      // A missing closing quote makes find return npos, and adding 1 wraps that to 0; the whole
      // argument then becomes the name and the typed text is empty. In the normal case, "a b" hi
      // splits at 5, just past the closing quote.
      if (split == 0) split = std::string::npos;
      std::string name = Unquote(rest.substr(0, split));
      result = driver.Type(name, split >= rest.size() ? "" : Unquote(Trim(rest.substr(split))));
    } else if (command == "wait" && Seconds(rest)) {
      result = driver.Wait(*Seconds(rest));
    } else if (command == "waitfor" && SplitLast(rest, text, seconds)) {
      result = driver.WaitFor(text, seconds);
    } else if (command == "background" && Seconds(rest)) {
      result = driver.Background(*Seconds(rest));
    } else if (command == "expect" && !rest.empty()) {
      result = driver.Expect(Unquote(rest));
    } else if (command == "screenshot" && !rest.empty()) {
      result = driver.Screenshot(rest);
      // The callback runs only after a successful screenshot, with the path exactly as the script
      // gave it.
      if (result.ok && onScreenshot) onScreenshot(rest);
    } else if (command == "draw" && rest.empty()) {
      result = driver.Draw();
    } else if (command == "checklayout" && rest.empty()) {
      result = driver.CheckLayout();
    } else if (command == "key" && KeyNamed(rest)) {
      result = driver.PressKey(*KeyNamed(rest));
    } else if (command == "dump" && rest.empty()) {
      output << driver.Dump();
    } else if (command == "quit" && rest.empty()) {
      return 0;
    } else {
      result = DriverResult::Fail("not a command: " + line);
    }
    if (!result.ok) {
      errors << "script line " << number << ": " << line << ": " << result.error << "\n";
      return 1;
    }
    // Closing the window ends the run with status 0, but a command that failed has already
    // returned 1 above.
    if (!host.Running()) return 0;
  }
  return 0;
}

}  // namespace platform
