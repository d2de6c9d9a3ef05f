/*
 * Simulates a Modbus RTU slave device on the slave end of a pseudo-terminal pair, for tests that
 * drive a master at the other end. The constructor builds a libmodbus RTU context, a register
 * mapping, a descriptor on the master end used only to read its line settings, and a stop pipe,
 * then starts serve on its own thread. serve waits on the serial descriptor and the stop pipe and
 * hands each received frame to answer. answer keeps only frames for its own address, counts them
 * and drops those sent at other line settings. It then answers, under mutex_, with a sound reply,
 * an exception or a reply whose CRC is spoiled. The test thread's setters take the same mutex, and
 * the destructor stops and joins the thread before it frees anything.
 */
#ifndef _WIN32
#include "modbus_slave_sim.h"

#include <cerrno>
#include <fcntl.h>
#include <modbus.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace lw::test {
namespace {

constexpr int kHeaderLength = 1; // the slave address ahead of the function

char parity_letter(Parity parity) { return parity == Parity::Odd ? 'O' : parity == Parity::Even ? 'E' : 'N'; }

// Modbus CRC-16: starts at 0xFFFF and shifts each byte in least significant bit first, using the
// reflected polynomial 0xA001.
std::uint16_t crc16(const std::vector<std::uint8_t>& bytes) {
  std::uint16_t crc = 0xFFFF;
  for (std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

// Parity is left out: a pseudo-terminal clears it whatever is asked.
bool same_line(const termios& a, const termios& b) {
  // Only the output speed, the stop-bit flag and the character size are compared.
  constexpr tcflag_t kFraming = CSTOPB | CSIZE;
  return cfgetospeed(&a) == cfgetospeed(&b) && (a.c_cflag & kFraming) == (b.c_cflag & kFraming);
}

} // namespace

struct ModbusSlaveSim::State {
  modbus_t* context = nullptr;
  modbus_mapping_t* mapping = nullptr;
  int slave = 0;
  int master_end = -1; // held only to read the settings the master set
  // serve polls the read end; the destructor writes one byte to the write end to end the loop.
  int stop_pipe[2] = {-1, -1};
};

ModbusSlaveSim::ModbusSlaveSim(const PtyPair& pty, int slave, const SerialLine& line) : state_(new State) {
  state_->slave = slave;
  state_->context = modbus_new_rtu(pty.slave_end().c_str(), static_cast<int>(line.baud),
                                   parity_letter(line.parity), 8, line.stop_bits);
  if (state_->context == nullptr || modbus_set_slave(state_->context, slave) != 0 ||
      modbus_connect(state_->context) != 0)
    throw std::runtime_error(std::string("slave simulator: ") + modbus_strerror(errno));
  state_->mapping = modbus_mapping_new(0, 0, kRegisters, kRegisters);
  // O_NOCTTY keeps the test process from taking the terminal as its controlling terminal, and
  // O_NONBLOCK keeps open from waiting.
  state_->master_end = ::open(pty.master_end().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (state_->mapping == nullptr || state_->master_end < 0 || ::pipe(state_->stop_pipe) != 0)
    throw std::runtime_error("slave simulator: cannot set up");
  // Started last, so serve never sees a partly built State.
  thread_ = std::thread([this] { serve(); });
}

ModbusSlaveSim::~ModbusSlaveSim() {
  if (thread_.joinable()) {
    const char stop = 1;
    // A failed write would leave serve blocked in poll forever, so the thread is detached rather
    // than joined.
    if (::write(state_->stop_pipe[1], &stop, 1) == 1)
      thread_.join();
    else
      thread_.detach();
  }
  ::close(state_->stop_pipe[0]);
  ::close(state_->stop_pipe[1]);
  ::close(state_->master_end);
  // Freed only after the thread has stopped or been detached.
  modbus_mapping_free(state_->mapping);
  modbus_close(state_->context);
  modbus_free(state_->context);
}

void ModbusSlaveSim::set_holding(int address, std::uint16_t value) {
  std::lock_guard lock(mutex_);
  // address must lie in 0..kRegisters-1; it is not checked.
  state_->mapping->tab_registers[address] = value;
}

void ModbusSlaveSim::set_input(int address, std::uint16_t value) {
  std::lock_guard lock(mutex_);
  state_->mapping->tab_input_registers[address] = value;
}

std::uint16_t ModbusSlaveSim::holding(int address) {
  std::lock_guard lock(mutex_);
  return state_->mapping->tab_registers[address];
}

void ModbusSlaveSim::answer_exception(int code) {
  std::lock_guard lock(mutex_);
  exception_code_ = code;
}

void ModbusSlaveSim::damage_crc(bool damage) {
  std::lock_guard lock(mutex_);
  damage_crc_ = damage;
}

void ModbusSlaveSim::serve() {
  std::vector<std::uint8_t> query(MODBUS_RTU_MAX_ADU_LENGTH);
  pollfd watched[2] = {{modbus_get_socket(state_->context), POLLIN, 0}, {state_->stop_pipe[0], POLLIN, 0}};
  while (true) {
    // A timeout of -1 waits with no limit; only a stop byte, a signal or an error wakes it.
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Any event on the pipe, hang-up or error included, ends the loop.
    if (watched[1].revents != 0) return;
    if ((watched[0].revents & POLLIN) == 0) continue;
    const int length = modbus_receive(state_->context, query.data());
    if (length > 0)
      answer(query.data(), length);
    else if (length < 0)
      modbus_flush(state_->context);
  }
}

// A request framed at another baud or parity reaches a device as noise.
bool ModbusSlaveSim::master_on_my_line() const {
  termios mine{};
  termios master{};
  return tcgetattr(modbus_get_socket(state_->context), &mine) == 0 &&
         tcgetattr(state_->master_end, &master) == 0 && same_line(mine, master);
}

void ModbusSlaveSim::answer(const std::uint8_t* query, int length) {
  if (query[0] != state_->slave) return;
  // Counted before the line check, so a request sent at the wrong baud still counts.
  ++requests_;
  if (!master_on_my_line()) return;
  std::lock_guard lock(mutex_);
  // An exception code set by the test wins over a damaged CRC.
  if (exception_code_ != 0)
    modbus_reply_exception(state_->context, query, static_cast<unsigned>(exception_code_));
  else if (damage_crc_)
    send_damaged(query);
  else
    modbus_reply(state_->context, query, length, state_->mapping);
}

// The reply a sound request earns, its CRC off by one bit: libmodbus only
// ever sends a right one.
void ModbusSlaveSim::send_damaged(const std::uint8_t* query) {
  const int function = query[kHeaderLength];
  // The start address and count are big-endian: the request 01 03 00 0A 00 02 gives first 10 and
  // count 2.
  const int first = (query[kHeaderLength + 1] << 8) | query[kHeaderLength + 2];
  const int count = (query[kHeaderLength + 3] << 8) | query[kHeaderLength + 4];
  // The reply begins with the request's slave address and function code.
  std::vector<std::uint8_t> reply(query, query + kHeaderLength + 1);
  if (function == MODBUS_FC_READ_HOLDING_REGISTERS || function == MODBUS_FC_READ_INPUT_REGISTERS) {
    const std::uint16_t* table = function == MODBUS_FC_READ_INPUT_REGISTERS
                                     ? state_->mapping->tab_input_registers
                                     : state_->mapping->tab_registers;
    // The byte count: 4 for two registers.
    reply.push_back(static_cast<std::uint8_t>(2 * count));
    for (int address = first; address < first + count && address < kRegisters; ++address) {
      reply.push_back(static_cast<std::uint8_t>(table[address] >> 8));
      reply.push_back(static_cast<std::uint8_t>(table[address] & 0xFF));
    }
  } else {
    // Other functions get the four bytes after the function code echoed back.
    reply.insert(reply.end(), query + kHeaderLength + 1, query + kHeaderLength + 5);
  }
  // Flipping the lowest bit makes any receiver's CRC check fail.
  const std::uint16_t crc = crc16(reply) ^ 0x0001;
  // RTU sends the CRC low byte first.
  reply.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  reply.push_back(static_cast<std::uint8_t>(crc >> 8));
  if (::write(modbus_get_socket(state_->context), reply.data(), reply.size()) < 0) return;
}

} // namespace lw::test
#endif
