// The field-by-field copy of one record between two tables, shared by the record migration and
// the price lists.
#include "structure/record_copy.h"

#include "base/letters.h"
#include "run/fortschritt.h"

namespace structure {

std::vector<FieldPair> MatchFields(const xbase::Table& source, const xbase::Table& target) {
  const std::vector<xbase::FieldDef>& from = source.Layout().fields();
  const std::vector<xbase::FieldDef>& to = target.Layout().fields();
  std::vector<FieldPair> pairs;
  pairs.reserve(to.size());
  for (size_t i = 0; i < to.size(); ++i) {
    FieldPair pair{to[i].name, {}};
    if (i < from.size() && from[i].name == to[i].name) {
      pair.source = from[i].name;
    } else {
      for (const xbase::FieldDef& f : from) {
        if (f.name == to[i].name) {
          pair.source = f.name;
          break;
        }
      }
      if (pair.source.empty()) {
        const std::string wanted = base::UpperAscii(to[i].name);
        for (const xbase::FieldDef& f : from) {
          if (base::UpperAscii(f.name) == wanted) {
            pair.source = f.name;
            break;
          }
        }
      }
    }
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

bool CopyRecord(TFortschritt& run, xbase::Table& source, xbase::Table& target,
                const std::vector<FieldPair>& pairs, bool append) {
  if (append) {
    try {
      target.Append();
    } catch (const std::exception&) {
      // Nothing of this record may land in the record the target stands on.
      try {
        if (target.State() != xbase::EditState::Browse) target.Cancel();
      } catch (const std::exception&) {
      }
      run.Meldung("Update - Fehler", "Es konnte kein neuer Datensatz angelegt werden");
      return false;
    }
  }
  for (const FieldPair& pair : pairs) {
    if (pair.source.empty()) continue;  // a new field stays blank
    try {
      xbase::Value value = source.GetValue(pair.source);
      // A blank value leaves the field blank; a freshly appended record is blank already.
      if (append && std::holds_alternative<xbase::Null>(value)) continue;
      if (target.State() == xbase::EditState::Browse) target.Edit();
      target.SetValue(pair.target, std::move(value));
    } catch (const std::exception&) {
      try {
        target.SetValue(pair.target, xbase::Null{});
      } catch (const std::exception&) {
      }
      run.Meldung("Update - Fehler", "Datensatz Nummer " + std::to_string(source.RecNo()) +
                                         " kann nicht vollständig übernommen werden!");
    }
  }
  target.Post();
  return true;
}

namespace {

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

std::string DescribeFieldChanges(const xbase::Table& source, const xbase::Table& target,
                                 const std::vector<FieldPair>& pairs) {
  const std::vector<xbase::FieldDef>& from = source.Layout().fields();
  const std::vector<xbase::FieldDef>& to = target.Layout().fields();
  auto source_index = [&](const std::string& name) -> size_t {
    for (size_t j = 0; j < from.size(); ++j) {
      if (from[j].name == name) return j;
    }
    return from.size();
  };

  std::string added, changed, removed;
  std::vector<bool> used(from.size(), false);
  std::vector<size_t> taken_target, taken_source;  // matched fields, in target order
  for (size_t i = 0; i < pairs.size() && i < to.size(); ++i) {
    if (pairs[i].source.empty()) {
      AddItem(added, to[i].name + " " + Definition(to[i]));
      continue;
    }
    const size_t j = source_index(pairs[i].source);
    if (j >= from.size()) continue;
    used[j] = true;
    taken_target.push_back(i);
    taken_source.push_back(j);
    if (from[j].name != to[i].name || from[j].type != to[i].type || from[j].width != to[i].width ||
        from[j].decimals != to[i].decimals) {
      AddItem(changed, from[j].name + " " + Definition(from[j]) + " -> " + to[i].name + " " +
                           Definition(to[i]));
    }
  }
  // The fields that keep their order form the longest increasing run of source positions;
  // the others have moved.
  std::string moved;
  for (size_t k : FieldsOutOfOrder(taken_source)) AddItem(moved, to[taken_target[k]].name);
  for (size_t j = 0; j < from.size(); ++j) {
    if (!used[j]) AddItem(removed, from[j].name);
  }

  std::string text;
  auto part = [&](const char* label, const std::string& list) {
    if (list.empty()) return;
    text += (text.empty() ? "" : "; ") + std::string(label) + list;
  };
  part("Felder neu: ", added);
  part("entfernt: ", removed);
  part("geändert: ", changed);
  part("verschoben: ", moved);
  return text;
}

}  // namespace structure
