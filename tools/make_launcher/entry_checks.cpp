/*
 * Goes through the entries once and stops at the first that fails. Each is judged alone by
 * ProblemOf, then its key is looked up among the keys of the entries before it; a failure message
 * starts with the origin of the refused entry.
 */
#include "tools/make_launcher/entry_checks.h"

#include <unordered_map>

#include "tools/make_launcher/display_text.h"

namespace make_launcher {

namespace {

// Why the launcher would not read the entry back as given; empty if it would.
std::string ProblemOf(const Entry& entry) {
  if (entry.key.empty()) return "the key is empty";
  // Concerns --value_file keys: the other sources split at the first "=", so their keys cannot
  // hold one.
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
  return {};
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
