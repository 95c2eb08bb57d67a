// A probe of the base reaching down into the text family: the check must refuse it, and only
// that include.
#include "record_bytes.h"
#include "nmea_words.h"
