// Reaches across into the text family: the check must refuse it, and only that include.
#pragma once
#include "record_bytes.h"
#include "nmea_words.h"
