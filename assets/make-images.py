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
    for name, color in (("btn_login_new", BRAND), ("btn_login_new_disable", (0xC8, 0xC8, 0xC8))):
        b = Canvas(40, 40)
        b.shape(rounded(0, 0, 40, 40, 4), color)
        manifest[name] = b.save(name)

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

    for name, color in (("person_buttom_orange2_normal", (0xF3, 0x8B, 0x1F)),
                        ("person_buttom_orange2_press", (0xD0, 0x70, 0x0E))):
        b = Canvas(40, 40)
        b.shape(rounded(0, 0, 40, 40, 4), color)
        manifest[name] = b.save(name)

    with open(os.path.join(OUT, "manifest.json"), "w") as f:
        json.dump({"images": manifest}, f, indent=2, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
