// Forced into every launcher translation unit (-include). libstdc++ normally
// links std::string from its prebuilt instantiations, which are compiled with
// exceptions and drag the whole unwinder and demangler into the executable.
// Instantiating the templates locally, without exceptions, keeps them out.
// (clang defines __GNUC__ with libc++ too: the header itself is the test.)
#if __has_include(<bits/c++config.h>)
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE 0
#endif
