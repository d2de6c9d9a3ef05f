#pragma once
#include <optional>
#include <string>

namespace lw {

class LineAppender;

// A test of the line as line-log.csv, beside update-log.csv, keeps it.
struct LineLogEntry {
  std::string time;     // ISO 8601 with its offset
  std::string port;
  std::string settings; // "9600 8N1, slave 10"
  std::string action;   // read, write, find
  std::string detail;   // what was read or written, or what answered
  std::string result;   // answered, timeout, exception N, bad reply, port: ...
  bool succeeded() const { return result == "answered"; }
  bool operator==(const LineLogEntry&) const = default;
};

inline constexpr const char* kLineLogName = "line-log.csv";

void append_line_log(LineAppender& appender, const std::string& conf_dir, const LineLogEntry& entry);
// The last test that got an answer; none without a log or such a test.
// Throws FileError when the log can't be read.
std::optional<LineLogEntry> last_successful_test(const std::string& conf_dir);

} // namespace lw
