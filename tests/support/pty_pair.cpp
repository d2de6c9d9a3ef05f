/*
 * Starts socat to link two raw, non-echoing pseudo-terminals, each reached through a link named
 * master or slave in a fresh temporary folder. The constructor looks up socat on PATH and throws
 * if it is absent. It then waits up to kStartLimit until both links lead to character devices, and
 * throws if they don't.
 */
#ifndef _WIN32
#include "pty_pair.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace lw::test {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);

std::string socat_path() {
  const char* path = std::getenv("PATH");
  // With PATH unset, only /usr/bin and /bin are searched; an empty result means no executable
  // socat was found.
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::string candidate = folder + "/socat";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

bool is_device(const std::string& path) {
  struct stat info {};
  // stat follows the link, so this is true only once socat has made the link and its
  // pseudo-terminal exists.
  return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

} // namespace

bool PtyPair::socat_found() { return !socat_path().empty(); }

PtyPair::PtyPair() : master_end_(dir_.file("master")), slave_end_(dir_.file("slave")) {
  const std::string socat = socat_path();
  if (socat.empty()) throw std::runtime_error("socat is not installed (scripts/install-deps installs it)");
  socat_ = std::make_unique<Child>(
      socat,
      std::vector<std::string>{"pty,raw,echo=0,link=" + master_end_, "pty,raw,echo=0,link=" + slave_end_},
      dir_.path(), std::vector<std::string>{});
  // Polls rather than returning at once, since socat makes its links some time after it starts.
  if (!wait_until([&] { return is_device(master_end_) && is_device(slave_end_); }, kStartLimit))
    throw std::runtime_error("socat's pseudo-terminals did not come up");
}

} // namespace lw::test
#endif
