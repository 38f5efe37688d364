#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/read_file.h"
#include "library/library_lookup.h"

// Reading an image library file for the commands of quiventa-res.
namespace restool {

using files::OpenFile;

// The library opened for reading, or null with `error` saying why; only a regular file opens.
OpenFile openForReading(const std::string& path, std::string& error);

// Up to `length` bytes from `offset`: fewer when the file ends first. Grows with what is read, so
// a length that lies costs no more memory than the file holds.
std::vector<uint8_t> readBytes(library::ByteSource& source, uint64_t offset, uint64_t length);

// A whole picture file's bytes (at most what a library entry holds), or false with `error` saying
// why.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// The stored name as text: up to its NUL, other bytes than printable ASCII as \xNN.
std::string printableName(const library::LibraryEntryHeader& header);

}  // namespace restool
