// 512 registers read from a simulated slave over a pseudo-terminal pair,
// beside the time their bytes take on a real wire at 115200 baud. A pty
// moves bytes at memory speed, so the read should come in under its floor:
// the point is that the master adds no waits of its own.
#include "modbus_slave_sim.h"
#include "platform/modbus_rtu.h"
#include "pty_pair.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int kRegisters = 512;
constexpr int kSlave = 10;
constexpr int kTimeoutMs = 1000;
constexpr std::uint32_t kBaud = 115200;
// Request: address, function, first, count, CRC. Reply: address,
// function, byte count, the values, CRC.
constexpr int kRequestBytes = 8;
constexpr int kReplyBytesBesideValues = 5;

double wire_seconds(int bits_per_byte) {
  int bytes = 0;
  for (int first = 0; first < kRegisters; first += lw::kMaxReadRegisters)
    bytes +=
        kRequestBytes + kReplyBytesBesideValues + 2 * std::min(lw::kMaxReadRegisters, kRegisters - first);
  return static_cast<double>(bytes) * bits_per_byte / kBaud;
}

void read_all(benchmark::State& st, lw::Parity parity) {
  std::unique_ptr<lw::test::PtyPair> pty;
  try {
    pty = std::make_unique<lw::test::PtyPair>();
  } catch (const std::exception& e) {
    st.SkipWithError(e.what());
    return;
  }
  const lw::SerialLine line{pty->master_end(), kBaud, parity, 1};
  lw::test::ModbusSlaveSim device(*pty, kSlave, line);
  auto master = lw::make_modbus_master();
  master->open(line);
  for (auto _ : st) {
    for (int first = 0; first < kRegisters; first += lw::kMaxReadRegisters) {
      const int count = std::min(lw::kMaxReadRegisters, kRegisters - first);
      if (master->read(kSlave, lw::ModbusFunction::ReadHoldingRegisters, first, count, kTimeoutMs).kind !=
          lw::ModbusReply::Kind::Answered) {
        st.SkipWithError("the simulated slave did not answer");
        return;
      }
    }
  }
}

// Start, data and stop bits; with parity one more.
void wire_floor(benchmark::State& st, int bits_per_byte) {
  for (auto _ : st)
    st.SetIterationTime(wire_seconds(bits_per_byte));
}

void BM_ReadNone(benchmark::State& st) { read_all(st, lw::Parity::None); }
void BM_WireEven(benchmark::State& st) { wire_floor(st, 11); }
void BM_WireNone(benchmark::State& st) { wire_floor(st, 10); }

std::string line_name(const char* framing, const char* part = "") {
  return std::string("Modbus line: 512 registers in 5 reads at 115200 ") + framing +
         " (pty, faster than a wire)" + part;
}
// A pseudo-terminal keeps no parity bit, so 8E1 is only its wire time.
BENCHMARK(BM_WireEven)
    ->Name(line_name("8E1", ": wire time alone"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNone)->Name(line_name("8N1"))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WireNone)->Name(line_name("8N1", "/floor"))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
