// Text operations on paths that the start-up and the run share. Paths are UTF-8; where the
// rules count characters ("the last seven characters"), a character is one UTF-8 sequence,
// so a folder name with umlauts is never cut in the middle of a letter.
#pragma once

#include <cstddef>
#include <string>

// The upper-case form of a path: ASCII letters and the letters of Windows-1252 (ä -> Ä,
// é -> É, š -> Š, ÿ -> Ÿ, ...); "ß" and everything else stays as it is.
std::string UpperCase(const std::string& text);

// `text` without its last `count` characters; empty when it has no more than that.
std::string DropLastCharacters(const std::string& text, size_t count);

// The installation folder for a data path: when the last five characters of `path`, in upper
// case, are "DATEN", the path without its last six characters (the separator and the word);
// otherwise the path unchanged.
std::string RootOfDataPath(const std::string& path);

// The picture folder "bild" of the installation of a data path: beside the data folder when
// RootOfDataPath cuts it off, else inside the path. A relative path gives a relative folder
// ("daten" -> "./bild"), so that nothing lands at the top of the file system.
std::string PictureFolder(const std::string& data_path);
