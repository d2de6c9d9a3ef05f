/*
 * Implements ModbusMaster over libmodbus's RTU backend. open builds and connects a context from a
 * SerialLine, claims the port and sets the allowed gap between a reply's bytes from the baud rate.
 * read and both writes hand one libmodbus call to request, which sets the slave and response
 * time-out, runs it and turns a failure's errno into a ModbusReply through failed_reply. After a
 * failure flush_first_ stays set, so the next request empties the port first; the destructor
 * closes whatever is open.
 */
#include "platform/modbus_rtu.h"
#include "platform/serial_open.h"

#include <algorithm>
#include <cerrno>
#include <modbus.h>

namespace lw {
namespace {

// libmodbus waits this long between the bytes of one reply by default, far
// longer than any device pauses, which would stretch a broken reply's
// failure well past its time-out.
constexpr int kLeastByteGapUs = 100'000;
// The byte gap is five character times, 11 bits being taken as the longest character.
constexpr int kCharsOfByteGap = 5;
constexpr int kBitsPerCharAtMost = 11;

// libmodbus takes parity as a letter; anything but Odd or Even gives 'N'.
char parity_letter(Parity parity) {
  switch (parity) {
  case Parity::Odd: return 'O';
  case Parity::Even: return 'E';
  case Parity::None: break;
  }
  return 'N';
}

ModbusReply failed_reply(int error) {
  ModbusReply reply;
  reply.system_text = modbus_strerror(error);
  // libmodbus reports a slave's exception as MODBUS_ENOBASE plus its code, so subtracting gives
  // the code back.
  if (error > MODBUS_ENOBASE && error <= EMBXGTAR) {
    reply.kind = ModbusReply::Kind::Exception;
    reply.modbus_exception = error - MODBUS_ENOBASE;
  } else if (error == EMBBADCRC) {
    reply.kind = ModbusReply::Kind::BadCrc;
  } else if (error == EMBBADDATA || error == EMBBADEXC || error == EMBUNKEXC || error == EMBMDATA ||
             error == EMBBADSLAVE) {
    reply.kind = ModbusReply::Kind::Garbled;
  } else {
    // ETIMEDOUT, and a port that stopped working (an adapter pulled out):
    // either way no reply came.
    reply.kind = ModbusReply::Kind::Timeout;
  }
  return reply;
}

class LibmodbusMaster : public ModbusMaster {
public:
  ~LibmodbusMaster() override { close(); }

  void open(const SerialLine& line) override {
    close();
    // Runs before any context exists, so if it throws there is nothing to free.
    serial::check_port(line.port);
    modbus_t* context = modbus_new_rtu(serial::device_name(line.port).c_str(), static_cast<int>(line.baud),
                                       parity_letter(line.parity), 8, line.stop_bits);
    if (context == nullptr) throw SerialPortFailure(SerialPortFailure::Kind::Other, modbus_strerror(errno));
    if (modbus_connect(context) != 0) {
      // The failure is worked out from the port before the context is freed, then thrown.
      SerialPortFailure failure = serial::open_failure(line.port);
      modbus_free(context);
      throw failure;
    }
    try {
      // If claiming throws, the connected context is closed and freed; context_ is still null,
      // since close() ran first.
      serial::claim(modbus_get_socket(context));
    } catch (...) {
      modbus_close(context);
      modbus_free(context);
      throw;
    }
    // At 9600 baud a character takes 1,000,000 × 11 / 9600 = 1145 µs and five take 5729 µs, so the
    // 100,000 µs floor wins; it wins at any rate from 550 baud up. A baud of 0 divides by 1.
    const int char_us =
        static_cast<int>(1'000'000LL * kBitsPerCharAtMost / std::max<std::uint32_t>(line.baud, 1));
    const int gap_us = std::max(kLeastByteGapUs, kCharsOfByteGap * char_us);
    modbus_set_byte_timeout(context, static_cast<std::uint32_t>(gap_us / 1'000'000),
                            static_cast<std::uint32_t>(gap_us % 1'000'000));
    context_ = context;
    // The first request flushes whatever the port held before opening.
    flush_first_ = true;
  }

  void close() override {
    // Closing twice, or before any open, does nothing.
    if (context_ == nullptr) return;
    serial::release(modbus_get_socket(context_));
    modbus_close(context_);
    modbus_free(context_);
    context_ = nullptr;
  }

  ModbusReply read(int slave, ModbusFunction function, int first, int count, int timeout_ms) override {
    // The buffer is clamped to 0..kMaxReadRegisters; a count outside that no longer matches its
    // size and is refused inside the call with EMBMDATA, which failed_reply words as Garbled.
    std::vector<std::uint16_t> values(static_cast<std::size_t>(std::clamp(count, 0, kMaxReadRegisters)));
    ModbusReply reply = request(slave, timeout_ms, [&] {
      if (count != static_cast<int>(values.size())) {
        errno = EMBMDATA;
        return -1;
      }
      return function == ModbusFunction::ReadInputRegisters
                 ? modbus_read_input_registers(context_, first, count, values.data())
                 : modbus_read_registers(context_, first, count, values.data());
    });
    // Values are handed over only with an answer.
    if (reply.kind == ModbusReply::Kind::Answered) reply.registers = std::move(values);
    return reply;
  }

  ModbusReply write_one(int slave, int address, std::uint16_t value, int timeout_ms) override {
    return request(slave, timeout_ms, [&] { return modbus_write_register(context_, address, value); });
  }

  ModbusReply write_many(int slave, int first, std::span<const std::uint16_t> values,
                         int timeout_ms) override {
    return request(slave, timeout_ms, [&] {
      return modbus_write_registers(context_, first, static_cast<int>(values.size()), values.data());
    });
  }

private:
  // Runs one call of libmodbus at the slave and time-out given. After a
  // failure the port's buffers are emptied, then and before the next
  // request, so a reply that comes late is never taken for the next one's.
  template <typename Call> ModbusReply request(int slave, int timeout_ms, Call call) {
    // With no open port the request fails as EBADF, which failed_reply words as Timeout.
    if (context_ == nullptr) return failed_reply(EBADF);
    if (flush_first_) modbus_flush(context_);
    flush_first_ = false;
    // A time-out of 0 or less becomes 1 ms; 1500 ms is passed as 1 s and 500,000 µs.
    const int ms = std::max(timeout_ms, 1);
    if (modbus_set_slave(context_, slave) != 0) return failed_reply(errno);
    modbus_set_response_timeout(context_, static_cast<std::uint32_t>(ms / 1000),
                                static_cast<std::uint32_t>(ms % 1000) * 1000);
    if (call() == -1) {
      // errno is read before modbus_flush, which could change it.
      ModbusReply reply = failed_reply(errno);
      modbus_flush(context_);
      // Flushing again before the next request also catches bytes that arrive after this flush.
      flush_first_ = true;
      return reply;
    }
    ModbusReply reply;
    reply.kind = ModbusReply::Kind::Answered;
    return reply;
  }

  // Owned here; null while closed.
  modbus_t* context_ = nullptr;
  bool flush_first_ = false;
};

} // namespace

std::unique_ptr<ModbusMaster> make_modbus_master() { return std::make_unique<LibmodbusMaster>(); }

} // namespace lw
