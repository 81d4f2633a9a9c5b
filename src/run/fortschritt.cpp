// Construction of a run and its display state. The run's steps are defined in the
// subsystem folders (files/, structure/, catalog/, prices/) and in run/run.cpp.
#include "run/fortschritt.h"

#include <chrono>

#include "platform/fs.h"

TFortschritt::TFortschritt(TUpdateform& form, platform::ProgressView& view)
    : DatPBar(view, platform::ProgressView::Bar::DatPBar),
      GesPBar(view, platform::ProgressView::Bar::GesPBar),
      TempTable(ApolloEnv),
      StruUpTable(ApolloEnv),
      MandTable(ApolloEnv),
      OrteTable(ApolloEnv),
      GLTable(ApolloEnv),
      GTTable(ApolloEnv),
      GPTable(ApolloEnv),
      GFTable(ApolloEnv),
      GZTable(ApolloEnv),
      G6Head(ApolloEnv),
      G6Typ(ApolloEnv),
      G6Range(ApolloEnv),
      G6Geo(ApolloEnv),
      G6Preis(ApolloEnv),
      G6Opt(ApolloEnv),
      G6oCol(ApolloEnv),
      G6oPreis(ApolloEnv),
      G6Combi(ApolloEnv),
      G6PGru(ApolloEnv),
      G6CSubst(ApolloEnv),
      G6Info(ApolloEnv),
      G6OeCod(ApolloEnv),
      G6Ord(ApolloEnv),
      Updateform(form),
      view_(view) {
  cUpdatePath = platform::ProgramDir() + platform::kSeparator;
}

TFortschritt::~TFortschritt() = default;

void TFortschritt::SetEdDatei(const std::string& text) {
  edDatei_ = text;
  view_.TextChanged(platform::ProgressView::Field::edDatei, text);
}

void TFortschritt::SetEdRecNo(const std::string& text) {
  edRecNo_ = text;
  view_.TextChanged(platform::ProgressView::Field::edRecNo, text);
}

void TFortschritt::SetEdCount(const std::string& text) {
  edCount_ = text;
  view_.TextChanged(platform::ProgressView::Field::edCount, text);
}

void TFortschritt::ProcessMessages() {
  // Per record this is called hundreds of thousands of times; a repaint every 30 ms is all a
  // person can see, and handling window events that often would dominate the run time.
  using namespace std::chrono;
  const int64_t now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  if (now - last_process_messages_ms_ < 30) return;
  last_process_messages_ms_ = now;
  view_.ProcessMessages();
}
