// Engine-wide settings of a group of table components (the run's table environment).
#pragma once

#include "xbase/build_progress.h"

namespace xbase {

class Environment {
 public:
  // Records marked deleted are hidden from First/Next/Skip/Eof when true.
  bool Deleted = true;
  // Told how far a tag build or a pack of a table of this environment has come (see
  // build_progress.h).
  BuildProgress build_progress;
};

}  // namespace xbase
