#pragma once
// The app's log: plain lines and error lines, fanned out to sinks.
//
//   platform::Log::Info("Profile Response: " + body);
//   platform::Log::Error("Couldn't Get XML File - Error: " + error);
//
// A sink receives every line written after it was added. Tests add a capturing sink
// (LogCapture) to read what was logged; the backends add one that writes to stderr.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;
  using SinkId = int;

  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static SinkId AddSink(Sink sink);
  static void RemoveSink(SinkId id);
};

// Writes every line to stderr, error lines marked.
Log::Sink StderrSink();

// Collects the lines written while it lives.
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
