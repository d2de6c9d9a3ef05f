#pragma once
#include "line/line_session.h"
#include "line/line_settings.h"
#include "platform/modbus_rtu.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lw {

class LineAppender;

// A test of the line as line-log.csv, beside update-log.csv, keeps it. Its
// words are the same in every language, as the update log's are; the sheet
// translates them.
struct LineLogEntry {
  std::string time; // ISO 8601 with its offset
  std::string port;
  std::string settings; // "9600 8N1, slave 10"
  std::string action;   // read, write, find
  std::string detail;   // what was read or written, or what answered
  std::string
      result; // answered, timeout, exception N, bad CRC, bad reply, nothing answered, cancelled, port: ...
  bool succeeded() const { return result == kAnsweredWord; }
  bool operator==(const LineLogEntry&) const = default;

  static constexpr const char* kAnsweredWord = "answered";
};

inline constexpr const char* kReadAction = "read";
inline constexpr const char* kWriteAction = "write";
inline constexpr const char* kFindAction = "find";

std::string line_log_path(const std::string& conf_dir);

// The log's word for how a request ended: "answered", "exception 2"...
std::string result_word(const ModbusReply& reply);
// A port that could not be opened: "port: busy: <the system's text>".
std::string result_word(const SerialPortFailure& failure);
// A search: "answered" when something did, else "cancelled" or "nothing answered".
std::string find_result_word(const std::vector<FoundDevice>& found, bool cancelled);

// What a test did, for the detail column: "03 r0-r3: 0 255 7 0",
// "06 r4=200", "16 r4-r5: 1 2", "found 19200 8E1, slave 3".
std::string read_detail(ModbusFunction function, const ModbusReply& reply);
std::string write_detail(std::span<const std::pair<int, std::uint16_t>> values);
std::string find_detail(const std::vector<FoundDevice>& found);

// Appends the entry (never through a link); throws FileError with the
// system's text.
void append_line_log(LineAppender& appender, const std::string& conf_dir, const LineLogEntry& entry);
// The last test that got an answer; none without a log or such a test.
// Throws FileError when the log can't be read.
std::optional<LineLogEntry> last_successful_test(const std::string& conf_dir);

} // namespace lw
