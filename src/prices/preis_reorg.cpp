// The glass price list reorganisation is not built yet. Until it is, asking for it fails
// loudly instead of pretending that the price lists were reorganised.
#include "run/fortschritt.h"
#include "xbase/error.h"

namespace {

[[noreturn]] void NotBuiltYet() {
  throw xbase::Error(xbase::ErrorKind::Usage,
                     "Die Reorganisation der Glaspreislisten ist in dieser Version noch nicht "
                     "enthalten.");
}

}  // namespace

void TFortschritt::PreisReorg() {
  NotBuiltYet();
}

void TFortschritt::TempTableErzeugen(xbase::Table&, const std::string&, const std::string&) {
  NotBuiltYet();
}
