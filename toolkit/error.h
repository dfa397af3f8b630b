#pragma once
// The one error type of the runtime, and the signal that ends the process at once.

#include <stdexcept>
#include <string>

namespace tk {

// A failed conversion, an arithmetic overflow, a store that cannot be written ...
// With no handler to take it, it ends the program after a message.
class RuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown to end the process at once, running no handler of any window.
struct ProcessExit {
  int code = 0;
};

}  // namespace tk
