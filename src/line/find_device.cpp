#include "line/line_session.h"

#include "image/image_layout.h"

namespace lw {

namespace {
constexpr Parity kParities[] = {Parity::None, Parity::Odd, Parity::Even};
constexpr int kProbedRegister = 0;
constexpr int kProbedCount = 1;

bool device_there(const ModbusReply& reply) {
  return reply.kind == ModbusReply::Kind::Answered || reply.kind == ModbusReply::Kind::Exception;
}

// The lines tried at the configured address once every address has been
// tried at the configured line.
std::vector<SerialLine> other_lines(const SerialLine& configured) {
  std::vector<SerialLine> out;
  for (std::uint32_t baud : image::kBaudRates)
    for (Parity parity : kParities) {
      if (baud == configured.baud && parity == configured.parity) continue;
      SerialLine line = configured;
      line.baud = baud;
      line.parity = parity;
      // The converter takes two stop bits only without a parity.
      if (parity != Parity::None) line.stop_bits = 1;
      out.push_back(line);
    }
  return out;
}
} // namespace

std::vector<FoundDevice> find_device(ModbusMaster& master, const LineSettings& settings,
                                     const std::string& port,
                                     const std::function<void(const FindProgress&)>& progress,
                                     const std::function<bool()>& cancelled) {
  SerialLine configured = settings.line;
  configured.port = port;
  const std::vector<SerialLine> others = other_lines(configured);
  FindProgress at;
  at.total = (kLastSlave - kFirstSlave + 1) + static_cast<int>(others.size());

  // A try at one line and address; true when something answered.
  auto try_at = [&](const SerialLine& line, int slave) {
    at.line = line;
    at.slave = slave;
    progress(at);
    ++at.tried;
    return device_there(master.read(slave, ModbusFunction::ReadHoldingRegisters, kProbedRegister,
                                    kProbedCount, find_timeout_ms(line)));
  };

  // The port is left as it was found: closed, for other programs.
  struct Closing {
    ModbusMaster& master;
    ~Closing() { master.close(); }
  };
  master.open(configured);
  const Closing closing{master};
  for (int slave = kFirstSlave; slave <= kLastSlave; ++slave) {
    if (cancelled()) return {};
    if (try_at(configured, slave)) return {{configured, slave}};
  }
  for (const SerialLine& line : others) {
    if (cancelled()) return {};
    master.open(line);
    if (try_at(line, settings.slave)) return {{line, settings.slave}};
  }
  return {};
}

} // namespace lw
