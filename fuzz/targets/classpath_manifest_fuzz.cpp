// The classpath jar's manifest: the Class-Path text of a classpath
// (launcher/java/class_path_text) and its manifest lines
// (launcher/java/classpath_manifest). The input is: the jar's folder (up
// to the first NUL, made into a normalised drive path), then the
// ';'-separated classpath. Folders are the paths whose last component has
// no '.' (tests/support/host/host_system.h); junctions are only recorded. The
// current folder is c:\work.
// - every non-empty classpath piece gives one token, in order; a token is
//   ASCII with no space, and percent-decodes to the entry's UTF-8 with '/'
//   for '\';
// - a relative entry is taken below the current folder; every entry,
//   resolved against the jar's folder, names the normalised entry, or on
//   another drive the entry's name inside the junction made for its folder
//   (the jar's folder and the junction folder may come with the "\\?\"
//   prefix, which makes no difference). A prefixed entry whose plain form
//   holds a '/' names no file ('/' is no separator there, and no name holds
//   one): where its token leads is not checked;
// - a folder's token ends in '/', a file's does not; with no entry the
//   text is "Class-Path: ";
// - junctions are numbered from 0 in order of first use, one per folder;
// - an entry that cannot be normalised ends the run with the two messages;
//   one whose text would hold a lone surrogate ends it with its own
//   message, and no token holds the UTF-8 of U+FFFD in its place;
// - HasLoneSurrogate agrees with the UTF-16 to UTF-8 conversion;
// - the manifest starts with "Manifest-Version: 1.0", no line is longer
//   than 72 bytes, none is cut inside a character, every line ends with
//   CR LF, and unfolding the lines gives the Class-Path text back (also for
//   any text without line breaks, not only a Class-Path text).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/path_model.h"
#include "launcher/java/class_path_text.h"
#include "launcher/java/classpath_manifest.h"
#include "launcher/java/path_names.h"
#include "launcher/java/text_split.h"
#include "launcher/path_text.h"
#include "tests/support/host/host_system.h"
#include "util/path_windows.h"
#include "util/text_conversion.h"
#include "util/utf8_text.h"

namespace {

using fuzz_check::Show;

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c += L'a' - L'A';
  }
  return text;
}

// "\\?\d:\a.jar" names the file "d:\a.jar" does; other prefixed paths
// stay as they are.
std::wstring PlainForm(const std::wstring& path) {
  if (dovex_util::HasNamespacePrefix(path) && path.size() >= 6 &&
      path[5] == L':' &&
      ((path[4] | 0x20) >= L'a' && (path[4] | 0x20) <= L'z')) {
    return path.substr(4);
  }
  return path;
}

// The jar's folder as the launcher computes it: normalised, lower case; a
// folder in folders (no component has a '.').
std::wstring JarFolderFrom(const std::wstring& text) {
  std::wstring folder = L"c:\\";
  if (!text.empty() && (text[0] | 0x20) >= L'a' && (text[0] | 0x20) <= L'z') {
    folder[0] = static_cast<wchar_t>(text[0] | 0x20);
  }
  std::wstring rest = text.size() > 1 ? text.substr(1) : std::wstring();
  for (wchar_t& c : rest) {
    if (c == L'/' || c == L':' || c == L';' || c == L'.') c = L'_';
  }
  return Lower(dovex_util::NormalizeWindowsPath(folder + rest));
}

bool PercentDecode(const std::wstring& token, std::string* bytes) {
  const auto hex = [](wchar_t c) -> int {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
  };
  bytes->clear();
  for (std::size_t i = 0; i < token.size(); ++i) {
    const wchar_t c = token[i];
    if (c <= 0x20 || c >= 0x7F || c == L'#' || c == L'?' || c == L'\\') {
      return false;
    }
    if (c != L'%') {
      *bytes += static_cast<char>(c);
      continue;
    }
    if (i + 2 >= token.size() || hex(token[i + 1]) < 0 ||
        hex(token[i + 2]) < 0) {
      return false;
    }
    *bytes += static_cast<char>(hex(token[i + 1]) * 16 + hex(token[i + 2]));
    i += 2;
  }
  return true;
}

