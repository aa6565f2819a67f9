"""24-bit BMP files and the true-colour images of an icon file read without any imaging library,
and the outline rule applied to the pictures."""

import struct

KEY = (255, 0, 255)  # magenta: outside the bone


class Image:
    """Pixels as rows of (r, g, b) tuples, top row first."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    def at(self, x, y):
        return self.rows[y][x]


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits != 24 or compression != 0:
        raise ValueError(f"{path}: {bits}-bit, compression {compression}; expected 24-bit BI_RGB")
    top_down = height < 0
    height = abs(height)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        start = offset + stride * y
        row = data[start:start + width * 3]
        rows.append([(row[i + 2], row[i + 1], row[i]) for i in range(0, width * 3, 3)])
    if not top_down:
        rows.reverse()
    return Image(width, height, rows)


def read_icon_image(path, size):
    """The icon file's 32-bit image of size x size pixels (None if it has none): (r, g, b), or
    None where it is transparent."""
    with open(path, "rb") as f:
        data = f.read()
    for i in range(struct.unpack_from("<H", data, 4)[0]):
        width, height, _, _, _, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if (width or 256) != size or (height or 256) != size or bits != 32:
            continue
        if data[offset:offset + 8] == b"\x89PNG\r\n\x1a\n":
            raise ValueError(f"{path}: the {size} px image is a PNG file")
        start = offset + struct.unpack_from("<I", data, offset)[0]  # after the header
        rows = []
        for y in range(size):
            row = data[start + 4 * size * y:start + 4 * size * (y + 1)]
            rows.append([(row[i + 2], row[i + 1], row[i]) if row[i + 3] else None for i in range(0, 4 * size, 4)])
        rows.reverse()  # bottom-up
        return Image(size, size, rows)
    return None


def outline_pixels(image):
    """The set of (x, y) inside the bone: every pixel not of the key colour."""
    return {(x, y) for y, row in enumerate(image.rows) for x, colour in enumerate(row) if colour != KEY}
