/*
 * Holds the text of --help as one constant character array, with no logic of its own. Including
 * the header matters: a const at namespace scope is local to its source file unless an extern
 * declaration comes first, so without it other files could not link to the array. The header gives
 * no array size, so files that include it can read the text up to its ending NUL but cannot apply
 * sizeof to it. The wording restates behaviour that lives in other sources, and no code here
 * checks the two against each other.
 */
#include "tools/make_launcher/help_text.h"

namespace make_launcher {

// A raw string: backslashes such as those in \xNN and C:\Python\python.exe print as typed, and the
// first ")" directly followed by a double quote would end it. The text starts right after the
// opening parenthesis, so no blank line comes first, and it ends with a line break. Several lists
// must change along with code: the launcher's keys with kLauncherKeys, the keys per type with
// kSharedKeys and kBinaryTypes, the exit statuses with exit_status.h, and the entries file rules
// with ParseEntriesFile. For example, a key added to kLauncherKeys also belongs in the "Refused"
// paragraph.
const char kHelpText[] =
    R"(Usage:
  make-launcher --base BASE --out OUT [ENTRY SOURCE]...
  make-launcher --print FILE
  make-launcher --help

Makes a launcher copy: copies the launcher executable BASE to OUT and
appends a launch-info block with the given entries, each "key=value"
followed by one NUL byte, then the number of those bytes as 8 little-endian
bytes. When the copy runs, the launcher reads the block from its own file.

What decides a copy's bytes: the bytes of BASE and the set of entries,
nothing else. The block lists the entries in the byte order of their keys,
whatever order the arguments and lines gave them in and whichever source
gave each; the launcher looks entries up by key, so their order carries no
meaning. No clock, folder, file name, locale or user goes into a copy: the
same BASE and entries give the same bytes, from either make-launcher.

Entry sources:
  KEY=VALUE              one entry; the first "=" ends the key.
  --entries_file FILE    one entry per line of FILE, as KEY=VALUE. Lines end
                         with LF; a CR right before the LF is dropped. Empty
                         lines and lines starting with "#" are skipped.
                         Nothing else is trimmed: blanks belong to the key
                         or value. The last line may lack its LF. A UTF-8
                         byte-order mark at the start of FILE (as Notepad
                         and PowerShell 5 write) is skipped; a UTF-16 FILE
                         is refused.
  --value_file KEY FILE  one entry whose value is the exact bytes of FILE,
                         line breaks included (for a long classpath, which
                         may not fit on a Windows command line). The keys
                         the launcher reads hold no line break (see below):
                         write such a FILE without a final line break.
  --                     every later argument is KEY=VALUE, even one that
                         starts with "--".
--base, --out, --print and --entries_file take their value as the next
argument or after "=" (--out=OUT).

Text: keys and values are bytes in the block; the launcher reads each value
as UTF-8 when its bytes are well-formed UTF-8, and else each byte as the
Latin-1 character of that value (keys are compared as bytes). The Windows
make-launcher.exe writes its arguments as UTF-8 and refuses only a
lone surrogate, which UTF-8 cannot carry. Elsewhere arguments are taken
byte for byte. The contents of files are always taken byte for byte.
--print shows each key and value as the launcher reads it.

Refused, with a message and nothing written: an empty key, a key that holds
"=" or a NUL byte, a value that holds a NUL byte, a key given twice, a line
break (CR or LF) in the value of a key the launcher reads (binary_type,
workspace_name, symlink_runfiles_enabled, bash_bin_path, python_bin_path,
use_zip_file, jar_bin_path, java_bin_path, java_start_class, classpath,
jvm_flags: each is one line to it; the message names the key and the
byte), a BASE that cannot be read, and an OUT that is BASE itself.

The copy is written to a temporary file next to OUT and then renamed onto
OUT, replacing an existing OUT in one step, so a failed or interrupted run
never leaves a partial OUT behind. Folders of OUT's path that do not exist
are made first, and removed again if the run fails. A run holds a lock on
its temporary file; the next run for the same OUT removes the temporary
files whose lock is free, which runs ended by SIGKILL or a crash left
(the Windows tool: files of processes that have ended). BASE is only read.

Warnings (the copy is still written): binary_type missing or not one of
"Python", "Bash", "Java", and keys that the chosen type reads but that are
missing:
  every type  workspace_name, symlink_runfiles_enabled
  Bash        bash_bin_path
  Python      python_bin_path, use_zip_file
  Java        java_bin_path, java_start_class, classpath (not needed for
              runs with --singlejar), jvm_flags.
jar_bin_path (Java) is optional: it names a jar tool that packs a classpath
too long for the command line into a classpath jar. Leave it out and the
launcher writes that jar itself, which is the faster choice: no extra
process, no second VM start.

--print FILE lists the block of an existing copy, one "key=value" a line,
or says why the file has no valid block (too short, length field 0 or
beyond the file, an entry without "=", an empty key, a key twice).

So that every entry stays on one line and no value can look like another,
keys, values, paths and arguments, in --print and in messages, show the
control characters U+0000 to U+001F, U+007F and U+0080 to U+009F as \xNN,
the invisible and layout characters (zero-width U+200B to U+200F, the line
and paragraph separators and bidirectional controls U+2028 to U+202E,
U+2060 to U+2069 and the byte-order mark U+FEFF) as \u{NNNN} (\u{202E}),
and a run of backslashes doubled where one of these escapes, or text that
reads as one ("x" and two, "u{" and four upper-case hex digits and "}"),
follows it; any other backslash (as in C:\Python\python.exe or
\\server\share) is shown as it is.

Exit status: 0 done (warnings included), 1 bad input, a file that cannot
be read or written, or not enough memory, 2 unusable command line.
)";

}  // namespace make_launcher
