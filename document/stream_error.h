// The error that ends a component stream read or write. It stays inside the document module:
// the public stream functions turn it into a false result and its text.
#pragma once

#include <stdexcept>

namespace document {

class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace document
