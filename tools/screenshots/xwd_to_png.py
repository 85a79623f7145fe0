#!/usr/bin/env python3
"""Writes an X window dump (xwd -root) of a 24-bit TrueColor screen as an RGB PNG.

Usage: xwd_to_png.py DUMP PNG [X Y WIDTH HEIGHT]  (the optional crop in screen pixels)
"""
import struct
import sys
import zlib


def read_dump(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    ncolors = fields[19]
    if depth != 24 or bits_per_pixel not in (24, 32):
        sys.exit(f"only 24-bit screens at 24 or 32 bits per pixel are read (this one: {depth}, {bits_per_pixel})")
    size = bits_per_pixel // 8
    pixels = data[header_size + 12 * ncolors :]
    order = "little" if byte_order == 0 else "big"
    shifts = [(mask, (mask & -mask).bit_length() - 1) for mask in (red_mask, green_mask, blue_mask)]

    def pixel(x, y):
        start = y * bytes_per_line + size * x
        value = int.from_bytes(pixels[start : start + size], order)
        return bytes((value & mask) >> shift for mask, shift in shifts)

    return width, height, pixel


def write_png(path, width, height, pixel, left=0, top=0):
    rows = b"".join(b"\0" + b"".join(pixel(left + x, top + y) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    width, height, pixel = read_dump(sys.argv[1])
    if len(sys.argv) == 7:
        left, top, width, height = (int(v) for v in sys.argv[3:7])
        write_png(sys.argv[2], width, height, pixel, left, top)
    else:
        write_png(sys.argv[2], width, height, pixel)
