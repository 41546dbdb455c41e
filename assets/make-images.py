#!/usr/bin/env python3
"""Draws the app's own simple images (icons, bars, placeholders) and writes
images/manifest.json. Standard library only: shapes are rasterised with 4x4
supersampling and written as PNG with zlib and struct."""
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images")
SCALE = 2  # files are drawn at 2 pixels per point

BRAND = (0xA0, 0x2E, 0x2A)      # red-brown of the club
BRAND_DARK = (0x7E, 0x22, 0x1F)
ICON_GRAY = (0x92, 0x92, 0x92)
WHITE = (0xFF, 0xFF, 0xFF)


def write_png(path, w, h, pixels):
    """pixels: list of (r, g, b, a) rows, top first."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(pixels[y * w + x])
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    """Point-space drawing onto a pixel grid, straight RGBA."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.pw, self.ph = w * SCALE, h * SCALE
        self.px = [list(bg) for _ in range(self.pw * self.ph)]

    def shape(self, inside, color, alpha=1.0):
        """inside(x, y) in points; covers each pixel with 4x4 samples."""
        n = 4
        for py in range(self.ph):
            for px in range(self.pw):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if inside((px + (sx + 0.5) / n) / SCALE, (py + (sy + 0.5) / n) / SCALE):
                            hits += 1
                if hits:
                    self.blend(px, py, color, alpha * hits / (n * n))

    def blend(self, px, py, color, a):
        d = self.px[py * self.pw + px]
        da = d[3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for i in range(3):
            d[i] = int(round((color[i] * a + d[i] * da * (1 - a)) / oa))
        d[3] = int(round(oa * 255))

    def shape_fast(self, inside, color, alpha=1.0):
        """Same result as shape() for shapes whose features are wider than a
        pixel: pixels whose four corners agree skip the 16 samples, which
        keeps the large pictures quick."""
        n = 4
        corner = [[inside(px / SCALE, py / SCALE) for px in range(self.pw + 1)] for py in range(self.ph + 1)]
        for py in range(self.ph):
            top, bottom = corner[py], corner[py + 1]
            for px in range(self.pw):
                c = top[px]
                if c == top[px + 1] == bottom[px] == bottom[px + 1]:
                    if c:
                        self.blend(px, py, color, alpha)
                    continue
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if inside((px + (sx + 0.5) / n) / SCALE, (py + (sy + 0.5) / n) / SCALE):
                            hits += 1
                if hits:
                    self.blend(px, py, color, alpha * hits / (n * n))

    def paint(self, color_at):
        """Soft fields (glows, waves): color_at(x, y in points) -> (rgb, a) or None,
        sampled once at each pixel centre."""
        for py in range(self.ph):
            y = (py + 0.5) / SCALE
            for px in range(self.pw):
                c = color_at((px + 0.5) / SCALE, y)
                if c and c[1] > 0:
                    self.blend(px, py, c[0], min(1.0, c[1]))

    def fill_rows(self, color_at):
        """Fast vertical colour field: color_at(y in points) -> rgb."""
        for py in range(self.ph):
            c = color_at((py + 0.5) / SCALE)
            for px in range(self.pw):
                self.px[py * self.pw + px] = [c[0], c[1], c[2], 255]

    def save(self, name):
        fname = "%s@%dx.png" % (name, SCALE)
        write_png(os.path.join(OUT, fname), self.pw, self.ph, [tuple(p) for p in self.px])
        return {"file": fname, "width": self.w, "height": self.h}


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def polygon(pts):
    def inside(x, y):
        hit = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def thick_line(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def sheng_mark(c, x, y, size, color):
    """The character 省 (save) drawn with strokes in the square (x, y, size): 少 over a narrow 目."""
    w = max(0.9, size * 0.1)

    def at(u, v):
        return x + u * size, y + v * size

    strokes = [
        ((0.50, 0.02), (0.50, 0.30)),  # 少: the middle stroke
        ((0.30, 0.10), (0.18, 0.27)),  # its left dot
        ((0.70, 0.10), (0.82, 0.25)),  # its right dot
        ((0.84, 0.26), (0.56, 0.42)),  # its long sweep to the lower left
        ((0.56, 0.42), (0.14, 0.53)),
        ((0.32, 0.50), (0.32, 0.98)),  # 目: sides
        ((0.72, 0.46), (0.72, 0.98)),
        ((0.32, 0.50), (0.72, 0.50)),  # its four bars
        ((0.32, 0.66), (0.72, 0.66)),
        ((0.32, 0.81), (0.72, 0.81)),
        ((0.32, 0.96), (0.72, 0.96)),
    ]
    for (u0, v0), (u1, v1) in strokes:
        c.shape(thick_line(*at(u0, v0), *at(u1, v1), w), color)


def tab_mall(c, color):
    # A shopping bag with a handle.
    c.shape(rounded(4, 9, 21, 23, 2), color)
    c.shape(minus(ring(12.5, 9, 5, 1.8), rect(0, 9, 25, 25)), color)


def tab_shop(c, color):
    # A shop front: awning, body and door.
    c.shape(polygon([(3, 10), (5, 3), (20, 3), (22, 10)]), color)
    c.shape(minus(rect(5, 11, 20, 23), rect(10, 15, 15, 23)), color)


def tab_earn(c, color):
    # A coin with a yuan-like mark.
    c.shape(ring(12.5, 12.5, 10, 2), color)
    c.shape(thick_line(8.5, 7, 12.5, 12, 1.8), color)
    c.shape(thick_line(16.5, 7, 12.5, 12, 1.8), color)
    c.shape(thick_line(12.5, 12, 12.5, 19, 1.8), color)
    c.shape(thick_line(9, 13.5, 16, 13.5, 1.6), color)


def tab_mine(c, color):
    # A person: head and shoulders.
    c.shape(circle(12.5, 8, 4.5), color)
    c.shape(minus(circle(12.5, 25, 10), rect(0, 23, 25, 25)), color)


def edge(d):
    """Coverage of a pixel whose centre is d points outside a soft edge."""
    return max(0.0, min(1.0, 0.5 - d * SCALE))


def hub_logo(c, color):
    # The club mark: a rounded square with a V, as on the sign-in screen.
    c.shape(rounded(2, 2, 38, 38, 8), color)
    c.shape(thick_line(12, 11, 20, 29, 3), WHITE)
    c.shape(thick_line(28, 11, 20, 29, 3), WHITE)


def hub_ring(x, y):
    # An arc that brightens towards its head, so the spin is visible.
    dx, dy = x - 32, y - 32
    cov = edge(abs(math.hypot(dx, dy) - 29.5) - 1.5)
    if cov <= 0:
        return None
    t = ((math.atan2(dy, dx) + math.pi / 2) % (2 * math.pi)) / (2 * math.pi)
    return BRAND, cov * (0.08 + 0.92 * t ** 1.5)


PACKET_RED = (0xD9, 0x3A, 0x2F)
PACKET_FLAP = (0xBE, 0x2B, 0x24)
GOLD = (0xF4, 0xC2, 0x4E)
GOLD_DARK = (0xD9, 0x9A, 0x2A)


def red_packet(c, dx):
    """The closed packet, 150x190, shifted left by dx so each half can be
    cut from the same drawing."""
    def at(f):
        return lambda x, y: f(x + dx, y)
    body = rounded(4, 2, 146, 188, 10)
    c.shape_fast(at(body), PACKET_RED)
    # The flap bows down to the seal.
    c.shape_fast(at(lambda x, y: body(x, y) and y <= 52 + 20 * (1 - ((x - 75) / 71.0) ** 2)), PACKET_FLAP)
    c.shape_fast(at(circle(75, 72, 21)), GOLD)
    c.shape_fast(at(ring(75, 72, 16.5, 1.6)), GOLD_DARK)
    c.shape_fast(at(polygon([(75, 63), (84, 72), (75, 81), (66, 72)])), GOLD_DARK)
    # A thin gold rule near the foot.
    c.shape_fast(at(rounded(20, 160, 130, 162, 1)), GOLD, 0.7)


def glow_frames(size, count):
    """A warm glow with twelve rays and a six-lobed ring; frame k turns the
    rays by k/count of their spacing so the sequence loops seamlessly."""
    pw = size * SCALE
    half = size / 2.0
    polar = []
    for py in range(pw):
        y = (py + 0.5) / SCALE - half
        for px in range(pw):
            x = (px + 0.5) / SCALE - half
            polar.append((math.hypot(x, y) / half, math.atan2(y, x)))
    centre_rgb, ray_rgb = (0xFF, 0xE6, 0x9A), (0xFF, 0xC4, 0x4A)
    frames = []
    for k in range(count):
        turn = 2 * math.pi / 12 * k / count
        c = Canvas(size, size)
        out = c.px
        for i, (r, th) in enumerate(polar):
            if r >= 1:
                continue
            # A broad bright core: the amount is written over it once opened.
            core = max(0.0, 1 - (r / 0.7) ** 2) * 0.95
            fade = min(1.0, r / 0.25) * (1 - r) ** 1.5
            ray = (0.5 + 0.5 * math.cos(12 * (th - turn))) ** 6 * fade * 0.85
            band = max(0.0, 1 - abs(r - 0.72) / 0.05)
            lobe = band * (0.35 + 0.4 * (0.5 + 0.5 * math.cos(6 * (th + 2 * turn))))
            clear = (1 - core) * (1 - ray) * (1 - lobe)
            a = 1 - clear
            if a <= 0.002:
                continue
            w = core + ray + lobe
            out[i] = [int(round((centre_rgb[j] * core + ray_rgb[j] * (ray + lobe)) / w)) for j in range(3)]
            out[i].append(int(round(a * 255)))
        frames.append(c)
    return frames


def vip_picture(c, k):
    """A coupon with an upward badge ("upgrade for more coupons"), laid out
    on a 160x110 grid and drawn at k times that size."""
    def draw(inside, color, alpha=1.0):
        c.shape_fast(lambda x, y: inside(x / k, y / k), color, alpha)
    ticket = minus(minus(rounded(10, 34, 140, 100, 8), circle(10, 67, 7)), circle(140, 67, 7))
    draw(ticket, BRAND)
    for i in range(6):
        draw(rect(51, 40 + i * 10, 53, 45 + i * 10), WHITE, 0.7)
    draw(circle(31, 67, 10), WHITE, 0.9)
    draw(rounded(64, 54, 124, 59, 2.5), WHITE)
    draw(rounded(64, 65, 110, 70, 2.5), WHITE, 0.8)
    draw(rounded(64, 76, 96, 81, 2.5), WHITE, 0.6)
    draw(circle(132, 28, 22), WHITE)
    draw(circle(132, 28, 19), GOLD)
    draw(polygon([(132, 15), (143, 28), (137, 28), (137, 40), (127, 40), (127, 28), (121, 28)]), WHITE)


def wave(x, y):
    # Two waves that carry the light page into the white panel below.
    back = 7 + 3 * math.sin(2 * math.pi * x / 160 + 1.8)
    front = 11 + 3.5 * math.sin(2 * math.pi * x / 160)
    a_front = edge(front - y)
    if a_front >= 1:
        return WHITE, 1.0
    a_back = edge(back - y) * 0.14
    if a_front <= 0:
        return BRAND, a_back
    a = a_front + a_back * (1 - a_front)
    t = a_front / a
    return tuple(int(round(WHITE[i] * t + BRAND[i] * (1 - t))) for i in range(3)), a


def flat_buttons(manifest, pairs, w, h, r):
    """Stretchable rounded buttons, one per (name, colour)."""
    for name, color in pairs:
        b = Canvas(w, h)
        b.shape(rounded(0, 0, w, h, r), color)
        manifest[name] = b.save(name)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def mine_tab_images(manifest):
    """The mine tab, its header and menu, account and security and the business card."""
    orange = (0xF3, 0x8B, 0x1F)
    blue = (0x2D, 0x8C, 0xF0)
    green = (0x2A, 0xAE, 0x67)
    purple = (0x8E, 0x5C, 0xD9)
    red = (0xE2, 0x3B, 0x3B)
    teal = (0x1F, 0xA9, 0xA0)
    gold = (0xE8, 0xA8, 0x2E)

    def glyph(kind, s, color):
        """White glyph shapes on a circle of `color`, size `s` points."""
        k = s / 22.0

        def P(*pts):
            return polygon([(x * k, y * k) for x, y in pts])

        def R(x0, y0, x1, y1):
            return rect(x0 * k, y0 * k, x1 * k, y1 * k)

        def C(cx, cy, r):
            return circle(cx * k, cy * k, r * k)

        def L(x0, y0, x1, y1, w=1.6):
            return thick_line(x0 * k, y0 * k, x1 * k, y1 * k, w * k)

        shapes = {
            "bag": [R(6, 8, 16, 17), minus(C(11, 8, 3.2), C(11, 8, 1.8))],
            "doc": [minus(R(6, 4, 16, 18), R(8, 7, 14, 15.5)), R(8.5, 8.5, 13.5, 9.5), R(8.5, 11, 13.5, 12),
                    R(8.5, 13.5, 11.5, 14.5)],
            "plane": [P((4, 12), (18, 6), (19, 8), (12, 12), (15, 17), (13, 17.5), (9, 13), (5, 14))],
            "bed": [R(4, 11, 18, 15), R(4, 7, 6, 17), R(16, 13, 18, 17), R(7, 9, 11, 11)],
            "flower": [C(11, 7.5, 2.6), C(7.5, 11, 2.6), C(14.5, 11, 2.6), C(11, 14.5, 2.6)],
            "car": [R(5, 10, 17, 15), P((7, 10), (9, 6.5), (13, 6.5), (15, 10)), C(8, 15.5, 1.6), C(14, 15.5, 1.6)],
            "cart": [P((4, 6), (7, 6), (9, 13), (16, 13), (17.5, 8), (8, 8)), C(9.5, 16, 1.5), C(15, 16, 1.5)],
            "heart": [C(8.5, 9.5, 3.2), C(13.5, 9.5, 3.2), P((5.5, 10.5), (16.5, 10.5), (11, 17))],
            "star": [P((11, 4), (13, 9), (18, 9.2), (14, 12.5), (15.4, 17.5), (11, 14.6), (6.6, 17.5), (8, 12.5),
                       (4, 9.2), (9, 9))],
            "person": [C(11, 8, 3), P((5.5, 17), (7, 12.5), (15, 12.5), (16.5, 17))],
            "people": [C(8.5, 8, 2.4), C(14, 8.5, 2.2), P((4, 16), (5.5, 12), (11.5, 12), (13, 16)),
                       P((12.5, 15.5), (13.5, 12.5), (17, 12.5), (18, 15.5))],
            "lock": [R(6.5, 10, 15.5, 17), minus(C(11, 9.5, 3.6), C(11, 9.5, 2.2))],
            "shield": [P((11, 4), (17, 6.5), (16, 13), (11, 18), (6, 13), (5, 6.5))],
            "pin": [C(11, 9, 4.2), P((7.6, 11), (14.4, 11), (11, 18))],
            "bell": [P((7, 15), (7.5, 9), (11, 6), (14.5, 9), (15, 15)), R(5.5, 14.5, 16.5, 16), C(11, 17, 1.3)],
            "gift": [R(5, 9, 17, 11.5), R(6, 11.5, 16, 17), C(9, 7.5, 1.8), C(13, 7.5, 1.8)],
            "share": [C(7, 11, 2.2), C(15, 6.5, 2.2), C(15, 15.5, 2.2), L(7, 11, 15, 6.5, 1.3), L(7, 11, 15, 15.5, 1.3)],
            "phone": [P((6, 5), (9, 5), (10, 8.5), (8.5, 9.8), (12.2, 13.5), (13.5, 12), (17, 13), (17, 16),
                        (14.5, 17.5), (6, 9), (5, 6.5))],
            "chat": [P((4.5, 6), (17.5, 6), (17.5, 14), (10, 14), (6.5, 17), (7, 14), (4.5, 14))],
            "card": [minus(R(4, 6, 18, 16), R(5.5, 9.5, 16.5, 10.5)), R(6, 12, 10, 13.5)],
            "tag": [P((5, 5), (12, 5), (18, 11), (12, 17), (5, 11))],
            "up": [P((11, 4.5), (17, 11), (13.5, 11), (13.5, 17), (8.5, 17), (8.5, 11), (5, 11))],
            "exit": [minus(R(5, 5, 13, 17), R(6.5, 6.5, 13, 15.5)), L(9, 11, 17, 11), P((14.5, 8), (18, 11), (14.5, 14))],
            "refresh": [minus(C(11, 11, 6), C(11, 11, 4.2)), P((14, 3.5), (17.5, 7.5), (12.5, 8))],
            "shop": [P((5, 9), (6.5, 5), (15.5, 5), (17, 9)), R(6, 9, 16, 17)],
            "coin": [minus(C(11, 11, 6), C(11, 11, 4.5)), R(10.2, 7.5, 11.8, 14.5)],
            "wallet": [R(4.5, 7, 17.5, 16.5), R(12.5, 10, 18.5, 13.5)],
            "packet": [R(6, 4.5, 16, 17.5), C(11, 9, 2)],
            "wish": [P((11, 4), (12.5, 9.5), (18, 11), (12.5, 12.5), (11, 18), (9.5, 12.5), (4, 11), (9.5, 9.5))],
            "key": [minus(C(8, 11, 3.5), C(8, 11, 1.8)), R(11, 10.2, 18, 11.8), R(15, 11.8, 16.5, 14)],
            "id": [minus(R(4, 6, 18, 16), R(5.5, 7.5, 16.5, 14.5)), C(8.5, 10, 1.5), R(11, 9, 15.5, 10),
                   R(11, 11.5, 15.5, 12.5)],
        }
        c = Canvas(s, s)
        c.shape(circle(s / 2, s / 2, s / 2 - 0.5), color)
        for sh in shapes[kind]:
            c.shape(sh, WHITE)
        return c

    icons = (
        ("icon_share1", "share", green), ("icon_order", "doc", blue), ("icon_mine_cart", "cart", BRAND),
        ("icon_mine_mall", "bag", BRAND), ("icon_mine_o2o", "shop", orange), ("icon_mine_hotel", "bed", purple),
        ("icon_mine_flight", "plane", blue), ("icon_didi", "car", gold), ("icon_mine_flower", "flower", red),
        ("icon_mine_tuan", "tag", orange), ("icon_mine_chexian", "shield", teal), ("icon_mine_carinsure", "car", teal),
        ("icon_mine_hongbao", "packet", red), ("icon_xy", "wish", purple), ("icon_mine_shoucang", "heart", red),
        ("icon_mine_zhanghu", "lock", blue), ("icon_mine_shouhou", "refresh", orange), ("icon_mine_gonggao", "bell", gold),
        ("icon_mine_kefu", "phone", green), ("icon_mine_qq", "chat", blue),
        ("icon_tehuobi", "coin", orange), ("icon_mypocket", "wallet", (0xFF, 0x3B, 0x71)),
        ("icon_mingpian", "card", blue), ("icon_xubao", "shield", green), ("icon_fuli", "gift", red),
        ("icon_upgrade", "up", gold), ("icon_yuangong", "people", purple),
        ("PersonInfo", "person", blue), ("my_yuangong", "people", purple), ("MyBusinessCard", "card", teal),
        ("ModifyPsd", "key", orange), ("AddTourist", "plane", blue), ("AddAddress", "pin", red),
        ("accountSecurity_authentication", "id", green), ("icon_signout", "exit", ICON_GRAY),
    )
    for name, kind, color in icons:
        size = 18 if name in ("icon_mingpian", "icon_xubao", "icon_fuli", "icon_upgrade", "icon_yuangong") else 22
        manifest[name] = glyph(kind, size, color).save(name)

    c = Canvas(22, 22)
    c.shape(minus(circle(11, 11, 9), circle(11, 11, 4)), WHITE)
    for i in range(8):
        a = i * math.pi / 4
        c.shape(thick_line(11 + 7 * math.cos(a), 11 + 7 * math.sin(a), 11 + 10 * math.cos(a), 11 + 10 * math.sin(a), 3.2), WHITE)
    c.shape(circle(11, 11, 4), (0, 0, 0), 0.0)
    manifest["mine_setting"] = c.save("mine_setting")

    bg = Canvas(40, 20)
    bg.fill_rows(lambda y: tuple(int(BRAND[i] + (BRAND_DARK[i] - BRAND[i]) * y / 20) for i in range(3)))
    manifest["mine_head_bg"] = bg.save("mine_head_bg")
    b = Canvas(24, 24)
    b.shape(rounded(0.5, 0.5, 23.5, 23.5, 11.5), WHITE, 0.25)
    b.shape(minus(rounded(0.5, 0.5, 23.5, 23.5, 11.5), rounded(1.5, 1.5, 22.5, 22.5, 10.5)), WHITE)
    manifest["mine_login"] = b.save("mine_login")
    av = Canvas(64, 64)
    av.shape(circle(32, 32, 32), (0xE6, 0xE6, 0xE6))
    av.shape(circle(32, 25, 11), (0xB8, 0xB8, 0xB8))
    av.shape(minus(circle(32, 62, 22), rect(0, 0, 64, 40)), (0xB8, 0xB8, 0xB8))
    manifest["mine_default"] = av.save("mine_default")

    for name, on, color in (("mineLevel_yellow_on", True, (0xF4, 0xC2, 0x4E)), ("mineLevel_yellow", False, (0xF4, 0xC2, 0x4E)),
                            ("mineLevel_white_on", True, (0xF5, 0xF5, 0xF5)), ("mineLevel_white", False, (0xF5, 0xF5, 0xF5)),
                            ("mineLevel_gray", False, (0xC8, 0xC8, 0xC8))):
        lv = Canvas(20, 20)
        lv.shape(circle(10, 10, 9.5), color, 1.0 if on else 0.35)
        lv.shape(polygon([(10, 4), (11.8, 8.2), (16, 8.4), (12.7, 11.1), (13.8, 15.5), (10, 13), (6.2, 15.5),
                          (7.3, 11.1), (4, 8.4), (8.2, 8.2)]), BRAND if on else WHITE, 1.0 if on else 0.7)
        manifest[name] = lv.save(name)
    for name, ok in (("mine_cardConfirm", True), ("mine_cardUnConfirm", False)):
        cd = Canvas(46, 16)
        cd.shape(rounded(0.5, 0.5, 45.5, 15.5, 8), (0x2A, 0xAE, 0x67) if ok else (0xB4, 0xB4, 0xB4))
        cd.shape(minus(rect(6, 4, 18, 12), rect(7.2, 5.2, 16.8, 10.8)), WHITE)
        cd.shape(circle(10, 7.5, 1.3), WHITE)
        if ok:
            cd.shape(thick_line(24, 8, 28, 11.5, 1.8), WHITE)
            cd.shape(thick_line(28, 11.5, 38, 4.5, 1.8), WHITE)
        else:
            cd.shape(thick_line(27, 4.5, 35, 11.5, 1.8), WHITE)
            cd.shape(thick_line(35, 4.5, 27, 11.5, 1.8), WHITE)
        manifest[name] = cd.save(name)

    dot = Canvas(7, 7)
    dot.shape(circle(3.5, 3.5, 3.5), (0xE6, 0x00, 0x12))
    manifest["h_icon3"] = dot.save("h_icon3")
    g5 = Canvas(10, 10, (0xED, 0xED, 0xED, 255))
    g5.shape(rect(0, 9.5, 10, 10), (0xDD, 0xDD, 0xDD))
    manifest["ticket_bg_gray_g5"] = g5.save("ticket_bg_gray_g5")
    tl = Canvas(1, 44)
    tl.shape(rect(0, 8, 1, 36), (0xDD, 0xDD, 0xDD))
    manifest["tel_input_line"] = tl.save("tel_input_line")
    pi = Canvas(10, 15)
    pi.shape(circle(5, 7.5, 5), orange)
    pi.shape(rect(4.3, 4, 5.7, 8.8), WHITE)
    pi.shape(circle(5, 10.8, 0.9), WHITE)
    manifest["person_icom_1"] = pi.save("person_icom_1")
    q = Canvas(56, 56)
    q.shape(rounded(0, 0, 56, 56, 10), WHITE)
    q.shape(rounded(4, 4, 52, 52, 8), BRAND)
    q.shape(polygon([(14, 15), (20, 15), (28, 36), (36, 15), (42, 15), (31, 43), (25, 43)]), WHITE)
    manifest["QR_icon"] = q.save("QR_icon")


def mall_home_images(manifest):
    """The mall home's icons, bar, menu panel and picture placeholders."""
    red = (0xC0, 0x0B, 0x0B)
    pale = (0xE2, 0xE2, 0xE2)
    grey = (0x88, 0x88, 0x88)

    # Picture placeholders: a pale field with the club's mark.
    for name, w, h in (("loading", 100, 100), ("logo_loading", 80, 80)):
        c = Canvas(w, h, bg=(0xF4, 0xF4, 0xF4, 255))
        m = w / 100.0
        c.shape_fast(rounded(32 * m, 32 * m, 68 * m, 68 * m, 8 * m), pale)
        c.shape_fast(thick_line(41 * m, 42 * m, 50 * m, 60 * m, 3.5 * m), WHITE)
        c.shape_fast(thick_line(59 * m, 42 * m, 50 * m, 60 * m, 3.5 * m), WHITE)
        manifest[name] = c.save(name)

    # Section title icons, 16 points, in the home's red.
    c = Canvas(14, 14)
    c.shape(polygon([(1, 5), (5, 5), (10, 1.5), (10, 12.5), (5, 9), (1, 9)]), red)
    c.shape(ring(10, 7, 4, 1.2), red)
    manifest["icon_home_ads"] = c.save("icon_home_ads")
    icons = {
        "icon_home_sale": lambda c: (c.shape(polygon([(8, 1), (10, 6), (15, 6), (11, 9.5), (12.5, 15), (8, 11.5),
                                                      (3.5, 15), (5, 9.5), (1, 6), (6, 6)]), red)),
        "icon_home_cate": lambda c: [c.shape(rounded(x, y, x + 6.5, y + 6.5, 1.5), red)
                                     for x in (1, 8.5) for y in (1, 8.5)],
        "icon_home_brand": lambda c: (c.shape(polygon([(2, 6), (5, 2), (11, 2), (14, 6), (8, 14.5)]), red)),
        "icon_home_fashion": lambda c: (c.shape(polygon([(5, 1.5), (8, 3.5), (11, 1.5), (15, 5), (12.5, 7.5),
                                                         (12, 14.5), (4, 14.5), (3.5, 7.5), (1, 5)]), red)),
        "icon_home_life": lambda c: (c.shape(union(polygon([(1, 8), (8, 1.5), (15, 8)]), rect(3.5, 7, 12.5, 14.5)),
                                             red), c.shape(rect(6.5, 9.5, 9.5, 14.5), WHITE)),
        "icon_home_brandstreet": lambda c: (c.shape(union(rect(1.5, 5, 14.5, 14.5), polygon([(0.5, 5.5), (3, 1.5),
                                                                                             (13, 1.5), (15.5, 5.5)])),
                                                    red), c.shape(rect(6, 9, 10, 14.5), WHITE)),
    }
    for name, draw in icons.items():
        c = Canvas(16, 16)
        draw(c)
        manifest[name] = c.save(name)

    c = Canvas(40, 40)
    c.shape_fast(ring(20, 20, 14, 1.6), WHITE)
    c.shape_fast(polygon([(16, 13), (28, 20), (16, 27)]), WHITE)
    manifest["home_mask"] = c.save("home_mask")

    c = Canvas(1, 4)
    c.shape(rect(0, 0, 1, 4), (0xE6, 0xE6, 0xE6))
    manifest["Line_InCell"] = c.save("Line_InCell")

    # Bar items, white on the transparent bar.
    c = Canvas(18, 18)
    for x in (1.5, 10):
        for y in (1.5, 10):
            c.shape(minus(rounded(x, y, x + 6.5, y + 6.5, 1.5), rounded(x + 1.4, y + 1.4, x + 5.1, y + 5.1, 0.6)), WHITE)
    manifest["icon_homecate"] = c.save("icon_homecate")
    c = Canvas(18, 18)
    for y in (4, 9, 14):
        c.shape(thick_line(3, y, 15, y, 1.8), WHITE)
    manifest["icon_more"] = c.save("icon_more")
    c = Canvas(16, 16)
    c.shape(ring(7, 7, 5.5, 1.5), (0x99, 0x99, 0x99))
    c.shape(thick_line(11, 11, 14.5, 14.5, 1.8), (0x99, 0x99, 0x99))
    manifest["i_search"] = c.save("i_search")
    c = Canvas(30, 30)
    c.shape_fast(circle(15, 15, 14.5), (0x55, 0x55, 0x55), 0.8)
    c.shape_fast(thick_line(9, 17, 15, 11, 2.2), WHITE)
    c.shape_fast(thick_line(15, 11, 21, 17, 2.2), WHITE)
    c.shape_fast(thick_line(9, 8, 21, 8, 1.6), WHITE)
    manifest["icon_returnUp"] = c.save("icon_returnUp")

    # The more menu: a white panel with an arrow under the bar item (caps 4 and 20).
    c = Canvas(120, 80)
    c.shape_fast(polygon([(98, 0), (92, 6.5), (104, 6.5)]), (0xFF, 0xFF, 0xFF))
    c.shape_fast(rounded(0, 6, 120, 80, 4), (0xD8, 0xD8, 0xD8))
    c.shape_fast(rounded(0.5, 6.5, 119.5, 79.5, 3.5), WHITE)
    manifest["check_more_bg"] = c.save("check_more_bg")
    c = Canvas(20, 20)
    for x0, y0, dx, dy in ((2, 2, 1, 1), (18, 2, -1, 1), (2, 18, 1, -1), (18, 18, -1, -1)):
        c.shape(thick_line(x0, y0, x0 + 5 * dx, y0, 1.6), grey)
        c.shape(thick_line(x0, y0, x0, y0 + 5 * dy, 1.6), grey)
    c.shape(thick_line(4, 10, 16, 10, 1.4), red)
    manifest["icon_sys"] = c.save("icon_sys")
    c = Canvas(20, 20)
    c.shape(minus(rounded(2, 4, 18, 16, 2), rounded(3.4, 5.4, 16.6, 14.6, 1.2)), grey)
    c.shape(rect(2, 7.5, 18, 9.5), grey)
    c.shape(rect(5, 12, 9, 13.2), red)
    manifest["icon_md"] = c.save("icon_md")

    c = Canvas(60, 60)
    c.shape_fast(rounded(0, 0, 60, 60, 13), BRAND)
    c.shape_fast(thick_line(19, 17, 30, 42, 5), WHITE)
    c.shape_fast(thick_line(41, 17, 30, 42, 5), WHITE)
    manifest["share_icon"] = c.save("share_icon")

    c = Canvas(12, 12)
    c.shape(thick_line(4, 2.5, 8, 6, 1.3), grey)
    c.shape(thick_line(8, 6, 4, 9.5, 1.3), grey)
    manifest["i_more"] = c.save("i_more")
    c = Canvas(20, 20)
    c.shape(rounded(1, 4, 14, 16, 2), red)
    c.shape(polygon([(14, 8.5), (19, 5.5), (19, 14.5), (14, 11.5)]), red)
    manifest["home_video"] = c.save("home_video")
    c = Canvas(14, 14)
    c.shape(minus(ring(7, 7, 5.5, 1.3), rect(0, 6, 3, 8)), grey)
    c.shape(polygon([(0.2, 5), (3.8, 5), (2, 8.2)]), grey)
    manifest["i_huan"] = c.save("i_huan")
    c = Canvas(12, 12)
    c.shape(minus(rect(0, 0, 12, 12), rect(1, 1, 11, 11)), (0xE0, 0xE0, 0xE0))
    manifest["cate_frame"] = c.save("cate_frame")
    c = Canvas(12, 12)
    c.shape(rounded(0, 0, 12, 12, 4), (0xF2, 0xF2, 0xF2))
    manifest["search_hot_bg"] = c.save("search_hot_bg")
def payment_images(manifest):
    """The cashier's pay-way marks, its check-out button and the card pictures of the
    card-help page: our own simple drawings, no service's logo."""
    blue, green, red, teal = (0x1B, 0x8E, 0xE8), (0x2A, 0xB8, 0x4E), (0xD8, 0x2E, 0x2E), (0x12, 0x8C, 0x8C)
    c = Canvas(30, 30)
    c.shape(rounded(1, 1, 29, 29, 6), blue)
    c.shape(ring(15, 15, 8.5, 2.4), WHITE)
    c.shape(thick_line(9, 15, 21, 15, 2.4), WHITE)
    manifest["pay_alipay"] = c.save("pay_alipay")

    c = Canvas(30, 30)
    for i, color in enumerate((red, blue, teal)):
        x = 3 + i * 8
        c.shape(polygon([(x + 3, 4), (x + 11, 4), (x + 6, 26), (x - 2, 26)]), color)
    manifest["pay_unionpay"] = c.save("pay_unionpay")

    c = Canvas(30, 30)
    c.shape(rounded(1, 1, 29, 29, 6), green)
    ellipse_a = lambda x, y: ((x - 12) / 8.0) ** 2 + ((y - 13) / 6.5) ** 2 <= 1
    ellipse_b = lambda x, y: ((x - 19) / 6.5) ** 2 + ((y - 18) / 5.2) ** 2 <= 1
    c.shape(ellipse_a, WHITE)
    c.shape(polygon([(8, 17), (6, 22), (12, 18.5)]), WHITE)
    c.shape(ellipse_b, (0xE3, 0xF6, 0xE8))
    c.shape(circle(9.5, 12, 1.1), green)
    c.shape(circle(14.5, 12, 1.1), green)
    manifest["pay_weixinpay"] = c.save("pay_weixinpay")

    c = Canvas(30, 30)
    c.shape(circle(15, 15, 14), (0x1F, 0x6F, 0xC9))
    wave_line = lambda x, y: abs(y - (16 + 3.2 * math.sin((x - 4) / 3.0))) <= 1.4 and 5 <= x <= 25
    c.shape(wave_line, WHITE)
    c.shape(circle(20, 10, 2), WHITE)
    manifest["ctrip_icon"] = c.save("ctrip_icon")

    b = Canvas(11, 40)
    b.shape(rounded(0, 0, 11, 40, 4), (0xE8, 0x4E, 0x1C))
    manifest["btn_pay_bj"] = b.save("btn_pay_bj")

    card_grey, stripe, chip = (0xB8, 0xBE, 0xC6), (0x2B, 0x2B, 0x2B), (0xD9, 0xB4, 0x4A)
    c = Canvas(200, 150)
    c.shape_fast(rounded(4, 14, 196, 136, 10), card_grey)
    c.shape_fast(rect(4, 30, 196, 54), stripe)
    c.shape_fast(rect(16, 70, 150, 92), WHITE)
    for i in range(9):
        c.shape_fast(thick_line(22 + i * 11, 86, 28 + i * 11, 76, 1.2), (0x9A, 0x9A, 0x9A))
    for i in range(3):
        c.shape_fast(rect(122 + i * 8, 76, 127 + i * 8, 86), stripe)
    c.shape_fast(minus(lambda x, y: ((x - 132) / 22.0) ** 2 + ((y - 81) / 15.0) ** 2 <= 1,
                       lambda x, y: ((x - 132) / 19.5) ** 2 + ((y - 81) / 12.5) ** 2 <= 1), red)
    c.shape_fast(thick_line(150, 94, 176, 116, 2.4), red)
    manifest["cvv2"] = c.save("cvv2")

    c = Canvas(200, 150)
    c.shape_fast(rounded(4, 14, 196, 136, 10), (0x2F, 0x5D, 0xA8))
    c.shape_fast(rounded(4, 14, 196, 60, 10), (0x3C, 0x72, 0xC4))
    c.shape_fast(rounded(20, 38, 50, 60, 4), chip)
    c.shape_fast(rect(20, 48, 50, 50), (0xB0, 0x8C, 0x2C))
    for g in range(4):
        for i in range(4):
            x = 20 + g * 42 + i * 8
            c.shape_fast(rect(x, 76, x + 5, 86), WHITE)
    for i, x in enumerate((86, 94, 106, 114)):
        c.shape_fast(rect(x, 100, x + 5, 110), WHITE)
    c.shape_fast(thick_line(102, 111, 104, 99, 1.4), WHITE)
    c.shape_fast(minus(rounded(80, 94, 126, 116, 5), rounded(82.5, 96.5, 123.5, 113.5, 3.5)), red)
    manifest["img_bankcard_front"] = c.save("img_bankcard_front")


def product_list_images(manifest):
    """The product list's sort arrows, filter marks, stock notes and the floating cart."""
    red = (0xD8, 0x2A, 0x2E)
    grey = (0x66, 0x66, 0x66)
    # Sort arrows, drawn grey; the bar tints them red for the chosen sort.
    for name, up in (("licon_list_downcheck", False), ("licon_list_upcheck", True)):
        c = Canvas(10, 10)
        if up:
            c.shape(polygon([(1.5, 7), (8.5, 7), (5, 2.5)]), grey)
        else:
            c.shape(polygon([(1.5, 3), (8.5, 3), (5, 7.5)]), grey)
        manifest[name] = c.save(name)
    # The filter button's funnel.
    c = Canvas(14, 14)
    c.shape(polygon([(1, 2), (13, 2), (8.2, 7.5), (8.2, 12.5), (5.8, 11), (5.8, 7.5)]), (0x54, 0x54, 0x54))
    manifest["i_sx"] = c.save("i_sx")
    # The filter panel's edge arrow, white on its black strip.
    c = Canvas(6, 8)
    c.shape(thick_line(1.5, 1, 4.5, 4, 1.2), WHITE)
    c.shape(thick_line(4.5, 4, 1.5, 7, 1.2), WHITE)
    manifest["i_sx_r"] = c.save("i_sx_r")
    # Stock notes: a red tag for few left, a grey one for sold out.
    for name, color in (("stock_icon", red), ("stock_icon_gray", (0xCC, 0xCC, 0xCC))):
        c = Canvas(30, 30)
        c.shape(circle(15, 15, 14.5), color)
        manifest[name] = c.save(name)
    # The floating cart: a white cart on a red disc.
    c = Canvas(35, 35)
    c.shape(circle(17.5, 17.5, 17), red)
    c.shape(thick_line(8, 11, 11, 11, 1.6), WHITE)
    c.shape(polygon([(11, 12), (26, 12), (24, 20), (13, 20)]), WHITE)
    c.shape(circle(14.5, 24.5, 1.8), WHITE)
    c.shape(circle(22.5, 24.5, 1.8), WHITE)
    manifest["shopping_car"] = c.save("shopping_car")
    # The saving badge that grows to the left: one red-edged pale box holding the mark, then the count.
    # Its ends are stretch caps of 54/41 and 1/41 of its height: the mark, its margins and the gap
    # before the count all lie in the left cap (26.3 points here), the box's right edge fills the right cap.
    c = Canvas(40, 20)
    c.shape(rounded(0, 0, 48, 20, 3.5), red)
    c.shape(minus(rounded(1, 1, 48, 19, 2.5), rect(39, 0, 41, 21)), (0xFF, 0xF1, 0xF3))
    c.shape(rounded(2.5, 2.5, 22.5, 17.5, 2.5), red)
    sheng_mark(c, 6.6, 4.0, 12, WHITE)
    manifest["sheng_sheng"] = c.save("sheng_sheng")
    # The row's video button: a play mark in a ring.
    c = Canvas(22, 22)
    c.shape(ring(11, 11, 10, 1.4), red)
    c.shape(polygon([(8.5, 6.5), (16, 11), (8.5, 15.5)]), red)
    manifest["home_video2"] = c.save("home_video2")


def after_sale_images(manifest):
    """After-sale: the scanner's pieces, the case header and action bar, the detail's icons and the
    application form's kind buttons and camera tile."""
    red = (0xE6, 0x00, 0x12)
    grey = (0x88, 0x88, 0x88)
    green = (0x3C, 0xB0, 0x4C)
    blue = (0x36, 0x6C, 0xBE)

    # A scan mark for the waybill row: corners and a line through the middle.
    c = Canvas(24, 24)
    for x0, y0, dx, dy in ((2, 2, 1, 1), (22, 2, -1, 1), (2, 22, 1, -1), (22, 22, -1, -1)):
        c.shape(thick_line(x0, y0, x0 + 6 * dx, y0, 1.6), grey)
        c.shape(thick_line(x0, y0, x0, y0 + 6 * dy, 1.6), grey)
    c.shape(thick_line(4, 12, 20, 12, 1.6), red)
    manifest["scanner_bar_icon"] = c.save("scanner_bar_icon")

    # The torch: a lamp with rays, white on the scanner's black.
    c = Canvas(44, 44)
    c.shape(ring(22, 22, 17, 1.5), WHITE)
    c.shape(polygon([(16, 12), (28, 12), (25, 22), (19, 22)]), WHITE)
    c.shape(rect(19.5, 23, 24.5, 32), WHITE)
    manifest["sm_light"] = c.save("sm_light")

    # The scan line: a green bar that fades at both ends.
    c = Canvas(250, 4)
    c.paint(lambda x, y: ((0x30, 0xE0, 0x60), max(0.0, 1 - abs(x - 125) / 125.0) * (1 - abs(y - 2) / 2.0)))
    manifest["scan_line"] = c.save("scan_line")

    # The case header's service mark: a headset in a pale disc.
    c = Canvas(48, 48)
    c.shape(circle(24, 24, 22), WHITE, 0.25)
    c.shape(minus(ring(24, 24, 12, 2.5), rect(0, 24, 48, 48)), WHITE)
    c.shape(rounded(9, 22, 16, 33, 3), WHITE)
    c.shape(rounded(32, 22, 39, 33, 3), WHITE)
    manifest["order_service_icon"] = c.save("order_service_icon")

    # The action bar's button: a rounded grey outline on white.
    c = Canvas(12, 12)
    c.shape(rounded(0, 0, 12, 12, 3), (0xB8, 0xB8, 0xB8))
    c.shape(rounded(0.8, 0.8, 11.2, 11.2, 2.4), WHITE)
    manifest["order_handle"] = c.save("order_handle")

    # The info block's order mark: a sheet with lines.
    c = Canvas(18, 18)
    c.shape(rounded(2, 1, 16, 17, 2), blue)
    for y in (5, 9, 13):
        c.shape(rect(5, y, 13, y + 1.4), WHITE)
    manifest["icon_order2"] = c.save("icon_order2")

    # The address block: a white card with a striped lower edge, and a pin.
    c = Canvas(40, 30, bg=(0xFF, 0xFF, 0xFF, 255))
    for i in range(0, 40, 8):
        c.shape(polygon([(i, 27), (i + 4, 27), (i + 2, 30), (i - 2, 30)]), (0xE8, 0x6A, 0x6A))
        c.shape(polygon([(i + 4, 27), (i + 8, 27), (i + 6, 30), (i + 2, 30)]), (0x6A, 0x9A, 0xE8))
    manifest["mallOrder_address"] = c.save("mallOrder_address")
    c = Canvas(16, 20)
    c.shape(union(circle(8, 7, 6.5), polygon([(2.5, 9.5), (13.5, 9.5), (8, 19)])), red)
    c.shape(circle(8, 7, 2.5), WHITE)
    manifest["mallOrder_addressIcon"] = c.save("mallOrder_addressIcon")

    # Kind buttons: grey outline, and the chosen one in red with a corner tick.
    for name, border, tick in (("mall_afterSaleType", (0xCC, 0xCC, 0xCC), False), ("mall_afterSaleType_on", red, True)):
        c = Canvas(20, 20)
        c.shape(rounded(0, 0, 20, 20, 3), border)
        c.shape(rounded(1, 1, 19, 19, 2), WHITE)
        if tick:
            c.shape(polygon([(12, 20), (20, 12), (20, 20)]), red)
        manifest[name] = c.save(name)

    # The add-photo tile: a camera on a dashed-looking grey square.
    c = Canvas(50, 50, bg=(0xF4, 0xF4, 0xF4, 255))
    c.shape(minus(rect(0, 0, 50, 50), rect(1, 1, 49, 49)), (0xCC, 0xCC, 0xCC))
    c.shape(rounded(12, 17, 38, 36, 3), grey)
    c.shape(rect(20, 14, 30, 18), grey)
    c.shape(circle(25, 26.5, 6), WHITE)
    c.shape(circle(25, 26.5, 4), grey)
    manifest["mall_afterSaleCamera"] = c.save("mall_afterSaleCamera")

    # Result notices: a tick in green, a cross in red.
    c = Canvas(48, 48)
    c.shape(circle(24, 24, 23), green)
    c.shape(thick_line(13, 25, 21, 33, 3.5), WHITE)
    c.shape(thick_line(21, 33, 36, 16, 3.5), WHITE)
    manifest["g_success_ok"] = c.save("g_success_ok")
    c = Canvas(48, 48)
    c.shape(circle(24, 24, 23), red)
    c.shape(thick_line(15, 15, 33, 33, 3.5), WHITE)
    c.shape(thick_line(33, 15, 15, 33, 3.5), WHITE)
    manifest["g_success_no"] = c.save("g_success_no")


def returns_images(manifest):
    """The older return flow: the required mark, the quantity buttons, the bottom bar and its buttons."""
    red = (0xE6, 0x00, 0x12)
    grey = (0x99, 0x99, 0x99)

    # The required mark: a small red star.
    c = Canvas(8, 8)
    c.shape(thick_line(4, 1, 4, 7, 1.4), red)
    c.shape(thick_line(1.4, 2.5, 6.6, 5.5, 1.4), red)
    c.shape(thick_line(1.4, 5.5, 6.6, 2.5, 1.4), red)
    manifest["g_ret_nes"] = c.save("g_ret_nes")

    # Minus and plus: grey signs in rounded squares; the number's white field between them.
    for name, plus in (("g_ret_minus", False), ("g_ret_plus", True)):
        c = Canvas(28, 28)
        c.shape(rounded(0, 0, 28, 28, 4), (0xCC, 0xCC, 0xCC))
        c.shape(rounded(1, 1, 27, 27, 3), WHITE)
        c.shape(rect(8, 13, 20, 15), grey)
        if plus:
            c.shape(rect(13, 8, 15, 20), grey)
        manifest[name] = c.save(name)
    c = Canvas(44, 28)
    c.shape(rect(0, 0, 44, 28), (0xCC, 0xCC, 0xCC))
    c.shape(rect(0, 1, 44, 27), WHITE)
    manifest["g_ret_num_bg"] = c.save("g_ret_num_bg")

    # The bottom bar: white with a grey top line.
    c = Canvas(320, 44, bg=(0xFA, 0xFA, 0xFA, 255))
    c.shape(rect(0, 0, 320, 0.5), (0xD8, 0xD8, 0xD8))
    manifest["g_ret_foot_bg"] = c.save("g_ret_foot_bg")

    # The cancel button carries its own word; the apply button is an outline the title goes on.
    c = Canvas(110, 32)
    c.shape(rounded(0, 0, 110, 32, 4), (0xBB, 0xBB, 0xBB))
    c.shape(rounded(1, 1, 109, 31, 3), WHITE)
    manifest["g_ret_cancel"] = c.save("g_ret_cancel")
    c = Canvas(110, 32)
    c.shape(rounded(0, 0, 110, 32, 4), red)
    c.shape(rounded(1, 1, 109, 31, 3), WHITE)
    manifest["g_ret_apply"] = c.save("g_ret_apply")

    # The delete badge of a photo slot: a white cross on a dark red disc.
    c = Canvas(20, 20)
    c.shape(circle(10, 10, 9.5), (0xB0, 0x1E, 0x1E))
    c.shape(thick_line(6, 6, 14, 14, 2), WHITE)
    c.shape(thick_line(14, 6, 6, 14, 2), WHITE)
    manifest["photo_delete"] = c.save("photo_delete")


def comment_images(manifest):
    """Comments and the price guarantee: stars, photo slots, text box, reply bubble, result icons."""
    import math

    def star(cx, cy, r_out, r_in):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = r_out if i % 2 == 0 else r_in
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return polygon(pts)

    star_gray = (0xD8, 0xD8, 0xD8)
    star_gold = (0xFF, 0xA5, 0x1F)
    for name, size, color in (("star_n", 22, star_gray), ("star_h", 22, star_gold),
                              ("star_list_n", 13, star_gray), ("star_list_h", 13, star_gold)):
        c = Canvas(size, size)
        c.shape(star(size / 2, size / 2 + size * 0.04, size * 0.48, size * 0.2), color)
        manifest[name] = c.save(name)

    frame_gray = (0xC8, 0xC8, 0xC8)
    for name, w in (("comment_img", 85),):
        c = Canvas(w, w)
        c.shape(minus(rect(0, 0, w, w), rect(1, 1, w - 1, w - 1)), frame_gray)
        m = w / 2
        c.shape(rounded(m - w * 0.22, m - w * 0.12, m + w * 0.22, m + w * 0.18, 3), ICON_GRAY)
        c.shape(rect(m - w * 0.08, m - w * 0.18, m + w * 0.08, m - w * 0.1), ICON_GRAY)
        c.shape(circle(m, m + w * 0.03, w * 0.09), WHITE)
        c.shape(circle(m, m + w * 0.03, w * 0.055), ICON_GRAY)
        manifest[name] = c.save(name)

    box = Canvas(12, 12)
    box.shape(rounded(0, 0, 12, 12, 3), frame_gray)
    box.shape(rounded(1, 1, 11, 11, 2.4), (0xFA, 0xFA, 0xFA))
    manifest["comment_text"] = box.save("comment_text")

    flat_buttons(manifest, (("comment_commit", BRAND), ("g_btn_apply", BRAND), ("g_btn_cancel", (0xE4, 0xE4, 0xE4))),
                 14, 14, 5)
    check = Canvas(14, 14)
    check.shape(rounded(0, 0, 14, 14, 5), BRAND)
    check.shape(rounded(1, 1, 13, 13, 4), WHITE)
    manifest["g_btn_checkinfo"] = check.save("g_btn_checkinfo")

    reply_gray = (0xF0, 0xF0, 0xF0)
    bubble = Canvas(60, 30)
    bubble.shape(union(rounded(0, 8, 60, 30, 4), polygon([(22, 9), (28, 0), (34, 9)])), reply_gray)
    manifest["comment_reply_bg"] = bubble.save("comment_reply_bg")
    bj = Canvas(80, 40)
    bj.shape(union(rounded(8, 0, 80, 40, 6), polygon([(0, 12), (9, 8), (9, 18)])), reply_gray)
    manifest["g_bj"] = bj.save("g_bj")



def billiards_images(manifest):
    """The QR reader's frame and the billiards screens: the hall logo, the section icons, the
    bottom buttons' and pay bar's backgrounds, the price-choice marks, the blank pages' pictures."""
    red = (0xB8, 0x00, 0x00)
    grey = (0x99, 0x99, 0x99)
    # The reader's frame over the whole view: dim outside the 210-point window, corner marks on it.
    w, h, x0, y0, side = 320, 504, 54, 78, 210
    c = Canvas(w, h)
    c.shape(minus(rect(0, 0, w, h), rect(x0, y0, x0 + side, y0 + side)), (0, 0, 0), 0.55)
    green = (0x2E, 0xC2, 0x5B)
    for cx, cy, dx, dy in ((x0, y0, 1, 1), (x0 + side, y0, -1, 1), (x0, y0 + side, 1, -1), (x0 + side, y0 + side, -1, -1)):
        xa, xb = sorted((cx, cx + dx * 18))
        ya, yb = sorted((cy, cy + dy * 3))
        c.shape(rect(xa, ya, xb, yb), green)
        xa, xb = sorted((cx, cx + dx * 3))
        ya, yb = sorted((cy, cy + dy * 18))
        c.shape(rect(xa, ya, xb, yb), green)
    manifest["sm_scan_rect"] = c.save("sm_scan_rect")
    # The table payment's choice sheet is tiled from this: a pale band one button high with its
    # separator along the bottom, so the lines fall between the stacked buttons.
    c = Canvas(4, 44)
    c.shape(rect(0, 0, 4, 44), (0xF7, 0xF4, 0xF0))
    c.shape(rect(0, 43.5, 4, 44), (0xD9, 0xD0, 0xC8))
    manifest["fengexian"] = c.save("fengexian")
    # The hall's logo on the table page: a cue ball in the club's red.
    c = Canvas(120, 120)
    c.shape(circle(60, 60, 56), red)
    c.shape(circle(60, 60, 30), WHITE)
    c.shape(circle(60, 60, 12), red)
    manifest["logo"] = c.save("logo")
    # Section icons: a shop, a cart, a wallet.
    c = Canvas(20, 20)
    c.shape(polygon([(1, 7), (3, 2), (17, 2), (19, 7)]), red)
    c.shape(minus(rect(2.5, 7, 17.5, 18), rect(4, 8.5, 16, 16.5)), red)
    c.shape(rect(8, 11, 12, 18), red)
    manifest["store"] = c.save("store")
    c = Canvas(20, 20)
    c.shape(union(polygon([(1, 3), (4, 3), (6, 13), (16, 13), (18, 6), (5, 6)]), rect(1, 3, 4, 4.5)), red)
    c.shape(circle(7.5, 16.5, 1.8), red)
    c.shape(circle(14.5, 16.5, 1.8), red)
    manifest["shoppingcart"] = c.save("shoppingcart")
    c = Canvas(20, 20)
    c.shape(minus(rounded(1, 4, 19, 17, 2.5), rounded(2.6, 5.6, 17.4, 15.4, 1.5)), red)
    c.shape(rounded(11, 8.5, 19, 13, 1.5), red)
    manifest["payment"] = c.save("payment")
    flat_buttons(manifest, (("bgsettlementorange", (0xF0, 0x82, 0x28)), ("bgsettlementred", red),
                            ("bgpaygray", (0xF2, 0xF2, 0xF2))), 10, 10, 0)
    # The price-choice marks.
    c = Canvas(22, 22)
    c.shape(ring(11, 11, 10, 1.4), grey)
    manifest["choosePriceType"] = c.save("choosePriceType")
    c = Canvas(22, 22)
    c.shape(circle(11, 11, 10), red)
    c.shape(thick_line(6, 11.5, 9.6, 15, 2), WHITE)
    c.shape(thick_line(9.6, 15, 16, 7.5, 2), WHITE)
    manifest["choosePriceTypeSeleted"] = c.save("choosePriceTypeSeleted")
    # The blank pages: a table in use, a table disabled, a code no longer valid.
    for name, mark in (("using", "clock"), ("forbidden", "bar"), ("abate", "cross")):
        c = Canvas(100, 100)
        c.shape(rounded(10, 30, 90, 78, 8), (0xC8, 0xC8, 0xC8))
        c.shape(rounded(16, 36, 84, 72, 5), (0x4C, 0x9A, 0x5C))
        c.shape(circle(50, 54, 6), WHITE)
        if mark == "clock":
            c.shape(circle(74, 30, 16), grey)
            c.shape(circle(74, 30, 13), WHITE)
            c.shape(thick_line(74, 30, 74, 21, 2), grey)
            c.shape(thick_line(74, 30, 81, 33, 2), grey)
        elif mark == "bar":
            c.shape(circle(74, 30, 16), red)
            c.shape(rect(65, 27.5, 83, 32.5), WHITE)
        else:
            c.shape(circle(74, 30, 16), grey)
            c.shape(thick_line(67, 23, 81, 37, 2.6), WHITE)
            c.shape(thick_line(81, 23, 67, 37, 2.6), WHITE)
        manifest[name] = c.save(name)


def mall_order_images(manifest):
    """Mall orders: the action buttons and bar, the empty list, the detail's icons, the claim steps."""
    red = (0xDA, 0x00, 0x00)
    c = Canvas(20, 20)
    c.shape(rounded(0, 0, 20, 20, 4), (0xC8, 0xC8, 0xC8))
    c.shape(rounded(0.75, 0.75, 19.25, 19.25, 3.4), (0xFA, 0xFA, 0xFA))
    manifest["mall_order_handle_btn_bg"] = c.save("mall_order_handle_btn_bg")
    # An empty parcel box.
    c = Canvas(64, 64)
    c.shape(polygon([(8, 24), (32, 14), (56, 24), (32, 34)]), (0xE2, 0xE2, 0xE2))
    c.shape(polygon([(8, 24), (32, 34), (32, 58), (8, 48)]), (0xC9, 0xC9, 0xC9))
    c.shape(polygon([(56, 24), (32, 34), (32, 58), (56, 48)]), (0xB5, 0xB5, 0xB5))
    c.shape(polygon([(20, 19), (44, 29), (44, 34), (20, 24)]), (0xD8, 0xD8, 0xD8))
    manifest["icon_empty"] = c.save("icon_empty")
    c = Canvas(15, 18)
    c.shape(minus(rounded(1, 1, 14, 17, 1.5), rounded(2.4, 2.4, 12.6, 15.6, 0.8)), BRAND)
    for y in (6, 9, 12):
        c.shape(rect(4.5, y - 0.6, 10.5, y + 0.6), BRAND)
    manifest["mallOrder_order"] = c.save("mallOrder_order")
    c = Canvas(20, 20)
    c.shape(circle(10, 6.5, 4), BRAND)
    c.shape(lambda x, y: ((x - 10) / 8) ** 2 + ((y - 19) / 7.5) ** 2 < 1 and y < 18.5, BRAND)
    manifest["mallOrder_receiver"] = c.save("mallOrder_receiver")
    c = Canvas(20, 20)
    c.shape(union(circle(10, 8, 6.5), polygon([(4.5, 10.5), (15.5, 10.5), (10, 19.5)])), BRAND)
    c.shape(circle(10, 8, 2.5), WHITE)
    manifest["mallOrder_AddressIcon"] = c.save("mallOrder_AddressIcon")
    c = Canvas(18, 15)
    c.shape(polygon([(1, 5), (3, 1), (15, 1), (17, 5)]), BRAND)
    c.shape(rect(2, 5, 16, 14), BRAND)
    c.shape(rect(7, 8.5, 11, 14), WHITE)
    manifest["mallOrder_shop"] = c.save("mallOrder_shop")
    c = Canvas(10, 10)
    c.shape(polygon([(3, 1), (8, 5), (3, 9), (2, 8), (6, 5), (2, 2)]), ICON_GRAY)
    manifest["icon_arrow"] = c.save("icon_arrow")
    # Customer service: a handset for the hotline, a speech bubble for the online chat.
    blue = (0x12, 0x92, 0xCB)
    c = Canvas(20, 20)
    c.shape(thick_line(6, 5, 14, 15, 4.2), blue)
    c.shape(rounded(2.5, 2, 8.5, 7.5, 2), blue)
    c.shape(rounded(11.5, 12.5, 17.5, 18, 2), blue)
    manifest["customer_call"] = c.save("customer_call")
    c = Canvas(20, 20)
    c.shape(rounded(2, 3, 18, 14, 4), blue)
    c.shape(polygon([(5, 13), (10, 13), (5, 18)]), blue)
    for x in (6.5, 10, 13.5):
        c.shape(circle(x, 8.5, 1.2), WHITE)
    manifest["customer_online"] = c.save("customer_online")
    for name, color in (("g_icon_1", red), ("g_icon_2", (0xC8, 0xC8, 0xC8))):
        c = Canvas(15, 15)
        c.shape(circle(7.5, 7.5, 7), color, 0.3)
        c.shape(circle(7.5, 7.5, 4.5), color)
        manifest[name] = c.save(name)
def cart_order_images(manifest):
    """The cart's ticks and settle button, the order confirmation's marks, the address book's buttons."""
    red = (0xEF, 0x00, 0x2C)
    c = Canvas(20, 20)
    c.shape(ring(10, 10, 8.5, 1.2), ICON_GRAY)
    manifest["check_no"] = c.save("check_no")
    c = Canvas(20, 20)
    c.shape(circle(10, 10, 9), red)
    c.shape(thick_line(5.5, 10, 8.8, 13.5, 1.8), WHITE)
    c.shape(thick_line(8.8, 13.5, 14.5, 6.5, 1.8), WHITE)
    manifest["check_yes"] = c.save("check_yes")
    flat_buttons(manifest, [("jiesuan", red)], 80, 44, 0)
    c = Canvas(12, 7)
    c.shape(thick_line(1, 1, 6, 6, 1.4), ICON_GRAY)
    c.shape(thick_line(6, 6, 11, 1, 1.4), ICON_GRAY)
    manifest["icon_arrdown"] = c.save("icon_arrdown")
    c = Canvas(30, 30)
    c.shape(polygon([(3, 11), (7, 3), (23, 3), (27, 11)]), BRAND)
    c.shape(rect(5, 11, 25, 27), BRAND)
    c.shape(rect(12, 17, 18, 27), WHITE)
    manifest["icon_shop_60"] = c.save("icon_shop_60")
    c = Canvas(16, 16)
    c.shape(ring(8, 8, 6.5, 1.2), ICON_GRAY)
    manifest["setAddress_radio"] = c.save("setAddress_radio")
    c = Canvas(16, 16)
    c.shape(ring(8, 8, 6.5, 1.2), red)
    c.shape(circle(8, 8, 3.5), red)
    manifest["setAddress_radio_on"] = c.save("setAddress_radio_on")
    c = Canvas(14, 16)
    c.shape(rect(1, 2.5, 13, 3.8), ICON_GRAY)
    c.shape(rect(5, 0.5, 9, 2.5), ICON_GRAY)
    c.shape(minus(rect(2.5, 4.5, 11.5, 15.5), rect(3.8, 4.5, 10.2, 14.2)), ICON_GRAY)
    manifest["setAddress_delete"] = c.save("setAddress_delete")
    c = Canvas(16, 16)
    c.shape(thick_line(3, 13, 12, 4, 2.2), ICON_GRAY)
    c.shape(polygon([(1.5, 14.5), (2.2, 11.2), (4.8, 13.8)]), ICON_GRAY)
    manifest["setAddress_edit"] = c.save("setAddress_edit")
    c = Canvas(18, 18)
    c.shape(ring(9, 9, 8, 1.2), BRAND)
    c.shape(rect(8.3, 4.5, 9.7, 13.5), BRAND)
    c.shape(rect(4.5, 8.3, 13.5, 9.7), BRAND)
    manifest["icon_add"] = c.save("icon_add")
def cart_shape(c, ox, oy, k, color):
    """A shopping trolley of about 20 points, scaled by k, at (ox, oy)."""
    P = lambda x, y: (ox + x * k, oy + y * k)
    c.shape(thick_line(*P(1, 3), *P(4, 3), 1.6 * k), color)
    c.shape(thick_line(*P(4, 3), *P(6.5, 13), 1.6 * k), color)
    c.shape(polygon([P(5.5, 5), P(19, 5), P(17, 11.5), P(6.6, 11.5)]), color)
    c.shape(thick_line(*P(6.5, 13), *P(17, 13), 1.6 * k), color)
    c.shape(circle(*P(8, 16.5), 1.7 * k), color)
    c.shape(circle(*P(15.5, 16.5), 1.7 * k), color)


def product_detail_images(manifest):
    """The product detail's floating buttons, bottom bar, guarantee strip and the payment-success,
    share-to-earn and not-enough-coupons pictures: our own simple drawings."""
    dark = (0x33, 0x33, 0x33)
    blue = (0x37, 0x81, 0xEA)
    orange = (0xEB, 0x9B, 0x28)
    pink = (0xF6, 0x7E, 0x7F)
    gold = (0xF5, 0xB8, 0x2E)

    c = Canvas(40, 40)
    c.shape_fast(circle(20, 20, 16), dark, 0.55)
    c.shape(thick_line(23, 12, 15, 20, 2.4), WHITE)
    c.shape(thick_line(15, 20, 23, 28, 2.4), WHITE)
    manifest["product_back_btn"] = c.save("product_back_btn")
    c = Canvas(40, 40)
    c.shape_fast(circle(20, 20, 16), dark, 0.55)
    cart_shape(c, 10, 10.5, 1.0, WHITE)
    manifest["shopping_car_btn"] = c.save("shopping_car_btn")
    c = Canvas(30, 30)
    cart_shape(c, 4, 5, 1.1, WHITE)
    manifest["shopping_car_navbar"] = c.save("shopping_car_navbar")

    c = Canvas(10, 13)
    c.shape(thick_line(2.5, 2, 7.5, 6.5, 1.6), ICON_GRAY)
    c.shape(thick_line(7.5, 6.5, 2.5, 11, 1.6), ICON_GRAY)
    manifest["icon_hand"] = c.save("icon_hand")
    c = Canvas(11, 34)
    c.shape(minus(rounded(0, 0, 11, 34, 4), rounded(1, 1, 10, 33, 3)), BRAND)
    manifest["icon_entershop_border"] = c.save("icon_entershop_border")
    c = Canvas(16, 16)
    c.shape(polygon([(2, 6), (8, 1.5), (14, 6)]), BRAND)
    c.shape(minus(rect(3, 6, 13, 14.5), rect(6.5, 9.5, 9.5, 14.5)), BRAND)
    manifest["sm_zhifu04"] = c.save("sm_zhifu04")

    for name, color in (("check_merchant_normal", (0x66, 0x66, 0x66)), ("check_merchant_press", ICON_GRAY)):
        c = Canvas(28, 20)
        c.shape(polygon([(5, 8), (9, 2), (19, 2), (23, 8)]), color)
        c.shape(minus(rect(6, 8, 22, 19), rect(11.5, 12, 16.5, 19)), color)
        manifest[name] = c.save(name)

    def star(cx, cy, r_out, r_in):
        pts = []
        for i in range(10):
            r = r_out if i % 2 == 0 else r_in
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return polygon(pts)
    c = Canvas(28, 20)
    c.shape(minus(star(14, 10.5, 9, 3.8), star(14, 10.5, 6.6, 2.6)), (0x66, 0x66, 0x66))
    manifest["favorite_norml"] = c.save("favorite_norml")
    c = Canvas(28, 20)
    c.shape(star(14, 10.5, 9, 3.8), orange)
    manifest["favorite_select"] = c.save("favorite_select")

    # The four guarantees: a shield, a coin, a lightning bolt and a price tag.
    c = Canvas(16, 16)
    c.shape(polygon([(8, 1), (14, 3.5), (13, 10), (8, 15), (3, 10), (2, 3.5)]), blue)
    c.shape(thick_line(5, 8, 7.3, 10.5, 1.4), WHITE)
    c.shape(thick_line(7.3, 10.5, 11.2, 5.5, 1.4), WHITE)
    manifest["icon_i01"] = c.save("icon_i01")
    c = Canvas(16, 16)
    c.shape(circle(8, 8, 7), blue)
    c.shape(thick_line(5, 5, 8, 8.5, 1.3), WHITE)
    c.shape(thick_line(11, 5, 8, 8.5, 1.3), WHITE)
    c.shape(thick_line(8, 8.5, 8, 12.5, 1.3), WHITE)
    c.shape(thick_line(5.5, 9.5, 10.5, 9.5, 1.1), WHITE)
    manifest["icon_i02"] = c.save("icon_i02")
    c = Canvas(16, 16)
    c.shape(polygon([(9.5, 0.5), (3, 9), (7.5, 9), (6, 15.5), (13, 6.5), (8.5, 6.5)]), blue)
    manifest["icon_i03"] = c.save("icon_i03")
    c = Canvas(16, 16)
    c.shape(minus(polygon([(1, 8), (8, 1), (15, 1), (15, 8), (8, 15)]), circle(11.5, 4.5, 1.4)), blue)
    manifest["icon_i04"] = c.save("icon_i04")

    # Payment success: a parcel with a ribbon between light dots, a coin, the wave and the button.
    c = Canvas(320, 71)
    for x, y, r in ((40, 20, 3), (70, 50, 2), (250, 16, 2.5), (285, 46, 3.5), (110, 12, 1.8), (215, 58, 2)):
        c.shape(circle(x, y, r), WHITE, 0.6)
    c.shape_fast(rounded(130, 14, 190, 66, 4), (0xFF, 0xE3, 0xA8))
    c.shape_fast(rect(130, 14, 190, 26), gold)
    c.shape_fast(rect(156, 14, 164, 66), (0xE0, 0x4B, 0x4B))
    c.shape(ring(152, 9, 5, 2), (0xE0, 0x4B, 0x4B))
    c.shape(ring(168, 9, 5, 2), (0xE0, 0x4B, 0x4B))
    manifest["share_img1"] = c.save("share_img1")
    c = Canvas(16, 16)
    c.shape(circle(8, 8, 7.5), gold)
    c.shape(ring(8, 8, 5.5, 1), WHITE)
    c.shape(thick_line(8, 5, 8, 11, 1.4), WHITE)
    manifest["share_img2"] = c.save("share_img2")

    def success_wave(x, y):
        front = 150 + 8 * math.sin(2 * math.pi * x / 320)
        back = 146 + 7 * math.sin(2 * math.pi * x / 200 + 1.3)
        if y >= front:
            return WHITE, 1.0
        if y >= back:
            return WHITE, 0.35
        return None
    c = Canvas(320, 178)
    c.paint(success_wave)
    manifest["share_wave"] = c.save("share_wave")
    flat_buttons(manifest, (("share_btn", (0xE8, 0x5A, 0x5B)), ("btn_red1", (0xD8, 0x2A, 0x2E))), 44, 44, 6)

    # The summary row's saving badge (stretched with caps of 10) and its mark, and the two frames of
    # the video indicator.
    c = Canvas(21, 21)
    c.shape(rounded(0, 0, 21, 21, 4), (0xEF, 0x00, 0x2C))
    c.shape(rounded(1, 1, 20, 20, 3), (0xFF, 0xF2, 0xF3))
    manifest["sheng"] = c.save("sheng")
    c = Canvas(16, 16)
    c.shape(circle(8, 8, 7.5), (0xEF, 0x00, 0x2C))
    sheng_mark(c, 3, 3, 10, WHITE)
    manifest["icon_sheng"] = c.save("icon_sheng")
    for i, name in enumerate(("productDetail_camera1", "productDetail_camera2")):
        c = Canvas(40, 32)
        c.shape_fast(rounded(4, 8, 28, 26, 4), (0xEF, 0x00, 0x2C))
        c.shape(polygon([(28, 14), (36, 9), (36, 25), (28, 20)]), (0xEF, 0x00, 0x2C))
        c.shape(circle(11, 13.5, 2.2), WHITE)
        if i == 1:
            c.shape(circle(33, 5, 3), gold)
        manifest[name] = c.save(name)

    # Not enough cash coupons: an empty purse with a coin falling out.
    c = Canvas(100, 100)
    c.shape_fast(circle(50, 50, 48), (0xF1, 0xE4, 0xE3))
    c.shape_fast(rounded(22, 36, 78, 78, 9), pink)
    c.shape_fast(rounded(22, 36, 78, 50, 6), (0xE8, 0x63, 0x64))
    c.shape_fast(rounded(58, 52, 80, 64, 4), (0xE8, 0x63, 0x64))
    c.shape(circle(70, 58, 2.6), WHITE)
    c.shape_fast(circle(38, 22, 9), gold)
    c.shape(thick_line(38, 18, 38, 26, 1.8), WHITE)
    manifest["lack_points"] = c.save("lack_points")


def activity_images(manifest):
    """The name panel of an activity's template rows: a warm card with a thin rose frame and two
    short rules above and below the name."""
    rose = (0xF2, 0x29, 0x3E)
    c = Canvas(160, 160)
    c.fill_rows(lambda y: tuple(int(a + (b - a) * y / 160) for a, b in zip((0xFD, 0xF6, 0xF1), (0xF8, 0xEA, 0xE2))))
    c.shape_fast(minus(rect(8, 8, 152, 152), rect(9, 9, 151, 151)), rose, 0.45)
    for y in (58, 101):
        c.shape(thick_line(60, y, 100, y, 1), rose, 0.6)
    manifest["flower_text_bg"] = c.save("flower_text_bg")


def hotel_images(manifest):
    # The buttons, magnifier and calendar mark hotels share with flights are drawn by flight_images.
    """The hotel search: option buttons of the price sheet, the search page's banner, button and row
    icons, the result list's bar icons, Wi-Fi and parking marks and the picture placeholder."""
    blue = (77, 208, 246)
    grey = (0x99, 0x99, 0x99)
    pale = (0xCC, 0xCC, 0xCC)
    # Option buttons of the price and star sheet: stretched from 7-point caps.
    for name, edge_color in (("icon_list7", blue), ("icon_list8", pale)):
        c = Canvas(16, 16)
        c.shape(rounded(0, 0, 16, 16, 3), edge_color)
        c.shape(rounded(1, 1, 15, 15, 2.2), WHITE)
        manifest[name] = c.save(name)
    flat_buttons(manifest, (("btn_search_done", blue),), 160, 45, 6)
    # "我的位置": a pin.
    c = Canvas(18, 18)
    c.shape(union(circle(9, 7, 5.5), polygon([(4.2, 9), (13.8, 9), (9, 17)])), blue)
    c.shape(circle(9, 7, 2.2), WHITE)
    manifest["icon_locate2"] = c.save("icon_locate2")
    # The result list's bar: filter funnel, price tag, sort bars.
    c = Canvas(20, 20)
    c.shape(polygon([(3, 4), (17, 4), (11.5, 10.5), (11.5, 16.5), (8.5, 15), (8.5, 10.5)]), grey)
    manifest["icon_filter"] = c.save("icon_filter")
    c = Canvas(20, 20)
    c.shape(minus(circle(10, 10, 8), circle(10, 10, 6.6)), grey)
    c.shape(thick_line(6.5, 5.5, 10, 10, 1.3), grey)
    c.shape(thick_line(13.5, 5.5, 10, 10, 1.3), grey)
    c.shape(thick_line(10, 10, 10, 15, 1.3), grey)
    c.shape(thick_line(7, 10.5, 13, 10.5, 1.1), grey)
    c.shape(thick_line(7, 13, 13, 13, 1.1), grey)
    manifest["icon_price"] = c.save("icon_price")
    c = Canvas(20, 20)
    for i, w in enumerate((14, 10, 6)):
        c.shape(rect(3, 4.5 + i * 4.5, 3 + w, 6.5 + i * 4.5), grey)
    manifest["icon_rank"] = c.save("icon_rank")
    # Wi-Fi: three arcs over a dot; parking: a white P on blue.
    c = Canvas(15, 15)
    for r, w in ((6.5, 1.4), (4.2, 1.4), (2, 1.4)):
        c.shape(lambda x, y, r=r, w=w: y < 11.5 - abs(x - 7.5) * 0.2 and abs(((x - 7.5) ** 2 + (y - 12) ** 2) ** 0.5 - r) < w / 2 and y < 12 - 0.35 * abs(x - 7.5) and y < 11, blue)
    c.shape(circle(7.5, 12, 1.3), blue)
    manifest["icon_wifi"] = c.save("icon_wifi")
    c = Canvas(15, 15)
    c.shape(rounded(0.5, 0.5, 14.5, 14.5, 3), blue)
    c.shape(rect(4.5, 3, 6.3, 12), WHITE)
    c.shape(minus(rounded(4.5, 3, 11, 8.8, 2.6), rounded(6.3, 4.6, 9.4, 7.2, 1.2)), WHITE)
    manifest["icon_park"] = c.save("icon_park")
    # A hotel picture still on its way: a grey building.
    c = Canvas(55, 55, (0xEE, 0xEE, 0xEE, 255))
    c.shape(rect(15, 14, 40, 46), (0xCF, 0xCF, 0xCF))
    for row in range(4):
        for col in range(3):
            c.shape(rect(18.5 + col * 7, 18 + row * 6.5, 22.5 + col * 7, 22 + row * 6.5), WHITE)
    c.shape(rect(24.5, 40, 30.5, 46), WHITE)
    manifest["default_hotel_logo_200"] = c.save("default_hotel_logo_200")
    # The search page's banner: a blue evening sky over a row of hotel towers with lit windows.
    w, h = 320, 90
    c = Canvas(w, h)
    top, bottom = (0x2E, 0x7F, 0xC8), (0x8F, 0xD6, 0xF2)
    c.fill_rows(lambda y: tuple(int(top[i] + (bottom[i] - top[i]) * y / h) for i in range(3)))
    c.shape_fast(circle(262, 26, 11), (0xFF, 0xF3, 0xC4))
    towers = [(14, 50), (44, 30), (70, 44), (104, 22), (136, 40), (168, 34), (200, 18), (232, 46), (262, 36), (292, 52)]
    for i, (x, ty) in enumerate(towers):
        tw = 26 if i % 2 else 22
        c.shape_fast(rect(x, ty, x + tw, h), (0x1F, 0x4E, 0x7E) if i % 2 else (0x27, 0x5F, 0x94))
        for wy in range(ty + 6, h - 4, 8):
            for wx in range(x + 4, x + tw - 4, 6):
                if (wx + wy + i) % 3:
                    c.shape_fast(rect(wx, wy, wx + 2.6, wy + 3.4), (0xFF, 0xE0, 0x8A))
    c.shape_fast(rect(0, h - 6, w, h), (0x1A, 0x40, 0x68))
    manifest["hotelSearch_banner"] = c.save("hotelSearch_banner")
    # A chosen day of the stay calendar: a blue tile under its white texts.
    c = Canvas(43, 37)
    c.shape(rounded(1, 1, 42, 36, 3), blue)
    manifest["tag_blue_bg"] = c.save("tag_blue_bg")
SKY = (0x28, 0xB5, 0xF5)
SKY_DARK = (0x1A, 0x8C, 0xD8)


def plane_shape(cx, cy, k, angle=0.0):
    """A plane seen from above, nose to the right, k points long, turned by angle (radians)."""
    pts = [(0.50, 0.0), (0.38, 0.07), (0.10, 0.07), (-0.12, 0.45), (-0.22, 0.45), (-0.06, 0.07),
           (-0.34, 0.07), (-0.44, 0.22), (-0.50, 0.22), (-0.44, 0.0), (-0.50, -0.22), (-0.44, -0.22),
           (-0.34, -0.07), (-0.06, -0.07), (-0.22, -0.45), (-0.12, -0.45), (0.10, -0.07), (0.38, -0.07)]
    ca, sa = math.cos(angle), math.sin(angle)
    return polygon([(cx + k * (x * ca - y * sa), cy + k * (x * sa + y * ca)) for x, y in pts])


def flight_images(manifest):
    """The flight search, result, cabin and rules screens."""
    banner = Canvas(320, 92)
    banner.fill_rows(lambda y: tuple(int(a + (b - a) * y / 92) for a, b in zip((0x1E, 0x9B, 0xE8), (0x7F, 0xD3, 0xFA))))
    for cx, cy, r in ((60, 70, 16), (82, 64, 20), (104, 72, 14), (236, 30, 12), (254, 24, 16), (274, 32, 11)):
        banner.shape_fast(circle(cx, cy, r), WHITE, 0.55)
    banner.shape_fast(plane_shape(170, 46, 70, -0.35), WHITE)
    banner.shape_fast(thick_line(20, 86, 130, 80, 1.2), WHITE, 0.6)
    for name in ("banner", "banner_i6"):
        manifest[name] = banner.save(name)

    b = Canvas(20, 35)
    b.shape(rounded(0, 0, 20, 35, 4), (0xF3, 0x8B, 0x1F))
    manifest["fightSearch_btn"] = b.save("fightSearch_btn")
    m = Canvas(16, 16)
    m.shape(ring(6.5, 6.5, 5, 1.6), WHITE)
    m.shape(thick_line(10, 10, 14.5, 14.5, 2), WHITE)
    manifest["fightSearch_btn2"] = m.save("fightSearch_btn2")

    ex = Canvas(44, 44)
    ex.shape(ring(22, 22, 15, 1.4), SKY)
    ex.shape(thick_line(14, 18, 30, 18, 1.6), SKY)
    ex.shape(polygon([(30, 14), (34, 18), (30, 22)]), SKY)
    ex.shape(thick_line(14, 26, 30, 26, 1.6), SKY)
    ex.shape(polygon([(14, 22), (10, 26), (14, 30)]), SKY)
    manifest["fightSearch_exchange"] = ex.save("fightSearch_exchange")

    for name, angle in (("flightSearch_startPlane", -0.6), ("flightSearch_endPlane", 0.6)):
        c = Canvas(16, 16)
        c.shape(plane_shape(8, 8, 14, angle), SKY)
        manifest[name] = c.save(name)
    cal = Canvas(16, 16)
    cal.shape(minus(rounded(1.5, 2.5, 14.5, 14.5, 2), rounded(2.9, 6, 13.1, 13.1, 1)), SKY)
    for x in (5, 11):
        cal.shape(rounded(x - 0.8, 0.8, x + 0.8, 4.2, 0.6), SKY)
    for x, y in ((5, 9), (8, 9), (11, 9), (5, 11.5), (8, 11.5)):
        cal.shape(rect(x - 0.9, y - 0.8, x + 0.9, y + 0.8), SKY)
    manifest["flightSearch_date"] = cal.save("flightSearch_date")
    chair = Canvas(16, 16)
    chair.shape(rounded(3, 1, 9, 11, 2), SKY)
    chair.shape(rounded(3, 9, 13, 12.5, 1.5), SKY)
    chair.shape(thick_line(5, 12, 4, 15.5, 1.4), SKY)
    chair.shape(thick_line(11, 12, 12, 15.5, 1.4), SKY)
    manifest["fightSearch_chair"] = chair.save("fightSearch_chair")

    pressed = Canvas(40, 20)
    pressed.shape(rect(0, 0, 40, 20), (0xE4, 0xE8, 0xEC))
    manifest["btn_flightnavigation_pressed"] = pressed.save("btn_flightnavigation_pressed")

    stop = Canvas(32, 16)
    stop.shape(minus(rounded(0.5, 1.5, 31.5, 14.5, 3), rounded(1.5, 2.5, 30.5, 13.5, 2.2)), (0xFB, 0x71, 0x06))
    stop.shape(thick_line(6, 8, 26, 8, 1.2), (0xFB, 0x71, 0x06))
    stop.shape(circle(16, 8, 2.6), (0xFB, 0x71, 0x06))
    manifest["stop_flight"] = stop.save("stop_flight")

    for name, up in (("icon_sort_rate_up", True), ("icon_sort_rate_down", False)):
        a = Canvas(10, 12)
        if up:
            a.shape(polygon([(5, 1), (9.5, 6), (0.5, 6)]), (0x00, 0x99, 0xFF))
            a.shape(rect(3.8, 5, 6.2, 11), (0x00, 0x99, 0xFF))
        else:
            a.shape(polygon([(5, 11), (9.5, 6), (0.5, 6)]), (0x00, 0x99, 0xFF))
            a.shape(rect(3.8, 1, 6.2, 7), (0x00, 0x99, 0xFF))
        manifest[name] = a.save(name)
    for name, left in (("ico_arrow_l", True), ("ico_arrow_r", False)):
        a = Canvas(10, 15)
        if left:
            a.shape(thick_line(8, 1.5, 2.5, 7.5, 1.6), ICON_GRAY)
            a.shape(thick_line(2.5, 7.5, 8, 13.5, 1.6), ICON_GRAY)
        else:
            a.shape(thick_line(2, 1.5, 7.5, 7.5, 1.6), ICON_GRAY)
            a.shape(thick_line(7.5, 7.5, 2, 13.5, 1.6), ICON_GRAY)
        manifest[name] = a.save(name)

    # Where a cabin is sold: the partner's orange tag with a globe, the club's own red tag with its mark.
    partner = Canvas(40, 16)
    partner.shape(rounded(0, 0, 40, 16, 3), (0xF5, 0x8A, 0x1F))
    partner.shape(ring(9, 8, 5, 1.2), WHITE)
    partner.shape(thick_line(4, 8, 14, 8, 1), WHITE)
    for i in range(3):
        partner.shape(rounded(18, 4 + i * 3, 35 - i * 4, 5.2 + i * 3, 0.5), WHITE)
    manifest["xc_cabin_icon"] = partner.save("xc_cabin_icon")
    own = Canvas(40, 16)
    own.shape(rounded(0, 0, 40, 16, 3), BRAND)
    own.shape(thick_line(5, 3.5, 9, 12.5, 2), WHITE)
    own.shape(thick_line(13, 3.5, 9, 12.5, 2), WHITE)
    for i in range(3):
        own.shape(rounded(18, 4 + i * 3, 35 - i * 4, 5.2 + i * 3, 0.5), WHITE)
    manifest["vantoria_cabin_icon"] = own.save("vantoria_cabin_icon")

    p = Canvas(16, 16)
    p.shape(plane_shape(8, 8, 15, -0.5), WHITE)
    manifest["flight_plane"] = p.save("flight_plane")
    p2 = Canvas(16, 16)
    p2.shape(plane_shape(8, 8, 15), (0xB4, 0xBE, 0xC6))
    manifest["flight_plane2"] = p2.save("flight_plane2")

    close = Canvas(20, 20)
    close.shape(ring(10, 10, 9, 1.4), WHITE)
    close.shape(thick_line(6.5, 6.5, 13.5, 13.5, 1.6), WHITE)
    close.shape(thick_line(13.5, 6.5, 6.5, 13.5, 1.6), WHITE)
    manifest["btn_closeicon"] = close.save("btn_closeicon")

    line = Canvas(4, 1)
    line.shape(rect(0, 0, 4, 1), (0x6E, 0x6E, 0x6E))
    manifest["hotel_line_grgy_buttom"] = line.save("hotel_line_grgy_buttom")
    flat_buttons(manifest, (("person_buttom_orange1_normal", (0xF3, 0x8B, 0x1F)),), 20, 20, 0)
def taxi_images(manifest):
    """Taxi hailing: car-kind marks, address pins, the ride's pictures, star and phone marks,
    the call buttons and the moments and microblog share marks."""
    red, orange, green, grey = (0xFF, 0x3B, 0x54), (0xF5, 0x8C, 0x28), (0x2E, 0xB8, 0x5C), (0xB8, 0xB8, 0xB8)
    dark = (0x33, 0x33, 0x33)

    def car(c, ox, oy, k, body):
        c.shape(rounded(ox + 2 * k, oy + 6 * k, ox + 30 * k, oy + 16 * k, 3 * k), body)
        c.shape(polygon([(ox + 7 * k, oy + 6.5 * k), (ox + 10 * k, oy + 1 * k), (ox + 22 * k, oy + 1 * k),
                         (ox + 26 * k, oy + 6.5 * k)]), body)
        c.shape(polygon([(ox + 10.5 * k, oy + 6 * k), (ox + 12 * k, oy + 2.8 * k), (ox + 15.5 * k, oy + 2.8 * k),
                         (ox + 15.5 * k, oy + 6 * k)]), WHITE)
        c.shape(polygon([(ox + 17 * k, oy + 6 * k), (ox + 17 * k, oy + 2.8 * k), (ox + 21 * k, oy + 2.8 * k),
                         (ox + 23.5 * k, oy + 6 * k)]), WHITE)
        for wx in (9, 23):
            c.shape(circle(ox + wx * k, oy + 16 * k, 3.4 * k), dark)
            c.shape(circle(ox + wx * k, oy + 16 * k, 1.4 * k), grey)

    for name, body in (("car_kuaiche", orange), ("car_zhuanche", dark)):
        c = Canvas(34, 22)
        car(c, 1, 1, 1.0, body)
        manifest[name] = c.save(name)

    for name, color in (("car_icon_location", green), ("car_icon_location2", orange)):
        c = Canvas(14, 18)
        c.shape(union(circle(7, 6.5, 6), polygon([(2, 9), (12, 9), (7, 17.5)])), color)
        c.shape(circle(7, 6.5, 2.5), WHITE)
        manifest[name] = c.save(name)

    def star(cx, cy, r):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        return polygon(pts)

    for name, color in (("didistar", (0xDD, 0xDD, 0xDD)), ("didistars", (0xFF, 0xB8, 0x5A))):
        c = Canvas(10, 10)
        c.shape(star(5, 5.4, 5), color)
        manifest[name] = c.save(name)

    b = Canvas(11, 40)
    b.shape(rounded(0, 0, 11, 40, 4), red)
    manifest["btn_car_active"] = b.save("btn_car_active")
    b = Canvas(11, 40)
    b.shape(minus(rounded(0, 0, 11, 40, 4), rounded(1, 1, 10, 39, 3)), grey)
    manifest["btn_car_inActive"] = b.save("btn_car_inActive")
    b = Canvas(21, 21)
    b.shape(rounded(0, 0, 21, 21, 10), (0xFF, 0xEE, 0xF0))
    b.shape(minus(rounded(0, 0, 21, 21, 10), rounded(1, 1, 20, 20, 9)), red)
    manifest["taxi_car_select"] = b.save("taxi_car_select")

    c = Canvas(96, 96)
    c.shape(circle(48, 48, 46), (0xFF, 0xEC, 0xEE))
    c.shape(circle(48, 48, 36), red)
    c.shape(thick_line(31, 49, 44, 62, 6), WHITE)
    c.shape(thick_line(44, 62, 66, 36, 6), WHITE)
    manifest["taxi_success"] = c.save("taxi_success")

    c = Canvas(180, 110)
    c.shape(rounded(0, 78, 180, 110, 6), (0xE6, 0xE6, 0xE6))
    for x in range(8, 180, 34):
        c.shape(rect(x, 92, x + 18, 96), WHITE)
    car(c, 40, 14, 3.1, red)
    c.shape(circle(150, 24, 12), (0xFF, 0xD2, 0x5A))
    manifest["taxi_didstarted"] = c.save("taxi_didstarted")

    c = Canvas(80, 80)
    c.shape(circle(40, 40, 38), (0xFF, 0xEC, 0xEE))
    c.shape(circle(40, 40, 28), red)
    c.shape(rect(24, 36, 56, 44), WHITE)
    manifest["taxi_blackList"] = c.save("taxi_blackList")

    c = Canvas(80, 80)
    c.shape(circle(40, 40, 38), (0xFF, 0xF2, 0xE2))
    car(c, 14, 24, 1.6, orange)
    c.shape(circle(60, 22, 10), red)
    c.shape(rect(58.5, 15, 61.5, 24), WHITE)
    c.shape(circle(60, 28, 1.6), WHITE)
    manifest["taxi_unfinished"] = c.save("taxi_unfinished")

    c = Canvas(30, 30)
    c.shape(circle(15, 15, 14), green)
    c.shape(rounded(9, 7, 21, 23, 3), WHITE)
    c.shape(rect(11, 9.5, 19, 19), green)
    c.shape(circle(15, 21, 0.9), green)
    manifest["taxi_phone"] = c.save("taxi_phone")

    c = Canvas(40, 40)
    c.shape(circle(20, 20, 19), (0x3C, 0xB0, 0x34))
    for i, col in enumerate(((0xFF, 0xD0, 0x3C), (0x5C, 0xC8, 0xF0), (0xF0, 0x5C, 0x5C), WHITE)):
        a = i * math.pi / 2
        c.shape(circle(20 + 6 * math.cos(a), 20 + 6 * math.sin(a), 5), col)
    manifest["icon_login_quan"] = c.save("icon_login_quan")

    c = Canvas(40, 40)
    c.shape(circle(20, 20, 19), (0xE6, 0x16, 0x2D))
    c.shape(lambda x, y: ((x - 18) / 10.0) ** 2 + ((y - 23) / 7.5) ** 2 <= 1, WHITE)
    c.shape(circle(17, 23, 3), (0xE6, 0x16, 0x2D))
    c.shape(ring(27, 12, 5, 1.6), (0xFF, 0xB8, 0x3C))
    manifest["icon_login_weibo"] = c.save("icon_login_weibo")
def red_packet_images(manifest):
    """The red packets: buttons, the home's header, the password page, packets opened, expired and
    all taken, the records' header, badge and empty picture, the coins and the bag."""
    red = (0xEB, 0x38, 0x25)
    red_dark = (0xC4, 0x26, 0x18)
    yellow = (0xFD, 0xEC, 0x35)
    cream = (0xFE, 0xF6, 0xE4)
    grey = (0xB4, 0xB4, 0xB4)
    flat_buttons(manifest, (("redpacket_index_btn", red), ("redpacket_index_btn_d", red_dark),
                            ("redpacket_send_btn", (0xF3, 0x8B, 0x1F)), ("t_teling_btn", yellow),
                            ("t_teling_btn_d", GOLD_DARK), ("t_info_btn1", red), ("t_info_btn1_d", red_dark),
                            ("t_info_btn2", (0xF3, 0x8B, 0x1F)), ("t_info_btn2_d", (0xD0, 0x70, 0x12)),
                            ("t_info_btn3", (0xD9, 0x9A, 0x2A)), ("t_info_btn3_d", (0xB3, 0x7C, 0x1E))), 50, 44, 6)
    top = Canvas(320, 210)
    top.fill_rows(lambda y: tuple(int(a + (b - a) * y / 210) for a, b in zip(red, red_dark)))
    for cx, cy, r in ((40, 40, 30), (280, 60, 46), (160, 0, 70)):
        top.shape_fast(circle(cx, cy, r), (0xF2, 0x5C, 0x3C), 0.5)
    sub = Canvas(150, 190)
    red_packet(sub, 0)
    # The packet stands in the middle of the header, half its size.
    for y in range(0, 190 * SCALE, 2):
        for x in range(0, 150 * SCALE, 2):
            px = sub.px[y * sub.pw + x]
            if px[3]:
                tx = int(115 * SCALE + x / 2)
                ty = int(20 * SCALE + y / 2)
                top.blend(tx, ty, px[:3], px[3] / 255.0)
    manifest["redpacket_home_top"] = top.save("redpacket_home_top")
    for name in ("t_chai_hb",):
        c = Canvas(150, 190)
        red_packet(c, 0)
        manifest[name] = c.save(name)
    # Opened: the coupons shine over an open packet.
    op = Canvas(180, 110)
    op.shape_fast(rounded(10, 20, 170, 110, 10), PACKET_RED)
    op.shape_fast(polygon([(10, 30), (90, 0), (170, 30), (90, 60)]), PACKET_FLAP)
    op.shape_fast(circle(90, 64, 40), GOLD, 0.35)
    manifest["t_hongbao_open"] = op.save("t_hongbao_open")
    for name, mark in (("t_hongbao_over2", "empty"), ("t_hongbao_overdate", "clock"), ("t_hongbao_over", "tick")):
        c = Canvas(150, 190)
        red_packet(c, 0)
        c.shape_fast(rounded(4, 2, 146, 188, 10), (0xFF, 0xFF, 0xFF), 0.35)
        if mark == "clock":
            c.shape_fast(ring(75, 130, 22, 3), WHITE)
            c.shape(thick_line(75, 130, 75, 115, 3), WHITE)
            c.shape(thick_line(75, 130, 86, 136, 3), WHITE)
        elif mark == "tick":
            c.shape(thick_line(58, 130, 70, 142, 4), WHITE)
            c.shape(thick_line(70, 142, 94, 116, 4), WHITE)
        else:
            c.shape_fast(ring(75, 130, 22, 3), WHITE)
            c.shape(thick_line(60, 145, 90, 115, 3), WHITE)
        manifest[name] = c.save(name)
    tl = Canvas(320, 416)
    tl.fill_rows(lambda y: tuple(int(a + (b - a) * y / 416) for a, b in zip(red, red_dark)))
    tl.shape_fast(circle(160, 420, 150), (0xF2, 0x5C, 0x3C), 0.45)
    manifest["t_teling"] = tl.save("t_teling")
    ti = Canvas(120, 77)
    ti.shape_fast(rounded(0, 0, 120, 77, 8), WHITE)
    ti.shape_fast(minus(rounded(0, 0, 120, 77, 8), rounded(3, 3, 117, 74, 6)), GOLD)
    manifest["t_teling_input"] = ti.save("t_teling_input")
    bottom = Canvas(320, 60)
    bottom.fill_rows(lambda y: tuple(int(a + (b - a) * y / 60) for a, b in zip(cream, (0xF6, 0xD9, 0xB4))))
    manifest["t_index_bottom"] = bottom.save("t_index_bottom")
    jt = Canvas(284, 237)
    jt.fill_rows(lambda y: tuple(int(a + (b - a) * y / 237) for a, b in zip(red, red_dark)))
    jt.shape_fast(circle(250, 30, 60), (0xF2, 0x5C, 0x3C), 0.4)
    jt.shape_fast(rounded(20, 200, 264, 202, 1), GOLD, 0.6)
    manifest["t_jilu_top"] = jt.save("t_jilu_top")
    ct = Canvas(320, 164)
    ct.fill_rows(lambda y: tuple(int(a + (b - a) * y / 164) for a, b in zip((0xF9, 0xE3, 0xC0), (0xF3, 0xC9, 0x8A))))
    ct.shape_fast(polygon([(0, 0), (320, 0), (320, 40), (160, 70), (0, 40)]), red)
    manifest["t_check_top"] = ct.save("t_check_top")
    lin = Canvas(17, 17)
    lin.shape(rounded(0, 0, 17, 17, 3), (0xF3, 0x8B, 0x1F))
    lin.shape(thick_line(5, 5, 12, 5, 1.6), WHITE)
    lin.shape(thick_line(8.5, 5, 8.5, 13, 1.6), WHITE)
    manifest["t_check_lin"] = lin.save("t_check_lin")
    chai = Canvas(40, 27)
    chai.shape(rounded(0, 0, 40, 27, 13.5), red)
    manifest["t_jilu_chai"] = chai.save("t_jilu_chai")
    du = Canvas(149, 158)
    du.shape_fast(circle(74.5, 80, 70), (0xF6, 0xE0, 0xC0))
    du.shape_fast(rounded(44, 40, 105, 118, 8), grey)
    du.shape_fast(circle(74.5, 66, 10), WHITE)
    manifest["t_jilu_duang"] = du.save("t_jilu_duang")
    coin = Canvas(40, 40)
    coin.shape(circle(20, 20, 19), GOLD)
    coin.shape(ring(20, 20, 14, 2), GOLD_DARK)
    coin.shape(rect(17, 12, 23, 28), GOLD_DARK)
    manifest["redpacket_coin"] = coin.save("redpacket_coin")
    bag = Canvas(240, 200)
    bag.shape_fast(polygon([(60, 60), (180, 60), (230, 200), (10, 200)]), PACKET_RED)
    bag.shape_fast(rounded(50, 40, 190, 72, 12), PACKET_FLAP)
    bag.shape_fast(circle(120, 140, 34), GOLD)
    bag.shape_fast(ring(120, 140, 26, 3), GOLD_DARK)
    manifest["redpacket_bag"] = bag.save("redpacket_bag")


def hotel_booking_images(manifest):
    """The booking form's address-book button: a contact card with a person on it, darker pressed."""
    for name, color in (("btn_addbook", (77, 208, 246)), ("btn_addbook_pressed", (40, 160, 210))):
        c = Canvas(44, 44)
        c.shape(minus(rounded(12, 10, 32, 34, 3), rounded(13.6, 11.6, 30.4, 32.4, 2)), color)
        c.shape(circle(22, 19, 3.6), color)
        c.shape(rounded(16, 25, 28, 30, 2.5), color)
        manifest[name] = c.save(name)


def hotel_detail_images(manifest):
    """The hotel detail: the room pop-up's close button and fact icons, the detail's row icons, the
    rate row's button and supplier badges, the facility icons and the map's around buttons and pins."""
    blue = (77, 208, 246)
    grey = (0x99, 0x99, 0x99)
    orange = (255, 153, 19)
    # The pop-up's close button: a white cross in a ring.
    c = Canvas(30, 30)
    c.shape(ring(15, 15, 12, 1.6), WHITE)
    c.shape(thick_line(10, 10, 20, 20, 1.8), WHITE)
    c.shape(thick_line(20, 10, 10, 20, 1.8), WHITE)
    manifest["icon_close2"] = c.save("icon_close2")
    # The pop-up's facts, white on the dimmed screen: area, persons, floor, bed, network, breakfast.
    c = Canvas(14, 14)
    c.shape(minus(rect(1, 1, 13, 13), rect(2.4, 2.4, 11.6, 11.6)), WHITE)
    c.shape(thick_line(4, 10, 10, 4, 1.2), WHITE)
    manifest["hotel_icon_1"] = c.save("hotel_icon_1")
    c = Canvas(14, 14)
    c.shape(circle(7, 4.2, 3), WHITE)
    c.shape(rounded(1.5, 8, 12.5, 14, 3), WHITE)
    manifest["hotel_icon_2"] = c.save("hotel_icon_2")
    c = Canvas(14, 14)
    for i in range(3):
        c.shape(rect(1 + i * 4, 10 - i * 4, 5 + i * 4, 13), WHITE)
    manifest["hotel_icon_3"] = c.save("hotel_icon_3")
    c = Canvas(14, 14)
    c.shape(rect(1, 7, 13, 11), WHITE)
    c.shape(rect(1, 3, 2.4, 13), WHITE)
    c.shape(rounded(3, 4.5, 7, 7, 1), WHITE)
    manifest["hotel_icon_4"] = c.save("hotel_icon_4")
    c = Canvas(14, 14)
    for r in (6, 3.8):
        c.shape(lambda x, y, r=r: abs(((x - 7) ** 2 + (y - 12) ** 2) ** 0.5 - r) < 0.7 and y < 12 - abs(x - 7) * 0.6, WHITE)
    c.shape(circle(7, 11.5, 1.3), WHITE)
    manifest["hotel_icon_6"] = c.save("hotel_icon_6")
    c = Canvas(14, 14)
    c.shape(minus(rounded(1, 5, 11, 13, 2.5), rect(2.3, 5, 9.7, 11.7)), WHITE)
    c.shape(minus(ring(11.5, 8, 2, 1.1), rect(8, 4, 11, 12)), WHITE)
    c.shape(thick_line(4, 1, 4, 3.5, 0.9), WHITE)
    c.shape(thick_line(7, 1, 7, 3.5, 0.9), WHITE)
    manifest["hotel_icon_7"] = c.save("hotel_icon_7")
    # The detail's address and hotel rows.
    c = Canvas(11, 11)
    c.shape(union(circle(5.5, 4.3, 3.6), polygon([(2.2, 5.6), (8.8, 5.6), (5.5, 11)])), blue)
    c.shape(circle(5.5, 4.3, 1.4), WHITE)
    manifest["icon_hotel_address"] = c.save("icon_hotel_address")
    c = Canvas(11, 11)
    c.shape(rect(2, 1, 9, 11), blue)
    for row in range(3):
        c.shape(rect(3.3, 2.4 + row * 2.4, 4.7, 3.6 + row * 2.4), WHITE)
        c.shape(rect(6.3, 2.4 + row * 2.4, 7.7, 3.6 + row * 2.4), WHITE)
    manifest["icon_hotel"] = c.save("icon_hotel")
    # The order detail's hotel phone row: a handset.
    c = Canvas(11, 11)
    c.shape(thick_line(2.6, 2.6, 8.4, 8.4, 2.2), blue)
    c.shape(rounded(0.8, 0.8, 4.2, 4.2, 1.2), blue)
    c.shape(rounded(6.8, 6.8, 10.2, 10.2, 1.2), blue)
    manifest["phone_icon"] = c.save("phone_icon")
    # The submitted order page: a tick in a green circle.
    c = Canvas(60, 60)
    c.shape(circle(30, 30, 29), (0x4C, 0xB8, 0x5A))
    c.shape(circle(30, 30, 25), (0x5C, 0xC9, 0x6A))
    c.shape(thick_line(17, 31, 26, 40, 4.5), WHITE)
    c.shape(thick_line(26, 40, 44, 21, 4.5), WHITE)
    manifest["ico_successpage"] = c.save("ico_successpage")
    # A room picture still on its way: a grey bed.
    c = Canvas(60, 60, (0xEE, 0xEE, 0xEE, 255))
    c.shape(rect(10, 32, 50, 42), (0xCF, 0xCF, 0xCF))
    c.shape(rect(10, 24, 13, 48), (0xCF, 0xCF, 0xCF))
    c.shape(rounded(15, 26, 26, 32, 2), (0xCF, 0xCF, 0xCF))
    manifest["default_room_logo_120"] = c.save("default_room_logo_120")
    # The rate row's button (stretched from 3-point caps) and the two suppliers' badges.
    flat_buttons(manifest, (("icon_order_btn", orange),), 12, 12, 2.5)
    # (the partner supplier's badge, "xc_cabin_icon", is the one flights draw)
    for name, color in (("hotel_yl_icon", (0x3C, 0xB0, 0x6A)),):
        c = Canvas(44, 18)
        c.shape(minus(rounded(0.5, 0.5, 43.5, 17.5, 3), rounded(1.5, 1.5, 42.5, 16.5, 2.2)), color)
        c.shape(polygon([(8, 4), (14, 9), (8, 14)]), color)
        c.shape(rect(18, 5, 38, 7), color)
        c.shape(rect(18, 11, 33, 13), color)
        manifest[name] = c.save(name)
    # The facility categories: a bell, a bed, a ball and three dots.
    c = Canvas(16, 16)
    c.shape(minus(circle(8, 11, 6), rect(0, 11, 16, 16)), blue)
    c.shape(rect(1, 11.5, 15, 13), blue)
    c.shape(circle(8, 4.2, 1.3), blue)
    manifest["hotel_detail_base_service"] = c.save("hotel_detail_base_service")
    c = Canvas(16, 16)
    c.shape(rect(1, 8, 15, 12), blue)
    c.shape(rect(1, 4, 2.5, 15), blue)
    c.shape(rounded(3.5, 5.5, 8, 8, 1), blue)
    manifest["hotel_detail_room_serviec"] = c.save("hotel_detail_room_serviec")
    c = Canvas(16, 16)
    c.shape(ring(8, 8, 6.2, 1.4), blue)
    c.shape(thick_line(3, 8, 13, 8, 1.2), blue)
    c.shape(thick_line(8, 2, 8, 14, 1.2), blue)
    manifest["hotel_detail_room_play"] = c.save("hotel_detail_room_play")
    c = Canvas(16, 16)
    for x in (3, 8, 13):
        c.shape(circle(x, 8, 1.7), blue)
    manifest["hotel_detail_room_other"] = c.save("hotel_detail_room_other")
    c = Canvas(10, 10)
    c.shape(polygon([(1, 3), (9, 3), (5, 8)]), grey)
    manifest["hotel_trf_arrow"] = c.save("hotel_trf_arrow")
    # The map's around buttons: a round icon alone (off), or a blue pill with the icon on its right
    # end (on), stretched to the button's width with the title on its left.
    kinds = {
        "food": lambda c, x, col: (c.shape(thick_line(x - 3, 7, x - 3, 18, 1.4), col),
                                   c.shape(thick_line(x + 3, 7, x + 3, 18, 1.4), col),
                                   c.shape(rect(x - 4.5, 7, x - 1.5, 11), col)),
        "happy": lambda c, x, col: (c.shape(ring(x, 12.5, 5.2, 1.3), col), c.shape(circle(x - 2, 11, 0.9), col),
                                    c.shape(circle(x + 2, 11, 0.9), col),
                                    c.shape(minus(ring(x, 12.5, 3, 1), rect(x - 4, 8, x + 4, 13)), col)),
        "view": lambda c, x, col: (c.shape(polygon([(x - 6.5, 17), (x - 1.5, 8), (x + 1.5, 13), (x + 3, 11), (x + 6.5, 17)]), col),),
        "shopping": lambda c, x, col: (c.shape(minus(rounded(x - 5, 10, x + 5, 18, 1.5), rect(x - 3.8, 11.2, x + 3.8, 16.8)), col),
                                       c.shape(minus(ring(x, 10, 3, 1.1), rect(x - 4, 10, x + 4, 14)), col)),
    }
    for stem, draw in kinds.items():
        c = Canvas(25, 25)
        c.shape(circle(12.5, 12.5, 12), WHITE)
        c.shape(ring(12.5, 12.5, 11.6, 0.8), (0xC8, 0xC8, 0xC8))
        draw(c, 12.5, grey)
        manifest["btn_%s_off" % stem] = c.save("btn_%s_off" % stem)
        c = Canvas(62, 25)
        c.shape(rounded(0, 0, 62, 25, 12.5), blue)
        draw(c, 49.5, WHITE)
        manifest["btn_%s_on" % stem] = c.save("btn_%s_on" % stem)
    # Result pins: a bubble of the kind's colour with the kind's icon.
    for stem, color in (("food", (0xF0, 0x7C, 0x2E)), ("happy", (0xD6, 0x4D, 0x8C)), ("view", (0x3C, 0xB0, 0x6A)),
                        ("shopping", (0x2F, 0x8F, 0xE0))):
        c = Canvas(25, 30)
        c.shape(union(circle(12.5, 12.5, 11.5), polygon([(7, 21), (18, 21), (12.5, 29.5)])), color)
        kinds[stem](c, 12.5, WHITE)
        manifest["icon_paopao_%s" % stem] = c.save("icon_paopao_%s" % stem)
    # The place pin: a red drop with a white dot.
    c = Canvas(20, 30)
    c.shape(union(circle(10, 9.5, 8.5), polygon([(3, 13), (17, 13), (10, 29.5)])), (0xE0, 0x3B, 0x2E))
    c.shape(circle(10, 9.5, 3), WHITE)
    manifest["map_pin_red"] = c.save("map_pin_red")
    # The member's own position: a blue dot in a white ring.
    c = Canvas(20, 20)
    c.shape(circle(10, 10, 9), (0x2F, 0x8F, 0xE0), 0.25)
    c.shape(circle(10, 10, 5.5), WHITE)
    c.shape(circle(10, 10, 4), (0x2F, 0x8F, 0xE0))
    manifest["map_user_dot"] = c.save("map_user_dot")


def travel_ticket_images(manifest):
    """The sight tickets: the ticket tables' heading icons, the price choice's marks, the chosen-ticket
    tick, the missing sight's picture, the travel order rows' saving marks, the share targets and the
    empty order list's picture."""
    red = (0xB8, 0x00, 0x00)
    grey = (0xA5, 0xA5, 0xA5)
    # The ticket tables' heading: a ticket with its notches.
    c = Canvas(20, 17)
    c.shape(minus(minus(rounded(1, 2, 19, 15, 2), circle(1, 8.5, 2.6)), circle(19, 8.5, 2.6)), red)
    c.shape(rect(7, 4, 7.8, 13), WHITE)
    manifest["ticketlist"] = c.save("ticketlist")
    # The pay type heading ("payment") and the price rows' marks ("choosePriceType",
    # "choosePriceTypeSeleted") are the billiards payment's pictures. A chosen ticket: a red disc with a tick.
    c = Canvas(20, 20)
    c.shape(circle(10, 10, 8.6), red)
    c.shape(thick_line(5.6, 10.2, 8.8, 13.4, 1.8), WHITE)
    c.shape(thick_line(8.8, 13.4, 14.6, 7, 1.8), WHITE)
    manifest["ticket_selected"] = c.save("ticket_selected")
    # A sight that cannot be shown: hills under a sun.
    c = Canvas(120, 90)
    c.shape_fast(polygon([(6, 80), (42, 30), (66, 62), (80, 46), (114, 80)]), (0xD8, 0xD8, 0xD8))
    c.shape_fast(circle(92, 22, 10), (0xE4, 0xE4, 0xE4))
    manifest["noscenicspot"] = c.save("noscenicspot")
    # The saving of a travel order, and the plain mark before one is shown.
    c = Canvas(17, 17)
    c.shape(circle(8.5, 8.5, 8), (0x31, 0x7E, 0xE7))
    c.shape(thick_line(5, 6, 12, 6, 1.4), WHITE)
    c.shape(thick_line(8.5, 6, 8.5, 12.5, 1.4), WHITE)
    c.shape(thick_line(5, 12.5, 12, 12.5, 1.4), WHITE)
    manifest["saveticket"] = c.save("saveticket")
    c = Canvas(17, 17)
    c.shape(minus(rounded(1.5, 3, 15.5, 15, 2), rect(3, 6, 14, 13.5)), grey)
    manifest["orderShop"] = c.save("orderShop")
    # The share targets: WeChat friends, QQ zone, Weibo, WeChat moments.
    for name, colour in (("wechatfriend", (0x2D, 0xB9, 0x3C)), ("qqzone", (0xF5, 0xB4, 0x00)),
                         ("weibo", (0xE6, 0x16, 0x2D)), ("moments", (0x4C, 0xAF, 0x50))):
        c = Canvas(44, 44)
        c.shape_fast(circle(22, 22, 20), colour)
        if name == "moments":
            c.shape_fast(ring(22, 22, 9, 3), WHITE)
        elif name == "weibo":
            c.shape_fast(union(circle(20, 24, 9), circle(29, 14, 3)), WHITE)
        elif name == "qqzone":
            c.shape_fast(polygon([(22, 9), (26, 18), (35, 19), (28, 25), (30, 34), (22, 29), (14, 34), (16, 25),
                                  (9, 19), (18, 18)]), WHITE)
        else:
            c.shape_fast(union(circle(18, 20, 8), circle(27, 26, 7)), WHITE)
        manifest[name] = c.save(name)
    # An empty order list: a blank form.
    c = Canvas(100, 100)
    c.shape_fast(minus(rounded(22, 12, 78, 88, 6), rounded(26, 16, 74, 84, 4)), (0xD0, 0xD0, 0xD0))
    for y in (32, 46, 60):
        c.shape_fast(rect(34, y, 66, y + 3), (0xD0, 0xD0, 0xD0))
    manifest["noorder"] = c.save("noorder")


def local_merchant_images(manifest):
    """The local merchants: the list's distance pin, the detail's address, phone and shop icons, the
    all-comments arrow, the praise button's thumbs and frame, the banner's waiting picture and the
    city search's no-city picture."""
    red = (0xB8, 0x00, 0x00)
    grey = (0x99, 0x99, 0x99)
    # The distance pin of a merchant row.
    c = Canvas(10, 14)
    c.shape(union(circle(5, 5, 4.3), polygon([(1.2, 6.8), (8.8, 6.8), (5, 13.6)])), red)
    c.shape(circle(5, 5, 1.7), WHITE)
    manifest["location"] = c.save("location")
    # The address row's pin.
    c = Canvas(13, 20)
    c.shape(union(circle(6.5, 6.5, 5.8), polygon([(1.4, 9.2), (11.6, 9.2), (6.5, 19.5)])), red)
    c.shape(circle(6.5, 6.5, 2.3), WHITE)
    manifest["address"] = c.save("address")
    # The phone button: a handset.
    c = Canvas(22, 22)
    c.shape(minus(ring(5, 17, 15, 4.2), union(rect(-12, 0, 22, 3), rect(16, 0, 22, 22))), red)
    c.shape(rounded(1.5, 1.5, 8.5, 6.5, 2), red)
    c.shape(rounded(15.5, 13.5, 20.5, 20.5, 2), red)
    manifest["telephone"] = c.save("telephone")
    # The "商家详情" row: a shop front with an awning.
    c = Canvas(20, 18)
    c.shape(polygon([(1, 6), (3, 1), (17, 1), (19, 6)]), red)
    c.shape(minus(rect(2.5, 6, 17.5, 17), rect(4, 7.5, 16, 15.5)), red)
    c.shape(rect(8, 10, 12, 17), red)
    manifest["shops"] = c.save("shops")
    # The all-comments link's chevron.
    c = Canvas(8, 13)
    c.shape(thick_line(1.5, 1.5, 6.5, 6.5, 1.4), grey)
    c.shape(thick_line(6.5, 6.5, 1.5, 11.5, 1.4), grey)
    manifest["arrow"] = c.save("arrow")
    # The praise button: a thumb, grey while open, red once praised, in a thin frame.
    for name, color in (("praise", (0x8A, 0x8A, 0x8A)), ("p_h", red)):
        c = Canvas(12, 12)
        c.shape(rect(0.8, 5, 3.2, 11.2), color)
        c.shape(union(rounded(4, 4.6, 11.2, 11.2, 1.4), polygon([(4, 5.2), (6.2, 0.8), (7.8, 1.4), (7.2, 5.2)])),
                color)
        manifest[name] = c.save(name)
    c = Canvas(52, 18)
    c.shape(minus(rounded(0.5, 0.5, 51.5, 17.5, 3), rounded(1.3, 1.3, 50.7, 16.7, 2.4)), (0xD0, 0xD0, 0xD0))
    manifest["frame"] = c.save("frame")
    # A banner picture on its way: a grey landscape on a light ground.
    c = Canvas(160, 90, (0xEE, 0xEE, 0xEE, 255))
    c.shape(polygon([(52, 66), (72, 38), (86, 56), (94, 47), (110, 66)]), (0xCF, 0xCF, 0xCF))
    c.shape(circle(100, 32, 6), (0xCF, 0xCF, 0xCF))
    manifest["loadingpic"] = c.save("loadingpic")
    # No city found: a map pin with a question mark beside a folded map.
    c = Canvas(252, 80)
    c.shape(polygon([(70, 18), (100, 10), (130, 18), (160, 10), (160, 62), (130, 70), (100, 62), (70, 70)]),
            (0xE2, 0xE2, 0xE2))
    c.shape(union(circle(150, 30, 15), polygon([(137, 37), (163, 37), (150, 62)])), grey)
    c.shape(ring(150, 28, 6, 2.2), WHITE)
    c.shape(rect(149, 33, 151.2, 40), WHITE)
    c.shape(circle(150, 43.5, 1.4), WHITE)
    manifest["nonecity"] = c.save("nonecity")
# Stroke glyphs of the card ranks and the badge digits on a 4 x 6 grid (the "10" is 5 wide).
RANK_STROKES = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(1, 4), (3, 4)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    "3": [[(0, 0), (4, 0), (2, 2.5), (3.2, 2.7), (4, 3.6), (4, 5), (3, 6), (0, 6)]],
    "4": [[(3, 6), (3, 0), (0, 4), (4, 4)]],
    "5": [[(4, 0), (0, 0), (0, 2.6), (3, 2.6), (4, 3.6), (4, 5), (3, 6), (0, 6)]],
    "6": [[(4, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)]],
    "7": [[(0, 0), (4, 0), (1.5, 6)]],
    "8": [[(1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1, 3), (0, 2), (0, 1), (1, 0)],
          [(1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5), (0, 4), (1, 3)]],
    "9": [[(4, 3), (1, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (0, 6)]],
    "10": [[(0, 1), (1, 0), (1, 6)], [(3, 0), (4.5, 0), (5, 1), (5, 5), (4.5, 6), (3, 6), (2.5, 5), (2.5, 1), (3, 0)]],
    "J": [[(1, 0), (4, 0)], [(3, 0), (3, 5), (2, 6), (1, 6), (0, 5)]],
    "Q": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)], [(2.5, 4.5), (4.3, 6.3)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.6)], [(1.4, 2.5), (4, 6)]],
    "1": [[(1, 1), (2.5, 0), (2.5, 6)]],
}


