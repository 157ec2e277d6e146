// The keys a failed lookup most likely meant: the same last segment first,
// then the longest shared prefix (two whole segments at least), three at
// most, each once.
#include "launcher/nearest_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_text.h"

using mivra::launcher::NearestKeys;
using testing_support::Utf8;

namespace {

// Offers the candidates in the order given and copies out what was kept, best first. The wanted
// key is declared before the NearestKeys object, so it outlives it whether or not that object
// copies the text.
std::vector<std::wstring> Nearest(const std::wstring& key,
                                  const std::vector<std::wstring>& keys) {
  const dovex_util::WideString wanted = key;
  NearestKeys nearest(wanted);
  for (const std::wstring& candidate : keys) nearest.Offer(candidate);
  std::vector<std::wstring> found;
  for (std::size_t i = 0; i < nearest.size(); ++i)
    found.emplace_back(nearest[i]);
  return found;
}

TEST(NearestKeys, SameLastSegmentThenLongestPrefix) {
  // In the group case the key is ws/a/b/c/tool. ws/q/tool comes first for its equal last segment,
  // though it shares only "ws/". Then ws/a/b/c/tool2 shares four whole segments and ws/a/b/y
  // three. ws/a/x and ws/a/z share two, which would be enough, but the three places are taken by
  // then.
  const struct {
    const char* situation;
    std::wstring key;
    std::vector<std::wstring> keys;
    std::vector<std::wstring> nearest;
  } cases[] = {
      {"the same last segment comes before a longer shared prefix",
       L"ws/pkg/data/x.txt",
       {L"ws/pkg/data/y.txt", L"ws/other/x.txt", L"ws/pkg/dat/z"},
       {L"ws/other/x.txt", L"ws/pkg/data/y.txt", L"ws/pkg/dat/z"}},
      {"nothing close: a shared workspace alone is not",
       L"ws/pkg/x.txt",
       {L"ws/lib/a.jar", L"ws/pkx/x.tx", L"other/y"},
       {}},
      {"two whole segments shared are close, one and a bit are not",
       L"ws/pkg/x.txt",
       {L"ws/pk/x.tx", L"ws/pkg/", L"ws/pkgs/x.txt2"},
       {L"ws/pkg/"}},
      {"within a group the longer prefix first, ties in file order",
       L"ws/a/b/c/tool",
       {L"ws/a/x", L"ws/a/b/y", L"ws/a/z", L"ws/q/tool", L"ws/a/b/c/tool2"},
       {L"ws/q/tool", L"ws/a/b/c/tool2", L"ws/a/b/y"}},
      {"three at most, the first three with the same segment",
       L"ws/x/run.sh",
       {L"a/run.sh", L"b/run.sh", L"ws/c/run.sh", L"d/run.sh", L"ws/x/run"},
       {L"ws/c/run.sh", L"a/run.sh", L"b/run.sh"}},
      {"a key offered twice is kept once",
       L"ws/pkg/x",
       {L"ws/pkg/y", L"ws/pkg/y", L"ws/pkg/z", L"ws/pkg/y"},
       {L"ws/pkg/y", L"ws/pkg/z"}},
      {"a segment is whole: a name ending the same is another name",
       L"ws/pkg/a.jar",
       {L"ws/lib/data.jar", L"lib/a.jar"},
       {L"lib/a.jar"}},
      {"backslashes separate segments too",
       L"ws\\pkg\\x.txt",
       {L"ws/lib/x.txt", L"ws\\pkg\\y"},
       {L"ws/lib/x.txt", L"ws\\pkg\\y"}},
      {"a key without a separator: its whole text is its last segment",
       L"tool.exe",
       {L"ws/bin/tool.exe", L"tool.ex", L"tool.exe.runfiles/x"},
       {L"ws/bin/tool.exe"}},
      {"a key ending in a separator has no last segment to match",
       L"ws/pkg/",
       {L"ws/lib/", L"ws/pkg/a"},
       {L"ws/pkg/a"}},
      {"an empty MANIFEST", L"ws/pkg/x", {}, {}},
  };
  // Whole vectors are compared, so a wrong order, a fourth key or a repeated one fails as surely
  // as a missing one. An empty expected list means that no candidate was close enough.
  for (const auto& c : cases) {
    EXPECT_EQ(Nearest(c.key, c.keys), c.nearest) << c.situation;
  }
}

}  // namespace
