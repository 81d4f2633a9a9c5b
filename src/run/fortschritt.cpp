// Construction of a run, its display state and path normalisation. The run's steps are defined
// in the subsystem folders above this one (files/, structure/, catalog/, prices/, update/).
#include "run/fortschritt.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/fs.h"

TFortschritt::TFortschritt(TUpdateform& form, platform::ProgressView& view)
    : DatPBar(view, platform::ProgressView::Bar::DatPBar),
      GesPBar(view, platform::ProgressView::Bar::GesPBar),
      TempTable(TableEnv),
      StruUpTable(TableEnv),
      MandTable(TableEnv),
      OrteTable(TableEnv),
      GLTable(TableEnv),
      GTTable(TableEnv),
      GPTable(TableEnv),
      GFTable(TableEnv),
      GZTable(TableEnv),
      G6Head(TableEnv),
      G6Typ(TableEnv),
      G6Range(TableEnv),
      G6Geo(TableEnv),
      G6Preis(TableEnv),
      G6Opt(TableEnv),
      G6oCol(TableEnv),
      G6oPreis(TableEnv),
      G6Combi(TableEnv),
      G6PGru(TableEnv),
      G6CSubst(TableEnv),
      G6Info(TableEnv),
      G6OeCod(TableEnv),
      G6Ord(TableEnv),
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

TFortschritt::~TFortschritt() = default;

bool TFortschritt::OldCopyOfReplacedTable(const std::string& cDatei) const {
  const size_t cut = cDatei.rfind(platform::kSeparator);
  if (cut == std::string::npos) return false;
  const std::string name = cDatei.substr(cut + 1);
  const size_t dot = name.rfind('.');
  const RunJournal::TableState state =
      journal.InterruptedTable(cDatei.substr(0, cut), name.substr(0, dot));
  return state == RunJournal::TableState::Built || state == RunJournal::TableState::Done;
}

std::string TFortschritt::NormPfad(const std::string& cPfad) {
  if (!cPfad.empty() && cPfad.back() == platform::kSeparator) {
    return cPfad.substr(0, cPfad.size() - 1);
  }
  return cPfad;
}

void TFortschritt::SetEdDatei(const std::string& text) {
  view_.TextChanged(platform::ProgressView::Field::edDatei, text);
}

void TFortschritt::SetEdRecNo(const std::string& text) {
  view_.TextChanged(platform::ProgressView::Field::edRecNo, text);
}

void TFortschritt::SetEdCount(const std::string& text) {
  view_.TextChanged(platform::ProgressView::Field::edCount, text);
}

void TFortschritt::SetOrdner(const std::string& text) {
  view_.FolderChanged(text);
}

void TFortschritt::SetSchritt(const std::string& text) {
  if (text == schritt_) return;
  schritt_ = text;
  view_.StepChanged(text);
}

void TFortschritt::StepProgress(uint64_t done, uint64_t total, int from, int to) {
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

void TFortschritt::ProcessMessages() {
  // Per record this is called hundreds of thousands of times; a repaint every 30 ms is all a
  // person can see, and handling window events that often would dominate the run time.
  if (on_process_messages) on_process_messages();
  const int64_t now = platform::CoarseMilliseconds();
  if (now - last_process_messages_ms_ < 30) return;
  last_process_messages_ms_ = now;
  view_.ProcessMessages();
}