def glyph_shapes(text, x, y, unit, width):
    """Thick-line shapes of a glyph whose grid cell is `unit` points, top left at (x, y)."""
    shapes = []
    for stroke in RANK_STROKES[text]:
        for (x0, y0), (x1, y1) in zip(stroke, stroke[1:]):
            shapes.append(thick_line(x + x0 * unit, y + y0 * unit, x + x1 * unit, y + y1 * unit, width))
    return shapes


def suit_shape(suit, cx, cy, r):
    """Spade 0, heart 1, club 2, diamond 3 around (cx, cy), about 2r across."""
    def heart_at(x, y, flip):
        u, v = (x - cx) / r, (cy - y) / r * (-1 if flip else 1) + 0.15
        return u * u + (v - abs(u) ** 0.5 * 0.8) ** 2 < 0.9
    if suit == 1:
        return lambda x, y: heart_at(x, y, False)
    if suit == 3:
        return polygon([(cx, cy - r * 1.15), (cx + r * 0.8, cy), (cx, cy + r * 1.15), (cx - r * 0.8, cy)])
    stem = polygon([(cx, cy + r * 0.1), (cx + r * 0.45, cy + r * 1.1), (cx - r * 0.45, cy + r * 1.1)])
    if suit == 0:
        return union(lambda x, y: heart_at(x, y + r * 0.25, True), stem)
    return union(circle(cx, cy - r * 0.5, r * 0.45), circle(cx - r * 0.5, cy + r * 0.15, r * 0.45),
                 circle(cx + r * 0.5, cy + r * 0.15, r * 0.45), stem)


