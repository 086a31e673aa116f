// The Weblane HTTP client library.
#include "HTTP/WeblaneExport.h"
extern "C" WEBLANE_API int WeblaneLibraryVersion() { return 8; }
