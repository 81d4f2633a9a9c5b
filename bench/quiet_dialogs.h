// The dialogs of a benchmark's run: every question answered Yes, every message to stderr
// (a message in a timed run is worth seeing, but must not stop it).
#pragma once

#include <cstdio>
#include <string>

#include "platform/dialogs.h"

class QuietDialogs : public platform::Dialogs {
 public:
  void Meldung(const std::string& caption, const std::string& text) override {
    std::fprintf(stderr, "Meldung %s: %s\n", caption.c_str(), text.c_str());
  }
  int Abfrage(const std::string&, const std::string&) override { return platform::kIdYes; }
};
