/*
 * Lists the serial ports under a given device root: paths_in names a folder's non-folder entries
 * that pass a test and sorts them, and serial_ports_under puts the by-id group first, then one
 * group per device prefix, in that order.
 */
#include "formats/natural_order.h"
#include "platform/files.h"
#include "platform/modbus_rtu.h"
#include "platform/serial_ports.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lw {
namespace {

// True only for the prefix followed by one or more digits and nothing else: "ttyS0" passes for
// "ttyS", "ttyS" alone does not.
bool is_numbered(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || !name.starts_with(prefix)) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The names in a folder that pass `keep`, as paths, in natural order.
template <typename Keep> std::vector<std::string> paths_in(const std::string& folder, Keep keep) {
  std::vector<std::string> names;
  // Folders are skipped, so only files, devices and links count.
  for (const fs::DirEntry& entry : fs::list_dir(folder))
    if (!entry.is_dir && keep(entry.name)) names.push_back(entry.name);
  // Names are sorted before they are joined, so natural_less compares bare names: "ttyUSB2" comes
  // before "ttyUSB10".
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return natural_less(a, b); });
  std::vector<std::string> paths;
  for (const std::string& name : names)
    paths.push_back(fs::join(folder, name));
  return paths;
}

} // namespace

std::vector<std::string> serial_ports_under(const std::string& dev_root) {
  std::vector<std::string> ports =
      paths_in(fs::join(fs::join(dev_root, "serial"), "by-id"), [](const std::string&) { return true; });
  constexpr std::array<std::string_view, 3> kDeviceNames = {"ttyUSB", "ttyACM", "ttyS"};
  // Groups are appended in kDeviceNames order, each already sorted.
  for (std::string_view prefix : kDeviceNames) {
    std::vector<std::string> group =
        paths_in(dev_root, [prefix](const std::string& name) { return is_numbered(name, prefix); });
    ports.insert(ports.end(), group.begin(), group.end());
  }
  return ports;
}

std::vector<std::string> serial_ports() { return serial_ports_under("/dev"); }

} // namespace lw
