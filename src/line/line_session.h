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

// One test of a line: the port opened at the settings, requests made and
// counted. `cancelled` is looked at between requests.
class LineSession {
public:
  LineSession(ModbusMaster& master, LineSettings settings, std::function<bool()> cancelled = [] { return false; });
  // Throws SerialPortFailure.
  void open(const std::string& port);
  // Every register the channels map to, in requests of at most
  // kMaxReadRegisters; the first failure ends the read and is returned.
  ModbusReply read_all(ModbusFunction function = ModbusFunction::ReadHoldingRegisters);
  // Register and value pairs: one pair by function 06, more by 16 for each
  // run of neighbouring registers.
  ModbusReply write(std::span<const std::pair<int, std::uint16_t>> values);
  const LineCounts& counts() const { return counts_; }
  const LineSettings& settings() const { return settings_; }

private:
  ModbusMaster& master_;
  LineSettings settings_;
  std::function<bool()> cancelled_;
  LineCounts counts_;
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

// Tries the slave addresses 1 to 247 at the configured line, then every baud
// rate and parity the converter offers at the configured address; stops at
// the first answer, or when cancelled. Throws SerialPortFailure.
std::vector<FoundDevice> find_device(ModbusMaster& master, const LineSettings& settings, const std::string& port,
                                     const std::function<void(const FindProgress&)>& progress,
                                     const std::function<bool()>& cancelled);

} // namespace lw
