#pragma once
// An Xvfb server for tests that open a real window: started on a free display number and
// stopped with the object. Available() is false when Xvfb is not installed.
#include <string>
#include <sys/types.h>

namespace test_support {

class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Available() const { return !name_.empty(); }
  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace test_support
