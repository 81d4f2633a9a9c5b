// Where the record copies tell what they could not carry over: a protocol line, a message for
// the user, a note of lost values for the end of the run. The structure update and the price
// lists hand the run's own (RunCopyReporter); tests can hand one that records.
#pragma once

#include <cstdint>
#include <string>

class RunContext;

namespace structure {

class CopyReporter {
 public:
  virtual ~CopyReporter() = default;
  virtual void Line(const std::string& text) = 0;
  virtual void Message(const std::string& caption, const std::string& text) = 0;
  // `count` values of the table in hand lost, `what` says how.
  virtual void ValuesLost(uint32_t count, const std::string& what) = 0;
};

// Reports to the run: its protocol, its message boxes (also protocolled) and its tally.
class RunCopyReporter : public CopyReporter {
 public:
  explicit RunCopyReporter(RunContext& run) : run_(run) {}
  void Line(const std::string& text) override;
  void Message(const std::string& caption, const std::string& text) override;
  void ValuesLost(uint32_t count, const std::string& what) override;

 private:
  RunContext& run_;
};

}  // namespace structure