// The classpath's non-empty pieces.
std::vector<std::wstring> Entries(const std::wstring& classpath) {
  std::vector<std::wstring> entries;
  for (const dovex_util::WideString& piece :
       mivra::launcher::SplitAtSeparator(classpath, L';')) {
    if (!piece.empty()) entries.emplace_back(piece);
  }
  return entries;
}

// The path the launcher takes an entry for: below the current folder when
// it is relative ("d:x" is left as it is, to be refused).
std::wstring TakenPath(const std::wstring& entry) {
  if (dovex_util::HasWindowsRoot(entry) ||
      (entry.size() >= 2 && entry[1] == L':')) {
    return entry;
  }
  return L"c:\\work\\" + entry;
}

bool HasLoneSurrogateModel(const std::wstring& text) {
  dovex_util::ByteString utf8;
  return !dovex_util::AppendUtf16AsUtf8(text.data(), text.size(), &utf8,
                                        nullptr);
}

std::string ManifestFormBytes(std::wstring entry) {
  for (wchar_t& c : entry) {
    if (c == L'\\') c = L'/';
  }
  return dovex_util::WideToUtf8(entry);
}

void CheckEntryForm(const std::wstring& entry) {
  FUZZ_EXPECT(
      mivra::launcher::HasLoneSurrogate(entry) == HasLoneSurrogateModel(entry),
      "a lone surrogate is found exactly when UTF-8 cannot carry it",
      Show(entry));
  const std::wstring form = mivra::launcher::ClassPathEntryManifestForm(entry);
  std::string decoded;
  FUZZ_EXPECT(
      PercentDecode(form, &decoded) && decoded == ManifestFormBytes(entry),
      "an entry's form is plain ASCII and decodes to the entry",
      Show(entry) + " -> " + Show(form));
}

void CheckManifestLines(const std::wstring& class_path_text) {
  const std::string bytes =
      mivra::launcher::ClassPathManifestBytes(class_path_text);
  const std::string header = "Manifest-Version: 1.0\r\n";
  FUZZ_EXPECT(bytes.compare(0, header.size(), header) == 0,
              "the manifest starts with its version line", Show(bytes));
  std::string unfolded;
  std::size_t start = header.size();
  bool first = true;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    FUZZ_EXPECT(end != std::string::npos, "every line ends with CR LF",
                Show(bytes));
    const std::string line = bytes.substr(start, end - start);
    FUZZ_EXPECT(line.size() <= 72, "no line is longer than 72 bytes",
                Show(line));
    std::string piece = line;
    if (!first) {
      FUZZ_EXPECT(!line.empty() && line[0] == ' ',
                  "a continuation starts with a "
                  "space",
                  Show(bytes));
      piece = line.substr(1);
    }
    FUZZ_EXPECT(!piece.empty() && (piece[0] & 0xC0) != 0x80,
                "no line starts inside a character", Show(bytes));
    unfolded += piece;
    first = false;
    start = end + 2;
  }
  FUZZ_EXPECT(unfolded == dovex_util::WideToUtf8(class_path_text),
              "the lines unfold to the Class-Path text", Show(bytes));
}

// UTF-8 bytes as code units of the same values: separators and dots stay
// what they are, so paths can be compared in that form.
std::wstring BytesAsUnits(const std::string& bytes) {
  std::wstring units;
  for (const char c : bytes) units += static_cast<wchar_t>(c & 0xFF);
  return units;
}

// The path a decoded token names, resolved against the jar's folder (a
// folder's trailing '/' makes no difference), in UTF-8 units.
std::wstring ResolveToken(const std::wstring& jar_folder,
                          const std::string& decoded) {
  const std::wstring relative = BytesAsUnits(decoded);
  const std::wstring folder = BytesAsUnits(dovex_util::WideToUtf8(jar_folder));
  return fuzz_model::ResolveRelative(folder, relative);
}

