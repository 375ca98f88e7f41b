#include "KorvelIMAuEntries.h"
