// The MANIFEST reader (launcher/runfiles_manifest) against a model that
// reads the whole file at once: lines end at LF (a CR before it is not part
// of the line), a line needs a blank and no NUL, the first bad line ends
// the reading, and each line reads as UTF-8 when it is well-formed, else as
// Latin-1. The input is: a few bytes that choose how the file is handed
// over (piece sizes, Feed or Space/Commit, Reserve or not, the lookups
// before the listing or only after it, or the launcher's way: Space/Commit
// with the checked lines dropped after each piece and the keys wanted
// beforehand), then the file.
// - the outcome (success, the bad line and its text, the line count) is
//   the model's, however the file is split into pieces;
// - NextEntry lists the model's lines in order, RunfilesPaths their paths;
// - Find and AppendRealPath (with the key in two parts, appended to text
//   already there) give the first line of each runfiles path, and nothing
//   for a path that no line has;
// - the bad line's number is the model's;
// - read the launcher's way, the wanted keys find what the model finds, a
//   key not wanted is not found, and nothing is listed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "launcher/runfiles_manifest.h"
#include "util/utf8_text.h"

namespace {

using fuzz_check::Show;

struct Line {
  std::wstring runfiles_path;
  std::wstring real_path;
};

struct Model {
  bool ok = true;
  std::string bad_line;
  std::vector<Line> lines;
};

Model ReadWhole(const std::string& file) {
  Model model;
  std::size_t begin = 0;
  while (begin < file.size()) {
    std::size_t end = file.find('\n', begin);
    const std::size_t next = end == std::string::npos ? file.size() : end + 1;
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    begin = next;
    if (line.find(' ') == std::string::npos ||
        line.find('\0') != std::string::npos) {
      model.ok = false;
      model.bad_line = line;
      return model;
    }
    const std::wstring text = dovex_util::Utf8OrLatin1ToWide(line);
    const std::size_t blank = text.find(L' ');
    model.lines.push_back({text.substr(0, blank), text.substr(blank + 1)});
  }
  return model;
}

struct Handing {
  std::vector<std::size_t> piece_sizes;  // used in turn, over and over
  // 0: Feed, 1: Space/Commit, 2: Reserve, then Feed, 3: Space/Commit
  // dropping the checked lines (the keys wanted before)
  int mode = 0;
  // The lookups before the listing (the first Find builds the index on a
  // fresh reader) or after it.
  bool find_first = false;
};

// Hands the file over as chosen; returns Finish()'s result.
bool Read(const std::string& file, const Handing& handing,
          mivra::launcher::RunfilesManifest* manifest) {
  if (handing.mode == 2) manifest->Reserve(file.size());
  if (handing.mode == 1) manifest->KeepText();
  bool ok = true;
  std::size_t at = 0;
  for (std::size_t turn = 0; at < file.size(); ++turn) {
    const std::size_t wanted =
        handing.piece_sizes[turn % handing.piece_sizes.size()];
    std::size_t size = std::min(wanted, file.size() - at);
    bool fed;
    if (handing.mode == 1 || handing.mode == 3) {
      std::size_t room = 0;
      char* space = manifest->Space(size, &room);
      FUZZ_EXPECT(room >= 1 && room <= (size == 0 ? 1 : size),
                  "Space gives room for 1 to the wanted bytes");
      size = std::min(room, file.size() - at);
      std::copy(file.data() + at, file.data() + at + size, space);
      fed = manifest->Commit(size);
      if (handing.mode == 3) manifest->DropChecked();
    } else {
      fed = manifest->Feed(file.data() + at, size);
    }
    at += size;
    if (!fed) ok = false;
    FUZZ_EXPECT(ok || !fed, "after a bad line nothing is taken any more");
  }
  const bool finished = manifest->Finish();
  FUZZ_EXPECT(ok || !finished, "a failed reading stays failed");
  return finished;
}

void CheckListing(const Model& model,
                  const mivra::launcher::RunfilesManifest& manifest,
                  const std::string& shown) {
  std::size_t cursor = 0;
  dovex_util::WideString runfiles_path;
  dovex_util::WideString real_path;
  for (const Line& line : model.lines) {
    FUZZ_EXPECT(manifest.NextEntry(&cursor, &runfiles_path, &real_path) &&
                    runfiles_path == line.runfiles_path &&
                    real_path == line.real_path,
                "NextEntry lists the lines in order", shown);
  }
  FUZZ_EXPECT(!manifest.NextEntry(&cursor, &runfiles_path, &real_path),
              "NextEntry ends after the last line", shown);
  std::wstring paths;
  for (const Line& line : model.lines) {
    paths += std::wstring(line.runfiles_path) + L'\0';
  }
  FUZZ_EXPECT(std::wstring(manifest.RunfilesPaths()) == paths,
              "RunfilesPaths lists the lines' paths in order", shown);
}

void CheckFinds(const Model& model,
                const mivra::launcher::RunfilesManifest& manifest,
                const std::string& shown) {
  std::map<std::wstring, std::wstring> first;
  for (const Line& line : model.lines) {
    first.emplace(line.runfiles_path, line.real_path);
  }
  for (const auto& entry : first) {
    dovex_util::WideString found = L"stale";
    FUZZ_EXPECT(manifest.Find(entry.first, &found) && found == entry.second,
                "Find gives the first line's real path",
                shown + "\nkey " + Show(entry.first));
    const std::wstring& key = entry.first;
    const std::wstring_view whole(key);
    const std::size_t cut = key.size() / 2;
    dovex_util::WideString appended = L"kept:";
    FUZZ_EXPECT(manifest.AppendRealPath(
                    {whole.substr(0, cut), whole.substr(cut)}, &appended) &&
                    appended == L"kept:" + entry.second,
                "AppendRealPath appends the real path for the key in parts",
                shown + "\nkey " + Show(key));
    // A key that no line has: one unit more.
    const std::wstring longer = key + L'\u00E9';
    if (first.count(longer) == 0) {
      dovex_util::WideString none = L"kept";
      FUZZ_EXPECT(!manifest.AppendRealPath({longer}, &none) && none == L"kept",
                  "a path that no line has is not found",
                  shown + "\nkey " + Show(longer));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::size_t count = 1 + data[0] % 4;
  if (size < 1 + count + 1) return 0;
  Handing handing;
  for (std::size_t i = 0; i < count; ++i) {
    handing.piece_sizes.push_back(data[1 + i] % 70);
  }
  if (handing.piece_sizes == std::vector<std::size_t>(count, 0)) {
    handing.piece_sizes.push_back(1);
  }
  handing.mode = data[1 + count] % 4;
  handing.find_first = data[1 + count] / 4 % 2 != 0;
  const std::string file(reinterpret_cast<const char*>(data) + 2 + count,
                         size - 2 - count);
  const std::string shown = Show(file);

  const Model model = ReadWhole(file);
  mivra::launcher::RunfilesManifest manifest;
  if (handing.mode == 3) {
    // Every runfiles path of the model, and one that no line has.
    for (const Line& line : model.lines) {
      manifest.Want({line.runfiles_path});
      manifest.Want({line.runfiles_path + L'\u00E9'});
    }
  }
  const bool ok = Read(file, handing, &manifest);
  FUZZ_EXPECT(ok == model.ok, "the reading succeeds as the model's", shown);
  if (!ok) {
    FUZZ_EXPECT(manifest.bad_line() == model.bad_line &&
                    manifest.bad_line_number() == model.lines.size() + 1,
                "the bad line and its number are the model's", shown);
    const std::string up_to_nul =
        model.bad_line.substr(0, model.bad_line.find('\0'));
    FUZZ_EXPECT(
        manifest.BadLineText() == dovex_util::Utf8OrLatin1ToWide(up_to_nul),
        "the bad line's text is decoded and cut at a NUL", shown);
    dovex_util::WideString found;
    FUZZ_EXPECT(!manifest.Find(L"a", &found),
                "nothing is found after a "
                "failed reading",
                shown);
    return 0;
  }
  FUZZ_EXPECT(manifest.line_count() == model.lines.size() &&
                  manifest.empty() == file.empty(),
              "the line count is the model's", shown);
  if (handing.mode == 3) {
    CheckFinds(model, manifest, shown);
    std::size_t cursor = 0;
    dovex_util::WideString runfiles_path, real_path;
    FUZZ_EXPECT(!manifest.NextEntry(&cursor, &runfiles_path, &real_path),
                "read in place, nothing is listed", shown);
    if (!model.lines.empty()) {
      const std::wstring unwanted = model.lines[0].runfiles_path + L"\u00E0";
      bool listed = false;
      for (const Line& line : model.lines) {
        listed = listed || line.runfiles_path == unwanted;
      }
      FUZZ_EXPECT(listed || !manifest.Find(unwanted, &real_path),
                  "read in place, a key not wanted is not found", shown);
    }
    return 0;
  }
  if (handing.find_first) CheckFinds(model, manifest, shown);
  CheckListing(model, manifest, shown);
  CheckFinds(model, manifest, shown);
  return 0;
}
