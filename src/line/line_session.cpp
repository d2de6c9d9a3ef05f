/*
 * Drives one test of a serial line through a ModbusMaster and works out the wait for each try of a
 * search. open() sets the port and opens the master at the settings, and read_all and write then
 * send their requests through it. Every reply passes through counted(), which adds it to counts_.
 * A cancel seen between requests stops the loop and sets cut_short_.
 */
#include "line/line_session.h"

#include "line/register_map.h"

#include <algorithm>
#include <stdexcept>

namespace lw {

namespace {
constexpr int kMillisecondsPerSecond = 1000;
// A read of one register: the request, and the reply's address, function,
// byte count, the register and the CRC.
constexpr int kFindRequestBytes = 8;
constexpr int kFindReplyBytes = 7;
constexpr int kDataBits = 8;
constexpr int kStartBits = 1;

// At 8N1 this is 1 + 8 + 0 + 1 = 10 bits a byte.
int bits_per_byte(const SerialLine& line) {
  return kStartBits + kDataBits + (line.parity == Parity::None ? 0 : 1) + line.stop_bits;
}
} // namespace

int find_timeout_ms(const SerialLine& line) {
  const std::uint64_t bits = std::uint64_t{kFindRequestBytes + kFindReplyBytes} * bits_per_byte(line);
  // A baud of 0 is taken as 1 so the division below can't be by zero.
  const std::uint64_t baud = std::max<std::uint32_t>(line.baud, 1);
  // At 9600 8N1: 15 bytes times 10 bits is 150 bits, and 150000 / 9600 rounded up is 16 ms, plus
  // the 50 ms turnaround gives 66 ms.
  return static_cast<int>((bits * kMillisecondsPerSecond + baud - 1) / baud) + kFindTurnaroundMs;
}

LineSession::LineSession(ModbusMaster& master, LineSettings settings, std::function<bool()> cancelled)
    : master_(master), settings_(std::move(settings)), cancelled_(std::move(cancelled)) {}

void LineSession::open(const std::string& port) {
  settings_.line.port = port;
  master_.open(settings_.line);
}

const ModbusReply& LineSession::counted(const ModbusReply& reply) {
  switch (reply.kind) {
  case ModbusReply::Kind::Answered: ++counts_.answers; break;
  case ModbusReply::Kind::Timeout: ++counts_.timeouts; break;
  case ModbusReply::Kind::Exception: ++counts_.exceptions; break;
  case ModbusReply::Kind::BadCrc:
  case ModbusReply::Kind::Garbled: ++counts_.bad_replies; break;
  }
  return reply;
}

ModbusReply LineSession::read_all(ModbusFunction function) {
  const int total = register_count(settings_);
  ModbusReply all;
  all.kind = ModbusReply::Kind::Answered;
  all.registers.reserve(static_cast<std::size_t>(total));
  for (int first = 0; first < total; first += kMaxReadRegisters) {
    // The cancel is looked at only after the first request, so every call that has registers to
    // read sends at least one.
    if (first > 0 && cancelled_()) {
      cut_short_ = true;
      break;
    }
    const int count = std::min(kMaxReadRegisters, total - first);
    ModbusReply reply = master_.read(settings_.slave, function, first, count, kReplyTimeoutMs);
    // A reply with too few or too many registers is counted as garbled rather than answered.
    if (reply.kind == ModbusReply::Kind::Answered &&
        reply.registers.size() != static_cast<std::size_t>(count)) {
      reply.kind = ModbusReply::Kind::Garbled;
      reply.system_text = "the reply holds another count of registers";
    }
    // A failure returns that reply alone, and the registers gathered before it are dropped.
    if (counted(reply).kind != ModbusReply::Kind::Answered) return reply;
    all.registers.insert(all.registers.end(), reply.registers.begin(), reply.registers.end());
  }
  return all;
}

ModbusReply LineSession::write(std::span<const std::pair<int, std::uint16_t>> values) {
  if (!can_write(settings_)) throw std::invalid_argument("a DMX input converter's registers are not written");
  const int registers = register_count(settings_);
  // Every pair is checked before anything is sent, so one bad pair means no request goes out.
  for (const auto& [address, value] : values)
    if (address < 0 || address >= registers || value > max_register_value(settings_))
      throw std::invalid_argument("register " + std::to_string(address) + " value " + std::to_string(value) +
                                  " is outside the map");
  if (values.size() == 1)
    return counted(master_.write_one(settings_.slave, values[0].first, values[0].second, kReplyTimeoutMs));

  ModbusReply reply;
  reply.kind = ModbusReply::Kind::Answered;
  std::vector<std::uint16_t> run;
  for (std::size_t i = 0; i < values.size();) {
    if (i > 0 && cancelled_()) {
      cut_short_ = true;
      break;
    }
    const int first = values[i].first;
    run.clear();
    // A run grows while the addresses follow on, up to kMaxWriteRegisters: pairs (4,1), (5,2),
    // (9,3) give a request for registers 4 to 5 and another for 9.
    while (i < values.size() && values[i].first == first + static_cast<int>(run.size()) &&
           run.size() < static_cast<std::size_t>(kMaxWriteRegisters))
      run.push_back(values[i++].second);
    reply = counted(master_.write_many(settings_.slave, first, run, kReplyTimeoutMs));
    if (reply.kind != ModbusReply::Kind::Answered) return reply;
  }
  // An empty span sends nothing and returns Answered; otherwise this is the last run's reply.
  return reply;
}

} // namespace lw
