#pragma once
// Big-endian fields of camera files turned into host order.

#include <cstddef>
#include <cstdio>

// Reverses the bytes of each of count elements of size 2, 4 or 8; other sizes stay as read.
void swap_bytes(void *buffer, size_t elementSize, size_t count);
// fread followed by swap_bytes over all count elements; returns what fread returned.
size_t fread_swapped(void *buffer, size_t elementSize, size_t count, FILE *file);
