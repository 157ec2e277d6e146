// The run's trace: with DOVEX_LAUNCHER_DEBUG set to a value other than
// "0", "false" or "off" (any letter case), the launcher writes what it
// does, one line per event, each starting "LAUNCHER DEBUG: ", its values
// escaped as the error lines' are: to standard error, or, when the value is
// an absolute path, appended to that file as UTF-8 together with the run's
// error lines, each line naming the run's process id (one locked write per
// line, so that runs sharing the file append whole lines). Without the
// variable a hook is a call that tests one pointer (a runfiles lookup tests
// it in place): nothing is formatted or allocated. The work is done out of
// line, so that the hooks stay small.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "launcher/message_format.h"
#include "util/text_string.h"

namespace mivra::launcher {

class RunfilesManifest;

// Where the lines go (each ends in "\n"); null while the trace is off.
using TraceSink = void (*)(const dovex_util::WideString& line);
extern TraceSink trace_sink;

inline bool TraceOn() { return trace_sink != nullptr; }

// Where a "LAUNCHER ERROR: " line goes besides standard error: the trace
// file while the trace goes to one, else null.
extern TraceSink error_line_copy;

// Whether a value of DOVEX_LAUNCHER_DEBUG means no trace: "0", "false" and
// "off" in any letter case (an empty value counts as unset).
bool IsTraceOffValue(const dovex_util::WideString& value);

// A line (ending in "\n") as the trace file holds it: "[process_id] ",
// the line in UTF-8, CR LF. A message of two lines (a failed start and its
// reason) is written in one piece, behind one tag.
dovex_util::ByteString TraceFileText(std::uint32_t process_id,
                                     const dovex_util::WideString& line);

namespace trace_detail {

// Each argument travels as one word, and the kinds (MessageArg::Kind) of
// all of them as one number (three bits each), so that a hook is a plain
// call.
template <typename T>
constexpr unsigned kKind =
    std::is_integral_v<T>                       ? MessageArg::kNumber
    : std::is_same_v<T, dovex_util::WideString> ? MessageArg::kWideString
    : std::is_same_v<T, dovex_util::ByteString> ? MessageArg::kNarrowString
    : std::is_convertible_v<T, const wchar_t*>  ? MessageArg::kWideText
    : std::is_convertible_v<T, const char*>     ? MessageArg::kNarrowText
                                                : 7;

template <typename... Args>
constexpr unsigned Kinds() {
  unsigned kinds = 0;
  unsigned shift = 0;
  ((kinds |= kKind<std::decay_t<Args>> << shift, shift += 3), ...);
  return kinds;
}

inline std::uint64_t Word(const wchar_t* text) {
  return reinterpret_cast<std::uintptr_t>(text);
}
inline std::uint64_t Word(const char* text) {
  return reinterpret_cast<std::uintptr_t>(text);
}
inline std::uint64_t Word(const dovex_util::WideString& text) {
  return reinterpret_cast<std::uintptr_t>(&text);
}
inline std::uint64_t Word(const dovex_util::ByteString& text) {
  return reinterpret_cast<std::uintptr_t>(&text);
}
inline std::uint64_t Word(std::int64_t number) {
  return static_cast<std::uint64_t>(number);
}

// The line: the prefix, the message formatted as the launcher's messages
// are ("%s" and "%hs" take the next argument), "\n"; nothing while the
// trace is off.
[[gnu::noinline]] void TraceWords(const char* format, unsigned kinds,
                                  std::uint64_t a, std::uint64_t b,
                                  std::uint64_t c);
// The same for up to two arguments: all in registers, none on the stack.
[[gnu::noinline]] void TraceWords(const char* format, unsigned kinds,
                                  std::uint64_t a = 0, std::uint64_t b = 0);

}  // namespace trace_detail

// A line of the trace, when it is on. The arguments: wide or narrow C
// strings, WideString, ByteString, integers; at most three.
template <typename... Args>
void Trace(const char* format, const Args&... args) {
  static_assert(sizeof...(Args) <= 3, "at most three arguments");
  static_assert(((trace_detail::kKind<std::decay_t<Args>> != 7) && ...),
                "an argument of a kind the trace cannot show");
  trace_detail::TraceWords(format, trace_detail::Kinds<Args...>(),
                           trace_detail::Word(args)...);
}

// Reads the variable (the one environment read the trace makes) and, when
// it is set, starts the trace with the launcher's path and arguments. A
// file that cannot be opened gives one "LAUNCHER ERROR: " line; the run
// goes on untraced.
void StartTrace(int argc, wchar_t** argv);

// A launch-info entry: the key [key, key_end), the value as decoded from
// its value_size bytes, and whether it was read as Latin-1.
void TraceLaunchEntry(const char* key, const char* key_end,
                      const dovex_util::WideString& value,
                      std::size_t value_size);
// A runfiles candidate (what: the variable or file that named it) and its
// outcome: "used" when taken, else whether it is a folder or missing.
// Returns used.
[[gnu::noinline]] bool TraceCandidate(const wchar_t* what,
                                      const dovex_util::WideString& path,
                                      bool used);
// A lookup: the key as asked (workspace: null without it) and what was
// found, the text from found_at on. Called only while the trace is on.
void TraceLookup(const dovex_util::WideString* workspace,
                 const dovex_util::WideString& path,
                 const dovex_util::WideString& out, std::size_t found_at);
// After a failed lookup: the MANIFEST's keys nearest to key (reads every
// line once). Kept out of line: inlined into AppendRlocation it costs code.
[[gnu::noinline]] void TraceNearestKeys(const RunfilesManifest& manifest,
                                        const dovex_util::WideString& key);
// A classpath jar and its number of Class-Path entries. Kept out of line:
// inlined into CreateClasspathJar it costs code.
[[gnu::noinline]] void TraceClasspathJar(
    const dovex_util::WideString& jar, const dovex_util::WideString& classpath);

// The clock's count (QueryPerformanceCounter); 0 while the trace is off.
[[gnu::noinline]] std::int64_t TraceClock();
// After the child ended: its process id, exit status, and the times in
// milliseconds from StartTrace to its start (started, from TraceClock) and
// to now.
void TraceChildEnd(std::uint32_t process_id, std::uint32_t status,
                   std::int64_t started);

}  // namespace mivra::launcher
