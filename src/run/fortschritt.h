// TFortschritt: one update run. It owns the run's working state (the field-definition buffer,
// the table list, the folders), its table components and the display state of the progress
// window, which it forwards to a ProgressView.
//
// The member list below is the table of contents of the engine. Each group is defined in the
// folder named in its heading: one class, one room per subsystem.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/progress_view.h"
#include "run/main_window_host.h"
#include "run/progress_bar.h"
#include "run/protocol.h"
#include "run/run_journal.h"
#include "run/run_tally.h"
#include "run/updateform.h"
#include "xbase/environment.h"
#include "xbase/table.h"
#include "xbase/table_claim.h"

class TFortschritt {
 public:
  TFortschritt(TUpdateform& form, platform::ProgressView& view);
  ~TFortschritt();
  TFortschritt(const TFortschritt&) = delete;
  TFortschritt& operator=(const TFortschritt&) = delete;

  // ---- run/: the run itself ----
  // Carries out the run on the first activation only; a later activation does nothing.
  void FormActivate();
  bool Running() const { return running_; }
  bool Finished() const { return finished_; }
  // A failure that no step caught ended the run early (the close button was not shown).
  bool Failed() const { return failed_; }
  // How the run ended, for the main window.
  RunOutcome Outcome() const {
    if (!finished_) return RunOutcome::EndedByFailure;
    if (declined_) return RunOutcome::NotStarted;
    return tally.WithProblems() ? RunOutcome::FinishedWithProblems : RunOutcome::Finished;
  }
  // Lets the platform process pending messages (throttled to what a person can see).
  void ProcessMessages();

  // ---- files/: deployment, backups, old copies ----
  static std::string NormPfad(const std::string& cPfad);
  void CopyFiles(const std::string& cZPfad, const std::string& cZDatei);
  void CheckAndCopyFile(const std::string& cQPfad, const std::string& cZPfad,
                        const std::string& cDatei, bool lOverWrite, bool lMeldung);
  void DateiSichern(const std::string& cDatei, const std::string& cTabPath);
  void DateiAltLoeschen(const std::string& cDatei);
  void DateiNachAlt(const std::string& cDatei, const std::string& cTabPath,
                    const std::string& cAltPath);

  // ---- structure/: field-definition buffer, comparison, rebuild, migration, driver ----
  static constexpr int kFDSlots = 501;
  void InitFD();
  void AddFD(const std::string& cFName, const std::string& typ, int nGr, int nGrNK);
  void AddNewIndex(const std::string& cName, const std::string& cFields, int nOptions);
  // AddNewIndex for each request in order, with the same steps shown and the same outcome
  // (also on a failure), the tags built from one pass over the records where the table allows.
  // The FOR condition of every tag the update makes: records marked deleted stay out.
  static constexpr const char* kTagCondition = ".not. DELETED()";
  struct NewIndex {
    std::string cName;
    std::string cFields;
    int nOptions = 0;
  };
  void AddNewIndexes(const std::vector<NewIndex>& requests);
  bool IndexVorhanden(const std::string& cName);
  // `tags`: the definitions of the tags of IndexNames, against which the index is checked.
  bool TableChanged(const std::string& cTabPath, const std::string& cDatei,
                    const std::vector<std::string>& IndexNames,
                    const std::vector<xbase::IndexDef>& tags = {});
  void CreateOneTable(const std::string& cTabPath, const std::string& cDatei);
  void CreateOneTableFil(const std::string& cTabPath, const std::string& cDatei,
                         const std::string& cAltPath);
  void SaetzeInNeueStruktur(const std::string& cDatei);
  void DateiStruUp(bool lCreate);
  // Shows a message through the main window and records it in the protocol; the engine's
  // messages go through here so that the protocol holds every message shown.
  void Meldung(const std::string& cCaption, const std::string& cText);
  // Appends one line to the protocol (struprot.txt, see run/protocol.h). A protocol that
  // cannot be written is reported once and does not stop the run.
  void Protokolliere(const std::string& text);

  // ---- catalog/: the schema catalog ----
  bool ErstelleDatei(const std::string& cTabPath, const std::string& cDatei, bool lCreate);

  // ---- prices/: glass price list reorganisation ----
  void PreisReorg();
  void TempTableErzeugen(xbase::Table& Table, const std::string& cQPfad, const std::string& cDatei);

