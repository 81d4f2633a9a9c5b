/*
 * Passes each report straight on to the run, which is held by reference and must outlive the
 * reporter.
 */
#include "structure/copy_reporter.h"

#include "run/run_context.h"

namespace structure {

void RunCopyReporter::Line(const std::string& text) {
  run_.Log(text);
}

void RunCopyReporter::Message(const std::string& caption, const std::string& text) {
  run_.Meldung(caption, text);
}

void RunCopyReporter::ValuesLost(uint32_t count, const std::string& what) {
  run_.tally.NoteLostValues(count, what);
}

}  // namespace structure
