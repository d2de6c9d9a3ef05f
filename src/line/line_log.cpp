/*
 * Turns line tests into rows of line-log.csv and finds the last test that got an answer. The
 * result_word, detail and find functions make the log's fixed words and details for a
 * LineLogEntry. append_line_log writes that entry as one CSV row through the LineAppender, passing
 * the header with it. last_successful_test reads the log back in growing windows from its end.
 */
#include "line/line_log.h"

#include "core/identity.h"
#include "formats/csv.h"
#include "formats/utf8.h"
#include "platform/appender.h"
#include "platform/files.h"
#include "update/update_log.h"

#include <cstdio>

namespace lw {

namespace {
// The order of these columns is the order of the fields append_line_log writes, and these are the
// names last_successful_test looks up.
constexpr const char* kColumns[] = {"time", "port", "settings", "action", "detail", "result"};
// The records read back at first when looking for the last test that got an
// answer, and how much more each look takes: most logs end with one.
constexpr std::size_t kFirstLook = 16;
constexpr std::size_t kLookGrowth = 4;

std::string log_header() { return csv::format_row({std::begin(kColumns), std::end(kColumns)}); }

std::string function_code(ModbusFunction function) {
  char code[4];
  // The function's numeric value padded to two digits: 3 gives "03", 16 gives "16"; the buffer
  // holds up to three digits and the terminator.
  std::snprintf(code, sizeof code, "%02d", static_cast<int>(function));
  return code;
}

// Both ends are inclusive, so count must be at least 1: first 0 with count 4 gives "r0-r3".
std::string register_span(int first, std::size_t count) {
  return "r" + std::to_string(first) + "-r" + std::to_string(first + static_cast<int>(count) - 1);
}
} // namespace

std::string line_log_path(const std::string& conf_dir) { return fs::join(conf_dir, kLineLogFile); }

std::string result_word(const ModbusReply& reply) {
  switch (reply.kind) {
  case ModbusReply::Kind::Answered: return LineLogEntry::kAnsweredWord;
  case ModbusReply::Kind::Timeout: return "timeout";
  case ModbusReply::Kind::Exception: return "exception " + std::to_string(reply.modbus_exception);
  case ModbusReply::Kind::BadCrc: return "bad CRC";
  case ModbusReply::Kind::Garbled: return "bad reply";
  }
  // Reached only by a kind that is none of the enumerators above.
  return "bad reply";
}

std::string result_word(const SerialPortFailure& failure) {
  constexpr const char* kWords[] = {"missing", "busy", "no permission", "not opened"};
  // The failure's kind indexes kWords, so the words must follow the order of the kind's
  // enumerators.
  return std::string("port: ") + kWords[static_cast<int>(failure.kind)] + ": " + failure.what();
}

std::string find_result_word(const std::vector<FoundDevice>& found, bool cancelled) {
  if (!found.empty()) return LineLogEntry::kAnsweredWord;
  return cancelled ? "cancelled" : "nothing answered";
}

std::string read_detail(ModbusFunction function, const ModbusReply& reply) {
  std::string out = function_code(function);
  if (reply.registers.empty()) return out;
  // The span is counted from register 0, as read_all reads from 0 upward.
  out += " " + register_span(0, reply.registers.size()) + ":";
  for (std::uint16_t value : reply.registers)
    out += " " + std::to_string(value);
  return out;
}

std::string write_detail(std::span<const std::pair<int, std::uint16_t>> values) {
  // One pair is written by function 06 and more by 16, as LineSession::write sends them.
  std::string out = function_code(values.size() == 1 ? ModbusFunction::WriteSingleRegister
                                                     : ModbusFunction::WriteMultipleRegisters);
  for (const auto& [address, value] : values)
    out += " r" + std::to_string(address) + "=" + std::to_string(value);
  return out;
}

std::string find_detail(const std::vector<FoundDevice>& found) {
  if (found.empty()) return {};
  // Only the first device is named; find_device returns at most one.
  return "found " + settings_text(found.front().line, found.front().slave);
}

void append_line_log(LineAppender& appender, const std::string& conf_dir, const LineLogEntry& entry) {
  // The port is a path the engineer typed: kept printable, so no escape
  // sequence it held reaches a terminal that shows the log.
  appender.append_line(
      line_log_path(conf_dir), log_header(),
      csv::format_row({entry.time, log_field(utf8::printable(entry.port)), log_field(entry.settings),
                       entry.action, log_field(entry.detail), log_field(entry.result)}));
}

std::optional<LineLogEntry> last_successful_test(const std::string& conf_dir) {
  const std::string path = line_log_path(conf_dir);
  const std::optional<std::string> log = read_log(path);
  if (!log) return std::nullopt;
  // Each pass rereads the last `look` records, with look going 16, 64, 256 and so on, so a log
  // whose last answered test is near its end is read only once.
  for (std::size_t look = kFirstLook;; look *= kLookGrowth) {
    const csv::Sheet sheet = last_log_records(*log, path, look);
    // Newest record first, so the first success met is the last one logged.
    for (std::size_t r = sheet.size(); r-- > 0;) {
      // A missing column gives an empty field; with no result column, no record counts as
      // answered.
      auto field = [&](const char* name) {
        const auto column = sheet.column(name);
        return column ? std::string(sheet.field(r, *column)) : std::string();
      };
      LineLogEntry entry{field("time"),   field("port"),   field("settings"),
                         field("action"), field("detail"), field("result")};
      if (entry.succeeded()) return entry;
    }
    // Fewer records than asked for means the whole log was read, so no earlier answered test
    // exists.
    if (sheet.size() < look) return std::nullopt;
  }
}

} // namespace lw
