// FeldRausRein and the pieces the record migration shares with it.
#include "structure/record_copy.h"

#include "run/fortschritt.h"
#include "structure/text.h"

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
        const std::string wanted = UpperAscii(to[i].name);
        for (const xbase::FieldDef& f : from) {
          if (UpperAscii(f.name) == wanted) {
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
      if (target.State() == xbase::EditState::Browse) target.Edit();
      target.SetValue(pair.target, source.GetValue(pair.source));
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
  std::string text = std::string(1, f.type) + " " + std::to_string(f.width);
  if (f.decimals != 0) text += "." + std::to_string(f.decimals);
  return text;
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

  std::string added, changed, moved, removed;
  std::vector<bool> used(from.size(), false);
  size_t furthest = 0;  // the furthest source position taken so far, in target order
  bool any_taken = false;
  for (size_t i = 0; i < pairs.size() && i < to.size(); ++i) {
    if (pairs[i].source.empty()) {
      AddItem(added, to[i].name + " " + Definition(to[i]));
      continue;
    }
    const size_t j = source_index(pairs[i].source);
    if (j >= from.size()) continue;
    used[j] = true;
    if (from[j].name != to[i].name || from[j].type != to[i].type || from[j].width != to[i].width ||
        from[j].decimals != to[i].decimals) {
      AddItem(changed, from[j].name + " " + Definition(from[j]) + " -> " + to[i].name + " " +
                           Definition(to[i]));
    }
    // A field whose source lies before one taken earlier has moved against the others.
    if (any_taken && j < furthest) AddItem(moved, to[i].name);
    if (!any_taken || j > furthest) furthest = j;
    any_taken = true;
  }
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

void TFortschritt::FeldRausRein(xbase::Table& tabQuelle, xbase::Table& tabZiel, bool lNeu) {
  structure::CopyRecord(*this, tabQuelle, tabZiel, structure::MatchFields(tabQuelle, tabZiel),
                        lNeu);
}
