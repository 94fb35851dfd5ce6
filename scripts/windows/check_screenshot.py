#!/usr/bin/env python3
"""Checks a screenshot of the intro: check_screenshot.py SHOT.xwd BACKGROUND.bmp [OUT.png]

Passes when the screen shows the background picture where no ball, scroller or strip can be:
the rows above and below the balls' paths. The background is drawn over the balls with colour
key 0, so there every pixel is the picture's colour, or black where the picture is transparent.
Writes the screenshot as a PNG when asked, for people to look at.
"""
import struct
import sys
import zlib

WIDTH, HEIGHT = 640, 480
# The balls reach from row 78 to row 401; the scroller and the strips stay inside that band.
FREE_ROWS = list(range(0, 78)) + list(range(402, HEIGHT))


def read_xwd(path):
    """The pixels of a 16-bit xwd dump as RGB565 values, row after row."""
    data = open(path, "rb").read()
    header_size, _, _, depth, width, height = struct.unpack(">6I", data[:24])
    byte_order, = struct.unpack(">I", data[28:32])
    bits_per_pixel, bytes_per_line = struct.unpack(">2I", data[44:52])
    ncolors, = struct.unpack(">I", data[76:80])
    if (depth, bits_per_pixel, width, height) != (16, 16, WIDTH, HEIGHT):
        sys.exit(f"screenshot: {width}x{height} at {depth} bits, not {WIDTH}x{HEIGHT} at 16")
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"
    return [struct.unpack_from(f"{order}{WIDTH}H", data, start + y * bytes_per_line)
            for y in range(HEIGHT)]


def read_background(path):
    """The 8-bit bitmap as RGB565 values, top row first."""
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    header_size, width, height, _, bits = struct.unpack_from("<IiiHH", data, 14)
    colours_used, = struct.unpack_from("<I", data, 46)
    assert (width, abs(height), bits) == (WIDTH, HEIGHT, 8), "an 8-bit 640 x 480 bitmap"
    palette_at = 14 + header_size
    palette = []
    for i in range(colours_used or 256):
        b, g, r, _ = data[palette_at + 4 * i:palette_at + 4 * i + 4]
        palette.append((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
    stride = (WIDTH + 3) & ~3
    rows = [data[offset + y * stride:offset + y * stride + WIDTH] for y in range(HEIGHT)]
    if height > 0:
        rows.reverse()
    # Index 0 is transparent: the black stage shows through.
    return [[palette[i] if i else 0 for i in row] for row in rows]


def write_png(path, screen):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body))
    raw = b"".join(
        b"\0" + bytes(c for v in row for c in ((v >> 11) << 3, (v >> 5 & 63) << 2, (v & 31) << 3))
        for row in screen)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw)))
        out.write(chunk(b"IEND", b""))


def main():
    screen = read_xwd(sys.argv[1])
    background = read_background(sys.argv[2])
    if len(sys.argv) > 3:
        write_png(sys.argv[3], screen)
    lit = sum(1 for row in screen for v in row if v)
    if lit < WIDTH * HEIGHT // 10:
        sys.exit(f"screenshot: only {lit} pixels are not black")
    wrong = sum(1 for y in FREE_ROWS for x in range(WIDTH) if screen[y][x] != background[y][x])
    if wrong:
        sys.exit(f"screenshot: {wrong} pixels outside the balls' paths differ from the background")
    print(f"screenshot: {lit} pixels lit; the background is whole outside the balls' paths")


main()
