// The nearest keys of a failed lookup (launcher/nearest_keys) against a
// model that looks at every key at once: split into segments, the distinct
// keys in order of first appearance, each with its group (the same last
// segment or not) and the length of its shared prefix, the close ones
// sorted stably by group, then by that length, and the first three taken.
// The input is the key, then the MANIFEST's keys, separated by NUL.
// - the suggestions are the model's, in its order;
// - none is offered twice, and each is one of the keys offered.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "launcher/nearest_keys.h"

namespace {

using fuzz_check::Show;

std::vector<std::wstring> Segments(const std::wstring& path) {
  std::vector<std::wstring> segments(1);
  for (const wchar_t c : path) {
    if (c == L'/' || c == L'\\') {
      segments.emplace_back();
    } else {
      segments.back() += c;
    }
  }
  return segments;
}

struct Scored {
  std::wstring key;
  bool same_last_segment;
  std::size_t shared;
};

std::vector<std::wstring> Model(const std::wstring& key,
                                const std::vector<std::wstring>& keys) {
  const std::vector<std::wstring> key_segments = Segments(key);
  const std::wstring last = key_segments.back();
  // Two whole segments: the first two segments of the key and their
  // separators, when it has them.
  std::size_t close_from = key.size() + 1;
  if (key_segments.size() >= 3) {
    close_from = key_segments[0].size() + key_segments[1].size() + 2;
  }
  std::vector<Scored> scored;
  for (const std::wstring& candidate : keys) {
    bool seen = false;
    for (const Scored& s : scored) seen |= s.key == candidate;
    if (seen) continue;
    std::size_t shared = 0;
    while (shared < key.size() && shared < candidate.size() &&
           key[shared] == candidate[shared]) {
      ++shared;
    }
    const bool same = !last.empty() && Segments(candidate).back() == last;
    if (!same && shared < close_from) continue;
    scored.push_back({candidate, same, shared});
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& b) {
                     if (a.same_last_segment != b.same_last_segment) {
                       return a.same_last_segment;
                     }
                     return a.shared > b.shared;
                   });
  std::vector<std::wstring> nearest;
  for (std::size_t i = 0; i < scored.size() && i < 3; ++i) {
    nearest.push_back(scored[i].key);
  }
  return nearest;
}

std::string ShowList(const std::vector<std::wstring>& list) {
  std::string shown;
  for (const std::wstring& item : list) shown += "  " + Show(item) + "\n";
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::vector<std::wstring> pieces =
      fuzz_check::SplitAtNul(fuzz_check::CodeUnits(data, size));
  const std::vector<std::wstring> keys(pieces.begin() + 1, pieces.end());
  mivra::launcher::NearestKeys nearest(pieces[0]);
  // The suggestions are views of the candidates: keys outlives nearest.
  for (const std::wstring& candidate : keys) nearest.Offer(candidate);
  std::vector<std::wstring> found;
  for (std::size_t i = 0; i < nearest.size(); ++i)
    found.emplace_back(nearest[i]);
  const std::vector<std::wstring> expected = Model(pieces[0], keys);
  FUZZ_EXPECT(found == expected, "the nearest keys are the model's",
              "key " + Show(pieces[0]) + "\nfound:\n" + ShowList(found) +
                  "expected:\n" + ShowList(expected));
  return 0;
}
