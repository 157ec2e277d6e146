#include "tools/make_launcher/entry_checks.h"

#include <unordered_map>

#include "tools/make_launcher/display_text.h"
#include "tools/make_launcher/key_expectations.h"

namespace make_launcher {

namespace {

// A key the launcher reads takes its value as one line: a line break there
// becomes part of a path, a class name or a flag, and the run fails far
// from the cause. The usual cause is the line break an editor puts at the
// end of a file, so that case says so.
std::string LineBreakProblemOf(const Entry& entry) {
  if (!IsLauncherKey(entry.key)) return {};
  const std::string& value = entry.value;
  const std::size_t at = value.find_first_of("\r\n");
  if (at == std::string::npos) return {};
  const bool only_breaks_follow =
      value.find_first_not_of("\r\n", at) == std::string::npos;
  std::string problem = ShowBlockBytes(entry.key) +
                        " is one line to the launcher, but its value has " +
                        (value[at] == '\n' ? "a line feed (\\x0A)"
                                           : "a carriage return (\\x0D)") +
                        " at byte " + std::to_string(at + 1) + " of " +
                        std::to_string(value.size());
  if (only_breaks_follow) {
    problem +=
        ", where the value ends (as an editor ends a file's last "
        "line); remove it";
  }
  return problem;
}

// Why the launcher would not read the entry back as given; empty if it would.
std::string ProblemOf(const Entry& entry) {
  if (entry.key.empty()) return "the key is empty";
  if (entry.key.find('=') != std::string::npos) {
    return "the key holds \"=\", where the launcher would end the key";
  }
  if (entry.key.find('\0') != std::string::npos) {
    return "the key holds a NUL byte, where the launcher would end the entry";
  }
  if (entry.value.find('\0') != std::string::npos) {
    return "the value holds a NUL byte, where the launcher would end the "
           "entry";
  }
  return LineBreakProblemOf(entry);
}

}  // namespace

bool CheckEntries(const std::vector<Entry>& entries, std::string* error) {
  std::unordered_map<std::string, const Entry*> first_of_key;
  for (const Entry& entry : entries) {
    const std::string problem = ProblemOf(entry);
    if (!problem.empty()) {
      *error = entry.origin + ": " + problem;
      return false;
    }
    // emplace keeps an element already there, so on a duplicate inserted.first leads to the
    // earlier entry.
    const auto inserted = first_of_key.emplace(entry.key, &entry);
    if (!inserted.second) {
      *error = entry.origin + ": key \"" + ShowBlockBytes(entry.key) +
               "\" was given before, in " + inserted.first->second->origin;
      return false;
    }
  }
  return true;
}

}  // namespace make_launcher
