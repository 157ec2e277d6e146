#include "tools/make_launcher/command_line.h"

#include "tools/make_launcher/display_text.h"

namespace make_launcher {

namespace {

// An option that names one path: --base, --out, --print.
struct PathOption {
  const char* name;
  NativeString* target;
  // Kept apart from the value, so that an empty one, as in "--out=", still counts as given.
  bool seen;
};

const char kOptionList[] =
    "--base, --out, --entries_file, --value_file, --print, --help and --";

}  // namespace

bool ParseCommandLine(const std::vector<NativeString>& args, Request* request,
                      std::string* error) {
  PathOption path_options[] = {
      {"--base", &request->base, false},
      {"--out", &request->out, false},
      {"--print", &request->print_path, false},
  };
  bool only_entries_follow = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const NativeString& arg = args[i];
    if (only_entries_follow || !StartsWithAscii(arg, "--")) {
      request->sources.push_back({EntrySource::kArgument, arg, {}});
      continue;
    }
    if (EqualsAscii(arg, "--")) {
      only_entries_follow = true;
      continue;
    }
    if (EqualsAscii(arg, "--help")) {
      request->mode = Request::kShowHelp;
      return true;
    }
    const std::size_t equal = arg.find(static_cast<NativeChar>('='));
    const NativeString name = arg.substr(0, equal);
    const bool inline_value = equal != NativeString::npos;

    if (EqualsAscii(name, "--value_file")) {
      // Two separate arguments, so that a key may hold any byte, "=" too,
      // and be refused with a clear reason instead of being split.
      if (inline_value) {
        *error = "option --value_file takes KEY and FILE as two arguments";
        return false;
      }
      if (i + 2 >= args.size()) {
        *error = "option --value_file needs KEY and FILE";
        return false;
      }
      request->sources.push_back(
          {EntrySource::kValueFile, args[i + 1], args[i + 2]});
      i += 2;
      continue;
    }

    // Known before its value is looked for: a mistyped option is named as
    // such, not as one that lacks a value.
    PathOption* path_option = nullptr;
    for (PathOption& option : path_options) {
      if (EqualsAscii(name, option.name)) path_option = &option;
    }
    if (path_option == nullptr && !EqualsAscii(name, "--entries_file")) {
      *error = "unknown option " + ShowNative(name) + "; the options are " +
               kOptionList;
      return false;
    }
    NativeString value;
    if (inline_value) {
      value = arg.substr(equal + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      *error = "option " + ShowNative(name) + " needs a value";
      return false;
    }
    if (EqualsAscii(name, "--entries_file")) {
      request->sources.push_back({EntrySource::kEntriesFile, {}, value});
      continue;
    }
    PathOption& option = *path_option;
    if (option.seen) {
      *error = std::string("option ") + option.name + " given twice";
      return false;
    }
    option.seen = true;
    *option.target = value;
  }

  const bool base_seen = path_options[0].seen;
  const bool out_seen = path_options[1].seen;
  if (path_options[2].seen) {
    if (base_seen || out_seen || !request->sources.empty()) {
      *error = "--print takes the file to print and nothing else";
      return false;
    }
    request->mode = Request::kPrintBlock;
    return true;
  }
  if (!base_seen) {
    *error = "missing --base BASE, the launcher to copy";
    return false;
  }
  if (!out_seen) {
    *error = "missing --out OUT, the copy to write";
    return false;
  }
  if (request->sources.empty()) {
    *error = "no entries given; a copy without entries cannot launch anything";
    return false;
  }
  request->mode = Request::kMakeCopy;
  return true;
}

}  // namespace make_launcher
