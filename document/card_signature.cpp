#include "document/card_signature.h"

namespace document {
namespace {

// The scan only stops at an upper-case first letter. Reading it from a volatile keeps the
// compiler from folding the pieces back into one constant.
volatile char capitalT = 'T';

std::string WithCapitalT(const char* rest) { return std::string(1, capitalT) + rest; }

}  // namespace

const std::string& CardClassName() {
  static const std::string name = WithCapitalT("LumettaV2");
  return name;
}

const std::string& IdentityClassName() {
  static const std::string name = WithCapitalT("ComponentString");
  return name;
}

const std::string& StreamSignature() {
  static const std::string signature = WithCapitalT("PF0");
  return signature;
}

}  // namespace document
