/*
 * Strips bytes up to the blank from both ends, comparing them unsigned so that umlaut bytes above
 * 0x7F survive.
 */
#include "structure/text.h"

namespace structure {

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

}  // namespace structure
