#pragma once
// Automation scripts: one command per line, run against a Host through the Driver.
//
//   tap TEXT | hold TEXT SECONDS | type NAME TEXT | wait SECONDS | waitfor TEXT SECONDS
//   background SECONDS | expect TEXT | screenshot PATH | draw | checklayout | dump | quit
//   key enter|tab|backtab|escape
//
// Blank lines and lines starting with '#' are skipped; TEXT may be wrapped in double quotes
// (to keep blanks at its ends), and so may the NAME of `type` when it has blanks. A failed command prints why to `errors`, with its line number,
// and the run ends with status 1; a script that reaches its end or `quit` gives 0.
#include <functional>
#include <istream>
#include <ostream>

namespace platform {

class Host;

int RunScript(Host& host, std::istream& script, std::ostream& output, std::ostream& errors,
              const std::function<void(const std::string&)>& onScreenshot = {});

}  // namespace platform
