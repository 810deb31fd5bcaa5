/*
 * Test helpers that write a named file into the temporary folder, read a file back whole, and make
 * reproducible pseudo-random bytes from a seed.
 */
#include "temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace selvane::smtp::testing {

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream is checked after the write, so a failed open and a failed write both throw, naming
  // the file.
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file.string();
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  // Each byte is the low eight bits of one generator output, so the same seed always gives the
  // same bytes.
  for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
  return bytes;
}

}  // namespace selvane::smtp::testing
