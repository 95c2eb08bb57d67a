// NMEA words, a header of the text family.
#pragma once
