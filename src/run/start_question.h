// The start question of an update run and of a price list run.
#pragma once

#include <string>

inline constexpr const char* kStartQuestionCaption = "Update von VELDRA für Windows";

// The fourteen lines of the question, joined by CR LF; only `edPath` varies.
std::string StartQuestionText(const std::string& edPath);
