#pragma once
#include <string>
#include <vector>

namespace lw {

// serial_ports() on Linux, from a /dev folder given: the links in
// serial/by-id (stable names that tell the adapter), then the ttyUSB*,
// ttyACM* and ttyS* devices, each group in natural order.
std::vector<std::string> serial_ports_under(const std::string& dev_root);

} // namespace lw