// The jar's folder and the junction folder are given as they are, or
// sometimes with the namespace prefix (as for a launcher started by its
// prefixed path), which must make no difference.
void CheckClassPathText(const std::wstring& jar_folder, bool prefixed,
                        bool junctions_prefixed,
                        const std::wstring& classpath) {
  const std::wstring junction_folder =
      std::wstring(junctions_prefixed ? L"\\\\?\\" : L"") +
      std::wstring(
          dovex_util::NormalizeWindowsPath(jar_folder + L"\\tool.exe.j"));
  host_stand_in::Reset(L"c:\\work");
  const std::vector<std::wstring> entries = Entries(classpath);
  std::wstring text;
  try {
    text = mivra::launcher::ClassPathTextFor(
        classpath, prefixed ? L"\\\\?\\" + jar_folder : jar_folder,
        junction_folder);
  } catch (const host_stand_in::LauncherFatal& fatal) {
    // Only an entry that cannot be normalised, or whose plain form
    // ("\\?\c:x" gives "c:x") has no root to relate to the jar's folder,
    // may end the run, with the reason and then the fatal line; or one
    // with a lone surrogate, with a message of its own.
    bool has_bad_entry = false;
    bool has_lone_surrogate = false;
    for (const std::wstring& entry : entries) {
      dovex_util::WideString converted;
      if (!dovex_util::AsWindowsPath(TakenPath(entry), &converted, nullptr) ||
          !dovex_util::HasWindowsRoot(PlainForm(converted))) {
        has_bad_entry = true;
      }
      if (HasLoneSurrogateModel(entry)) has_lone_surrogate = true;
    }
    const auto& errors = host_stand_in::LauncherErrors();
    const std::wstring surrogate_start =
        L"CreateClasspathJar failed: the classpath entry ";
    const std::wstring surrogate_end =
        L" holds a lone surrogate, which a jar's Class-Path cannot name";
    if (has_lone_surrogate && errors.size() == 1 &&
        errors[0] == fatal.message &&
        fatal.message.compare(0, surrogate_start.size(), surrogate_start) ==
            0) {
      const std::wstring named = fatal.message.substr(
          surrogate_start.size(),
          fatal.message.size() - surrogate_start.size() - surrogate_end.size());
      FUZZ_EXPECT(HasLoneSurrogateModel(named) &&
                      fatal.message == surrogate_start + named + surrogate_end,
                  "the lone surrogate's report names an entry that holds one",
                  Show(fatal.message));
      return;
    }
    FUZZ_EXPECT(has_bad_entry && errors.size() == 2 &&
                    (errors[0].compare(0, 20, L"Failed to normalize ") == 0 ||
                     errors[0].compare(
                         0, 30, L"Cannot calculate relative path") == 0) &&
                    errors[1] == fatal.message &&
                    fatal.message == L"CreateClasspathJar failed",
                "only an entry that cannot be normalised or related is fatal",
                Show(classpath) + "\n" + Show(fatal.message));
    return;
  }
  FUZZ_EXPECT(text.compare(0, 11, L"Class-Path:") == 0,
              "the text starts with \"Class-Path:\"", Show(text));
  // Without entries the header keeps one blank: the jar tool refuses a
  // header with nothing after its colon.
  if (entries.empty()) {
    FUZZ_EXPECT(text == L"Class-Path: ", "no entry gives \"Class-Path: \"",
                Show(classpath) + " -> " + Show(text));
    CheckManifestLines(text);
    return;
  }
  std::vector<std::wstring> tokens;
  for (std::size_t at = 11; at < text.size();) {
    FUZZ_EXPECT(text[at] == L' ', "one space before each token", Show(text));
    std::size_t end = text.find(L' ', at + 1);
    if (end == std::wstring::npos) end = text.size();
    tokens.push_back(text.substr(at + 1, end - at - 1));
    at = end;
  }
  FUZZ_EXPECT(tokens.size() == entries.size(),
              "one token per non-empty classpath entry",
              Show(classpath) + " -> " + Show(text));

  std::map<std::wstring, std::wstring> junction_of_target;
  const auto& junctions = host_stand_in::JunctionRequests();
  for (std::size_t i = 0; i < junctions.size(); ++i) {
    FUZZ_EXPECT(junctions[i].junction_path ==
                    junction_folder + L"\\" + std::to_wstring(i),
                "junctions are numbered from 0",
                Show(junctions[i].junction_path));
    FUZZ_EXPECT(junction_of_target
                    .emplace(junctions[i].target, junctions[i].junction_path)
                    .second,
                "one junction per folder", Show(junctions[i].target));
    const std::wstring target = PlainForm(junctions[i].target);
    FUZZ_EXPECT(!(target.size() == 2 && target[1] == L':'),
                "a junction target is never a bare drive", Show(target));
  }

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::wstring& entry = entries[i];
    std::string decoded;
    FUZZ_EXPECT(PercentDecode(tokens[i], &decoded),
                "a token is plain ASCII and percent-decodes", Show(tokens[i]));
    FUZZ_EXPECT(!tokens[i].empty(), "an entry never gives an empty token",
                Show(entry) + " in " + Show(jar_folder));
    if (entry.find(L'\xFFFD') == std::wstring::npos) {
      FUZZ_EXPECT(decoded.find("\xEF\xBF\xBD") == std::string::npos,
                  "no lone surrogate is written as U+FFFD",
                  Show(entry) + " -> " + Show(tokens[i]));
    }
    dovex_util::WideString normal;
    FUZZ_EXPECT(
        mivra::launcher::NormalizeAndLowercase(TakenPath(entry), &normal),
        "an entry that was taken normalises", Show(entry));
    const bool folder = host_stand_in::NamesDirectory(normal);
    FUZZ_EXPECT((decoded.back() == '/') == folder,
                "a folder's token ends in '/', a file's does not",
                Show(entry) + " -> " + Show(tokens[i]));
    const bool names_no_file =
        dovex_util::HasNamespacePrefix(normal) &&
        PlainForm(normal).find(L'/') != std::wstring::npos;
    normal = PlainForm(normal);
    std::wstring expected = normal;
    if (normal[0] != jar_folder[0]) {
      std::wstring target = mivra::launcher::PathDirName(normal);
      if (target.size() == 2) target += L'\\';
      const auto junction = junction_of_target.find(target);
      FUZZ_EXPECT(junction != junction_of_target.end(),
                  "an entry on another drive has a junction for its folder",
                  Show(entry) + " in " + Show(jar_folder));
      expected = PlainForm(junction->second) + L"\\" +
                 mivra::launcher::PathBaseName(normal);
    }
    if (names_no_file) continue;
    FUZZ_EXPECT(
        ResolveToken(jar_folder, decoded) ==
            fuzz_model::ResolveRelative(
                BytesAsUnits(dovex_util::WideToUtf8(expected)), L""),
        "an entry's token leads to it from the jar's folder",
        Show(entry) + " -> " + Show(tokens[i]) + " in " + Show(jar_folder));
  }
  CheckManifestLines(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::wstring input = fuzz_check::CodeUnits(data, size);
  const std::size_t nul = input.find(L'\0');
  const std::wstring jar_folder = JarFolderFrom(input.substr(0, nul));
  // A launch-info value holds no NUL.
  std::wstring classpath;
  if (nul != std::wstring::npos) {
    for (std::size_t i = nul + 1; i < input.size(); ++i) {
      if (input[i] != L'\0') classpath += input[i];
    }
  }
  for (const std::wstring& entry : Entries(classpath)) CheckEntryForm(entry);
  CheckClassPathText(jar_folder, size % 4 == 3, size % 8 >= 5, classpath);
  if (classpath.find_first_of(L"\r\n") == std::wstring::npos) {
    CheckManifestLines(classpath);
  }
  return 0;
}
