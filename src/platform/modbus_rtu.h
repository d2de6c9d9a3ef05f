#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace lw {

enum class Parity { None, Odd, Even };

// A serial line as a Modbus RTU master opens it: always 8 data bits.
struct SerialLine {
  std::string port; // a device path, or COMn on Windows
  std::uint32_t baud = 9600;
  Parity parity = Parity::None;
  int stop_bits = 1; // 1 or 2
  bool operator==(const SerialLine&) const = default;
};

// Why a port could not be opened.
class SerialPortFailure : public std::runtime_error {
public:
  enum class Kind { Missing, Busy, NoPermission, Other };
  SerialPortFailure(Kind kind, const std::string& system_text, std::string group = {})
      : std::runtime_error(system_text), kind(kind), group(std::move(group)) {}
  Kind kind;
  // With NoPermission on Linux: the group whose members may use the port
  // ("dialout"), empty when it can't be told.
  std::string group;
};

enum class ModbusFunction : std::uint8_t {
  ReadHoldingRegisters = 3,
  ReadInputRegisters = 4,
  WriteSingleRegister = 6,
  WriteMultipleRegisters = 16,
};

// The most registers one request may carry.
inline constexpr int kMaxReadRegisters = 125;
inline constexpr int kMaxWriteRegisters = 123;

// How one request ended.
struct ModbusReply {
  enum class Kind {
    Answered,  // a sound reply; a read's values are in `registers`
    Timeout,   // nothing, or not all of a reply, within the time-out
    Exception, // the slave answered with an exception, `modbus_exception`
    BadCrc,    // a reply came whose CRC is wrong
    Garbled,   // a reply came that is no reply to this request
  };
  Kind kind = Kind::Timeout;
  int modbus_exception = 0; // the code; not named exception_code, which a Windows header takes for a macro
  std::vector<std::uint16_t> registers;
  std::string system_text; // the library's own words for a failure
};

// A Modbus RTU master on one serial line. One request at a time; each call
// returns within its time-out (plus the time the bytes take on the wire).
class ModbusMaster {
public:
  virtual ~ModbusMaster() = default;
  // Opens the port at the line's settings, closing one opened before.
  // Throws SerialPortFailure.
  virtual void open(const SerialLine& line) = 0;
  virtual void close() = 0;
  // Function 03 or 04; count at most kMaxReadRegisters.
  virtual ModbusReply read(int slave, ModbusFunction function, int first, int count, int timeout_ms) = 0;
  // Function 06.
  virtual ModbusReply write_one(int slave, int address, std::uint16_t value, int timeout_ms) = 0;
  // Function 16; at most kMaxWriteRegisters values.
  virtual ModbusReply write_many(int slave, int first, std::span<const std::uint16_t> values,
                                 int timeout_ms) = 0;
};

// The master on libmodbus.
std::unique_ptr<ModbusMaster> make_modbus_master();

// The serial ports this system offers, in a stable order: on Linux
// /dev/serial/by-id/* first, then ttyUSB*, ttyACM*, ttyS* that exist; on
// Windows the COM ports.
std::vector<std::string> serial_ports();

} // namespace lw
