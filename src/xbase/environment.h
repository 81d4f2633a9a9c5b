// Engine-wide settings of a group of table components (the run's table environment).
#pragma once

namespace xbase {

class Environment {
 public:
  // Records marked deleted are hidden from First/Next/Skip/Eof when true.
  bool Deleted = true;
};

}  // namespace xbase
