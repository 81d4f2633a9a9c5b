// The run context: display state, messages and the protocol, path normalisation.
#include "run/run_context.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/fs.h"

RunContext::RunContext(TUpdateform& form, platform::ProgressView& view)
    : DatPBar(view, platform::ProgressView::Bar::DatPBar),
      GesPBar(view, platform::ProgressView::Bar::GesPBar),
      Updateform(form),
      view_(view) {
  cUpdatePath = platform::ProgramDir() + platform::kSeparator;
  // A tag or a pack over a large table takes seconds: their phases move the record bar.
  TableEnv.build_progress = [this](xbase::BuildPhase phase, uint64_t done, uint64_t total) {
    switch (phase) {
      case xbase::BuildPhase::Keys:
        StepProgress(done, total, 0, kStepBar * 4 / 10);
        break;
      case xbase::BuildPhase::Sort:
        StepProgress(done, total, kStepBar * 4 / 10, kStepBar * 7 / 10);
        break;
      case xbase::BuildPhase::Write:
        StepProgress(done, total, kStepBar * 7 / 10, kStepBar);
        break;
      case xbase::BuildPhase::Pack:
        StepProgress(done, total, 0, kStepBar);
        break;
    }
  };
}

void RunContext::Meldung(const std::string& cCaption, const std::string& cText) {
  Log("Meldung \"" + cCaption + "\": " + cText);
  Updateform.Meldung(cCaption, cText);
}

void RunContext::Log(const std::string& text) {
  if (protocol.Line(text)) return;
  // A missing protocol must not stop the update, but the user has to know it is missing.
  const std::string failure = protocol.TakeFailure();
  if (failure.empty()) return;
  std::fprintf(stderr, "%s\n", failure.c_str());
  Updateform.Meldung("Update", failure);
}

bool RunContext::OldCopyOfReplacedTable(const std::string& cDatei) const {
  const size_t cut = cDatei.rfind(platform::kSeparator);
  if (cut == std::string::npos) return false;
  const std::string name = cDatei.substr(cut + 1);
  const size_t dot = name.rfind('.');
  const RunJournal::TableState state =
      journal.InterruptedTable(cDatei.substr(0, cut), name.substr(0, dot));
  return state == RunJournal::TableState::Built || state == RunJournal::TableState::Done;
}

std::string RunContext::NormPfad(const std::string& cPfad) {
  if (!cPfad.empty() && cPfad.back() == platform::kSeparator) {
    return cPfad.substr(0, cPfad.size() - 1);
  }
  return cPfad;
}

void RunContext::SetEdDatei(const std::string& text) {
  view_.TextChanged(platform::ProgressView::Field::edDatei, text);
}

void RunContext::SetEdRecNo(const std::string& text) {
  view_.TextChanged(platform::ProgressView::Field::edRecNo, text);
}

void RunContext::SetEdCount(const std::string& text) {
  view_.TextChanged(platform::ProgressView::Field::edCount, text);
}

void RunContext::SetFolder(const std::string& text) {
  view_.FolderChanged(text);
}

void RunContext::SetStep(const std::string& text) {
  if (text == step_) return;
  step_ = text;
  view_.StepChanged(text);
}

void RunContext::StepProgress(uint64_t done, uint64_t total, int from, int to) {
  const uint64_t part =
      total == 0 ? 0 : std::min(done, total) * static_cast<uint64_t>(to - from) / total;
  if (DatPBar.Max() != kStepBar) {
    DatPBar.SetMin(0);
    DatPBar.SetMax(kStepBar);
  }
  const int position = from + static_cast<int>(part);
  if (position != DatPBar.Position()) DatPBar.SetPosition(position);
  ProcessMessages();
}

void RunContext::ProcessMessages() {
  // Per record this is called hundreds of thousands of times; a repaint every 30 ms is all a
  // person can see, and handling window events that often would dominate the run time.
  if (on_process_messages) on_process_messages();
  const int64_t now = platform::CoarseMilliseconds();
  if (now - last_process_messages_ms_ < 30) return;
  last_process_messages_ms_ = now;
  view_.ProcessMessages();
}