  // ---- Working state ----
  // Field-definition buffer.
  int32_t nPos = 0;
  std::array<std::string, kFDSlots> aFName;
  std::array<std::string, kFDSlots> aTyp;
  std::array<int16_t, kFDSlots> aGr{};
  std::array<int16_t, kFDSlots> aGrNK{};
  // The protocol of the run; the old-copy folder that the record migration reads from (empty:
  // cOldPath); a hook called after each migrated record with the number moved so far (tests
  // end the process there to show that an interrupted rebuild loses nothing).
  Protokoll protokoll;
  // What became of every table of the run (the end text and exit status come from it).
  RunTally tally;
  // Backup copies of the data folder in hand that could not be made (file and reason).
  struct BackupFailure {
    std::string file;
    std::string reason;
  };
  std::vector<BackupFailure> backup_failures;
  // The journal of a structure update (see run/run_journal.h): what an interrupted run left,
  // and each step of this one. Not active in a check, price or restore run.
  RunJournal journal;
  // Whether the old copy `cDatei` (a path in an old-copy folder) belongs to a table that the
  // interrupted run may have put in place already: then it is that table's only original.
  bool OldCopyOfReplacedTable(const std::string& cDatei) const;
  // The backup folder given in the main window, and the generation in it that this run
  // writes (a restore: reads; empty for a backup directly in that folder).
  std::string backup_root, backup_generation;
  // The newest complete generation before this run (empty when there is none), and in it the
  // backup of the data folder in hand, which the walk sets beside cSichPath: files that did not
  // change since are linked from there.
  std::string previous_generation, previous_backup;
  // The backup files of the data folder in hand that were linked from the previous backup, by
  // name, with the size and CRC-32 read while they were compared: the manifest takes them
  // without reading the files again.
  std::map<std::string, std::pair<uint64_t, uint32_t>> linked_backups;
  // The tables of the slot in hand that the run holds against other programs (see
  // xbase/table_claim.h) until they are in place; let go when the next slot begins.
  std::vector<xbase::TableClaim> claims;
  // The branch folders whose settings table this run has judged already.
  std::set<std::string> branch_tables_done;
  std::string migration_folder;
  std::function<void(uint32_t nMoved)> on_record_migrated;
  // Called at every ProcessMessages, before the repaint throttle: one call per deployed file,
  // backup and old copy, table and record, the same number in every run over the same
  // installation, so that a test can end the process at a chosen step of a whole run.
  std::function<void()> on_process_messages;
  // The table list of the structure update.
  static constexpr int kTableSlots = 134;
  std::array<std::string, kTableSlots> aDatei;
  // Folders of the data folder in hand.
  std::string cPath, cOldPath, cMandPath, cSichPath;
  // The update folder: the folder of the updater's own program file, with a trailing
  // separator. Set from the program's location; tests point it at a release folder.
  std::string cUpdatePath;

  // ---- Display state (forwarded to the ProgressView) ----
  void SetEdDatei(const std::string& text);
  void SetEdRecNo(const std::string& text);
  void SetEdCount(const std::string& text);
  // The data folder being worked on, and the step beside the top line (see ProgressView).
  void SetOrdner(const std::string& text);
  void SetSchritt(const std::string& text);
  // DatPBar at `done` of `total` within the part [from, to] of a range of kStepBar, then
  // pending messages processed: the moving bar of a long step (tag build, large copy).
  static constexpr int kStepBar = 1000;
  void StepProgress(uint64_t done, uint64_t total, int from, int to);
  ProgressBar DatPBar;
  ProgressBar GesPBar;

  // ---- Table components ----
  xbase::Environment TableEnv;
  xbase::Table TempTable, StruUpTable, MandTable, OrteTable;
  xbase::Table GLTable, GTTable, GPTable, GFTable, GZTable;
  xbase::Table G6Head, G6Typ, G6Range, G6Geo, G6Preis, G6Opt, G6oCol, G6oPreis, G6Combi, G6PGru,
      G6CSubst, G6Info, G6OeCod, G6Ord;

  TUpdateform& Updateform;
  platform::ProgressView& view() { return view_; }

 private:
  platform::ProgressView& view_;
  bool activated_ = false;
  bool running_ = false;
  bool finished_ = false;
  bool failed_ = false;
  bool declined_ = false;  // the run's own question was answered No: nothing was done
  int64_t last_process_messages_ms_ = 0;
  std::string schritt_;
};
