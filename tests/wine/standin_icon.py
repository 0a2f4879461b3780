#!/usr/bin/env python3
"""Writes the program's 32 x 32 icon as an .ico file (the wine harness's
stand-in carries it): fully opaque, white, with black lines at x = 1, 11, 21,
31 and y = 0, 11, 21, 31."""
import struct
import sys

SIZE = 32
LINES = (1, 11, 21, 31)
ROWS = (0, 11, 21, 31)

pixels = bytearray()
for y in reversed(range(SIZE)):  # a DIB's rows go bottom up
    for x in range(SIZE):
        value = 0 if x in LINES or y in ROWS else 255
        pixels += bytes((value, value, value, 255))
mask = bytes(SIZE * SIZE // 8)
header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(pixels) + len(mask),
                     0, 0, 0, 0)
image = header + bytes(pixels) + mask
directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32,
                                                       len(image), 22)
with open(sys.argv[1], "wb") as out:
    out.write(directory + image)
