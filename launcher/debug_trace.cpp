// The trace's lines: formatted only while a sink is set, so that a run
// without the trace never formats one. Pure text logic: no Windows header
// (the sink and the variable: debug_trace_windows.cpp).
#include "launcher/debug_trace.h"

#include "launcher/nearest_keys.h"
#include "launcher/runfiles_manifest.h"
#include "util/number_text.h"
#include "util/path_windows.h"
#include "util/text_conversion.h"

namespace mivra::launcher {

TraceSink trace_sink = nullptr;
TraceSink error_line_copy = nullptr;

bool IsTraceOffValue(const dovex_util::WideString& value) {
  // The value's letters in lower case, as one number: its first character
  // in the lowest byte.
  if (value.size() > 5) return false;
  std::uint64_t word = 0;
  for (std::size_t at = value.size(); at-- > 0;) {
    const wchar_t c = value[at];
    if (c > 0x7F) return false;
    word = word << 8 | (c >= L'A' && c <= L'Z' ? c + 32 : c);
  }
  // "0", "off", "false".
  return word == '0' || word == 0x66666F || word == 0x65736C6166;
}

dovex_util::ByteString TraceFileText(std::uint32_t process_id,
                                     const dovex_util::WideString& line) {
  dovex_util::ByteString text = "[";
  text += dovex_util::UnsignedDecimal(process_id);
  text += "] ";
  text += dovex_util::WideToUtf8(line.data(), line.size() - 1);
  text += "\r\n";
  return text;
}

namespace trace_detail {

namespace {

// The words no argument filled are null wide texts, shown as empty.
[[gnu::noinline]] MessageArg ArgOf(unsigned kinds, const std::uint64_t* word) {
  const auto kind = static_cast<MessageArg::Kind>(kinds & 7);
  return MessageArg(kind, kind == MessageArg::kNumber
                              ? static_cast<const void*>(word)
                              : reinterpret_cast<const void*>(*word));
}

}  // namespace

void TraceWords(const char* format, unsigned kinds, std::uint64_t a,
                std::uint64_t b, std::uint64_t c) {
  if (!TraceOn()) return;
  dovex_util::WideString line;
  dovex_util::AppendAscii("LAUNCHER DEBUG: ", &line);
  line += FormatLauncherMessage(
      format, {ArgOf(kinds, &a), ArgOf(kinds >> 3, &b), ArgOf(kinds >> 6, &c)},
      true);
  line += L'\n';
  trace_sink(line);
}

void TraceWords(const char* format, unsigned kinds, std::uint64_t a,
                std::uint64_t b) {
  TraceWords(format, kinds, a, b, 0);
}

}  // namespace trace_detail

void TraceLaunchEntry(const char* key, const char* key_end,
                      const dovex_util::WideString& value,
                      std::size_t value_size) {
  if (!TraceOn()) return;
  // UTF-8 reads a character above U+007F from two bytes or more, Latin-1
  // from one.
  bool latin1 = false;
  if (value.size() == value_size) {
    for (const wchar_t c : value) latin1 |= c > 0x7F;
  }
  Trace("info %hs=%s%hs", dovex_util::ByteString(key, key_end), value,
        latin1 ? " (Latin-1)" : "");
}

void TraceLookup(const dovex_util::WideString* workspace,
                 const dovex_util::WideString& path,
                 const dovex_util::WideString& out, std::size_t found_at) {
  const wchar_t* found = out.c_str() + found_at;
  if (workspace != nullptr && !dovex_util::HasWindowsRoot(path)) {
    Trace("Rlocation %s/%s -> %s", *workspace, path, found);
  } else {
    Trace("Rlocation %s -> %s", path, found);
  }
}

void TraceNearestKeys(const RunfilesManifest& manifest,
                      const dovex_util::WideString& key) {
  if (!TraceOn()) return;
  const dovex_util::WideString paths = manifest.RunfilesPaths();
  NearestKeys nearest(key);
  for (const wchar_t* at = paths.begin(); at != paths.end();) {
    const std::wstring_view path(at);  // up to its NUL
    nearest.Offer(path);
    at += path.size() + 1;
  }
  if (nearest.size() == 0) Trace("no key near %s", key);
  // Each suggestion is a path of the text above, ended by its NUL.
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    Trace("nearest key %s", nearest[i].data());
  }
}

void TraceClasspathJar(const dovex_util::WideString& jar,
                       const dovex_util::WideString& classpath) {
  if (!TraceOn()) return;
  // The pieces between ';', as the Class-Path lists them.
  std::int64_t entries = !classpath.empty() && classpath.back() != L';';
  for (const wchar_t c : classpath) entries += c == L';';
  Trace("classpath jar %s, %s entries", jar, entries);
}

}  // namespace mivra::launcher
