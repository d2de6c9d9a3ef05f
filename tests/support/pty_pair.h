#pragma once
#ifndef _WIN32
#include "child_process.h"
#include "temp_dir.h"

#include <memory>
#include <string>

namespace lw::test {

// Two pseudo-terminals joined by socat as a null-modem cable would join two
// serial ports: what one end is sent, the other end reads. Stopped, and its
// links gone, when destroyed.
class PtyPair {
public:
  // Throws std::runtime_error when socat is missing or its ends don't come up.
  PtyPair();
  const std::string& master_end() const { return master_end_; }
  const std::string& slave_end() const { return slave_end_; }
  static bool socat_found();

private:
  TempDir dir_;
  std::string master_end_;
  std::string slave_end_;
  std::unique_ptr<Child> socat_;
};

} // namespace lw::test
#endif
