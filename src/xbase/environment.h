// Engine-wide settings of a group of table components (the run's table environment).
#pragma once

namespace xbase {

class Environment {
 public:
  // Error level of the engine; failures always arrive as xbase::Error whatever the level.
  int ErrorLevel = 2;
  // Records marked deleted are hidden from First/Next/Skip/Eof when true.
  bool Deleted = true;
  // Optimistic buffering of shared tables (we always write through; kept for completeness).
  bool OptimisticBuffer = false;
  // Only local tables are used (no server engine).
  bool LocalOnly = true;
};

}  // namespace xbase
