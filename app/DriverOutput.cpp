/** @file The drivers' check that their answer reached standard output. */
#include "app/DriverOutput.hpp"

#include <iostream>

namespace quillon::app {

int finishOutput(const char* program, int code) {
  std::cout.flush();
  if (!std::cout) {
    std::cerr << program << ": cannot write to standard output\n";
    return code == 0 ? 1 : code;
  }
  return code;
}

}  // namespace quillon::app
