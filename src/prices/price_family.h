// One supplier file of one price list family: back it up, recreate it with the fields of the
// central table, refill it from the backup and build the family's tags.
#pragma once

#include <string>

class RunContext;

namespace prices {

struct PriceFamily;
struct PriceFolders;
struct PriceTables;
class OwnWritesBatch;

// The template component of `family` in `tables` must be open on its central table. `code` is a
// valid short code (see short_code.h). Engine failures travel to the caller; the supplier file then
// stays as it was (its rebuild is abandoned, never half completed). The rebuilt file's mark goes
// into `own_writes`; the caller writes the batch to the list.
void ReorganiseFamily(RunContext& run, PriceTables& tables, const PriceFolders& folders,
                      const PriceFamily& family, const std::string& code,
                      OwnWritesBatch& own_writes);

// The protocol line for a rebuilt file whose mark did not reach the list of own writes.
void NoteOwnWriteFailed(RunContext& run, const std::string& file);

}  // namespace prices
