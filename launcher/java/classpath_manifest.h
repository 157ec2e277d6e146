// The manifest of a classpath jar: a "Class-Path:" header that lists the
// classpath entries as relative URLs, cut into manifest lines.
//
// The jar tool and the VM read a manifest as UTF-8 and resolve each
// Class-Path entry as a URL relative to the jar. So an entry's path is
// written with '/' separators and percent-encoded where a URL reader would
// misread it: white space and control characters (they separate entries or
// break the header), '%' (an escape), '#' (a fragment), '?' (a query), and
// every byte of a non-ASCII character (percent-encoded UTF-8 keeps the
// manifest ASCII, whatever reads or re-wraps it).
#pragma once

#include "util/text_string.h"

namespace mivra::launcher {

// True when the text holds a lone surrogate (a UTF-16 unit from U+D800 to
// U+DFFF without its partner). It has no UTF-8 form: written as U+FFFD, an
// entry holding one would name another file, so such entries are kept out.
bool HasLoneSurrogate(const dovex_util::WideString& text);

// The entry in manifest form: every '\' as '/', the bytes listed above as
// %XX (upper-case hex) of their UTF-8 encoding, the rest unchanged.
dovex_util::WideString ClassPathEntryManifestForm(
    const dovex_util::WideString& entry);

// Appends one space and the entry's manifest form to the Class-Path text.
void WriteClassPathEntry(const dovex_util::WideString& entry,
                         dovex_util::WideString* class_path_text);

// The same for a directory of classes: the VM takes an entry without a
// trailing '/' for a jar file, so one is added when missing.
void WriteClassPathDirectoryEntry(const dovex_util::WideString& entry,
                                  dovex_util::WideString* class_path_text);

// The bytes of the manifest file: "Manifest-Version: 1.0", then the
// Class-Path text as UTF-8 cut into pieces of at most 71 bytes, never inside
// a character; the first piece as it is, each further one after one space
// (so no line exceeds 72 bytes); every line ends with CR LF.
dovex_util::ByteString ClassPathManifestBytes(
    const dovex_util::WideString& class_path_text);

}  // namespace mivra::launcher
