#pragma once
// The app's log: error, info and debug lines, fanned out to sinks.
//
//   platform::Log::Error("Couldn't Get XML File - Error: " + error);
//   platform::Log::Info("Notification already viewed.");
//   platform::Log::Debug("Profile Response: " + body);
//
// Levels: Error for failures, Info for what a user running the program may want to read (never
// personal data: no e-mail, name or token), Debug for reply bodies and third-party chatter.
// A sink receives every line of its level or a more important one written after it was added.
// Tests add a capturing sink (LogCapture, every level) to read what was logged; the programs
// add one that writes to stderr, at Info unless asked for Debug.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Ordered from the most important.
enum class LogLevel { Error, Info, Debug };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;
  using SinkId = int;

  static void Error(std::string_view text);
  static void Info(std::string_view text);
  static void Debug(std::string_view text);
  // The sink gets the lines of `upTo` and the more important levels.
  static SinkId AddSink(Sink sink, LogLevel upTo = LogLevel::Debug);
  static void RemoveSink(SinkId id);
};

// Writes lines to stderr, error and debug lines marked.
Log::Sink StderrSink();
// "[error] text", "text", "[debug] text".
std::string FormatLogLine(const LogLine& line);

// Collects the lines of every level written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  bool ContainsError(std::string_view fragment) const;
  std::string All() const;

 private:
  std::vector<LogLine> lines_;
  Log::SinkId id_;
};

}  // namespace platform
