"""Reading PNGs and writing .pxl sprite sheets for the art tools, without outside libraries."""
import os
import struct
import zlib


def read_png(path):
    """The picture at path (8-bit RGB or RGBA, not interlaced) as rows of (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and ctype in (2, 6) and interlace == 0, path + ": plain 8-bit RGB(A) only"
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return rows


def write_pxl(path, frames, comment, palette, tool):
    """A sprite sheet: frames are (name, rows of palette keys, pivot or None); only the palette
    entries the frames use are written."""
    used = set()
    for _, rows, _ in frames:
        for r in rows:
            used.update(r)
    with open(path, "w") as f:
        f.write("# " + comment + "\n# Written by tools/" + tool + ".\n")
        f.write("palette\n")
        for ch, col in palette:
            if ch in used:
                f.write(f"{ch} {col}\n")
        for fname, rows, pivot in frames:
            f.write(f"frame {fname}" + (f" pivot {pivot[0]} {pivot[1]}" if pivot else "") + "\n")
            for r in rows:
                f.write(r + "\n")
    print("wrote", os.path.relpath(path))
