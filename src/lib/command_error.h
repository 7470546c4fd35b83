// A host command's failure: what() is the whole text the page's promise
// rejects with. The command handler is the one place that turns it into the
// page's answer.
#pragma once

#include <stdexcept>

namespace vandrel {

class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vandrel
