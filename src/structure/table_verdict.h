// The verdict on one table of a data folder: what the update does with it and why. The update
// (TableChanged) acts on it and the check pass (--pruefen) reports it, so that the check says
// exactly what the update will do.
//
// The verdict is reached in this order, each step only when the ones before let the table
// through:
//   1. its files are links that cannot be replaced safely: left as it is;
//   2. it is missing: created;
//   3. its data file's header cannot be read, or the file cannot be opened: left as it is
//      (a damaged header: only a restore helps);
//   4. another program has it, or it cannot be replaced (see xbase/table_claim.h): left as it is;
//   5. it shares no field name with its definition (a foreign table under this name): left as
//      it is, never emptied into the new structure;
//   6. the reorganisation was chosen: tags only, or the whole table, rebuilt;
//   7. the data file is damaged (records behind the header's count, a cut-off record), or the
//      table cannot be opened because a file of it is damaged: rebuilt from the readable data;
//   8. another field count, a missing tag, another field: rebuilt;
//   9. a tag whose definition in the index is not the catalog's (key, FOR condition, order)
//      or whose tree does not read back: rebuilt;
//  10. otherwise unchanged.
#pragma once

#include <string>
#include <vector>

#include "structure/table_definition.h"
#include "xbase/table.h"
#include "xbase/table_claim.h"

class RunContext;

namespace structure {

struct Verdict {
  enum class Kind {
    Unchanged,
    Create,      // missing
    IndexOnly,   // the tags are rebuilt (reorganisation of the tags chosen)
    Reorganise,  // rebuilt (reorganisation chosen)
    Repair,      // damaged: rebuilt from what can be read
    Rebuild,     // structure, tags or index differ from the definition
    Skip,        // left as it is
  };
  // Why a table is left as it is.
  enum class Skip { None, Link, Unreadable, InUse, Refused, Foreign, OpenFailed };

  Kind kind = Kind::Unchanged;
  Skip skip = Skip::None;
  // For the protocol: what differs (Rebuild), the damage (Repair, Unreadable), the reason
  // (other skips).
  std::string text;
  // The cause for the screen, in capitals (see run/failure_cause.h); empty when none.
  std::string cause;

  bool Changes() const { return kind != Kind::Unchanged && kind != Kind::Skip; }
};

// The verdict on `file` in `folder` against `definition` and the tag names `IndexNames`; `tags`
// are the definitions of those tags, for the check of the index (empty: not checked). Reads
// only, through `table`, which is closed afterwards and opened in the mode it was left in; the
// run's options (reorganisation) come from `run`. When the table is there and free, `claim`
// holds it from then on (the check pass lets it go at once).
Verdict JudgeTable(RunContext& run, xbase::Table& table, const std::string& folder,
                   const std::string& file, const TableDefinition& definition,
                   const std::vector<std::string>& IndexNames,
                   const std::vector<xbase::IndexDef>& tags, xbase::TableClaim& claim);

}  // namespace structure
