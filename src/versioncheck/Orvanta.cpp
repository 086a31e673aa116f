// The Orvanta version checker library.
#include "versioncheck/OrvantaExport.h"
extern "C" ORVANTA_API int OrvantaLibraryVersion() { return 1; }
