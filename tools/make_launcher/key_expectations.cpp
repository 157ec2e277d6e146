#include "tools/make_launcher/key_expectations.h"

#include "tools/make_launcher/display_text.h"

namespace make_launcher {

namespace {

struct BinaryType {
  const char* name;
  // Keys this kind of program always reads, beyond the shared ones.
  std::vector<const char*> required_keys;
};

// The launcher compares binary_type exactly against these names.
const BinaryType kBinaryTypes[] = {
    {"Python", {"python_bin_path", "use_zip_file"}},
    {"Bash", {"bash_bin_path"}},
    {"Java", {"java_bin_path", "java_start_class", "classpath", "jvm_flags"}},
};

// Every launcher reads these before anything of its own.
const char* const kSharedKeys[] = {"workspace_name",
                                   "symlink_runfiles_enabled"};

// Every key a launcher reads, jar_bin_path (optional) among them.
const char* const kLauncherKeys[] = {
    "binary_type",   "workspace_name",  "symlink_runfiles_enabled",
    "bash_bin_path", "python_bin_path", "use_zip_file",
    "jar_bin_path",  "java_bin_path",   "java_start_class",
    "classpath",     "jvm_flags"};

const std::string kTypeNames = "\"Python\", \"Bash\", \"Java\"";

const Entry* FindEntry(const std::vector<Entry>& entries, const char* key) {
  for (const Entry& entry : entries) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

std::string MissingKeyText(const char* type, const std::string& key) {
  const std::string text = std::string("binary_type ") + type + " reads " +
                           key + ", but there is no such entry; ";
  // A Java run with --singlejar takes its classes from the deploy jar.
  if (key == "classpath") return text + "only runs with --singlejar will start";
  return text + "the launcher will stop at start";
}

}  // namespace

bool IsLauncherKey(const std::string& key) {
  for (const char* known : kLauncherKeys) {
    if (key == known) return true;
  }
  return false;
}

std::vector<KeyAdvice> AdviseOnKeys(const std::vector<Entry>& entries) {
  std::vector<KeyAdvice> advice;
  const Entry* type_entry = FindEntry(entries, "binary_type");
  if (type_entry == nullptr) {
    advice.push_back({KeyAdvice::kWarning,
                      "there is no binary_type entry; the launcher needs one "
                      "of " +
                          kTypeNames});
    return advice;
  }
  const BinaryType* type = nullptr;
  for (const BinaryType& candidate : kBinaryTypes) {
    if (type_entry->value == candidate.name) type = &candidate;
  }
  if (type == nullptr) {
    advice.push_back({KeyAdvice::kWarning,
                      "binary_type \"" + ShowBlockBytes(type_entry->value) +
                          "\" is not one of " + kTypeNames +
                          "; the launcher will refuse to start"});
    return advice;
  }
  for (const char* key : kSharedKeys) {
    if (FindEntry(entries, key) == nullptr) {
      advice.push_back({KeyAdvice::kWarning, MissingKeyText(type->name, key)});
    }
  }
  for (const char* key : type->required_keys) {
    if (FindEntry(entries, key) == nullptr) {
      advice.push_back({KeyAdvice::kWarning, MissingKeyText(type->name, key)});
    }
  }
  // jar_bin_path is optional: without it the launcher writes a long
  // classpath's jar itself.
  return advice;
}

}  // namespace make_launcher
