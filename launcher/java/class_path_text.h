// The Class-Path text of a classpath jar's manifest.
#pragma once

#include "native/windows/junction_create.h"
#include "util/text_string.h"

namespace mivra::launcher {

// Makes a junction, as native::CreateJunction does; tests stand in for it.
using JunctionMaker = decltype(&native::CreateJunction);

// "Class-Path:" followed by each entry of the ';'-separated classpath in
// manifest form; empty entries are left out (the VM would take one for the
// current folder), and without entries the text is "Class-Path: ". The VM reads the entries relative to the jar's folder,
// so a relative entry is first made absolute against the current folder,
// and every entry is then written relative to manifest_dir (the jar's
// folder, normalised); a folder on another drive is reached through a
// junction made with make_junction in junction_folder (0, 1, ... in order of
// first use). Paths with and without the "\\?\" prefix are related in their
// plain form. Folders of classes end in "/". Failures end the process; so
// does an entry whose text would hold a lone surrogate, which has no UTF-8
// form and so names no file in a manifest.
dovex_util::WideString ClassPathTextFor(
    const dovex_util::WideString& classpath,
    const dovex_util::WideString& manifest_dir,
    const dovex_util::WideString& junction_folder,
    JunctionMaker make_junction = &native::CreateJunction);

}  // namespace mivra::launcher
