// NMEA words, a header of the text family: its include of the base is allowed.
#pragma once
#include "record_bytes.h"
