#include "formats/natural_order.h"
#include "platform/modbus_rtu.h"
#include "platform/wide_text_win.h"

#include <algorithm>
#include <windows.h>

namespace lw {

// Every serial port's driver enters its COM name under this key, USB
// adapters too while plugged in; the values' names are the drivers' own,
// their data the port names.
std::vector<std::string> serial_ports() {
  std::vector<std::string> ports;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return ports;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD name_chars = 256;
    wchar_t data[256];
    DWORD data_bytes = sizeof(data);
    DWORD type = 0;
    LONG rc = ::RegEnumValueW(key, index, name, &name_chars, nullptr, &type, reinterpret_cast<BYTE*>(data),
                              &data_bytes);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS || type != REG_SZ) continue;
    std::size_t chars = data_bytes / sizeof(wchar_t);
    while (chars > 0 && data[chars - 1] == L'\0')
      --chars;
    if (chars > 0) ports.push_back(win::narrow(std::wstring_view(data, chars)));
  }
  ::RegCloseKey(key);
  std::sort(ports.begin(), ports.end(),
            [](const std::string& a, const std::string& b) { return natural_less(a, b); });
  ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
  return ports;
}

} // namespace lw
