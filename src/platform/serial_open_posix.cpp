#include "platform/files.h"
#include "platform/serial_open.h"

#include <cerrno>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace lw::serial {
namespace {

using Kind = SerialPortFailure::Kind;

// The name of the group owning the device file, whose members may open it;
// empty when it can't be told.
std::string group_of(const std::string& port) {
  struct stat info {};
  if (::stat(port.c_str(), &info) != 0) return {};
  long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 4096);
  struct group entry {};
  struct group* found = nullptr;
  while (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  return found != nullptr ? std::string(found->gr_name) : std::string();
}

SerialPortFailure failure_of(int err, const std::string& port) {
  const std::string text = fs::system_error_text(err);
  switch (err) {
  case ENOENT:
  case ENODEV:
  case ENXIO: return SerialPortFailure(Kind::Missing, text);
  case EACCES:
  case EPERM: return SerialPortFailure(Kind::NoPermission, text, group_of(port));
  case EBUSY:
  case EWOULDBLOCK: return SerialPortFailure(Kind::Busy, text);
  default: return SerialPortFailure(Kind::Other, text);
  }
}

// The terminal the program runs in: its own name for it, or the one its
// standard input, output or error is. A test there would write its frames on
// the screen and read the keys typed as replies.
bool own_terminal(const struct stat& port) {
  struct stat other {};
  if (::stat("/dev/tty", &other) == 0 && S_ISCHR(other.st_mode) && other.st_rdev == port.st_rdev) return true;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (::isatty(fd) && ::fstat(fd, &other) == 0 && S_ISCHR(other.st_mode) && other.st_rdev == port.st_rdev)
      return true;
  return false;
}

} // namespace

void check_port(const std::string& port) {
  struct stat info {};
  if (::stat(port.c_str(), &info) != 0) throw failure_of(errno, port);
  if (S_ISCHR(info.st_mode)) {
    if (own_terminal(info))
      throw SerialPortFailure(Kind::Other, "Not a serial device: it is the terminal this program runs in");
    return;
  }
  const char* what = S_ISDIR(info.st_mode)   ? "a folder"
                     : S_ISREG(info.st_mode) ? "a regular file"
                                             : "no device";
  throw SerialPortFailure(Kind::Other, std::string("Not a serial device: it is ") + what);
}

std::string device_name(const std::string& port) { return port; }

SerialPortFailure open_failure(const std::string& port) { return failure_of(errno, port); }

// A lock every well-behaved program takes on a serial port, which holds for
// root as well; TIOCEXCL on top keeps out the programs that take none.
// A device that takes no locks at all is used without one.
void claim(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) throw failure_of(EWOULDBLOCK, {});
  ::ioctl(fd, TIOCEXCL);
}

// A pseudo-terminal keeps TIOCEXCL past its last close, so it goes first.
void release(int fd) {
  ::ioctl(fd, TIOCNXCL);
  ::flock(fd, LOCK_UN);
}

} // namespace lw::serial
