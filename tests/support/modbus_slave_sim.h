#pragma once
#ifndef _WIN32
#include "platform/modbus_rtu.h"
#include "pty_pair.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace lw::test {

// A Modbus RTU slave on libmodbus's server side, on its own thread at the
// slave end of a pty pair. It answers at its own address only and, as a
// device does, only while the master end is set to its own baud and stop
// bits (a pseudo-terminal keeps no parity to compare). Register tables of kRegisters holding and input
// registers.
class ModbusSlaveSim {
public:
  static constexpr int kRegisters = 1024;
  // line.port is not used: the slave sits at pty.slave_end().
  ModbusSlaveSim(const PtyPair& pty, int slave, const SerialLine& line = {});
  ~ModbusSlaveSim();
  ModbusSlaveSim(const ModbusSlaveSim&) = delete;
  ModbusSlaveSim& operator=(const ModbusSlaveSim&) = delete;

  void set_holding(int address, std::uint16_t value);
  void set_input(int address, std::uint16_t value);
  std::uint16_t holding(int address);
  // Every reply an exception with this code from now; 0 for sound replies.
  void answer_exception(int code);
  // Every reply with a wrong CRC from now.
  void damage_crc(bool damage);
  // Requests at its own address, answered or not.
  int requests() const { return requests_; }

private:
  void serve();
  void answer(const std::uint8_t* query, int length);
  bool master_on_my_line() const;
  void send_damaged(const std::uint8_t* query);

  struct State;
  std::unique_ptr<State> state_;
  std::mutex mutex_;
  int exception_code_ = 0;
  bool damage_crc_ = false;
  std::atomic<int> requests_{0};
  std::thread thread_;
};

} // namespace lw::test
#endif