def gradient(c, top, bottom):
    c.fill_rows(lambda y: tuple(int(a + (b - a) * y / c.h) for a, b in zip(top, bottom)))


def lucky_images(manifest):
    """The lucky draw: 52 card faces (named by their place 0 to 51: spades, hearts, clubs, diamonds,
    ace to king), the card back, the backgrounds, panels, buttons, badges and ribbons."""
    navy, navy_dark = (0x16, 0x2E, 0x6E), (0x06, 0x1C, 0x46)
    felt, felt_dark = (0x1E, 0x7A, 0x4C), (0x0E, 0x4A, 0x2C)
    red, black = (0xD3, 0x2F, 0x2F), (0x21, 0x21, 0x21)
    ranks = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
    for count in range(52):
        suit, rank = count // 13, ranks[count % 13]
        color = red if suit in (1, 3) else black
        c = Canvas(53, 79)
        c.shape_fast(rounded(0.5, 0.5, 52.5, 78.5, 5), (0xBB, 0xBB, 0xBB))
        c.shape_fast(rounded(1.2, 1.2, 51.8, 77.8, 4.4), WHITE)
        for s in glyph_shapes(rank, 4.5, 5, 1.6, 1.7):
            c.shape_fast(s, color)
        c.shape_fast(suit_shape(suit, 8.2, 21, 3.2), color)
        c.shape_fast(suit_shape(suit, 29, 47, 11), color)
        manifest[str(count)] = c.save(str(count))
    back = Canvas(48, 74)
    back.shape_fast(rounded(0.5, 0.5, 47.5, 73.5, 5), WHITE)
    back.shape_fast(rounded(3, 3, 45, 71, 3.5), (0xB7, 0x1C, 0x1C))
    for i in range(-8, 14):
        back.shape_fast(thick_line(3 + i * 6, 3, 3 + i * 6 + 42, 71, 1.1), (0xE5, 0x73, 0x73))
        back.shape_fast(thick_line(45 - i * 6, 3, 45 - i * 6 - 42, 71, 1.1), (0xE5, 0x73, 0x73))
    back.shape_fast(minus(rounded(0, 0, 48, 74, 5), rounded(3, 3, 45, 71, 3.5)), WHITE)
    manifest["kj_small"] = back.save("kj_small")

    def table(name, w, h):
        c = Canvas(w, h)
        gradient(c, navy, navy_dark)
        for cx, cy, r in ((40, 60, 36), (w - 30, 140, 52), (w / 2, h - 20, 80)):
            c.shape_fast(circle(cx, cy, r), (0x2A, 0x4B, 0x9A), 0.35)
        manifest[name] = c.save(name)
    table("lucky_bg_2", 320, 504)
    table("lucky_bg_3", 320, 504)
    table("lucky_bg_3_3_5", 320, 416)
    for name, h in (("kj_co", 504), ("kj_co_3_5", 416)):
        c = Canvas(320, h)
        gradient(c, navy, navy_dark)
        c.shape_fast(rounded(22, h - 400 if h == 504 else 96, 298, h - 22, 12), felt, 0.9)
        manifest[name] = c.save(name)
    pz = Canvas(280, 104)
    pz.shape_fast(rounded(0, 0, 280, 104, 14), GOLD_DARK)
    pz.shape_fast(rounded(3, 3, 277, 101, 12), felt)
    pz.shape_fast(rounded(8, 8, 272, 96, 9), felt_dark, 0.5)
    manifest["kj_pz2"] = pz.save("kj_pz2")
    for name, accent in (("kj_f03", GOLD), ("kj_ok", (0xFF, 0xD5, 0x4F))):
        c = Canvas(320, 185)
        c.shape_fast(rounded(10, 6, 310, 179, 16), accent)
        c.shape_fast(rounded(14, 10, 306, 175, 13), (0x8E, 0x1B, 0x1B))
        if name == "kj_ok":
            for k in range(12):
                a = k * math.pi / 6
                c.shape_fast(thick_line(160, 45, 160 + 150 * math.cos(a), 45 + 150 * math.sin(a), 10),
                             (0xFF, 0xE0, 0x82), 0.25)
        manifest[name] = c.save(name)
    f05 = Canvas(201, 69)
    f05.shape_fast(rounded(0, 0, 201, 69, 10), (0x5D, 0x10, 0x10))
    # One dark strip under the six parts: the two pages place them 33 and 34 points apart.
    f05.shape_fast(rounded(2, 36, 199, 62, 5), (0x2B, 0x06, 0x06))
    f05.shape_fast(rect(20, 14, 181, 17), GOLD)
    manifest["kj_f05"] = f05.save("kj_f05")
    m1 = Canvas(173, 65)
    m1.shape_fast(circle(86.5, 32.5, 28), (0xB0, 0xBE, 0xC5))
    m1.shape_fast(circle(77, 25, 3.5), (0x37, 0x47, 0x4F))
    m1.shape_fast(circle(96, 25, 3.5), (0x37, 0x47, 0x4F))
    m1.shape_fast(minus(ring(86.5, 54, 14, 2.6), rect(0, 0, 173, 48)), (0x37, 0x47, 0x4F))
    manifest["kj_m1"] = m1.save("kj_m1")
    top = Canvas(320, 247)
    gradient(top, (0x2A, 0x4B, 0x9A), navy_dark)
    for i, (cx, cy, rot) in enumerate(((120, 70, -0.35), (160, 62, 0.0), (200, 70, 0.35))):
        dx, dy = math.sin(rot), -math.cos(rot)
        px, py = -dy, dx
        pts = [(cx + px * w + dx * h, cy + py * w + dy * h) for w, h in ((-17, -26), (17, -26), (17, 26), (-17, 26))]
        top.shape_fast(polygon(pts), WHITE)
        top.shape_fast(suit_shape(i + 1, cx, cy, 8), red if i != 1 else black)
    for k in range(14):
        a = k * math.pi / 7
        top.shape_fast(circle(160 + 135 * math.cos(a), 70 + 48 * math.sin(a), 2.2), GOLD)
    manifest["kj_i_top"] = top.save("kj_i_top")
    bottom = Canvas(320, 100)
    gradient(bottom, navy_dark, (0x02, 0x0D, 0x24))
    manifest["kj_i_bottom"] = bottom.save("kj_i_bottom")
    bt = Canvas(320, 66)
    bt.shape_fast(polygon([(40, 14), (280, 14), (296, 33), (280, 52), (40, 52), (24, 33)]), GOLD_DARK)
    bt.shape_fast(polygon([(46, 18), (274, 18), (288, 33), (274, 48), (46, 48), (32, 33)]), (0x8E, 0x1B, 0x1B))
    for x in (70, 110, 150, 190, 230, 250):
        bt.shape_fast(suit_shape((x // 40) % 4, x, 33, 6), GOLD)
    manifest["kj_i_bt"] = bt.save("kj_i_bt")

    def tile(name, body, icon):
        c = Canvas(113, 81)
        c.shape_fast(rounded(0, 0, 113, 81, 12), GOLD_DARK)
        c.shape_fast(rounded(3, 3, 110, 78, 10), body)
        icon(c)
        manifest[name] = c.save(name)

    def fan(c, color=WHITE):
        for k, rot in enumerate((-0.5, -0.25, 0, 0.25, 0.5)):
            dx, dy = math.sin(rot), -math.cos(rot)
            px, py = -dy, dx
            cx, cy = 56.5 + dx * 10, 50 + dy * 10
            pts = [(cx + px * w + dx * h, cy + py * w + dy * h) for w, h in ((-9, -15), (9, -15), (9, 15), (-9, 15))]
            c.shape_fast(polygon(pts), (0x99, 0x99, 0x99))
            c.shape_fast(polygon([(x + (cx - x) * 0.12, y + (cy - y) * 0.08) for x, y in pts]), color)

    def scroll(c):
        c.shape_fast(rounded(36, 16, 78, 66, 4), (0xFF, 0xF8, 0xE1))
        for y in (28, 37, 46, 55):
            c.shape_fast(rect(43, y, 71, y + 2), (0x8D, 0x6E, 0x63))

    def eye(c):
        c.shape_fast(lambda x, y: ((x - 56.5) / 30) ** 2 + ((y - 40.5) / 15) ** 2 <= 1, WHITE)
        c.shape_fast(circle(56.5, 40.5, 10), (0x1E, 0x88, 0xE5))
        c.shape_fast(circle(56.5, 40.5, 4.5), black)

    def trophy(c):
        c.shape_fast(polygon([(38, 16), (75, 16), (70, 40), (56.5, 48), (43, 40)]), GOLD)
        c.shape_fast(ring(38, 26, 8, 3), GOLD)
        c.shape_fast(ring(75, 26, 8, 3), GOLD)
        c.shape_fast(rect(53, 46, 60, 58), GOLD)
        c.shape_fast(rounded(42, 58, 71, 66, 2), GOLD)
    tile("kj_i2", (0xC6, 0x28, 0x28), fan)
    tile("kj_i2b", (0x75, 0x75, 0x75), lambda c: fan(c, (0xE0, 0xE0, 0xE0)))
    tile("kj_i3", (0x6A, 0x1B, 0x9A), scroll)
    tile("kj_i4", (0xEF, 0x6C, 0x00), trophy)
    tile("kj_i5", (0x15, 0x65, 0xC0), eye)
    info = Canvas(135, 14)
    info.shape_fast(rounded(0, 0, 135, 14, 7), (0xFF, 0xE0, 0x82))
    manifest["kj_img_info"] = info.save("kj_img_info")
    badge_colors = {1: (0xD3, 0x2F, 0x2F), 2: (0xE6, 0x4A, 0x19), 3: (0xF5, 0x7C, 0x00), 4: (0x7B, 0x1F, 0xA2),
                    5: (0x19, 0x76, 0xD2), 6: (0x38, 0x8E, 0x3C)}
    for grade in range(1, 7):
        b = Canvas(42, 14)
        b.shape_fast(rounded(0, 0, 42, 14, 7), badge_colors[grade])
        b.shape_fast(suit_shape(grade % 4, 9, 7, 3.2), WHITE)
        for s in glyph_shapes(str(grade) if str(grade) in RANK_STROKES else "1", 24, 2.5, 1.5, 1.4):
            b.shape_fast(s, WHITE)
        manifest["kj_title%d" % (grade + 6)] = b.save("kj_title%d" % (grade + 6))
    line = Canvas(230, 4)
    line.shape_fast(rect(0, 1.25, 230, 2.75), (0xFF, 0xFF, 0xFF), 0.35)
    manifest["kj_tm_line"] = line.save("kj_tm_line")
    ribbon = Canvas(320, 78)
    ribbon.shape_fast(polygon([(40, 20), (280, 20), (300, 40), (280, 60), (40, 60), (20, 40)]), (0xC6, 0x28, 0x28))
    trophy_c = lambda x, y: polygon([(148, 26), (172, 26), (168, 42), (160, 47), (152, 42)])(x, y)
    ribbon.shape_fast(trophy_c, GOLD)
    ribbon.shape_fast(rect(157, 46, 163, 52), GOLD)
    ribbon.shape_fast(rounded(150, 52, 170, 56, 1.5), GOLD)
    for x in (70, 100, 220, 250):
        ribbon.shape_fast(circle(x, 40, 4), GOLD)
    manifest["lucky_name"] = ribbon.save("lucky_name")
    rule = Canvas(99, 24)
    rule.shape_fast(polygon([(8, 0), (91, 0), (99, 12), (91, 24), (8, 24), (0, 12)]), (0x6A, 0x1B, 0x9A))
    for x in (30, 49.5, 69):
        rule.shape_fast(suit_shape(int(x) % 4, x, 12, 4.5), GOLD)
    manifest["lucky_rule"] = rule.save("lucky_rule")
    loading = Canvas(100, 75)
    loading.shape_fast(rect(0, 0, 100, 75), (0xEE, 0xEE, 0xEE))
    loading.shape_fast(polygon([(22, 58), (42, 32), (56, 48), (66, 38), (80, 58)]), (0xBD, 0xBD, 0xBD))
    loading.shape_fast(circle(70, 22, 6), (0xBD, 0xBD, 0xBD))
    manifest["url_image_loading"] = loading.save("url_image_loading")


def wish_images(manifest):
    """The wish pool: the add-photo tile, the empty list's picture and the stretchable button."""
    purple = (0x8E, 0x44, 0xAD)
    add = Canvas(60, 60)
    add.shape_fast(rounded(0, 0, 60, 60, 4), (0xCC, 0xCC, 0xCC))
    add.shape_fast(rounded(1, 1, 59, 59, 3), (0xF7, 0xF7, 0xF7))
    add.shape_fast(rect(28.5, 16, 31.5, 44), (0xAA, 0xAA, 0xAA))
    add.shape_fast(rect(16, 28.5, 44, 31.5), (0xAA, 0xAA, 0xAA))
    manifest["makeWishThumbPhoto"] = add.save("makeWishThumbPhoto")
    pic = Canvas(120, 300)
    pic.shape_fast(thick_line(60, 0, 60, 150, 1.5), (0xBD, 0xBD, 0xBD))
    pic.shape_fast(lambda x, y: ((x - 60) / 40) ** 2 + ((y - 200) / 52) ** 2 <= 1, (0xE5, 0x39, 0x35))
    for dx in (-22, 0, 22):
        pic.shape_fast(lambda x, y, dx=dx: ((x - 60 - dx * 0.6) / 5) ** 2 + ((y - 200) / 50) ** 2 <= 1, (0xC6, 0x28, 0x28))
    pic.shape_fast(rounded(44, 144, 76, 152, 2), GOLD_DARK)
    pic.shape_fast(rounded(44, 248, 76, 256, 2), GOLD_DARK)
    pic.shape_fast(thick_line(60, 256, 60, 290, 2), GOLD)
    pic.shape_fast(polygon([(60, 180), (64, 192), (77, 192), (67, 200), (71, 212), (60, 205), (49, 212), (53, 200),
                            (43, 192), (56, 192)]), (0xFF, 0xEB, 0x3B))
    pic.shape_fast(circle(22, 60, 3), purple)
    pic.shape_fast(circle(100, 90, 2.5), purple)
    manifest["icon_xuyuan"] = pic.save("icon_xuyuan")
    btn = Canvas(40, 40)
    btn.shape_fast(rounded(0, 0, 40, 40, 8), (0xE5, 0x39, 0x35))
    btn.shape_fast(rounded(1.5, 1.5, 38.5, 38.5, 6.5), WHITE)
    manifest["makeWishBtn"] = btn.save("makeWishBtn")


def lucky_sounds():
    """The two sounds of the card table, synthesised: a short swish as the cards are dealt and a snap
    as one is turned."""
    import random
    import wave
    folder = os.path.join(HERE, "sounds")
    os.makedirs(folder, exist_ok=True)
    rate = 22050
    rnd = random.Random(52)

    def write(name, samples):
        with wave.open(os.path.join(folder, name + ".wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples))
    deal, prev = [], 0.0
    for i in range(int(rate * 0.45)):
        t = i / rate
        prev = prev * 0.7 + (rnd.random() * 2 - 1) * 0.3
        deal.append(prev * 0.6 * math.sin(math.pi * t / 0.45) * (0.6 + 0.4 * math.sin(2 * math.pi * 18 * t)))
    write("audio_deal_card", deal)
    snap = []
    for i in range(int(rate * 0.12)):
        t = i / rate
        snap.append(math.exp(-t * 45) * (0.55 * math.sin(2 * math.pi * 1250 * t) + 0.3 * (rnd.random() * 2 - 1)))
    write("audio_out_card", snap)
def flower_images(manifest):
    """The flower shop: the rose title bar and buttons, the type menu's icon and panel, the quantity
    stepper, the picture-text row icon and the order list's pay and cancel buttons."""
    rose = (0xD6, 0x4F, 0x76)
    rose_dark = (0xB0, 0x3A, 0x5E)
    # Stretched with caps 2 and 10 under the flower forms' buttons.
    flat_buttons(manifest, (("flower_bg_title_bar_88", rose),), 40, 40, 4)
    # The detail's band and its buy button, stretched with caps 2 and 2.
    b = Canvas(8, 8)
    b.shape(rect(0, 0, 8, 8), (0xE9, 0x5F, 0x84))
    manifest["pink_background"] = b.save("pink_background")
    for suffix, color in (("normal", WHITE), ("press", (0xF3, 0xC6, 0xD3))):
        c = Canvas(48, 30)
        for y in (9, 15, 21):
            c.shape(rounded(14, y - 1.2, 34, y + 1.2, 1.2), color)
        manifest["menuIcon_" + suffix] = c.save("menuIcon_" + suffix)
    c = Canvas(24, 24)
    c.shape(rounded(0, 0, 24, 24, 3), (0x3A, 0x2A, 0x30), 0.88)
    manifest["menu_bg"] = c.save("menu_bg")
    for suffix, color in (("normal", (0xB8, 0xB8, 0xB8)), ("press", rose)):
        c = Canvas(30, 30)
        c.shape(minus(rounded(0.5, 0.5, 29.5, 29.5, 3), rounded(1.5, 1.5, 28.5, 28.5, 2.5)), color)
        c.shape(rect(8, 14, 22, 16), color)
        manifest["store_buttom_buy_cut_" + suffix] = c.save("store_buttom_buy_cut_" + suffix)
        c = Canvas(30, 30)
        c.shape(minus(rounded(0.5, 0.5, 29.5, 29.5, 3), rounded(1.5, 1.5, 28.5, 28.5, 2.5)), color)
        c.shape(rect(8, 14, 22, 16), color)
        c.shape(rect(14, 8, 16, 22), color)
        manifest["store_buttom_buy_add_" + suffix] = c.save("store_buttom_buy_add_" + suffix)
    c = Canvas(60, 30)
    c.shape(minus(rect(0, 0, 60, 30), rect(1, 1, 59, 29)), (0xB8, 0xB8, 0xB8))
    manifest["store_buttom_delete"] = c.save("store_buttom_delete")
    c = Canvas(15, 15)
    c.shape(minus(rounded(0.5, 1.5, 14.5, 13.5, 1.5), rounded(1.7, 2.7, 13.3, 12.3, 1)), ICON_GRAY)
    c.shape(circle(5, 6, 1.4), ICON_GRAY)
    c.shape(polygon([(2.5, 12), (6.5, 8), (9, 10.5), (10.5, 9), (13, 12)]), ICON_GRAY)
    manifest["store_img_image_2"] = c.save("store_img_image_2")
    flat_buttons(manifest, (("store_buttom_shopping2_normal", rose), ("store_buttom_shopping2_press", rose_dark),
                            ("store_buttom_shopping1_normal", (0xF0, 0x9A, 0x3E)),
                            ("store_buttom_shopping1_press", (0xD0, 0x7E, 0x26))), 120, 30, 4)
def local_pay_images(manifest):
    red = (0xB8, 0x00, 0x00)
    grey = (0x6B, 0x6B, 0x6B)
    # A merchant's pin on the map: a red drop whose tip is the bottom middle.
    c = Canvas(18, 35)
    c.shape(union(circle(9, 9, 8.4), polygon([(1.8, 12), (16.2, 12), (9, 34.5)])), red)
    c.shape(circle(9, 9, 3.4), WHITE)
    manifest["positionred36x70"] = c.save("positionred36x70")
    # The member's own position: a blue dot in a pale ring.
    c = Canvas(24, 24)
    c.shape(circle(12, 12, 11.5), (0x2F, 0x8F, 0xE0), 0.25)
    c.shape(circle(12, 12, 7), WHITE)
    c.shape(circle(12, 12, 5), (0x2F, 0x8F, 0xE0))
    manifest["personalposition"] = c.save("personalposition")
    # The map's square buttons: locate, zoom out, zoom in.
    for name, marks in (
        ("mapreposition", [ring(15, 15, 6, 1.8), circle(15, 15, 2.2), rect(14.2, 4, 15.8, 9), rect(14.2, 21, 15.8, 26),
                           rect(4, 14.2, 9, 15.8), rect(21, 14.2, 26, 15.8)]),
        ("narrow", [rect(8, 14, 22, 16)]),
        ("enlarge", [rect(8, 14, 22, 16), rect(14, 8, 16, 22)]),
    ):
        c = Canvas(30, 30)
        c.shape(rounded(0, 0, 30, 30, 4), (0xCC, 0xCC, 0xCC))
        c.shape(rounded(0.5, 0.5, 29.5, 29.5, 3.5), WHITE)
        for m in marks:
            c.shape(m, grey)
        manifest[name] = c.save(name)
    # The pull handle at the map's bottom edge: a white tab with a chevron.
    for name, w, up in (("pullmap", 375, True), ("pullmap_5s", 320, True), ("pullmap_up", 375, False),
                        ("pullmap_up_5s", 320, False)):
        c = Canvas(w, 47)
        m = w / 2.0
        c.shape(rounded(m - 40, 20, m + 40, 52, 10), WHITE)
        if up:
            c.shape(union(thick_line(m - 12, 36, m, 29, 2.4), thick_line(m, 29, m + 12, 36, 2.4)), (0x99, 0x99, 0x99))
        else:
            c.shape(union(thick_line(m - 12, 29, m, 36, 2.4), thick_line(m, 36, m + 12, 29, 2.4)), (0x99, 0x99, 0x99))
        manifest[name] = c.save(name)
    # The pay-code button floating over the map and the list: a red disc with a small QR mark.
    c = Canvas(60, 60)
    c.shape(circle(30, 30, 29.5), red)
    for x0, y0 in ((16, 16), (32, 16), (16, 32)):
        c.shape(rect(x0, y0, x0 + 12, y0 + 12), WHITE)
        c.shape(rect(x0 + 2.5, y0 + 2.5, x0 + 9.5, y0 + 9.5), red)
        c.shape(rect(x0 + 4, y0 + 4, x0 + 8, y0 + 8), WHITE)
    for x0, y0 in ((32, 32), (38, 38), (32, 40), (40, 32)):
        c.shape(rect(x0, y0, x0 + 4, y0 + 4), WHITE)
    manifest["QRImage"] = c.save("QRImage")
    # The tip strip's close button.
    c = Canvas(16, 16)
    c.shape(circle(8, 8, 7.5), red)
    c.shape(union(thick_line(5, 5, 11, 11, 1.6), thick_line(11, 5, 5, 11, 1.6)), WHITE)
    manifest["closered"] = c.save("closered")
    # The filter menu's bottom edge: a soft grey band.
    c = Canvas(375, 21)
    c.paint(lambda x, y: ((0xD8, 0xD8, 0xD8), 1.0 if y < 4 else max(0.0, 1 - (y - 4) / 17.0)))
    manifest["icon_chose_bottom"] = c.save("icon_chose_bottom")
    # The magnifier of the merchant search field.
    c = Canvas(17, 17)
    c.shape(ring(7, 7, 5.2, 1.6), (0x99, 0x99, 0x99))
    c.shape(thick_line(10.8, 10.8, 15.5, 15.5, 1.8), (0x99, 0x99, 0x99))
    manifest["search"] = c.save("search")


def partner_shop_images(manifest):
    """The partner shops' list, detail, member code and group-buy pieces."""
    GREY = (0x99, 0x99, 0x99)
    # A small QR mark on a white disc: the list's way to the member code.
    c = Canvas(40, 40)
    c.shape(circle(20, 20, 19.5), (0xDD, 0xDD, 0xDD))
    c.shape(circle(20, 20, 18.5), WHITE)
    for x0, y0 in ((10, 10), (22, 10), (10, 22)):
        c.shape(minus(rect(x0, y0, x0 + 8, y0 + 8), rect(x0 + 2, y0 + 2, x0 + 6, y0 + 6)), BRAND)
        c.shape(rect(x0 + 3, y0 + 3, x0 + 5, y0 + 5), BRAND)
    for x0, y0 in ((23, 23), (27, 27), (23, 29), (29, 22)):
        c.shape(rect(x0, y0, x0 + 2.5, y0 + 2.5), BRAND)
    manifest["aroundMall_ewm"] = c.save("aroundMall_ewm")
    # A map pin beside the distance.
    c = Canvas(10, 12)
    c.shape(minus(circle(5, 4.5, 4), circle(5, 4.5, 1.6)), GREY)
    c.shape(polygon([(1.6, 6.5), (8.4, 6.5), (5, 12)]), GREY)
    manifest["aroundMall_distance"] = c.save("aroundMall_distance")
    # The row's chevron.
    c = Canvas(10, 17)
    c.shape(thick_line(2, 2, 8, 8.5, 1.6), (0xBB, 0xBB, 0xBB))
    c.shape(thick_line(8, 8.5, 2, 15, 1.6), (0xBB, 0xBB, 0xBB))
    manifest["aroundMall_right"] = c.save("aroundMall_right")
    # The filter bar's small triangle.
    c = Canvas(10, 10)
    c.shape(polygon([(1, 3), (9, 3), (5, 8)]), GREY)
    manifest["aroundMall_input"] = c.save("aroundMall_input")
    # The city button: a thin rounded frame on white.
    c = Canvas(20, 32)
    c.shape(rounded(0, 0, 20, 32, 5), (0xCC, 0xCC, 0xCC))
    c.shape(rounded(1, 1, 19, 31, 4), WHITE)
    manifest["sp_btn_normal"] = c.save("sp_btn_normal")
    # The detail's call button: a handset.
    c = Canvas(44, 49)
    c.shape(thick_line(17, 18, 21, 23, 3.2), BRAND)
    c.shape(rounded(13, 14, 19, 21, 2.5), BRAND)
    c.shape(rounded(23, 26, 30, 32, 2.5), BRAND)
    c.shape(thick_line(18, 21, 25, 28, 3.4), BRAND)
    manifest["sp_phoe"] = c.save("sp_phoe")
    # The description cell's wide picture.
    c = Canvas(320, 150)
    c.fill_rows(lambda y: (0xE8 - int(y * 0.15), 0xE4 - int(y * 0.12), 0xDF - int(y * 0.1)))
    c.shape(rect(130, 55, 190, 95), (0xC8, 0xC2, 0xBA))
    c.shape(polygon([(122, 58), (160, 35), (198, 58)]), (0xB8, 0xB0, 0xA6))
    c.shape(rect(152, 72, 168, 95), (0xE8, 0xE4, 0xDF))
    manifest["aroundMall_placeholder"] = c.save("aroundMall_placeholder")
    # The member code's bottom bar (stretched).
    c = Canvas(6, 64)
    c.fill_rows(lambda y: BRAND)
    c.shape(rect(0, 0, 6, 1), BRAND_DARK)
    manifest["qr_nav_bg_128"] = c.save("qr_nav_bg_128")
    # The group-buy notice's button (stretched from its middle).
    c = Canvas(44, 44)
    c.shape(rounded(0, 0, 44, 44, 8), (0xF0, 0x7A, 0x22))
    manifest["meituan_btn"] = c.save("meituan_btn")
    # The partner's hotline in the order list's bar.
    for name, color in (("ico_phone", BRAND), ("ico_phone_pressed", BRAND_DARK)):
        c = Canvas(24, 24)
        c.shape(rounded(5, 3, 10, 9, 2), color)
        c.shape(rounded(14, 15, 20, 20, 2), color)
        c.shape(thick_line(7.5, 8, 16, 17, 2.8), color)
        manifest[name] = c.save(name)
    # The order card's price mark.
    c = Canvas(9, 11)
    c.shape(thick_line(1, 1, 4.5, 5.5, 1.3), BRAND)
    c.shape(thick_line(8, 1, 4.5, 5.5, 1.3), BRAND)
    c.shape(rect(3.9, 5, 5.1, 11), BRAND)
    c.shape(rect(1.5, 6.5, 7.5, 7.5), BRAND)
    c.shape(rect(1.5, 8.7, 7.5, 9.7), BRAND)
    manifest["group_order_price"] = c.save("group_order_price")
    # The voucher result pages' button (stretched).
    c = Canvas(12, 10)
    c.shape(rounded(0, 0, 12, 10, 4), (0x2E, 0xA0, 0x5A))
    manifest["sm_success04"] = c.save("sm_success04")
def flight_booking_images(manifest):
    """The traveller list and forms and the flight order form."""
    orange = (0xF5, 0x8A, 0x1F)
    blue = (0x17, 0x7E, 0xB8)
    edit = Canvas(20, 20)
    edit.shape(minus(rounded(2, 3, 16, 18, 2), rounded(3.4, 4.4, 14.6, 16.6, 1.2)), ICON_GRAY)
    edit.shape(thick_line(8, 13, 17.5, 3.5, 2), ICON_GRAY)
    manifest["icon_dest_review"] = edit.save("icon_dest_review")
    field = Canvas(20, 20)
    field.shape(minus(rounded(0, 0, 20, 20, 3), rounded(1, 1, 19, 19, 2.4)), (0xD2, 0xD2, 0xD2))
    field.shape(rounded(1, 1, 19, 19, 2.4), WHITE)
    manifest["bg_common_select"] = field.save("bg_common_select")
    plus = Canvas(16, 16)
    plus.shape(circle(8, 8, 7.5), orange)
    plus.shape(rect(7, 3.5, 9, 12.5), WHITE)
    plus.shape(rect(3.5, 7, 12.5, 9), WHITE)
    manifest["icon_setting_add_normal"] = plus.save("icon_setting_add_normal")
    add = Canvas(20, 20)
    add.shape(ring(10, 10, 9, 1.4), blue)
    add.shape(rect(9.2, 5, 10.8, 15), blue)
    add.shape(rect(5, 9.2, 15, 10.8), blue)
    manifest["flight_addPassenger"] = add.save("flight_addPassenger")
    flat_buttons(manifest, (("person_buttom_orange1_press", (0xD9, 0x74, 0x10)),), 20, 20, 0)
    delete = Canvas(24, 24)
    delete.shape(circle(12, 12, 9), (0xE8, 0x4B, 0x3C))
    delete.shape(rect(7, 11, 17, 13), WHITE)
    manifest["flight_delete"] = delete.save("flight_delete")
    strip = Canvas(20, 20)
    strip.shape(rounded(0, 0, 20, 20, 3), (0xF4, 0xF4, 0xF4))
    manifest["children_bg"] = strip.save("children_bg")
    for name, color in (("icon_flight_board_warning", orange), ("icon_flight_board_warning_pressed", (0xD9, 0x74, 0x10))):
        w = Canvas(30, 30)
        w.shape(circle(15, 15, 8), color)
        w.shape(rounded(14, 9.5, 16, 16.5, 0.8), WHITE)
        w.shape(circle(15, 19.5, 1.2), WHITE)
        manifest[name] = w.save(name)
    phone = Canvas(20, 20)
    phone.shape(minus(rounded(2, 1, 18, 19, 3), rounded(3.5, 2.5, 16.5, 17.5, 2)), blue)
    phone.shape(circle(10, 8, 2.8), blue)
    phone.shape(rounded(5.5, 11.5, 14.5, 15.5, 2), blue)
    manifest["flight_cellPhone"] = phone.save("flight_cellPhone")
    zigzag = Canvas(16, 8)
    zigzag.shape(polygon([(0, 0), (16, 0), (16, 4), (12, 8), (8, 4), (4, 8), (0, 4)]), WHITE)
    manifest["flight_suihua"] = zigzag.save("flight_suihua")
    flat_buttons(manifest, (("btn_pay", orange), ("btn_paypress", (0xD9, 0x74, 0x10))), 20, 20, 0)
    for name, down in (("ico_arrow_unfold", True), ("ico_arrow_packup", False)):
        a = Canvas(12, 8)
        if down:
            a.shape(thick_line(1.5, 2, 6, 6.5, 1.5), blue)
            a.shape(thick_line(6, 6.5, 10.5, 2, 1.5), blue)
        else:
            a.shape(thick_line(1.5, 6, 6, 1.5, 1.5), blue)
            a.shape(thick_line(6, 1.5, 10.5, 6, 1.5), blue)
        manifest[name] = a.save(name)
def car_insurance_images(manifest):
    """Car insurance: the form buttons, the drop-down and date backgrounds of the quote, the tick boxes."""
    flat_buttons(manifest, (("ci_btn_on", (0xE2, 0x4B, 0x3A)), ("ci_btn_off", (0xC8, 0xC8, 0xC8))), 20, 20, 3)
    border, fill = (0xC8, 0xC8, 0xC8), (0xFF, 0xFF, 0xFF)

    def box(c, w, h):
        c.shape(rounded(0, 0, w, h, 3), border)
        c.shape(rounded(1, 1, w - 1, h - 1, 2.5), fill)

    sel = Canvas(30, 24)
    box(sel, 30, 24)
    sel.shape(polygon([(19, 10), (26, 10), (22.5, 15)]), ICON_GRAY)
    manifest["select_bj"] = sel.save("select_bj")
    inp = Canvas(12, 24)
    box(inp, 12, 24)
    manifest["input_bj"] = inp.save("input_bj")
    off = Canvas(22, 22)
    off.shape(rounded(2, 2, 20, 20, 3), ICON_GRAY)
    off.shape(rounded(3.5, 3.5, 18.5, 18.5, 2), WHITE)
    manifest["icon_check"] = off.save("icon_check")
    on = Canvas(22, 22)
    on.shape(rounded(2, 2, 20, 20, 3), (0xE2, 0x4B, 0x3A))
    on.shape(thick_line(6, 11.5, 9.5, 15, 2.2), WHITE)
    on.shape(thick_line(9.5, 15, 16.5, 7, 2.2), WHITE)
    manifest["icon_check_on"] = on.save("icon_check_on")



def tip_and_slide_images(manifest):
    """The tip overlay's two icons and the intro slides (pictures, captions, progress, arrows)."""
    # Tip icons: white on the overlay's dark panel.
    done = Canvas(37, 37)
    done.shape(ring(18.5, 18.5, 17, 2), WHITE)
    done.shape(thick_line(10.5, 19, 16, 24.5, 2.6), WHITE)
    done.shape(thick_line(16, 24.5, 26.5, 13, 2.6), WHITE)
    manifest["icon_tip_complete"] = done.save("icon_tip_complete")
    wrong = Canvas(37, 37)
    wrong.shape(ring(18.5, 18.5, 17, 2), WHITE)
    wrong.shape(thick_line(12, 12, 25, 25, 2.6), WHITE)
    wrong.shape(thick_line(25, 12, 12, 25, 2.6), WHITE)
    manifest["icon_tip_wrong"] = wrong.save("icon_tip_wrong")

    # Slides: a warm sky over hills, one scene per slide, for the 3.5-inch and the 4-inch screen.
    skies = (((0xF6, 0xD3, 0xA8), (0xC2, 0x4E, 0x3C)),
             ((0xBF, 0xDD, 0xF0), (0x3A, 0x6E, 0xA5)),
             ((0xF3, 0xE6, 0xC9), (0x8C, 0x5A, 0x3C)))
    for n, (top, bottom) in enumerate(skies, start=1):
        for suffix, h in (("", 480), ("_568h", 568)):
            c = Canvas(320, h)
            c.fill_rows(lambda y, top=top, bottom=bottom, h=h:
                        tuple(int(top[i] + (bottom[i] - top[i]) * y / h) for i in range(3)))
            c.shape_fast(circle(90 + 70 * n, h * 0.3, 34), (0xFF, 0xF4, 0xD6), 0.9)
            far = h * (0.62 - 0.04 * n)
            c.shape_fast(lambda x, y, far=far, n=n: y >= far + 26 * math.sin(x / (46 + 8 * n) + n), BRAND_DARK, 0.55)
            near = h * 0.76
            c.shape_fast(lambda x, y, near=near, n=n: y >= near + 18 * math.sin(x / 38 - n), BRAND, 0.85)
            manifest["spl_%d%s.jpg" % (n, suffix)] = c.save("spl_%d%s" % (n, suffix))
        # The caption: a heading bar and two lines under it, as a picture of text.
        word = Canvas(277, 64)
        word.shape(rounded(0, 6, 120 + 30 * n, 22, 4), WHITE)
        word.shape(rounded(0, 32, 240, 40, 3), WHITE, 0.75)
        word.shape(rounded(0, 48, 180 - 20 * n, 56, 3), WHITE, 0.75)
        manifest["word%d" % n] = word.save("word%d" % n)

    progress = Canvas(106, 2)
    progress.fill_rows(lambda y: (0xFF, 0xFF, 0xFF))
    manifest["progress.jpg"] = progress.save("progress")
    for name, points in (("arrowLeft", (10.5, 2, 3.5, 8.5, 10.5, 15)), ("arrowRight", (3.5, 2, 10.5, 8.5, 3.5, 15))):
        c = Canvas(14, 17)
        c.shape(thick_line(points[0], points[1], points[2], points[3], 2), WHITE)
        c.shape(thick_line(points[2], points[3], points[4], points[5], 2), WHITE)
        manifest[name] = c.save(name)


def local_order_images(manifest):
    """The local orders: the hub's three entry icons, the order rows' shop mark, logo placeholder and
    arrow, the billiards detail's section icons, the comment photo grid's add tile and delete badge,
    the share buttons and the empty order list picture. The order rows' shop mark, the share buttons and the
    empty list's picture are the travel orders' ("orderShop", "wechatfriend", "qqzone", "weibo", "moments",
    "noorder"); the store and cart marks are the billiards payment's ("store", "shoppingcart")."""
    red = (0xB8, 0x00, 0x00)
    grey = (0x99, 0x99, 0x99)
    # Hub entries: a shop bag, a suitcase, a billiards ball.
    c = Canvas(44, 44)
    c.shape(rounded(7, 14, 37, 40, 4), red)
    c.shape(minus(ring(22, 14, 7, 2.4), rect(0, 14, 44, 44)), red)
    c.shape(circle(16, 22, 2), WHITE)
    c.shape(circle(28, 22, 2), WHITE)
    manifest["storeorder"] = c.save("storeorder")
    c = Canvas(44, 44)
    c.shape(rounded(5, 13, 39, 38, 4), (0x2E, 0x86, 0xC1))
    c.shape(minus(rounded(15, 6, 29, 15, 3), rounded(18, 9, 26, 15, 1.5)), (0x2E, 0x86, 0xC1))
    c.shape(rect(5, 22, 39, 24), WHITE)
    manifest["travelorder"] = c.save("travelorder")
    c = Canvas(44, 44)
    c.shape(circle(22, 22, 17), (0x22, 0x22, 0x22))
    c.shape(circle(22, 22, 8), WHITE)
    c.shape(thick_line(20, 18, 20, 26, 1.6), (0x22, 0x22, 0x22))
    c.shape(thick_line(20, 18, 24, 18, 1.6), (0x22, 0x22, 0x22))
    c.shape(thick_line(24, 18, 24, 22, 1.6), (0x22, 0x22, 0x22))
    c.shape(thick_line(20, 22, 24, 22, 1.6), (0x22, 0x22, 0x22))
    manifest["billiards"] = c.save("billiards")
    # A paid row's logo until its picture comes.
    c = Canvas(60, 60)
    c.shape(rect(0, 0, 60, 60), (0xEE, 0xEE, 0xEE))
    c.shape(polygon([(14, 26), (18, 16), (42, 16), (46, 26)]), (0xC8, 0xC8, 0xC8))
    c.shape(minus(rect(16, 26, 44, 46), rect(19, 29, 41, 43)), (0xC8, 0xC8, 0xC8))
    manifest["shoplogo"] = c.save("shoplogo")
    c = Canvas(8, 14)
    c.shape(thick_line(1.5, 1.5, 6.5, 7, 1.4), grey)
    c.shape(thick_line(6.5, 7, 1.5, 12.5, 1.4), grey)
    manifest["arrowright"] = c.save("arrowright")
    # The billiards detail's section icons.
    c = Canvas(20, 20)
    c.shape(minus(rounded(3, 1, 17, 19, 2), rounded(4.5, 2.5, 15.5, 17.5, 1)), red)
    for y in (6, 10, 14):
        c.shape(rect(6.5, y, 13.5, y + 1.3), red)
    manifest["order"] = c.save("order")
    # The comment photo grid: the add tile and the delete badge's cross.
    c = Canvas(68, 68)
    c.shape(minus(rect(0, 0, 68, 68), rect(1, 1, 67, 67)), (0xC8, 0xC8, 0xC8))
    c.shape(rect(32.5, 20, 35.5, 48), (0xC8, 0xC8, 0xC8))
    c.shape(rect(20, 32.5, 48, 35.5), (0xC8, 0xC8, 0xC8))
    manifest["add-ph"] = c.save("add-ph")
    c = Canvas(20, 20)
    c.shape(thick_line(6, 6, 14, 14, 1.8), WHITE)
    c.shape(thick_line(14, 6, 6, 14, 1.8), WHITE)
    manifest["btn_delete_tweetimage"] = c.save("btn_delete_tweetimage")


def flight_payment_images(manifest):
    """The card payment form, the pay-way rows and the flight order screens."""
    orange = (0xF9, 0x71, 0x11)
    b = Canvas(11, 40)
    b.shape(rounded(0, 0, 11, 40, 4), orange)
    manifest["btn_price"] = b.save("btn_price")

    c = Canvas(16, 18)
    c.shape(polygon([(8, 1), (15, 4), (14, 11), (8, 17), (2, 11), (1, 4)]), WHITE)
    c.shape(polygon([(5, 9), (7, 12), (12, 6), (11, 5), (7, 10), (6, 8)]), orange)
    manifest["ico_common_safety"] = c.save("ico_common_safety")

    for name, colour in (("btn_info", (0x21, 0x96, 0xF3)), ("btn_info_pressed", (0x15, 0x65, 0xC0))):
        c = Canvas(22, 22)
        c.shape(ring(11, 11, 9.5, 1.6), colour)
        c.shape(circle(11, 6.5, 1.4), colour)
        c.shape(rounded(10, 9, 12, 16.5, 0.8), colour)
        manifest[name] = c.save(name)

    c = Canvas(30, 30)
    c.shape(rounded(2, 7, 28, 24, 3), (0x2E, 0x7D, 0xD2))
    c.shape(rounded(2, 11, 28, 14, 0), (0x1A, 0x4F, 0x8C))
    c.shape(rounded(6, 18, 14, 20, 1), WHITE)
    manifest["person_icon_t3"] = c.save("person_icon_t3")

    b = Canvas(11, 24)
    b.shape(rounded(0, 0, 11, 24, 4), (0xF5, 0x9B, 0x23))
    b.shape(rounded(1, 1, 10, 23, 3), (0xFF, 0xFF, 0xFF))
    manifest["flght_cancelOrder"] = b.save("flght_cancelOrder")

    b = Canvas(11, 20)
    b.shape(rounded(0, 0, 11, 20, 4), (0xB4, 0xB4, 0xB4))
    manifest["flight_hasbeenCancelled"] = b.save("flight_hasbeenCancelled")

    b = Canvas(21, 20)
    b.shape(rounded(0, 0, 21, 20, 6), orange)
    manifest["person_buttom_orange3_normal"] = b.save("person_buttom_orange3_normal")

    c = Canvas(20, 20)
    c.shape(polygon([(2, 11), (18, 4), (19, 6), (11, 11), (12, 17), (10, 18), (8, 12), (3, 13)]), WHITE)
    manifest["icon_flightwhite"] = c.save("icon_flightwhite")


def main():
    os.makedirs(OUT, exist_ok=True)
    manifest = {}

    bar = Canvas(320, 64)
    bar.fill_rows(lambda y: tuple(int(BRAND[i] + (BRAND_DARK[i] - BRAND[i]) * y / 64) for i in range(3)))
    manifest["nav_btn_bg"] = bar.save("nav_btn_bg")

    for name, draw in (("tab_mall", tab_mall), ("tab_shop", tab_shop), ("tab_earn", tab_earn), ("tab_mine", tab_mine)):
        for suffix, color in (("", ICON_GRAY), ("_sel", BRAND)):
            c = Canvas(25, 25)
            draw(c, color)
            manifest[name + suffix] = c.save(name + suffix)

    back = Canvas(12, 20)
    back.shape(thick_line(10, 2, 2.5, 10, 2.2), WHITE)
    back.shape(thick_line(2.5, 10, 10, 18, 2.2), WHITE)
    manifest["back_btn"] = back.save("back_btn")

    ph = Canvas(100, 100, bg=(0xEE, 0xEE, 0xEE, 255))
    ph.shape(circle(68, 32, 8), (0xC8, 0xC8, 0xC8))
    ph.shape(polygon([(15, 80), (40, 45), (58, 68), (68, 56), (85, 80)]), (0xC8, 0xC8, 0xC8))
    manifest["default_img"] = ph.save("default_img")

    # Sign-in screen.
    # The normal picture is scaled, not stretched, to every button it backs: drawn at the size of the
    # widest (the screen less 48 by 44), with corners small enough to survive the narrow ones.
    flat_buttons(manifest, (("btn_login_new", BRAND),), 272, 44, 3)
    # Stretched with caps 3 and 5: a corner no wider than the cap.
    flat_buttons(manifest, (("btn_login_new_disable", (0xC8, 0xC8, 0xC8)),), 40, 40, 3)

    close = Canvas(20, 20)
    close.shape(thick_line(4, 4, 16, 16, 1.8), ICON_GRAY)
    close.shape(thick_line(16, 4, 4, 16, 1.8), ICON_GRAY)
    manifest["icon_close"] = close.save("icon_close")

    logo = Canvas(100, 36)
    logo.shape(rounded(32, 0, 68, 36, 8), BRAND)
    logo.shape(thick_line(40, 9, 50, 28, 3), WHITE)
    logo.shape(thick_line(60, 9, 50, 28, 3), WHITE)
    manifest["login_logo"] = logo.save("login_logo")

    qq = Canvas(40, 40)
    qq.shape(circle(20, 20, 19), (0x2D, 0x8C, 0xF0))
    qq.shape(circle(20, 17, 8), WHITE)
    qq.shape(polygon([(12, 22), (28, 22), (31, 31), (9, 31)]), WHITE)
    manifest["icon_qq_login"] = qq.save("icon_qq_login")

    wx = Canvas(40, 40)
    wx.shape(circle(20, 20, 19), (0x2A, 0xAE, 0x67))
    wx.shape(circle(16, 17, 7), WHITE)
    wx.shape(circle(25, 23, 6), WHITE)
    manifest["icon_weixin_login"] = wx.save("icon_weixin_login")

    more = Canvas(40, 40)
    more.shape(circle(20, 20, 19), (0xB4, 0xB4, 0xB4))
    for cx in (12, 20, 28):
        more.shape(circle(cx, 20, 2.5), WHITE)
    manifest["icon_more_login"] = more.save("icon_more_login")

    chevron = Canvas(8, 13)
    chevron.shape(thick_line(1.5, 1.5, 6.5, 6.5, 1.4), (0xC0, 0xC0, 0xC0))
    chevron.shape(thick_line(6.5, 6.5, 1.5, 11.5, 1.4), (0xC0, 0xC0, 0xC0))
    manifest["cell_indicator"] = chevron.save("cell_indicator")

    # Member centre: the favourites' store mark and bin, the settings rows' icons, the about logo.
    c = Canvas(14, 13)
    c.shape(polygon([(1, 5), (3, 1), (11, 1), (13, 5)]), BRAND)
    c.shape(rect(2, 5, 12, 12.5), BRAND)
    c.shape(rect(5.5, 8, 8.5, 12.5), WHITE)
    manifest["icon_shop"] = c.save("icon_shop")
    c = Canvas(16, 18)
    c.shape(rect(1, 3, 15, 4.6), ICON_GRAY)
    c.shape(rect(5.5, 0.5, 10.5, 3), ICON_GRAY)
    c.shape(minus(rect(2.5, 5.5, 13.5, 17.5), rect(4, 5.5, 12, 16)), ICON_GRAY)
    for x in (6, 8, 10):
        c.shape(rect(x - 0.5, 7.5, x + 0.5, 14), ICON_GRAY)
    manifest["cart_drop"] = c.save("cart_drop")
    c = Canvas(22, 22)
    c.shape(rounded(1, 3, 21, 16, 3), (0x2D, 0x8C, 0xF0))
    c.shape(polygon([(5, 15), (11, 15), (5, 20)]), (0x2D, 0x8C, 0xF0))
    for cx in (6.5, 11, 15.5):
        c.shape(circle(cx, 9.5, 1.4), WHITE)
    manifest["UserPayBack"] = c.save("UserPayBack")
    c = Canvas(22, 22)
    c.shape(circle(11, 11, 10), BRAND)
    c.shape(circle(11, 6.5, 1.6), WHITE)
    c.shape(rect(9.8, 9.5, 12.2, 17), WHITE)
    manifest["AboutUs"] = c.save("AboutUs")
    c = Canvas(22, 22)
    c.shape(circle(11, 11, 10), (0xF3, 0x8B, 0x1F))
    c.shape(minus(ring(11, 8.6, 3.8, 1.9), polygon([(11, 8.6), (3, 11), (3, 15), (11, 15)])), WHITE)
    c.shape(thick_line(12.2, 11.8, 11, 13.4, 1.9), WHITE)
    c.shape(circle(11, 16.6, 1.2), WHITE)
    manifest["setting_help"] = c.save("setting_help")
    c = Canvas(22, 22)
    c.shape(circle(11, 11, 10), (0x2A, 0xAE, 0x67))
    c.shape(circle(7, 11, 2.2), WHITE)
    c.shape(circle(15, 6.5, 2.2), WHITE)
    c.shape(circle(15, 15.5, 2.2), WHITE)
    c.shape(thick_line(7, 11, 15, 6.5, 1.3), WHITE)
    c.shape(thick_line(7, 11, 15, 15.5, 1.3), WHITE)
    manifest["Sharement"] = c.save("Sharement")
    c = Canvas(60, 60)
    c.shape(rounded(0, 0, 60, 60, 13), BRAND)
    c.shape(thick_line(19, 16, 30, 44, 5), WHITE)
    c.shape(thick_line(41, 16, 30, 44, 5), WHITE)
    manifest["app_logo"] = c.save("app_logo")

    # Single-page card purchase form.
    consent = (0x12, 0x92, 0xCB)
    banner = Canvas(300, 50)
    banner.shape(rounded(0, 0, 300, 50, 6), (0xFD, 0xEB, 0xD9))
    banner.shape(polygon([(29, 5), (38, 9), (38, 26), (29, 44), (20, 26), (20, 9)]), (0xF3, 0x8B, 0x1F))
    banner.shape(polygon([(29, 5), (38, 9), (38, 26), (29, 44)]), (0xE0, 0x6F, 0x0B))
    for i in range(5):
        banner.shape(rounded(56, 14 + i * 5, 56 + (200 - i * 30), 16 + i * 5, 1), (0xF3, 0x8B, 0x1F))
    manifest["person_bank_PA"] = banner.save("person_bank_PA")

    line = Canvas(4, 1)
    line.shape(rect(0, 0, 4, 1), (0xE6, 0xE6, 0xE6))
    manifest["line_cell_bottom"] = line.save("line_cell_bottom")

    box = Canvas(18, 18)
    box.shape(minus(rounded(1, 1, 17, 17, 3), rounded(2.4, 2.4, 15.6, 15.6, 2)), ICON_GRAY)
    manifest["checkbox_unselected"] = box.save("checkbox_unselected")
    box = Canvas(18, 18)
    box.shape(rounded(1, 1, 17, 17, 3), consent)
    box.shape(thick_line(5, 9, 8, 12.5, 1.8), WHITE)
    box.shape(thick_line(8, 12.5, 13.5, 5.5, 1.8), WHITE)
    manifest["checkbox_selected"] = box.save("checkbox_selected")

    arrow = Canvas(8, 14)
    arrow.shape(thick_line(1.5, 1.5, 6.5, 7, 1.4), (0xB0, 0xB0, 0xB0))
    arrow.shape(thick_line(6.5, 7, 1.5, 12.5, 1.4), (0xB0, 0xB0, 0xB0))
    manifest["ico_arrow_list"] = arrow.save("ico_arrow_list")

    # Scaled to 160 x 40 and 83 x 30 buttons: drawn at the larger size.
    flat_buttons(manifest, (("person_buttom_orange2_normal", (0xF3, 0x8B, 0x1F)),
                            ("person_buttom_orange2_press", (0xD0, 0x70, 0x0E))), 160, 40, 4)

    # Loading indicator: the grey mark fills with the brand one from below.
    for name, color in (("load_hub_disable", (0xD6, 0xD6, 0xD6)), ("load_hub_light", BRAND)):
        c = Canvas(40, 40)
        hub_logo(c, color)
        manifest[name] = c.save(name)
    c = Canvas(64, 64)
    c.paint(hub_ring)
    manifest["load_hub_around"] = c.save("load_hub_around")

    line = Canvas(4, 1)
    line.shape(rect(0, 0, 4, 1), (0xE6, 0xE6, 0xE6))
    manifest["line_cell_top"] = line.save("line_cell_top")

    # Form buttons, stretched with caps 5/10.
    flat_buttons(manifest, (("myinfo_saveBtn", BRAND), ("myinfo_disable", (0xDD, 0xDD, 0xDD))), 11, 21, 4)

    box = Canvas(15, 15)
    box.shape(rounded(0.5, 0.5, 14.5, 14.5, 2.5), BRAND)
    box.shape(thick_line(3.8, 7.6, 6.4, 10.4, 1.6), WHITE)
    box.shape(thick_line(6.4, 10.4, 11.2, 4.6, 1.6), WHITE)
    manifest["infoofmine_checkBox2"] = box.save("infoofmine_checkBox2")

    radio = Canvas(18, 18)
    radio.shape(ring(9, 9, 8, 1.2), (0xB4, 0xB4, 0xB4))
    manifest["pay_icon_radio"] = radio.save("pay_icon_radio")
    radio = Canvas(18, 18)
    radio.shape(ring(9, 9, 8, 1.2), BRAND)
    radio.shape(circle(9, 9, 4.2), BRAND)
    manifest["pay_icon_radio_on"] = radio.save("pay_icon_radio_on")

    # New-member gift page.
    for name, w, dx in (("redPackets_closed", 150, 0), ("redPackets_left", 75, 0), ("redPackets_right", 75, 75)):
        c = Canvas(w, 190)
        red_packet(c, dx)
        manifest[name] = c.save(name)
    b = Canvas(41, 44)
    b.shape_fast(rounded(0, 0, 41, 44, 20), GOLD)
    b.shape_fast(rounded(1.5, 1.5, 39.5, 42.5, 18.5), PACKET_RED)
    manifest["redPackets_btn"] = b.save("redPackets_btn")
    for i, c in enumerate(glow_frames(300, 11)):
        name = "redPackets_circle%d" % (i + 1)
        manifest[name] = c.save(name)

    # Upgrade prompts.
    # Kept short: the notice's buttons must stay on a 568-point screen.
    c = Canvas(112, 77)
    vip_picture(c, 0.7)
    manifest["vipUpgrade_img"] = c.save("vipUpgrade_img")
    c = Canvas(320, 20)
    c.paint(wave)
    manifest["vipUpgrade_img_wave"] = c.save("vipUpgrade_img_wave")
    b = Canvas(13, 21)
    b.shape(rounded(0, 0, 13, 21, 4), (0xD0, 0xD0, 0xD0))
    b.shape(rounded(1, 1, 12, 20, 3), WHITE)
    manifest["vipUpgrade_img_btn1"] = b.save("vipUpgrade_img_btn1")
    flat_buttons(manifest, (("vipUpgrade_img_btn2", BRAND),), 13, 21, 4)

    # Empty and error pages, and the page loading indicator.
    c = Canvas(64, 64)
    c.shape_fast(rounded(4, 4, 60, 60, 13), (0xE0, 0xE0, 0xE0))
    c.shape_fast(thick_line(20, 18, 32, 46, 4.5), WHITE)
    c.shape_fast(thick_line(44, 18, 32, 46, 4.5), WHITE)
    manifest["load_logo"] = c.save("load_logo")

    pale = (0xD0, 0xD0, 0xD0)
    c = Canvas(100, 100)
    c.shape_fast(polygon([(14, 38), (22, 14), (78, 14), (86, 38)]), pale)
    for i in range(1, 4):
        c.shape_fast(thick_line(22 + i * 14, 16, 20 + i * 16, 36, 1.6), WHITE)
    c.shape_fast(minus(rect(20, 42, 80, 86), rect(42, 58, 58, 86)), pale)
    c.shape_fast(rect(10, 86, 90, 89), pale)
    manifest["nomerchant"] = c.save("nomerchant")

    c = Canvas(100, 100)
    for r in (40, 28, 16):
        c.shape_fast(minus(ring(50, 72, r, 6), lambda x, y: abs(x - 50) > (72 - y) * 1.1), pale)
    c.shape_fast(circle(50, 72, 5), pale)
    c.shape_fast(thick_line(20, 18, 80, 86, 5), WHITE)
    c.shape_fast(thick_line(22, 20, 78, 84, 3.5), (0xBC, 0xBC, 0xBC))
    manifest["noconnect"] = c.save("noconnect")

    c = Canvas(60, 60)
    c.shape_fast(minus(ring(30, 30, 28, 2.5), polygon([(30, 30), (64, 10), (64, -4), (44, -4)])), BRAND)
    manifest["loading_loop"] = c.save("loading_loop")
    c = Canvas(36, 36)
    c.shape_fast(rounded(2, 2, 34, 34, 7), BRAND)
    c.shape_fast(thick_line(11, 10, 18, 26, 2.8), WHITE)
    c.shape_fast(thick_line(25, 10, 18, 26, 2.8), WHITE)
    manifest["loading_monkey"] = c.save("loading_monkey")

    c = Canvas(150, 40)
    c.shape_fast(minus(rounded(0.5, 0.5, 149.5, 39.5, 6), rounded(1.5, 1.5, 148.5, 38.5, 5)), (0xC8, 0xC8, 0xC8))
    # A circular arrow: an open ring whose clockwise end carries the head.
    a0, a1 = math.radians(-20), math.radians(-85)
    c.shape_fast(minus(ring(75, 20, 9, 2), polygon([(75, 20), (75 + 20 * math.cos(a0), 20 + 20 * math.sin(a0)),
                                                     (75 + 20 * math.cos(a1), 20 + 20 * math.sin(a1))])), BRAND)
    ex, ey = 75 + 8 * math.cos(a1), 20 + 8 * math.sin(a1)
    fx, fy, nx, ny = -math.sin(a1), math.cos(a1), math.cos(a1), math.sin(a1)
    c.shape_fast(polygon([(ex + 4.5 * fx, ey + 4.5 * fy), (ex - 0.5 * fx + 3.8 * nx, ey - 0.5 * fy + 3.8 * ny),
                          (ex - 0.5 * fx - 3.8 * nx, ey - 0.5 * fy - 3.8 * ny)]), BRAND)
    manifest["blankpage_button_reload"] = c.save("blankpage_button_reload")

    # Quantity stepper.
    for suffix, color in (("", (0x55, 0x55, 0x55)), ("_disabled", (0xCC, 0xCC, 0xCC))):
        c = Canvas(12, 12)
        c.shape(rect(1, 5.25, 11, 6.75), color)
        manifest["icon_cut" + suffix] = c.save("icon_cut" + suffix)
        c = Canvas(12, 12)
        c.shape(rect(1, 5.25, 11, 6.75), color)
        c.shape(rect(5.25, 1, 6.75, 11), color)
        manifest["icon_add_quantity" + suffix] = c.save("icon_add_quantity" + suffix)

    # Calendar month arrows.
    for name, a, b in (("Backward", 8, 2.5), ("Forward", 2, 7.5)):
        c = Canvas(10, 16)
        c.shape(thick_line(a, 2, b, 8, 1.6), (0x88, 0x88, 0x88))
        c.shape(thick_line(b, 8, a, 14, 1.6), (0x88, 0x88, 0x88))
        manifest[name] = c.save(name)

    # A help mark: a question mark in a grey disc.
    c = Canvas(20, 20)
    c.shape(circle(10, 10, 9.5), (0xB4, 0xB4, 0xB4))
    c.shape(minus(ring(10, 7.6, 3.6, 1.7), polygon([(10, 7.6), (2, 10), (2, 14), (10, 14)])), WHITE)
    c.shape(thick_line(11.2, 10.6, 10, 12, 1.7), WHITE)
    c.shape(circle(10, 15, 1.1), WHITE)
    manifest["login_ask"] = c.save("login_ask")

    # Title of the first tab, on the brand bar.
    c = Canvas(70, 25)
    c.shape(rounded(23.5, 1, 46.5, 24, 5), WHITE)
    c.shape(thick_line(29.5, 6.5, 35, 18.5, 2.2), BRAND)
    c.shape(thick_line(40.5, 6.5, 35, 18.5, 2.2), BRAND)
    manifest["navtitleview_logo"] = c.save("navtitleview_logo")

    mall_home_images(manifest)
    after_sale_images(manifest)
    returns_images(manifest)
    mine_tab_images(manifest)
    # Product pieces: option buttons, sheet close, saving badge, row icons.
    RED = (0xEF, 0x00, 0x2C)
    LINE = (0xDD, 0xDD, 0xDD)
    for name, border in (("goods_parma_bg_normal", (0xCC, 0xCC, 0xCC)), ("goods_parma_bg_select", RED)):
        b = Canvas(16, 26)
        b.shape(rounded(0, 0, 16, 26, 3), border)
        b.shape(rounded(1, 1, 15, 25, 2), WHITE)
        manifest[name] = b.save(name)
    sc = Canvas(18, 18)
    sc.shape(ring(9, 9, 8.2, 1.2), ICON_GRAY)
    sc.shape(thick_line(5.5, 5.5, 12.5, 12.5, 1.4), ICON_GRAY)
    sc.shape(thick_line(12.5, 5.5, 5.5, 12.5, 1.4), ICON_GRAY)
    manifest["sheng_close"] = sc.save("sheng_close")
    badge = Canvas(60, 30)
    badge.shape(rounded(0, 2, 60, 28, 13), RED)
    badge.shape(rounded(1, 3, 59, 27, 12), (0xFF, 0xF1, 0xF3))
    badge.shape(circle(14, 15, 9), RED)
    sheng_mark(badge, 7.5, 8.5, 13, WHITE)
    manifest["icon_sheng2"] = badge.save("icon_sheng2")
    straight = Canvas(1, 30)
    straight.shape(rect(0, 0, 1, 30), LINE)
    manifest["productDetail_straightLine"] = straight.save("productDetail_straightLine")
    ewm = Canvas(20, 20)
    for x0, y0 in ((2, 2), (12, 2), (2, 12)):
        ewm.shape(minus(rect(x0, y0, x0 + 6, y0 + 6), rect(x0 + 1.5, y0 + 1.5, x0 + 4.5, y0 + 4.5)), ICON_GRAY)
    ewm.shape(rect(13, 13, 18, 18), ICON_GRAY)
    manifest["icon_ewm"] = ewm.save("icon_ewm")
    share = Canvas(20, 20)
    for cx, cy in ((5, 10), (15, 4), (15, 16)):
        share.shape(circle(cx, cy, 2.6), ICON_GRAY)
    share.shape(thick_line(5, 10, 15, 4, 1.2), ICON_GRAY)
    share.shape(thick_line(5, 10, 15, 16, 1.2), ICON_GRAY)
    manifest["icon_share"] = share.save("icon_share")

    def heart(cx, cy, r):
        return lambda x, y: ((x - cx) / r) ** 2 + ((cy - y) / r - (abs((x - cx) / r)) ** 0.5 * 0.9) ** 2 < 1.0

    for name, color in (("applaud_norml", ICON_GRAY), ("applaud_select", RED)):
        h = Canvas(20, 20)
        h.shape(heart(10, 11, 7.5), color)
        manifest[name] = h.save(name)
    for i, scale in ((1, 0.9), (2, 1.0), (3, 1.1)):
        h = Canvas(147, 151)
        h.shape_fast(heart(73.5, 78, 52 * scale), RED)
        manifest["praise_animation%d" % i] = h.save("praise_animation%d" % i)
    pt = Canvas(59, 44)
    pt.shape(rounded(4, 8, 55, 36, 14), RED)
    manifest["praise_point"] = pt.save("praise_point")
    sh = Canvas(63, 13)
    sh.paint(lambda x, y: ((0, 0, 0), 0.35 * max(0.0, 1 - ((x - 31.5) / 31.5) ** 2 - ((y - 6.5) / 6.5) ** 2)))
    manifest["praise_shadow"] = sh.save("praise_shadow")
    cmp_ = Canvas(16, 16)
    cmp_.shape(thick_line(2, 5, 14, 5, 1.4), ICON_GRAY)
    cmp_.shape(polygon([(10, 2), (14, 5), (10, 8)]), ICON_GRAY)
    cmp_.shape(thick_line(2, 11, 14, 11, 1.4), ICON_GRAY)
    cmp_.shape(polygon([(6, 8), (2, 11), (6, 14)]), ICON_GRAY)
    manifest["icon_compare"] = cmp_.save("icon_compare")
    payment_images(manifest)

    product_list_images(manifest)
    comment_images(manifest)
    mall_order_images(manifest)
    cart_order_images(manifest)
    product_detail_images(manifest)
    activity_images(manifest)
    hotel_images(manifest)
    flight_images(manifest)
    flight_booking_images(manifest)
    taxi_images(manifest)
    red_packet_images(manifest)
    hotel_detail_images(manifest)
    hotel_booking_images(manifest)
    local_merchant_images(manifest)
    travel_ticket_images(manifest)
    lucky_images(manifest)
    wish_images(manifest)
    lucky_sounds()
    flower_images(manifest)
    partner_shop_images(manifest)
    billiards_images(manifest)
    local_pay_images(manifest)
    car_insurance_images(manifest)
    tip_and_slide_images(manifest)
    local_order_images(manifest)
    flight_payment_images(manifest)

    with open(os.path.join(OUT, "manifest.json"), "w") as f:
        json.dump({"images": manifest}, f, indent=2, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
