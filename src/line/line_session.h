#pragma once
#include "line/line_settings.h"
#include "platform/modbus_rtu.h"

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace lw {

// The answers, time-outs, exception replies and damaged replies of a test.
struct LineCounts {
  int answers = 0;
  int timeouts = 0;
  int exceptions = 0;
  int bad_replies = 0;
  bool operator==(const LineCounts&) const = default;
};

// How long a test waits for a reply to begin, at any rate the converter
// offers: a read of 125 registers at 1200 baud takes more on the wire, which
// the master allows for beside it.
inline constexpr int kReplyTimeoutMs = 1000;

// A search's wait for each try: its request's and reply's time on the wire at
// the line's rate, and the slave's turnaround.
inline constexpr int kFindTurnaroundMs = 50;
int find_timeout_ms(const SerialLine& line);

// One test of a line: the port opened at the settings, requests made and
// counted. `cancelled` is looked at between requests.
class LineSession {
public:
  LineSession(
      ModbusMaster& master, LineSettings settings, std::function<bool()> cancelled = [] { return false; });
  // Throws SerialPortFailure.
  void open(const std::string& port);
  // Every register the channels map to, in requests of at most
  // kMaxReadRegisters; the first failure ends the read and is returned.
  // Cancelled between requests, it returns what was read so far, fewer
  // registers than register_count().
  ModbusReply read_all(ModbusFunction function = ModbusFunction::ReadHoldingRegisters);
  // Register and value pairs: one pair by function 06, more by 16 for each
  // run of neighbouring registers (at most kMaxWriteRegisters a request); the
  // first failure ends the write and is returned. Throws
  // std::invalid_argument when !can_write(settings()), or for a register past
  // the map or a value above max_register_value(): the callers refuse those.
  ModbusReply write(std::span<const std::pair<int, std::uint16_t>> values);
  const LineCounts& counts() const { return counts_; }
  // A cancel stopped a read or a write before its last request: what went
  // out went, the rest did not.
  bool cut_short() const { return cut_short_; }
  const LineSettings& settings() const { return settings_; }

private:
  const ModbusReply& counted(const ModbusReply& reply);

  ModbusMaster& master_;
  LineSettings settings_;
  std::function<bool()> cancelled_;
  LineCounts counts_;
  bool cut_short_ = false;
};

// What answered while looking for a silent device.
struct FoundDevice {
  SerialLine line;
  int slave = 0;
  bool operator==(const FoundDevice&) const = default;
};

struct FindProgress {
  int tried = 0;
  int total = 0;
  SerialLine line;
  int slave = 0;
};

inline constexpr int kFirstSlave = 1;
inline constexpr int kLastSlave = 247;

// Tries the slave addresses 1 to 247 at the configured line, then every baud
// rate and parity the converter offers at the configured address (one stop
// bit with a parity, as the converter allows two only without); stops at the
// first answer, an exception reply included, or when cancelled, which is
// looked at before each try. Each try reads holding register 0 and waits
// find_timeout_ms(). `progress` is told of each try before it is made. At
// most one device is returned, none when nothing answered. The port is
// closed at the end. Throws SerialPortFailure.
std::vector<FoundDevice> find_device(ModbusMaster& master, const LineSettings& settings,
                                     const std::string& port,
                                     const std::function<void(const FindProgress&)>& progress,
                                     const std::function<bool()>& cancelled);

} // namespace lw
