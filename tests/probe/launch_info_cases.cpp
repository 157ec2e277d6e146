// The launch-info reader with scripted file calls: each failure that a real
// file cannot be made to show (a failed size query or read, a short read, a
// block over 4 GiB, a failed allocation).
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "launcher/launch_info_file_calls.h"
#include "tests/probe/probe.h"

namespace {

using mivra::launcher::LaunchInfoFileCalls;

// A file of `size` bytes that ends in `tail`; the bytes before the tail
// read as zero.
struct ScriptedFile {
  std::int64_t size = 0;
  std::string tail;
  std::int64_t position = 0;
  int reads = 0;
  std::wstring failure;  // which call fails, see below
};
ScriptedFile g_file;

BOOL WINAPI ScriptedSize(HANDLE, PLARGE_INTEGER size) {
  if (g_file.failure == L"size") {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  size->QuadPart = g_file.size;
  return TRUE;
}

BOOL WINAPI ScriptedSeek(HANDLE, LARGE_INTEGER distance, PLARGE_INTEGER,
                         DWORD method) {
  if (method != FILE_BEGIN) return FALSE;
  g_file.position = distance.QuadPart;
  return TRUE;
}

BOOL WINAPI ScriptedRead(HANDLE, LPVOID buffer, DWORD size, LPDWORD done,
                         LPOVERLAPPED) {
  ++g_file.reads;
  const bool length_read = g_file.reads == 1;
  if ((length_read && g_file.failure == L"length_read") ||
      (!length_read && g_file.failure == L"block_read")) {
    SetLastError(ERROR_CRC);
    return FALSE;
  }
  DWORD count = size;
  if ((length_read && g_file.failure == L"length_short") ||
      (!length_read && g_file.failure == L"block_short")) {
    count = size / 2;
  }
  const std::int64_t tail_start =
      g_file.size - static_cast<std::int64_t>(g_file.tail.size());
  char* out = static_cast<char*>(buffer);
  for (DWORD i = 0; i < count; ++i) {
    const std::int64_t at = g_file.position + i - tail_start;
    out[i] = at >= 0 ? g_file.tail[static_cast<std::size_t>(at)] : '\0';
  }
  *done = count;
  return TRUE;
}

void* NoMemory(std::size_t) { return nullptr; }

std::string Le64(std::uint64_t value) {
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

}  // namespace

// launch_info_scripted FAILURE PATH: loads the launch info of PATH (a real
// file, which is opened) through scripted calls. FAILURE: "none", "size",
// "length_read", "length_short", "too_large", "allocation", "block_read",
// "block_short". Status 0: loaded (and binary_type is Python), 1: refused,
// 2: loaded with the wrong entries.
PROBE_CASE(launch_info_scripted) {
  g_file.failure = argv[0];
  const std::string block = std::string("binary_type=Python") + '\0';
  g_file.tail = block + Le64(block.size());
  g_file.size = 100 + static_cast<std::int64_t>(g_file.tail.size());
  LaunchInfoFileCalls calls = mivra::launcher::RealLaunchInfoFileCalls();
  calls.get_file_size = ScriptedSize;
  calls.set_file_pointer = ScriptedSeek;
  calls.read_file = ScriptedRead;
  if (g_file.failure == L"too_large") {
    // 4 GiB and one byte of block in a file larger still.
    const std::uint64_t length = 0x100000001ull;
    g_file.tail = Le64(length);
    g_file.size = static_cast<std::int64_t>(length) + 100 + 8;
  }
  if (g_file.failure == L"allocation") calls.allocate = NoMemory;
  mivra::launcher::LaunchInfo table;
  if (!mivra::launcher::LoadLaunchInfoUsing(calls, argv[1], table)) return 1;
  const dovex_util::WideString* type = table.Find("binary_type");
  return table.Size() == 1 && type != nullptr && *type == L"Python" ? 0 : 2;
}
