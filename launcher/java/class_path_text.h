// The Class-Path text of a classpath jar's manifest.
#pragma once

#include "util/text_string.h"

namespace mivra::launcher {

// "Class-Path:" followed by each entry of the ';'-separated classpath in
// manifest form. Rooted entries become relative to manifest_dir (the jar's
// folder, normalised); a folder on another drive is reached through a
// junction made in junction_folder (0, 1, ... in order of first use).
// Folders of classes end in "/". Failures end the process.
dovex_util::WideString ClassPathTextFor(
    const dovex_util::WideString& classpath,
    const dovex_util::WideString& manifest_dir,
    const dovex_util::WideString& junction_folder);

}  // namespace mivra::launcher
