"""The game's app icons, drawn here so the build needs no image tools: three lanes of
golden rails running into a warm horizon on the night-blue of the splash.

  render_png(size, maskable) -> PNG bytes
A maskable icon fills its whole square (the system cuts its own shape) and keeps the
picture inside the middle 80 %; the plain one is a rounded square with clear corners.
"""
import math
import struct
import zlib

TOP = (0x1a, 0x22, 0x38)
BOTTOM = (0x09, 0x0b, 0x14)
GOLD = (0xfa, 0xc7, 0x47)
DEEP_GOLD = (0xb8, 0x80, 0x1a)
SLEEPER = (0x3a, 0x33, 0x3f)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.rgb = [[0.0, 0.0, 0.0] for _ in range(size * size)]
        self.alpha = [1.0] * (size * size)

    def paint(self, x0, y0, x1, y1, coverage):
        """coverage(px, py) -> (colour, amount) or None for pixels of the box."""
        n = self.size
        for y in range(max(0, int(y0)), min(n, int(math.ceil(y1)) + 1)):
            row = y * n
            for x in range(max(0, int(x0)), min(n, int(math.ceil(x1)) + 1)):
                hit = coverage(x + 0.5, y + 0.5)
                if not hit:
                    continue
                col, a = hit
                if a <= 0.0:
                    continue
                p = self.rgb[row + x]
                for k in range(3):
                    p[k] += (col[k] - p[k]) * a


def convex(points, px_size):
    """Coverage of a convex polygon (clockwise in screen space), anti-aliased over one
    pixel from its signed distance."""
    edges = []
    for i, (ax, ay) in enumerate(points):
        bx, by = points[(i + 1) % len(points)]
        ex, ey = bx - ax, by - ay
        length = math.hypot(ex, ey) or 1.0
        # Outward normal of a clockwise polygon with y down.
        edges.append((ax, ay, ey / length, -ex / length))

    def cover(x, y):
        d = max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)
        return min(1.0, max(0.0, 0.5 - d))

    return cover


def draw(size, maskable):
    c = Canvas(size)
    s = float(size)
    # The picture's box: the whole icon, or the maskable safe zone.
    inset = 0.1 * s if maskable else 0.0
    box = s - 2 * inset

    def u(v):
        return inset + v * box

    # Night-blue ground, lighter toward the top.
    for y in range(size):
        t = y / (size - 1)
        col = [TOP[k] + (BOTTOM[k] - TOP[k]) * t for k in range(3)]
        for x in range(size):
            c.rgb[y * size + x] = list(col)
    horizon = u(0.44)
    vx = u(0.5)
    # A warm glow on the horizon.
    gw, gh = 0.55 * box, 0.2 * box

    def glow(x, y):
        r = ((x - vx) / gw) ** 2 + ((y - horizon) / gh) ** 2
        return (GOLD, 0.55 * math.exp(-3.2 * r)) if r < 4 else None

    c.paint(vx - 2 * gw, horizon - 2 * gh, vx + 2 * gw, horizon + 2 * gh, glow)
    bottom = s * 1.02  # the track runs off the bottom edge
    # Sleepers across the three lanes, closer together toward the horizon.
    half_bottom = 0.62 * box
    for k in range(1, 9):
        z = k / 8.0
        depth = z * z
        y = horizon + (bottom - horizon) * depth
        h = max(1.2, 0.028 * box * depth)
        w = half_bottom * depth
        cover = convex([(vx - w, y - h), (vx + w, y - h), (vx + w, y + h), (vx - w, y + h)], 1)
        c.paint(vx - w - 2, y - h - 2, vx + w + 2, y + h + 2,
                lambda x, yy, cover=cover: (SLEEPER, cover(x, yy) * 0.85))
    # Six rails, two to a lane, tapering into the horizon.
    for lane in (-1, 0, 1):
        for side in (-1, 1):
            xb = vx + (lane * 0.4 + side * 0.085) * box
            wb = 0.016 * box
            top_w = 0.002 * box
            pts = [(vx - top_w, horizon), (vx + top_w, horizon), (xb + wb, bottom), (xb - wb, bottom)]
            cover = convex(pts, 1)
            x0 = min(p[0] for p in pts) - 2
            x1 = max(p[0] for p in pts) + 2

            def rail(x, y, cover=cover):
                a = cover(x, y)
                if a <= 0:
                    return None
                t = max(0.0, min(1.0, (y - horizon) / (bottom - horizon)))
                col = [DEEP_GOLD[k] + (GOLD[k] - DEEP_GOLD[k]) * t for k in range(3)]
                return col, a

            c.paint(x0, horizon - 1, x1, bottom + 1, rail)
    if not maskable:
        # Rounded corners.
        r = 0.2 * s
        for y in range(size):
            for x in range(size):
                dx = max(r - (x + 0.5), (x + 0.5) - (s - r), 0.0)
                dy = max(r - (y + 0.5), (y + 0.5) - (s - r), 0.0)
                if dx == 0.0 and dy == 0.0:
                    continue
                d = math.hypot(dx, dy) - r
                c.alpha[y * size + x] = min(1.0, max(0.0, 0.5 - d))
    return c


def downsample(c, size):
    """Area average of a larger canvas onto `size` x `size`."""
    out = Canvas(size)
    ratio = c.size / size
    for y in range(size):
        y0, y1 = y * ratio, (y + 1) * ratio
        for x in range(size):
            x0, x1 = x * ratio, (x + 1) * ratio
            acc = [0.0, 0.0, 0.0, 0.0]
            total = 0.0
            for sy in range(int(y0), min(c.size, int(math.ceil(y1)))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(c.size, int(math.ceil(x1)))):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    i = sy * c.size + sx
                    a = c.alpha[i] * w
                    p = c.rgb[i]
                    acc[0] += p[0] * a
                    acc[1] += p[1] * a
                    acc[2] += p[2] * a
                    acc[3] += a
                    total += w
            i = y * size + x
            out.alpha[i] = acc[3] / total if total else 0.0
            out.rgb[i] = [v / acc[3] for v in acc[:3]] if acc[3] > 0 else [0.0, 0.0, 0.0]
    return out


def encode_png(c):
    n = c.size
    raw = bytearray()
    for y in range(n):
        raw.append(0)
        for x in range(n):
            i = y * n + x
            p = c.rgb[i]
            raw.extend(int(max(0, min(255, round(v)))) for v in p)
            raw.append(int(round(255 * c.alpha[i])))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


def render_all():
    """{file stem: PNG bytes} of every icon the manifest lists."""
    plain = draw(512, maskable=False)
    masked = draw(512, maskable=True)
    return {
        "icon-512": encode_png(plain),
        "icon-192": encode_png(downsample(plain, 192)),
        "icon-maskable-512": encode_png(masked),
    }
