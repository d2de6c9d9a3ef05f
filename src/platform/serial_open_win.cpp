#include "platform/files.h"
#include "platform/serial_open.h"
#include "platform/wide_text_win.h"

#include <cctype>
#include <windows.h>

namespace lw::serial {
namespace {

using Kind = SerialPortFailure::Kind;

bool is_com_name(const std::string& port) {
  if (port.size() < 4) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(port[i])) != "COM"[i]) return false;
  for (std::size_t i = 3; i < port.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(port[i]))) return false;
  return true;
}

} // namespace

void check_port(const std::string& port) {
  if (is_com_name(port)) return;
  if (fs::is_dir(port)) throw SerialPortFailure(Kind::Other, "Not a serial device: it is a folder");
  if (fs::is_file(port)) throw SerialPortFailure(Kind::Other, "Not a serial device: it is a regular file");
}

// Windows opens COM1 to COM9 by their bare names alone; the device
// namespace prefix reaches every number.
std::string device_name(const std::string& port) { return is_com_name(port) ? "\\\\.\\" + port : port; }

// A port another program holds is refused as access denied: the system
// opens serial ports for one handle at a time.
SerialPortFailure open_failure(const std::string&) {
  const unsigned long error = ::GetLastError();
  const std::string text = fs::system_error_text(win::errno_of(error));
  switch (error) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
  case ERROR_BAD_UNIT:
  case ERROR_DEV_NOT_EXIST: return SerialPortFailure(Kind::Missing, text);
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION: return SerialPortFailure(Kind::Busy, text);
  default: return SerialPortFailure(Kind::Other, text);
  }
}

// Opened without sharing, the port is already this process's alone.
void claim(int) {}
void release(int) {}

} // namespace lw::serial
