/*
 * Reads the end of the file twice: first the 8-byte length field, then the block together with
 * that field. The field is cut off again before ParseBlock splits the rest into entries. A failed
 * read and a file without a usable block give different results, each with its reason in problem.
 */
#include "tools/make_launcher/block_file.h"

#include "tools/make_launcher/block_format.h"
#include "tools/make_launcher/file_reading.h"

namespace make_launcher {

BlockReadResult ReadBlockOfFile(const NativeString& path,
                                std::vector<Entry>* entries,
                                std::string* problem) {
  std::string tail;
  std::int64_t file_size = 0;
  if (!ReadFileTail(path, kLengthFieldSize, &tail, &file_size, problem)) {
    return BlockReadResult::kUnreadable;
  }
  if (tail.size() < kLengthFieldSize) {
    *problem = "it is " + std::to_string(tail.size()) +
               " bytes long, too short to end in the 8-byte length field";
    return BlockReadResult::kNoValidBlock;
  }
  const std::uint64_t length = DecodeLengthField(tail.data());
  // Needs the size check above: for a file under 8 bytes this unsigned subtraction would wrap.
  const std::uint64_t room =
      static_cast<std::uint64_t>(file_size) - kLengthFieldSize;
  if (length == 0) {
    *problem = "its length field is 0 (nothing appended)";
    return BlockReadResult::kNoValidBlock;
  }
  if (length > room) {
    *problem = "its length field says " + std::to_string(length) +
               " bytes, but only " + std::to_string(room) + " bytes precede it";
    return BlockReadResult::kNoValidBlock;
  }
  // As length is at most room, adding the field size cannot overflow.
  if (!ReadFileTail(path, length + kLengthFieldSize, &tail, &file_size,
                    problem)) {
    return BlockReadResult::kUnreadable;
  }
  if (tail.size() != length + kLengthFieldSize) {
    *problem = "it changed while it was read";
    return BlockReadResult::kUnreadable;
  }
  tail.resize(tail.size() - kLengthFieldSize);
  // On failure, entries may already hold those parsed before the bad one.
  if (!ParseBlock(tail, entries, problem)) {
    return BlockReadResult::kNoValidBlock;
  }
  return BlockReadResult::kValid;
}

}  // namespace make_launcher
