// The field-by-field copy of one record between two tables, shared by the record migration and
// the price lists.
#include "structure/record_copy.h"

#include <algorithm>

#include "base/letters.h"
#include "xbase/long_names.h"

namespace structure {

namespace {

// The name upper-cased and cut to the 10 characters a DBF descriptor holds.
std::string ShortPrefix(const std::string& name) {
  // A name shorter than the limit comes back whole, so two short names share a prefix only when
  // they are equal apart from letter case.
  return base::UpperAscii(name.substr(0, xbase::kMaxShortNameLength));
}

// Whether `stored` can be the short name made for a long name beginning with `prefix` (its first
// 10 characters, upper case): the prefix itself, or fewer of its characters and a number.
bool CanBeShortNameOf(const std::string& stored, const std::string& prefix) {
  const std::string name = base::UpperAscii(stored);
  if (name == prefix) return true;
  size_t digits = 0;
  while (digits < name.size() && base::IsAsciiDigit(name[name.size() - 1 - digits])) ++digits;
  // A name without a number at its end was already compared as a whole, and one made only of
  // digits leaves no characters to compare with the prefix.
  if (digits == 0 || digits == name.size()) return false;
  const std::string head = name.substr(0, name.size() - digits);
  // For the prefix KUNDENNUMM the stored name KUNDENNUM1 has one digit and the head KUNDENNUM: 9 +
  // 1 characters fit into 10 and the prefix begins with the head, so it matches. KUNDENNR1 fails
  // because the prefix does not begin with KUNDENNR.
  return head.size() + digits <= xbase::kMaxShortNameLength &&
         prefix.compare(0, head.size(), head) == 0;
}

// Works only on what the passes by name in MatchFields left over: pairs without a source and
// source fields not marked in `used`. Matches already made are never changed here.
void RecoverByPrefix(const std::vector<xbase::FieldDef>& from,
                     const std::vector<xbase::FieldDef>& to, std::vector<FieldPair>& pairs,
                     std::vector<bool>& used) {
  // Marks target fields that have been put in a group. Without it, a member left without a
  // candidate would be tried again later in a smaller group, where the stricter rule for a single
  // field might apply.
  std::vector<bool> done(to.size(), false);
  for (size_t i = 0; i < to.size(); ++i) {
    if (done[i] || pairs[i].source_index != kNoSource) continue;
    const std::string prefix = ShortPrefix(to[i].name);
    // The target fields without a source that share these 10 characters, in field order...
    std::vector<size_t> group;
    // Starting at i is enough: an earlier unmatched field with the same prefix would already have
    // drawn this one into its group.
    for (size_t k = i; k < to.size(); ++k) {
      if (!done[k] && pairs[k].source_index == kNoSource && ShortPrefix(to[k].name) == prefix) {
        group.push_back(k);
        done[k] = true;
      }
    }
    // ...take the unmatched source fields that can be their short names, in field order. A
    // single field takes only the exact 10-character form.
    std::vector<size_t> candidates;
    for (size_t j = 0; j < from.size(); ++j) {
      if (used[j]) continue;
      const bool fits = group.size() == 1 ? base::UpperAscii(from[j].name) == prefix
                                          : CanBeShortNameOf(from[j].name, prefix);
      if (fits) candidates.push_back(j);
    }
    // The nth target field gets the nth candidate. With three targets and two candidates the third
    // target keeps kNoSource and its values stay blank; surplus candidates stay unused and remain
    // open to later groups.
    for (size_t n = 0; n < group.size() && n < candidates.size(); ++n) {
      FieldPair& pair = pairs[group[n]];
      pair.source_index = candidates[n];
      pair.source = from[candidates[n]].name;
      pair.recovered = true;
      used[candidates[n]] = true;
    }
  }
}

}  // namespace

std::vector<FieldPair> MatchFields(const std::vector<xbase::FieldDef>& from,
                                   const std::vector<xbase::FieldDef>& to,
                                   bool recover_long_names) {
  std::vector<FieldPair> pairs;
  // Filled by the passes by name below, but read only by the recovery, which may take nothing but
  // unclaimed source fields.
  std::vector<bool> used(from.size(), false);
  pairs.reserve(to.size());
  auto take = [&](FieldPair& pair, size_t j) {
    pair.source = from[j].name;
    pair.source_index = j;
    used[j] = true;
  };
  for (size_t i = 0; i < to.size(); ++i) {
    FieldPair pair{to[i].name, {}};
    // The same position goes first so that a name occurring twice in the source keeps its own
    // column: with the fields A, B, A on both sides the third target takes position 2, where a
    // search from the front would find position 0.
    if (i < from.size() && from[i].name == to[i].name) {
      take(pair, i);
    } else {
      for (size_t j = 0; j < from.size() && pair.source_index == kNoSource; ++j) {
        if (from[j].name == to[i].name) take(pair, j);
      }
      const std::string wanted = base::UpperAscii(to[i].name);
      // Runs only if the exact search found nothing, since its condition is false once a source is
      // set. An exact spelling thus wins over an earlier field that differs in letter case.
      for (size_t j = 0; j < from.size() && pair.source_index == kNoSource; ++j) {
        if (base::UpperAscii(from[j].name) == wanted) take(pair, j);
      }
    }
    pairs.push_back(std::move(pair));
  }
  // Has to wait until every target field has been tried by name; otherwise a prefix match could
  // claim a source field that a later target matches by its full name.
  if (recover_long_names) RecoverByPrefix(from, to, pairs, used);
  return pairs;
}

std::vector<FieldPair> MatchFields(const xbase::Table& source, const xbase::Table& target) {
  return MatchFields(source.Layout().fields(), target.Layout().fields(), false);
}

std::string DescribeRecoveredNames(const std::vector<FieldPair>& pairs) {
  std::string text;
  for (const FieldPair& pair : pairs) {
    if (!pair.recovered) continue;
    text += (text.empty() ? "" : ", ") + pair.source + " -> " + pair.target;
  }
  return text;
}

xbase::Value TableRecord::Get(size_t index) {
  // The pairs hold positions while the table is read by field name, so the position is turned into
  // the name first.
  return table_.GetValue(table_.FieldName(static_cast<int>(index)));
}

void LostValues::Note(Kind kind, size_t target_index, const std::string& field, uint32_t recno) {
  // The target position, not the name, identifies the field, and each kind has its own entry.
  // There is at most one entry per kind and field, so a linear search stays short.
  auto it = std::find_if(fields_.begin(), fields_.end(),
                         [&](const Field& f) { return f.kind == kind && f.index == target_index; });
  if (it == fields_.end()) {
    fields_.push_back(Field{kind, target_index, field, 0, {}});
    // The insertion may have moved the vector's storage, so the iterator is taken anew.
    it = fields_.end() - 1;
  }
  ++it->count;
  // The count goes on after the list of record numbers is full; Lines recognises a shortened list
  // by that difference.
  if (it->records.size() < kRecordsNamed) it->records.push_back(recno);
}

uint32_t LostValues::total(Kind kind) const {
  uint32_t sum = 0;
  for (const Field& f : fields_) sum += f.kind == kind ? f.count : 0;
  return sum;
}

std::vector<std::string> LostValues::Lines(Kind kind) const {
  std::vector<const Field*> of_kind;
  for (const Field& f : fields_) {
    if (f.kind == kind) of_kind.push_back(&f);
  }
  // The entries stand in the order in which the first loss of each field turned up, so they are
  // sorted by target position for the output. The pointers stay valid because nothing is added to
  // fields_ meanwhile.
  std::sort(of_kind.begin(), of_kind.end(),
            [](const Field* a, const Field* b) { return a->index < b->index; });
  std::vector<std::string> lines;
  for (const Field* field : of_kind) {
    const Field& f = *field;
    std::string records;
    for (uint32_t r : f.records) records += (records.empty() ? "" : ", ") + std::to_string(r);
    // With 7 losses the first 5 record numbers are followed by ", ...".
    if (f.count > f.records.size()) records += ", ...";
    const bool one = f.count == 1;
    lines.push_back(f.name + ": " + std::to_string(f.count) + (one ? " Wert " : " Werte ") +
                    (kind == Kind::Cut ? "gekürzt" : "nicht übernommen, Feld leer") +
                    (one ? " (Datensatz " : " (Datensätze ") + records + ")");
  }
  return lines;
}

void ReportLostValues(CopyReporter& report, const std::string& file, const LostValues& lost) {
  const std::string shown = base::UpperAscii(file);
  if (const uint32_t total = lost.total(LostValues::Kind::Cut); total > 0) {
    for (const std::string& line : lost.Lines(LostValues::Kind::Cut)) {
      report.Line(file + ": schmaleres Feld, " + line);
    }
    report.ValuesLost(total, std::to_string(total) + (total == 1 ? " Wert" : " Werte") +
                                 " für schmalere Felder gekürzt");
    report.Message("Update - Fehler",
                   "DATEI " + shown + ": " + std::to_string(total) +
                       (total == 1 ? " TEXT WURDE" : " TEXTE WURDEN") +
                       " FÜR SCHMALERE FELDER GEKÜRZT\r\nWelche Felder und Datensätze: siehe "
                       "struprot.txt");
  }
  if (const uint32_t total = lost.total(LostValues::Kind::Blanked); total > 0) {
    const std::vector<std::string> lines = lost.Lines(LostValues::Kind::Blanked);
    for (const std::string& line : lines) report.Line(file + ": " + line);
    report.ValuesLost(total, std::to_string(total) + (total == 1 ? " Wert" : " Werte") +
                                 " nicht übernommen, Felder leer");
    // One message for the table, however many values: per field the count and the first
    // records, so that the shop can look them up in the old table.
    constexpr size_t kFieldsShown = 10;
    std::string text = "DATEI " + shown + ": " + std::to_string(total) +
                       (total == 1 ? " WERT KONNTE" : " WERTE KONNTEN") +
                       " NICHT IN DIE NEUE STRUKTUR ÜBERNOMMEN WERDEN UND " +
                       (total == 1 ? "BLEIBT LEER" : "BLEIBEN LEER");
    for (size_t i = 0; i < lines.size() && i < kFieldsShown; ++i) text += "\r\n" + lines[i];
    // With 12 affected fields the message shows 10 lines and then "und 2 weitere Felder"; the
    // protocol lines above name all 12.
    if (lines.size() > kFieldsShown) {
      text += "\r\nund " + std::to_string(lines.size() - kFieldsShown) + " weitere Felder";
    }
    report.Message("Update - Fehler", text + "\r\nEinzelheiten stehen in struprot.txt.");
  }
}

bool CutsText(const xbase::Value& value, size_t width) {
  const auto* text = std::get_if<std::string>(&value);
  // A value that is not a text, or one that fits with its blanks, needs no closer look.
  if (!text || text->size() <= width) return false;
  size_t length = text->size();
  while (length > width && (*text)[length - 1] == ' ') --length;
  // For a width of 2, "AB   " shrinks to 2 and loses nothing, while "ABC  " stops at 3 and counts
  // as cut. The loop stops at the width, so blanks inside the kept part are not examined.
  return length > width;
}

bool CopyRecord(CopyReporter& report, SourceRecord& source, xbase::Table& target,
                const std::vector<FieldPair>& pairs, bool append, LostValues& lost) {
  if (append) {
    try {
      target.Append();
    } catch (const std::exception&) {
      // Nothing of this record may land in the record the target stands on.
      try {
        // A failed append can leave the target in an edit state; cancelling it keeps later writes
        // out of that record. A failure of the cancel itself is swallowed so that the message
        // below still goes out.
        if (target.State() != xbase::EditState::Browse) target.Cancel();
      } catch (const std::exception&) {
      }
      report.Message("Update - Fehler", "Es konnte kein neuer Datensatz angelegt werden");
      return false;
    }
  }
  const std::vector<xbase::FieldDef>& fields = target.Layout().fields();
  for (size_t i = 0; i < pairs.size(); ++i) {
    const FieldPair& pair = pairs[i];
    if (pair.source_index == kNoSource) continue;  // a new field stays blank
    try {
      // The read stands inside the try as well, so a source value that cannot be read is treated
      // like one that the target refuses.
      xbase::Value value = source.Get(pair.source_index);
      // A blank value leaves the field blank; a freshly appended record is blank already.
      if (append && std::holds_alternative<xbase::Null>(value)) continue;
      // `pairs` runs parallel to the target's fields, so i is also the position in its layout.
      // Pairs made for a different target would compare against the wrong width.
      if (i < fields.size() && fields[i].type == xbase::FieldType::Character &&
          CutsText(value, fields[i].width)) {
        lost.Note(LostValues::Kind::Cut, i, pair.target, source.RecNo());
      }
      // After an append the target is already in an edit state. An existing record is put into one
      // only when its first value is about to be written.
      if (target.State() == xbase::EditState::Browse) target.Edit();
      target.SetValue(pair.target, std::move(value));
    } catch (const std::exception&) {
      // Clears whatever the field holds after the failed attempt. If that fails too, the loss is
      // still noted and the remaining fields are still copied.
      try {
        target.SetValue(pair.target, xbase::Null{});
      } catch (const std::exception&) {
      }
      lost.Note(LostValues::Kind::Blanked, i, pair.target, source.RecNo());
    }
  }
  target.Post();
  return true;
}

bool CopyRecord(CopyReporter& report, xbase::Table& source, xbase::Table& target,
                const std::vector<FieldPair>& pairs, bool append, LostValues& lost) {
  TableRecord record(source);
  return CopyRecord(report, record, target, pairs, append, lost);
}

namespace {

// Gives the type letter, the width and, unless they are zero, the decimals: a character field of
// width 30 becomes "C 30", a numeric one with 8 and 2 "N 8.2".
std::string Definition(const xbase::FieldDef& f) {
  // Built piece by piece: GCC 12 at -O3 warns falsely about "char + literal" concatenations.
  std::string text(1, xbase::FieldTypeLetter(f.type));
  text += ' ';
  text += std::to_string(f.width);
  if (f.decimals != 0) {
    text += '.';
    text += std::to_string(f.decimals);
  }
  return text;
}

// Positions in `sequence` outside one longest strictly increasing subsequence.
std::vector<size_t> FieldsOutOfOrder(const std::vector<size_t>& sequence) {
  const size_t n = sequence.size();
  // length[i] is the longest increasing run that ends at i, previous[i] the position before it in
  // that run; n stands for "none". The double loop is quadratic in the number of fields.
  std::vector<size_t> length(n, 1), previous(n, n);
  size_t best = n;
  for (size_t i = 0; i < n; ++i) {
    for (size_t k = 0; k < i; ++k) {
      if (sequence[k] < sequence[i] && length[k] + 1 > length[i]) {
        length[i] = length[k] + 1;
        previous[i] = k;
      }
    }
    if (best == n || length[i] > length[best]) best = i;
  }
  std::vector<bool> in_order(n, false);
  // Walks the best run backwards until previous yields n. For 0, 2, 1, 3 the lengths are 1, 2, 2,
  // 3 and the walk marks positions 3, 1 and 0, leaving position 2 as out of order. An empty
  // sequence never enters the loop.
  for (size_t i = best; i < n; i = previous[i]) in_order[i] = true;
  std::vector<size_t> out;
  for (size_t i = 0; i < n; ++i) {
    if (!in_order[i]) out.push_back(i);
  }
  return out;
}

void AddItem(std::string& list, const std::string& item) {
  list += (list.empty() ? "" : ", ") + item;
}

}  // namespace

std::string DescribeFieldChanges(const std::vector<xbase::FieldDef>& from,
                                 const std::vector<xbase::FieldDef>& to,
                                 const std::vector<FieldPair>& pairs) {
  std::string added, changed, removed;
  std::vector<bool> used(from.size(), false);
  std::vector<size_t> taken_target, taken_source;  // matched fields, in target order
  for (size_t i = 0; i < pairs.size() && i < to.size(); ++i) {
    if (pairs[i].source_index == kNoSource) {
      AddItem(added, to[i].name + " " + Definition(to[i]));
      continue;
    }
    const size_t j = pairs[i].source_index;
    if (j >= from.size()) continue;
    used[j] = true;
    taken_target.push_back(i);
    taken_source.push_back(j);
    // Names are compared exactly, so a field matched despite its letter case or by its prefix is
    // listed as changed even if its type and size are the same.
    if (from[j].name != to[i].name || from[j].type != to[i].type || from[j].width != to[i].width ||
        from[j].decimals != to[i].decimals) {
      AddItem(changed, from[j].name + " " + Definition(from[j]) + " -> " + to[i].name + " " +
                           Definition(to[i]));
    }
  }
  // The fields that keep their order form the longest increasing run of source positions;
  // the others have moved.
  std::string moved;
  // Each k is a position among the matched fields and leads through taken_target to the field's
  // name. For the source A, B, C and the target C, A, B the source positions are 2, 0, 1; A and B
  // form the run, so only C is reported as moved.
  for (size_t k : FieldsOutOfOrder(taken_source)) AddItem(moved, to[taken_target[k]].name);
  for (size_t j = 0; j < from.size(); ++j) {
    if (!used[j]) AddItem(removed, from[j].name);
  }

  std::string text;
  auto part = [&](const char* label, const std::string& list) {
    if (list.empty()) return;
    // Empty lists add neither label nor separator, so the text stays empty when nothing changed.
    text += (text.empty() ? "" : "; ") + std::string(label) + list;
  };
  part("Felder neu: ", added);
  part("entfernt: ", removed);
  part("geändert: ", changed);
  part("verschoben: ", moved);
  return text;
}

std::string DescribeFieldChanges(const xbase::Table& source, const xbase::Table& target,
                                 const std::vector<FieldPair>& pairs) {
  return DescribeFieldChanges(source.Layout().fields(), target.Layout().fields(), pairs);
}

}  // namespace structure
