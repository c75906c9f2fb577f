/*
 * Hands each log line to the registered sinks, synchronously and in the order they were added. The
 * three level methods meet in Write, which builds one LogLine and offers it to the shared list;
 * LogCapture is itself a sink that stores what it receives.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

struct SinkEntry {
  Log::SinkId id;
  Log::Sink sink;
  LogLevel upTo;
};

// Built on first use, so a sink can be added even while other globals are being initialised.
std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> sinks;
  return sinks;
}

// A smaller level is more important: a sink added up to Info gets Error and Info but not Debug.
// Sinks must not add or remove sinks when called, since the loop walks the live list.
void Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  for (const auto& entry : Sinks())
    if (level <= entry.upTo) entry.sink(line);
}

}  // namespace

void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }

Log::SinkId Log::AddSink(Sink sink, LogLevel upTo) {
  static SinkId next = 1;
  Sinks().push_back({next, std::move(sink), upTo});
  return next++;
}

void Log::RemoveSink(SinkId id) {
  std::erase_if(Sinks(), [id](const SinkEntry& e) { return e.id == id; });
}

std::string FormatLogLine(const LogLine& line) {
  switch (line.level) {
    case LogLevel::Error: return "[error] " + line.text;
    case LogLevel::Debug: return "[debug] " + line.text;
    case LogLevel::Info: break;
  }
  return line.text;
}

Log::Sink StderrSink() {
  return [](const LogLine& line) { std::fprintf(stderr, "%s\n", FormatLogLine(line).c_str()); };
}

// The sink holds this object's address, so the destructor must unregister it before lines_ goes
// away.
LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::ContainsError(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

std::string LogCapture::All() const {
  std::string out;
  for (const auto& l : lines_) out += FormatLogLine(l) + "\n";
  return out;
}

}  // namespace platform
