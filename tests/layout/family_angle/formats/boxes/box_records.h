// Reaches across into the text family in angle brackets: the check must refuse it as well,
// and only that include.
#pragma once
#include <record_bytes.h>
#include <nmea_words.h>
#include <QString>
