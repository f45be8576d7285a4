#!/usr/bin/env python3
"""Generate Tessivo's SVG sprites and theme files.

Writes everything under content/sprites/ (themes and UI) and
content/themes/*.json. Plain SVG 1.1, no text, no external references.
Deterministic: running it twice gives identical files.

    python3 tools/sprites/make_sprites.py
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))

BLOCK_NAMES = ["Red", "Orange", "Yellow", "Green", "Cyan", "Blue", "Purple", "Pink"]

# --------------------------------------------------------------------------
# Themes
# --------------------------------------------------------------------------
THEMES = {
    "classic": {
        "blocks": {
            "Red": "#d62a46", "Orange": "#ff8d26", "Yellow": "#ffe04f",
            "Green": "#43d06a", "Cyan": "#45d4f7", "Blue": "#2d4cd3",
            "Purple": "#bd78f8", "Pink": "#ff5b9f",
        },
        "grid_a": "#1a233f", "grid_b": "#242f57", "grid_gap": "#111830",
        "board_top": "#1a2345", "board_bot": "#141b36",
        "frame_top": "#3b4b80", "frame_bot": "#1c2546", "frame_dark": "#090e20",
        "glow": "#ffc93a", "glow_core": "#fffbe8", "glow_mid": "#ffe48a",
        "bomb_body": "#ff4f64", "bomb_dark": "#7a0f22", "bomb_face": "#f3f6ff",
        "background": "sprites/ui/background.svg",
        "palette": {"text": "#f3f6ff", "textDim": "#9aa7c7", "accent": "#ffcf4a",
                    "danger": "#ff5a6e", "panel": "#18203a"},
    },
    "sunset": {
        "blocks": {
            "Red": "#e33c50", "Orange": "#ff8e4c", "Yellow": "#ffe6a0",
            "Green": "#0f9587", "Cyan": "#94f4e4", "Blue": "#4a55d8",
            "Purple": "#d28af3", "Pink": "#ff76a4",
        },
        "grid_a": "#2d1d44", "grid_b": "#3b2758", "grid_gap": "#1e132e",
        "board_top": "#33204c", "board_bot": "#261839",
        "frame_top": "#8a4d78", "frame_bot": "#3a2350", "frame_dark": "#150b22",
        "glow": "#ff9f5a", "glow_core": "#fffaf4", "glow_mid": "#ffd0a8",
        "bomb_body": "#ff6a5a", "bomb_dark": "#7a1a2a", "bomb_face": "#fff4ee",
        "background": "sprites/themes/sunset/background.svg",
        "palette": {"text": "#fff4ee", "textDim": "#d0a9c4", "accent": "#ffb36b",
                    "danger": "#ff5a6e", "panel": "#2a1a3e"},
    },
    "ocean": {
        "blocks": {
            "Red": "#ff6b6b", "Orange": "#ffa552", "Yellow": "#ffe066",
            "Green": "#4cd68f", "Cyan": "#5fe0ff", "Blue": "#3d7bff",
            "Purple": "#9d7bff", "Pink": "#ff7fc8",
        },
        "grid_a": "#0f2a3a", "grid_b": "#153547", "grid_gap": "#0a1e2a",
        "board_top": "#123244", "board_bot": "#0c2230",
        "frame_top": "#2f7f96", "frame_bot": "#123a4c", "frame_dark": "#05141c",
        "glow": "#5ff0e0", "glow_core": "#f2fffd", "glow_mid": "#b5fff5",
        "bomb_body": "#ff6b6b", "bomb_dark": "#6e1420", "bomb_face": "#eefcff",
        "background": "sprites/themes/ocean/background.svg",
        "palette": {"text": "#effbff", "textDim": "#8fb6c4", "accent": "#ffd166",
                    "danger": "#ff6b6b", "panel": "#0f2736"},
    },
    # Colour-blind safe: an Okabe-Ito palette, each colour with its own marking,
    # and lightness stepping between colours so neighbours differ in more than hue.
    "clarity": {
        "blocks": {
            "Red": "#d55e00", "Orange": "#e69f00", "Yellow": "#f0e442",
            "Green": "#009e73", "Cyan": "#56b4e9", "Blue": "#0072b2",
            "Purple": "#ececec", "Pink": "#cc79a7",
        },
        "marks": {
            "Red": "cross", "Orange": "triangle", "Yellow": "ring", "Green": "plus",
            "Cyan": "bars", "Blue": "diamond", "Purple": "square", "Pink": "dots",
        },
        "grid_a": "#23272f", "grid_b": "#2d323c", "grid_gap": "#16191f",
        "board_top": "#262a33", "board_bot": "#1b1e25",
        "frame_top": "#5c6473", "frame_bot": "#2a2f39", "frame_dark": "#0c0e12",
        "glow": "#ffffff", "glow_core": "#ffffff", "glow_mid": "#e6e6e6",
        "bomb_body": "#ff8a5c", "bomb_dark": "#6b2a10", "bomb_face": "#ffffff",
        "background": "sprites/themes/clarity/background.svg",
        "palette": {"text": "#f5f5f5", "textDim": "#b8bcc4", "accent": "#f0e442",
                    "danger": "#ff8a5c", "panel": "#1e2128"},
    },
    # High contrast: pure black board and panels, white text, bright blocks with a
    # white rim so every block stands off the board.
    "contrast": {
        "blocks": {
            "Red": "#ff4d4d", "Orange": "#ff9a1f", "Yellow": "#ffe600",
            "Green": "#29e05a", "Cyan": "#2ee6ff", "Blue": "#5c9aff",
            "Purple": "#c08cff", "Pink": "#ff66c4",
        },
        "rim": "#ffffff",
        "grid_a": "#141414", "grid_b": "#1e1e1e", "grid_gap": "#000000",
        "board_top": "#050505", "board_bot": "#000000",
        "frame_top": "#ffffff", "frame_bot": "#bdbdbd", "frame_dark": "#000000",
        "glow": "#ffe600", "glow_core": "#ffffff", "glow_mid": "#fff27a",
        "bomb_body": "#ff4d4d", "bomb_dark": "#5a0000", "bomb_face": "#ffffff",
        "background": "sprites/themes/contrast/background.svg",
        "palette": {"text": "#ffffff", "textDim": "#d9d9d9", "accent": "#ffe600",
                    "danger": "#ff6b6b", "panel": "#000000"},
    },
}

INK = "#f5f7ff"          # icon glyph colour
NAVY_INK = "#18203a"     # dark glyph colour on bright badges
ACCENT = "#ffcf4a"


# --------------------------------------------------------------------------
# Helpers
# --------------------------------------------------------------------------
def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    """Mix colour a towards b by t (0..1)."""
    ca, cb = rgb(a), rgb(b)
    return hexc([ca[i] + (cb[i] - ca[i]) * t for i in range(3)])


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def num(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def svg(w, h, body, defs=""):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" '
           'xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1" '
           'width="%d" height="%d" viewBox="0 0 %d %d">' % (w, h, w, h)]
    if defs:
        out.append("<defs>" + defs.strip() + "</defs>")
    out.append(body.strip())
    out.append("</svg>\n")
    return "\n".join(out)


def write(rel, text):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return rel


def vgrad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        num(o), c, "" if a == 1 else ' stop-opacity="%s"' % num(a))
        for o, c, a in [(st + (1,))[:3] for st in stops])
    return ('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s'
            '</linearGradient>' % (gid, num(x1), num(y1), num(x2), num(y2), s))


def rgrad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        num(o), c, "" if a == 1 else ' stop-opacity="%s"' % num(a))
        for o, c, a in [(st + (1,))[:3] for st in stops])
    f = ""
    if fx is not None:
        f = ' fx="%s" fy="%s"' % (num(fx), num(fy))
    return ('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
            % (gid, num(cx), num(cy), num(r), f, s))


def rrect(x, y, w, h, r, attrs):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (
        num(x), num(y), num(w), num(h), num(r), attrs)


# --------------------------------------------------------------------------
# Piece block (100 x 100 units)
# --------------------------------------------------------------------------
def block_parts(base, p=""):
    """Return (defs, body) of a glossy bevelled block; ids prefixed by p."""
    rim_top = lighten(base, 0.45)
    rim_bot = darken(base, 0.30)
    edge = darken(base, 0.50)
    face_top = lighten(base, 0.14)
    face_bot = darken(base, 0.06)
    defs = (
        vgrad(p + "rim", [(0, rim_top), (0.45, base), (1, rim_bot)]) +
        vgrad(p + "face", [(0, face_top), (1, face_bot)]) +
        rgrad(p + "gl", [(0, "#ffffff", 0.85), (0.55, "#ffffff", 0.28), (1, "#ffffff", 0)])
    )
    body = "\n".join([
        rrect(2.5, 2.5, 95, 95, 14, 'fill="%s"' % edge),
        rrect(2.5, 2.5, 95, 91.5, 14, 'fill="url(#%srim)"' % p),
        rrect(10, 9.5, 80, 77, 9, 'fill="url(#%sface)"' % p),
        '<path d="M14 20 Q15 14 22 13.5 H58 Q62 14 60 17 Q48 27 24 36 '
        'Q15 39 14 32 Z" fill="#ffffff" fill-opacity="0.22"/>',
        '<ellipse cx="27" cy="24" rx="13" ry="7.5" transform="rotate(-28 27 24)" '
        'fill="url(#%sgl)"/>' % p,
        '<path d="M19 5.5 H81" stroke="#ffffff" stroke-opacity="0.55" '
        'stroke-width="2" stroke-linecap="round" fill="none"/>',
    ])
    return defs, body


def luminance(c):
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g_, b = (lin(v) for v in rgb(c))
    return 0.2126 * r + 0.7152 * g_ + 0.0722 * b


def mark_svg(kind, base):
    """A marking in the middle of a block, dark on light colours and white on dark ones."""
    ink = "#111111" if luminance(base) > 0.3 else "#ffffff"
    st = 'fill="none" stroke="%s" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"' % ink
    fill = 'fill="%s"' % ink
    c = 50
    shapes = {
        "cross": '<path d="M33 31 L67 65 M67 31 L33 65" %s/>' % st,
        "plus": '<path d="M50 27 V69 M29 48 H71" %s/>' % st,
        "triangle": '<path d="M50 28 L71 66 H29 Z" %s/>' % st,
        "ring": '<circle cx="50" cy="48" r="17" %s/>' % st,
        "square": rrect(32, 30, 36, 36, 4, st),
        "diamond": '<path d="M50 25 L73 48 L50 71 L27 48 Z" %s/>' % fill,
        "bars": '<path d="M30 37 H70 M30 59 H70" %s/>' % st,
        "dots": '<circle cx="36" cy="48" r="8" %s/><circle cx="64" cy="48" r="8" %s/>' % (fill, fill),
    }
    del c
    return '<g opacity="0.85">%s</g>' % shapes[kind]


def block_svg(base, mark=None, rim=None):
    d, b = block_parts(base)
    if rim:
        b += "\n" + rrect(4, 4, 92, 92, 13, 'fill="none" stroke="%s" stroke-width="5"' % rim)
    if mark:
        b += "\n" + mark_svg(mark, base)
    return svg(100, 100, b, d)


def preview_svg(t):
    """The theme screen's picture: a small board with a few placed shapes."""
    n, area, x0 = 6, 196, 22
    cell = area / float(n)
    defs = (vgrad("pl", [(0, t["board_top"]), (1, t["board_bot"])]) +
            vgrad("fr", [(0, t["frame_top"]), (1, t["frame_bot"])]))
    placed = (shape_cells((4, 0), ["##", "##"], "Orange") + shape_cells((5, 2), ["###"], "Cyan") +
              shape_cells((2, 4), ["#.", "##", "#."], "Purple") + shape_cells((0, 1), ["##"], "Pink") +
              shape_cells((1, 0), ["#"], "Green") + shape_cells((3, 2), ["#"], "Red") +
              shape_cells((0, 4), ["##"], "Blue") + shape_cells((2, 1), ["#"], "Yellow"))
    parts = [rrect(6, 6, 228, 228, 30, 'fill="url(#fr)"'),
             rrect(14, 14, 212, 212, 22, 'fill="url(#pl)"')]
    for r in range(n):
        for c in range(n):
            tone = t["grid_a"] if ((r // 3) + (c // 3)) % 2 == 0 else t["grid_b"]
            parts.append(rrect(x0 + c * cell + 1.5, x0 + r * cell + 1.5, cell - 3, cell - 3, 4,
                               'fill="%s"' % tone))
    for name in sorted(set(c for _, _, c in placed)):
        d, b = block_parts(t["blocks"][name], "k" + name[:2])
        if t.get("rim"):
            b += rrect(4, 4, 92, 92, 13, 'fill="none" stroke="%s" stroke-width="5"' % t["rim"])
        if t.get("marks"):
            b += mark_svg(t["marks"][name], t["blocks"][name])
        defs += d + '<g id="B%s">%s</g>' % (name, b)
    for (r, c, name) in placed:
        parts.append(use("B" + name, x0 + c * cell, x0 + r * cell, cell / 100.0))
    return svg(240, 240, "\n".join(parts), defs)


# --------------------------------------------------------------------------
# Board cells and board pieces (bombs are bright so they stand out on a dark board)
# --------------------------------------------------------------------------
def grid_svg(tone, gap):
    defs = vgrad("c", [(0, lighten(tone, 0.05)), (1, darken(tone, 0.04))])
    body = "\n".join([
        '<rect x="0" y="0" width="100" height="100" fill="%s"/>' % gap,
        rrect(3, 3, 94, 94, 12, 'fill="url(#c)"'),
        rrect(3.75, 3.75, 92.5, 92.5, 11.25,
              'fill="none" stroke="#ffffff" stroke-opacity="0.05" stroke-width="1.5"'),
    ])
    return svg(100, 100, body, defs)


def highlight_line_svg(t):
    glow, mid, core = t["glow"], t["glow_mid"], t["glow_core"]
    defs = (
        '<filter id="blur" x="-20%" y="-20%" width="140%" height="140%">'
        '<feGaussianBlur stdDeviation="3"/></filter>' +
        vgrad("b", [(0, core), (0.55, mid), (1, glow)]) +
        rgrad("f", [(0, "#ffffff"), (0.6, core), (1, mid)], cy=0.4, r=0.6) +
        rgrad("gl", [(0, "#ffffff", 0.95), (1, "#ffffff", 0)])
    )
    body = "\n".join([
        rrect(5, 5, 90, 90, 16, 'fill="%s" fill-opacity="0.9" filter="url(#blur)"' % glow),
        rrect(6, 6, 88, 88, 13, 'fill="url(#b)"'),
        rrect(12, 11.5, 76, 74, 9, 'fill="url(#f)"'),
        rrect(6.75, 6.75, 86.5, 86.5, 12.25,
              'fill="none" stroke="#ffffff" stroke-opacity="0.85" stroke-width="1.5"'),
        '<ellipse cx="30" cy="25" rx="12" ry="7" transform="rotate(-28 30 25)" fill="url(#gl)"/>',
        # small four-point sparkle
        '<path d="M71 26 Q72.2 32.8 79 34 Q72.2 35.2 71 42 Q69.8 35.2 63 34 '
        'Q69.8 32.8 71 26 Z" fill="#ffffff" fill-opacity="0.95"/>',
    ])
    return svg(100, 100, body, defs)


def highlight_shape_svg():
    body = "\n".join([
        rrect(4, 4, 92, 92, 13,
              'fill="#ffffff" fill-opacity="0.38" stroke="#ffffff" '
              'stroke-opacity="0.9" stroke-width="3"'),
        rrect(11, 10, 78, 78, 8, 'fill="#ffffff" fill-opacity="0.10"'),
    ])
    return svg(100, 100, body)


def shadow_svg():
    layers = []
    for i in range(7):
        inset = 1 + i * 2.6
        layers.append(rrect(inset, inset, 100 - 2 * inset, 100 - 2 * inset,
                            max(6, 18 - i * 1.6), 'fill="#000000" fill-opacity="0.05"'))
    return svg(100, 100, "\n".join(layers))


def bomb_svg(t):
    body_c, dark, face = t["bomb_body"], t["bomb_dark"], t["bomb_face"]
    defs = (
        rgrad("bb", [(0, lighten(body_c, 0.28)), (0.5, body_c), (1, dark)],
              cx=0.38, cy=0.34, r=0.75, fx=0.32, fy=0.28) +
        rgrad("fc", [(0, "#ffffff"), (0.75, face), (1, mix(face, body_c, 0.25))],
              cy=0.4, r=0.6) +
        rgrad("sp", [(0, "#ffffff"), (0.35, "#fff1a8"), (0.7, "#ffb43a", 0.8),
                     (1, "#ff7a2a", 0)]) +
        vgrad("cap", [(0, "#7f89ad"), (1, "#3a4266")])
    )
    spark_rays = []
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        r1 = 8.5 if k % 2 == 0 else 6
        spark_rays.append("M%s %s L%s %s" % (
            num(85 + math.cos(a) * 2.5), num(14 + math.sin(a) * 2.5),
            num(85 + math.cos(a) * r1), num(14 + math.sin(a) * r1)))
    body = "\n".join([
        # fuse
        '<path d="M70 30 Q74 18 84 15" fill="none" stroke="#c9a26b" '
        'stroke-width="3.5" stroke-linecap="round"/>',
        # cap
        '<rect x="62" y="23" width="14" height="12" rx="3" fill="url(#cap)" '
        'transform="rotate(45 69 29)"/>',
        # body
        '<circle cx="47" cy="57" r="39" fill="#000000" fill-opacity="0.25"/>',
        '<circle cx="47" cy="56" r="38" fill="url(#bb)"/>',
        '<circle cx="47" cy="56" r="37" fill="none" stroke="#ffffff" '
        'stroke-opacity="0.22" stroke-width="2"/>',
        '<ellipse cx="25" cy="34" rx="8" ry="4.5" transform="rotate(-45 25 34)" '
        'fill="#ffffff" fill-opacity="0.30"/>',
        # number plate
        '<circle cx="47" cy="59" r="25" fill="%s" fill-opacity="0.4"/>' % dark,
        '<circle cx="47" cy="58" r="23.5" fill="url(#fc)" stroke="%s" stroke-width="2.5"/>'
        % t["palette"]["danger"],
        # spark
        '<circle cx="85" cy="14" r="11" fill="url(#sp)"/>',
        '<path d="%s" stroke="#fff6c8" stroke-width="2" stroke-linecap="round"/>'
        % " ".join(spark_rays),
    ])
    return svg(100, 100, body, defs)


def board_bg_svg(t):
    defs = vgrad("g", [(0, t["board_top"]), (1, t["board_bot"])])
    body = rrect(0, 0, 400, 400, 24, 'fill="url(#g)"')
    return svg(400, 400, body, defs)


def ring_path(x0, y0, x1, y1, r0, xi0, yi0, xi1, yi1, ri):
    def rr(a, b, c, d, r):
        return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s "
                "A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z" % tuple(num(v) for v in (
                    a + r, b, c - r, r, r, c, b + r, d - r, r, r, c - r, d, a + r,
                    r, r, a, d - r, b + r, r, r, a + r, b)))
    return rr(x0, y0, x1, y1, r0) + " " + rr(xi0, yi0, xi1, yi1, ri)


def board_frame_svg(t):
    defs = (vgrad("fr", [(0, t["frame_top"]), (0.5, mix(t["frame_top"], t["frame_bot"], 0.6)),
                         (1, t["frame_bot"])]) +
            vgrad("hl", [(0, "#ffffff", 0.35), (0.5, "#ffffff", 0.05), (1, "#ffffff", 0.0)]))
    body = "\n".join([
        '<path fill-rule="evenodd" fill="url(#fr)" d="%s"/>'
        % ring_path(0, 0, 400, 400, 28, 12, 12, 388, 388, 18),
        rrect(1.5, 1.5, 397, 397, 26.5, 'fill="none" stroke="url(#hl)" stroke-width="2"'),
        rrect(12, 12, 376, 376, 18, 'fill="none" stroke="%s" stroke-opacity="0.7" '
              'stroke-width="2.5"' % t["frame_dark"]),
        rrect(10.5, 10.5, 379, 379, 19.5, 'fill="none" stroke="#ffffff" '
              'stroke-opacity="0.08" stroke-width="1"'),
    ])
    return svg(400, 400, body, defs)


def tray_slot_svg():
    body = rrect(4, 4, 292, 292, 36, 'fill="#ffffff" fill-opacity="0.035" '
                 'stroke="#ffffff" stroke-opacity="0.07" stroke-width="3"')
    return svg(300, 300, body)


def hand_svg():
    """A pointing hand for the lesson's drag hint: fingertip at the top centre (x 70)."""
    defs = vgrad("hg", [(0, "#ffffff"), (1, "#e3e9f7")])
    outline = 'fill="url(#hg)" stroke="#1b2344" stroke-width="6" stroke-linejoin="round"'
    body = "\n".join([
        '<path %s d="M58 14 a14 14 0 0 1 28 0 V92 a13 13 0 0 1 26 0 V100 a13 13 0 0 1 26 0 '
        'V108 a13 13 0 0 1 26 0 V170 q0 44 -44 58 H86 q-30 -6 -44 -34 L14 138 '
        'a15 15 0 0 1 24 -18 L58 144 Z"/>' % outline,
        '<path d="M112 100 V132 M138 108 V136" stroke="#1b2344" stroke-width="5" '
        'stroke-linecap="round" fill="none" stroke-opacity="0.5"/>',
    ])
    return svg(180, 240, body, defs)


# --------------------------------------------------------------------------
# Backgrounds
# --------------------------------------------------------------------------
def background_svg(top, mid, bot, blobs, squares_col):
    defs = vgrad("bg", [(0, top), (0.55, mid), (1, bot)])
    parts = ['<rect x="0" y="0" width="1080" height="1920" fill="url(#bg)"/>']
    for i, (cx, cy, r, col, op) in enumerate(blobs):
        defs += rgrad("b%d" % i, [(0, col, op), (0.6, col, op * 0.35), (1, col, 0)])
        parts.append('<circle cx="%d" cy="%d" r="%d" fill="url(#b%d)"/>' % (cx, cy, r, i))
    # faint scattered block silhouettes
    squares = [(130, 420, 90, 12), (905, 300, 70, -8), (980, 820, 110, 18),
               (70, 1180, 80, -15), (860, 1560, 95, 10), (240, 1760, 70, 22),
               (560, 140, 60, -20), (520, 1880, 80, 5)]
    for x, y, s, a in squares:
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%s" '
                     'transform="rotate(%d %d %d)" fill="%s" fill-opacity="0.035"/>'
                     % (x - s // 2, y - s // 2, s, s, num(s * 0.16), a, x, y, squares_col))
    return svg(1080, 1920, "\n".join(parts), defs)


# --------------------------------------------------------------------------
# UI plates
# --------------------------------------------------------------------------
def button_primary_svg():
    defs = (vgrad("g", [(0, "#ffe48a"), (0.5, "#ffcf4a"), (1, "#ffae1f")]) +
            vgrad("gl", [(0, "#ffffff", 0.55), (1, "#ffffff", 0.05)]))
    body = "\n".join([
        rrect(4, 8, 392, 128, 64, 'fill="#c77f10"'),
        rrect(4, 4, 392, 124, 62, 'fill="url(#g)"'),
        rrect(22, 10, 356, 50, 25, 'fill="url(#gl)"'),
        rrect(5, 5, 390, 122, 61, 'fill="none" stroke="#fff4c8" stroke-opacity="0.6" '
              'stroke-width="2"'),
    ])
    return svg(400, 140, body, defs)


def button_secondary_svg():
    defs = vgrad("g", [(0, "#ffffff", 0.16), (1, "#ffffff", 0.07)])
    body = rrect(5, 5, 390, 130, 65, 'fill="url(#g)" stroke="#ffffff" '
                 'stroke-opacity="0.45" stroke-width="4"')
    return svg(400, 140, body, defs)


def button_round_svg():
    defs = vgrad("g", [(0, "#ffffff", 0.18), (1, "#ffffff", 0.07)])
    body = '<circle cx="70" cy="70" r="66" fill="url(#g)" stroke="#ffffff" ' \
           'stroke-opacity="0.4" stroke-width="4"/>'
    return svg(140, 140, body, defs)


def panel_svg():
    defs = (vgrad("g", [(0, "#202b4f"), (1, "#151c35")]) +
            vgrad("e", [(0, "#ffffff", 0.22), (0.3, "#ffffff", 0.06), (1, "#ffffff", 0.04)]))
    body = "\n".join([
        rrect(3, 3, 594, 594, 40, 'fill="url(#g)" fill-opacity="0.94"'),
        rrect(4.5, 4.5, 591, 591, 38.5, 'fill="none" stroke="url(#e)" stroke-width="3"'),
    ])
    return svg(600, 600, body, defs)


def panel_border_svg():
    # White, so the theme tints it.
    return svg(600, 600, rrect(6, 6, 588, 588, 38, 'fill="none" stroke="#ffffff" stroke-width="12"'))


def banner_plate_svg():
    # White to grey, so the theme's colour tints it with its own shading.
    defs = (vgrad("g", [(0, "#ffffff"), (0.55, "#d8d8d8"), (1, "#9c9c9c")]) +
            vgrad("s", [(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))
    body = "\n".join([
        rrect(4, 4, 892, 202, 101, 'fill="url(#g)" fill-opacity="0.96"'),
        rrect(40, 14, 820, 84, 42, 'fill="url(#s)"'),
    ])
    return svg(900, 210, body, defs)


def banner_edge_svg():
    # White, so the theme tints it: a bold rim and a faint inner line.
    body = "\n".join([
        rrect(5, 5, 890, 200, 100, 'fill="none" stroke="#ffffff" stroke-width="8"'),
        rrect(17, 17, 866, 176, 88, 'fill="none" stroke="#ffffff" stroke-opacity="0.35" '
              'stroke-width="3"'),
    ])
    return svg(900, 210, body)


# --------------------------------------------------------------------------
# Focus ring pieces (sprites/ui/focus/): a band of 18 units, a white core of 10
# between two dark edges of 4, so that the theme's colour (the tint) shows on
# light and dark controls alike. Corners are quarter rings of a few outer radii;
# the engine picks the nearest and draws it at the radius it wants.
# --------------------------------------------------------------------------
FOCUS_BAND = (4, 10, 4)
FOCUS_RADII = (52, 68, 84, 100)
FOCUS_EDGE = 'fill="#000000" fill-opacity="0.55"'
FOCUS_CORE = 'fill="#ffffff"'


def focus_edge_svg(horizontal):
    """The band across a straight edge: 4 units along, stretched by the engine."""
    out, at = [], 0
    for width, attrs in zip(FOCUS_BAND, (FOCUS_EDGE, FOCUS_CORE, FOCUS_EDGE)):
        if horizontal:
            out.append('<rect x="0" y="%s" width="4" height="%s" %s/>' % (num(at), num(width), attrs))
        else:
            out.append('<rect x="%s" y="0" width="%s" height="4" %s/>' % (num(at), num(width), attrs))
        at += width
    total = sum(FOCUS_BAND)
    return svg(4, total, "\n".join(out)) if horizontal else svg(total, 4, "\n".join(out))


def quarter_ring(cx, cy, r_out, r_in, sx, sy):
    """The quarter annulus centred at (cx, cy) towards the corner (sx, sy) = (+-1, +-1)."""
    a = (cx + sx * r_out, cy)
    b = (cx, cy + sy * r_out)
    c = (cx, cy + sy * r_in)
    d = (cx + sx * r_in, cy)
    sweep = 1 if sx * sy > 0 else 0
    return "M%s %s A%s %s 0 0 %d %s %s L%s %s A%s %s 0 0 %d %s %s Z" % (
        num(a[0]), num(a[1]), num(r_out), num(r_out), sweep, num(b[0]), num(b[1]),
        num(c[0]), num(c[1]), num(r_in), num(r_in), 1 - sweep, num(d[0]), num(d[1]))


def focus_corner_svg(radius, corner):
    """Corner `corner` (tl, tr, bl, br) of a ring with outer radius `radius`."""
    sx = -1 if corner[1] == "l" else 1
    sy = -1 if corner[0] == "t" else 1
    cx = radius if sx < 0 else 0
    cy = radius if sy < 0 else 0
    out, r = [], radius
    for width, attrs in zip(FOCUS_BAND, (FOCUS_EDGE, FOCUS_CORE, FOCUS_EDGE)):
        out.append('<path d="%s" %s/>' % (quarter_ring(cx, cy, r, r - width, sx, sy), attrs))
        r -= width
    return svg(radius, radius, "\n".join(out))


def make_focus_ring():
    files = {"edge_h.svg": focus_edge_svg(True), "edge_v.svg": focus_edge_svg(False)}
    for radius in FOCUS_RADII:
        for corner in ("tl", "tr", "bl", "br"):
            files["corner_%d_%s.svg" % (radius, corner)] = focus_corner_svg(radius, corner)
    return files


def solid_svg(col):
    return svg(16, 16, '<rect x="0" y="0" width="16" height="16" fill="%s"/>' % col)


def progress_bg_svg():
    body = "\n".join([
        rrect(0, 0, 600, 40, 20, 'fill="#070b1c" fill-opacity="0.55"'),
        rrect(1, 1, 598, 38, 19, 'fill="none" stroke="#ffffff" stroke-opacity="0.10" '
              'stroke-width="2"'),
    ])
    return svg(600, 40, body)


def progress_fill_svg():
    defs = (vgrad("g", [(0, "#ffe48a"), (0.5, "#ffcf4a"), (1, "#f5a21c")]) +
            vgrad("gl", [(0, "#ffffff", 0.6), (1, "#ffffff", 0)]))
    body = "\n".join([
        rrect(0, 0, 600, 40, 20, 'fill="url(#g)"'),
        rrect(12, 4, 576, 14, 7, 'fill="url(#gl)"'),
    ])
    return svg(600, 40, body, defs)


# --------------------------------------------------------------------------
# Icons (128 x 128, white strokes, width 9, round caps)
# --------------------------------------------------------------------------
STROKE = ('fill="none" stroke="%s" stroke-width="9" stroke-linecap="round" '
          'stroke-linejoin="round"' % INK)
FILL = 'fill="%s"' % INK


def icon(body, defs=""):
    return svg(128, 128, body, defs)


def g(*els):
    return "<g %s>%s</g>" % (STROKE, "".join(els))


def p(d, extra=""):
    return '<path d="%s"%s/>' % (d, (" " + extra) if extra else "")


def arc_pts(cx, cy, r, a0, a1):
    """Start and end points of an arc, angles in degrees (0 = right, cw positive)."""
    s = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    e = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    return s, e


def arc_d(cx, cy, r, a0, a1):
    (sx, sy), (ex, ey) = arc_pts(cx, cy, r, a0, a1)
    sweep = 1 if a1 > a0 else 0
    large = 1 if abs(a1 - a0) > 180 else 0
    return "M%s %s A%s %s 0 %d %d %s %s" % (num(sx), num(sy), num(r), num(r),
                                            large, sweep, num(ex), num(ey))


def arrow_head(x, y, ang, size=15):
    """Open chevron arrow head at (x, y) pointing along angle ang (degrees)."""
    a = math.radians(ang)
    pts = []
    for da in (150, -150):
        b = a + math.radians(da)
        pts.append((x + size * math.cos(b), y + size * math.sin(b)))
    return "M%s %s L%s %s L%s %s" % (num(pts[0][0]), num(pts[0][1]), num(x), num(y),
                                     num(pts[1][0]), num(pts[1][1]))


def slashed(glyph):
    """Glyph with a diagonal slash knocked out of it."""
    defs = ('<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="128" height="128">'
            '<rect x="0" y="0" width="128" height="128" fill="#ffffff"/>'
            '<path d="M22 22 L106 106" stroke="#000000" stroke-width="25" '
            'stroke-linecap="round"/></mask>')
    body = '<g mask="url(#m)">%s</g>%s' % (glyph, g(p("M22 22 L106 106")))
    return icon(body, defs)


def speaker():
    return g(p("M20 52 H38 L62 32 V96 L38 76 H20 Z"))


def waves():
    return g(p(arc_d(62, 64, 20, -45, 45)), p(arc_d(62, 64, 38, -45, 45)))


def note_glyph():
    return (g(p("M52 90 V30 L98 20 V80"), p("M52 44 L98 34")) +
            '<ellipse cx="40" cy="92" rx="14" ry="11" transform="rotate(-18 40 92)" %s/>' % FILL +
            '<ellipse cx="86" cy="82" rx="14" ry="11" transform="rotate(-18 86 82)" %s/>' % FILL)


def phone_glyph():
    return (g('<rect x="44" y="22" width="40" height="84" rx="9"/>',
              p("M24 46 L16 56 L24 66 L16 76 L24 86"),
              p("M104 46 L112 56 L104 66 L112 76 L104 86")) +
            '<circle cx="64" cy="92" r="4" %s/>' % FILL)


def bell_glyph():
    return g(p("M34 88 V62 C34 42 46 30 64 30 C82 30 94 42 94 62 V88"),
             p("M24 90 H104"), p("M54 102 Q64 110 74 102"), p("M64 20 V30"))


def gear_d():
    cx, cy, ro, ri, n = 64, 64, 46, 36, 8
    pts = []
    for k in range(n):
        a0 = 2 * math.pi * k / n
        for da, r in ((-0.20, ri), (-0.12, ro), (0.12, ro), (0.20, ri)):
            a = a0 + da * 2 * math.pi / n * 2.2
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in pts) + " Z"


def star_d(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for k in range(2 * n):
        r = ro if k % 2 == 0 else ri
        a = math.radians(rot + k * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in pts) + " Z"


def circle_arrow(cx, cy, r, a0, a1, head_at_end=True):
    d = arc_d(cx, cy, r, a0, a1)
    ang = a1 if head_at_end else a0
    (ex, ey) = (cx + r * math.cos(math.radians(ang)), cy + r * math.sin(math.radians(ang)))
    tangent = ang + (90 if a1 > a0 else -90)
    return p(d), p(arrow_head(ex, ey, tangent, 17))


def make_icons():
    I = {}
    I["pause"] = icon(g(p("M48 34 V94"), p("M80 34 V94")))
    I["play"] = icon('<path d="M46 30 L98 64 L46 98 Z" %s stroke="%s" stroke-width="9" '
                     'stroke-linejoin="round"/>' % (FILL, INK))
    I["home"] = icon(g(p("M18 62 L64 22 L110 62"), p("M32 52 V106 H96 V52"),
                       p("M56 106 V80 H72 V106")))
    a, h = circle_arrow(64, 66, 38, -60, 220)
    I["restart"] = icon(g(a, h))
    I["settings"] = icon(g(p(gear_d()), '<circle cx="64" cy="64" r="13"/>'))
    I["sound_on"] = icon(speaker() + g(p(arc_d(62, 64, 20, -45, 45)),
                                       p(arc_d(62, 64, 38, -45, 45))))
    I["sound_off"] = icon(speaker() + g(p("M82 50 L108 78"), p("M108 50 L82 78")))
    I["music_on"] = icon(note_glyph())
    I["music_off"] = slashed(note_glyph())
    I["vibration_on"] = icon(phone_glyph())
    I["vibration_off"] = slashed(phone_glyph())
    I["notification_on"] = icon(bell_glyph())
    I["notification_off"] = slashed(bell_glyph())
    I["close"] = icon(g(p("M36 36 L92 92"), p("M92 36 L36 92")))
    I["back"] = icon(g(p("M100 64 H30"), p("M60 34 L30 64 L60 94")))
    # rotate: a block with a clockwise quarter-turn arrow over it
    a, h = circle_arrow(64, 68, 40, -170, -20)
    I["rotate"] = icon(g('<rect x="44" y="58" width="40" height="40" rx="8"/>', a, h))
    I["clock"] = icon(g('<circle cx="64" cy="66" r="42"/>', p("M64 42 V66 L82 78"),
                        p("M54 14 H74")))
    I["crown"] = icon(g(p("M18 42 L40 72 L64 32 L88 72 L110 42 L100 96 H28 Z"),
                        p("M30 110 H98")))
    I["star"] = icon(g(p(star_d(64, 67, 48, 21))))
    I["gift"] = icon(g('<rect x="26" y="62" width="76" height="46" rx="6"/>',
                       '<rect x="18" y="42" width="92" height="20" rx="6"/>',
                       p("M64 42 V108"),
                       p("M64 42 C50 20 28 24 36 38 C40 42 52 42 64 42"),
                       p("M64 42 C78 20 100 24 92 38 C88 42 76 42 64 42")))
    I["palette"] = icon(
        g(p("M64 18 C36 18 16 38 16 64 C16 90 38 110 62 110 C74 110 76 100 70 92 "
            "C64 84 68 76 78 76 H90 C102 76 112 68 112 56 C112 34 90 18 64 18 Z")) +
        "".join('<circle cx="%d" cy="%d" r="8" %s/>' % (x, y, FILL)
                for x, y in ((40, 56), (54, 36), (80, 36), (42, 82))))
    I["language"] = icon(g('<circle cx="64" cy="64" r="44"/>',
                           '<ellipse cx="64" cy="64" rx="18" ry="44"/>',
                           p("M22 50 H106"), p("M22 78 H106")))
    I["lock"] = icon(g(p("M42 58 V44 A22 22 0 0 1 86 44 V58"),
                       '<rect x="28" y="58" width="72" height="50" rx="10"/>',
                       p("M64 80 V88")) +
                     '<circle cx="64" cy="79" r="7" %s/>' % FILL)
    I["check"] = icon(g(p("M26 66 L52 92 L102 38")))
    return I


# --------------------------------------------------------------------------
# Gem
# --------------------------------------------------------------------------
def gem_svg(size):
    s = size / 128.0
    A, B = (38, 22), (90, 22)
    E, C = (12, 50), (116, 50)
    G1, G2 = (44, 50), (84, 50)
    D = (64, 114)

    def poly(pts, fill, extra=""):
        return '<path d="M%s Z" fill="%s"%s/>' % (
            " L".join("%s %s" % (num(x), num(y)) for x, y in pts), fill, extra)

    defs = (vgrad("t", [(0, "#d8fdff"), (1, "#6fe3ff")]) +
            vgrad("l", [(0, "#f0ffff"), (1, "#8be8ff")]) +
            vgrad("r", [(0, "#6ec8ff"), (1, "#5a8cff")]) +
            vgrad("pl", [(0, "#3fd0f5"), (1, "#4a7cf0")], 0, 0, 1, 1) +
            vgrad("pm", [(0, "#7a82ff"), (1, "#6a3fe0")]) +
            vgrad("pr", [(0, "#8a5cf6"), (1, "#5a26c4")], 1, 0, 0, 1))
    stroke_w = 3 if size >= 100 else 4.5
    facets = "\n".join([
        poly([A, B, G2, G1], "url(#t)"),
        poly([A, G1, E], "url(#l)"),
        poly([B, C, G2], "url(#r)"),
        poly([E, G1, D], "url(#pl)"),
        poly([G1, G2, D], "url(#pm)"),
        poly([G2, C, D], "url(#pr)"),
    ])
    edges = ('<path d="M%d %d L%d %d L%d %d M%d %d L%d %d L%d %d M%d %d H%d" fill="none" '
             'stroke="#ffffff" stroke-opacity="0.45" stroke-width="%s" stroke-linejoin="round"/>'
             % (A + G1 + D + B + G2 + D + E + (C[0],) + (num(1.5 if size >= 100 else 2.5),)))
    outline = ('<path d="M%d %d L%d %d L%d %d L%d %d L%d %d Z" fill="none" stroke="#2a1670" '
               'stroke-width="%s" stroke-linejoin="round"/>'
               % (A + B + C + D + E + (num(stroke_w),)))
    sparkle = ('<path d="M34 14 Q35.5 25.5 47 27 Q35.5 28.5 34 40 Q32.5 28.5 21 27 '
               'Q32.5 25.5 34 14 Z" fill="#ffffff"/>')
    gloss = poly([(44, 26), (60, 26), (52, 46), (47, 46)], "#ffffff", ' fill-opacity="0.55"')
    body = '<g transform="scale(%s)">%s\n%s\n%s\n%s\n%s</g>' % (
        num(s), facets, edges, gloss, outline, sparkle)
    if size == 128:
        body = body.replace('<g transform="scale(1)">', "<g>")
    return svg(size, size, body, defs)


# --------------------------------------------------------------------------
# Logo
# --------------------------------------------------------------------------
FONT = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
}


def use(ref, x, y, sc):
    return '<use xlink:href="#%s" transform="translate(%s %s) scale(%s)"/>' % (
        ref, num(x), num(y), num(sc))


def logo_svg():
    blocks = THEMES["classic"]["blocks"]
    word = "TESSIVO"
    colours = ["Red", "Orange", "Yellow", "Green", "Cyan", "Blue", "Purple"]
    cell, gap = 21, 21
    width = len(word) * 5 * cell + (len(word) - 1) * gap
    x0 = (900 - width) / 2.0
    y0 = (300 - 7 * cell) / 2.0
    defs, uses, shadows = "", [], []
    for name in sorted(set(colours)):
        d, b = block_parts(blocks[name], "k" + name[:2])
        defs += d + '<g id="B%s">%s</g>' % (name, b)
    for li, ch in enumerate(word):
        lx = x0 + li * (5 * cell + gap)
        for r, row in enumerate(FONT[ch]):
            for c, on in enumerate(row):
                if on == "#":
                    x, y = lx + c * cell, y0 + r * cell
                    shadows.append(rrect(x + 1.5, y + 3.5, cell - 2, cell - 2, 4,
                                         'fill="#000000" fill-opacity="0.28"'))
                    uses.append(use("B" + colours[li], x, y, cell / 100.0))
    body = "\n".join(shadows + uses)
    return svg(900, 300, body, defs)


# --------------------------------------------------------------------------
# Mode miniatures (240 x 240)
# --------------------------------------------------------------------------
def badge(kind):
    cx, cy, r = 190, 190, 38
    parts = ['<circle cx="%d" cy="%d" r="%d" fill="#0c1126" fill-opacity="0.6"/>' % (cx, cy + 3, r + 2),
             '<circle cx="%d" cy="%d" r="%d" fill="url(#bd)" stroke="#fff4c8" '
             'stroke-width="3"/>' % (cx, cy, r)]
    st = ('fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" '
          'stroke-linejoin="round"' % NAVY_INK)
    if kind == "clock":
        parts.append('<g %s><circle cx="%d" cy="%d" r="21"/><path d="M%d %d V%d L%d %d"/></g>'
                     % (st, cx, cy + 2, cx, cy - 10, cy + 2, cx + 10, cy + 9))
    elif kind == "bomb":
        parts.append('<circle cx="%d" cy="%d" r="19" fill="%s"/>' % (cx - 3, cy + 5, NAVY_INK))
        parts.append('<path d="M%d %d Q%d %d %d %d" %s/>' % (cx + 9, cy - 10, cx + 12, cy - 20,
                                                           cx + 20, cy - 22, st))
        parts.append('<circle cx="%d" cy="%d" r="5" fill="#ffffff"/>' % (cx - 9, cy - 1))
    elif kind == "rotate":
        d = arc_d(cx, cy, 19, -150, 120)
        ex = cx + 19 * math.cos(math.radians(120))
        ey = cy + 19 * math.sin(math.radians(120))
        parts.append('<g %s><path d="%s"/><path d="%s"/></g>' % (
            st, d, arrow_head(ex, ey, 120 + 90, 12)))
    return "\n".join(parts)


def mode_svg(n, box, placed, badge_kind):
    t = THEMES["classic"]
    area, x0 = 196, 22
    cell = area / float(n)
    defs = (vgrad("pl", [(0, t["board_top"]), (1, t["board_bot"])]) +
            vgrad("fr", [(0, t["frame_top"]), (1, t["frame_bot"])]) +
            vgrad("bd", [(0, "#ffe48a"), (1, "#ffb21f")]))
    used = sorted(set(c for _, _, c in placed))
    for name in used:
        d, b = block_parts(t["blocks"][name], "k" + name[:2])
        defs += d + '<g id="B%s">%s</g>' % (name, b)
    parts = [rrect(6, 6, 228, 228, 30, 'fill="url(#fr)"'),
             rrect(14, 14, 212, 212, 22, 'fill="url(#pl)"')]
    gap = max(0.8, cell * 0.06)
    rad = cell * 0.14
    for r in range(n):
        for c in range(n):
            tone = t["grid_a"] if ((r // box) + (c // box)) % 2 == 0 else t["grid_b"]
            parts.append(rrect(x0 + c * cell + gap, x0 + r * cell + gap, cell - 2 * gap,
                               cell - 2 * gap, rad, 'fill="%s"' % tone))
    for (r, c, name) in placed:
        parts.append(use("B" + name, x0 + c * cell, x0 + r * cell, cell / 100.0))
    if badge_kind:
        parts.append(badge(badge_kind))
    return svg(240, 240, "\n".join(parts), defs)


def shape_cells(origin, pattern, name):
    r0, c0 = origin
    out = []
    for r, row in enumerate(pattern):
        for c, ch in enumerate(row):
            if ch == "#":
                out.append((r0 + r, c0 + c, name))
    return out


def mode_layouts():
    six = (shape_cells((4, 0), ["##", "##"], "Orange") +
           shape_cells((5, 2), ["###"], "Cyan") +
           shape_cells((2, 4), ["#.", "##", "#."], "Purple") +
           shape_cells((0, 1), ["#"], "Pink"))
    eight = (shape_cells((7, 0), ["####"], "Blue") +
             shape_cells((5, 0), ["#.", "##"], "Green") +
             shape_cells((4, 5), ["###", "#.."], "Red") +
             shape_cells((1, 2), ["##"], "Yellow"))
    nine = (shape_cells((8, 0), ["#####"], "Cyan") +
            shape_cells((6, 0), [".#.", "###"], "Pink") +
            shape_cells((3, 6), ["##", "##"], "Orange") +
            shape_cells((0, 3), ["#", "#", "#"], "Green") +
            shape_cells((5, 4), ["#"], "Purple"))
    twelve = (shape_cells((11, 0), ["######"], "Purple") +
              shape_cells((9, 0), ["##.", ".##"], "Red") +
              shape_cells((8, 4), ["#..", "###"], "Yellow") +
              shape_cells((2, 8), ["###", "#..", "#.."], "Cyan") +
              shape_cells((5, 2), ["##", "##"], "Blue") +
              shape_cells((0, 1), ["#", "#"], "Green") +
              shape_cells((7, 10), [".#", "##"], "Pink"))
    return {
        "mode_6x6.svg": (6, 3, six, None),
        "mode_8x8.svg": (8, 4, eight, "clock"),
        "mode_9x9.svg": (9, 3, nine, "bomb"),
        "mode_12x12.svg": (12, 4, twelve, "rotate"),
    }


# --------------------------------------------------------------------------
# Main
# --------------------------------------------------------------------------
# Colours every theme names besides its palette: the daily reward's checkmark and
# the border of the day that can be collected.
REWARD_COLOURS = {
    "classic": ("#5ee08a", "#ffcf4a"), "sunset": ("#7fe0a8", "#ffb36b"),
    "ocean": ("#4cd68f", "#ffd166"), "clarity": ("#56b4e9", "#f0e442"),
    "contrast": ("#29e05a", "#ffe600"),
}


def make_theme(name, t):
    base = "sprites/themes/%s/" % name
    files = []
    for b in BLOCK_NAMES:
        files.append(write(base + "block_%s.svg" % b, block_svg(
            t["blocks"][b], t.get("marks", {}).get(b), t.get("rim"))))
    files.append(write(base + "grid_a.svg", grid_svg(t["grid_a"], t["grid_gap"])))
    files.append(write(base + "grid_b.svg", grid_svg(t["grid_b"], t["grid_gap"])))
    files.append(write(base + "highlight_line.svg", highlight_line_svg(t)))
    files.append(write(base + "highlight_shape.svg", highlight_shape_svg()))
    files.append(write(base + "bomb.svg", bomb_svg(t)))
    files.append(write(base + "shadow.svg", shadow_svg()))
    files.append(write(base + "board_bg.svg", board_bg_svg(t)))
    files.append(write(base + "board_frame.svg", board_frame_svg(t)))
    files.append(write(base + "tray_slot.svg", tray_slot_svg()))
    files.append(write(base + "preview.svg", preview_svg(t)))
    theme = {
        "name": name,
        "blocks": {b: base + "block_%s.svg" % b for b in BLOCK_NAMES},
        "tags": {
            "GridA": base + "grid_a.svg",
            "GridB": base + "grid_b.svg",
            "LineHighlight": base + "highlight_line.svg",
            "ShapePreview": base + "highlight_shape.svg",
            "Bomb": base + "bomb.svg",
            "Shadow": base + "shadow.svg",
            "BoardBackground": base + "board_bg.svg",
            "BoardFrame": base + "board_frame.svg",
            "TraySlot": base + "tray_slot.svg",
        },
        "background": t["background"],
        "preview": base + "preview.svg",
        "palette": dict(t["palette"], DCCheckmark=REWARD_COLOURS[name][0],
                        DCCollectBorder=REWARD_COLOURS[name][1]),
        # Plain colours of the blocks and the board, for contrast checks.
        "swatches": dict(t["blocks"], GridA=t["grid_a"], GridB=t["grid_b"]),
    }
    files.append(write("themes/%s.json" % name, json.dumps(theme, indent=2) + "\n"))
    return files


def main():
    files = []
    for name, t in THEMES.items():
        files += make_theme(name, t)
    files.append(write("sprites/themes/sunset/background.svg", background_svg(
        "#1d1538", "#35204c", "#5e2a52",
        [(180, 380, 620, "#8a4dd6", 0.16), (950, 1050, 680, "#ff7a6b", 0.10),
         (420, 1900, 760, "#ffb36b", 0.14)], "#ffd6c4")))
    files.append(write("sprites/themes/ocean/background.svg", background_svg(
        "#062033", "#0a2c40", "#04121d",
        [(200, 420, 640, "#1fb5c9", 0.14), (920, 1100, 700, "#3d7bff", 0.10),
         (400, 1850, 760, "#5ff0e0", 0.10)], "#bff6ff")))
    files.append(write("sprites/themes/clarity/background.svg", background_svg(
        "#1f2229", "#191b21", "#121318",
        [(180, 380, 620, "#56b4e9", 0.08), (950, 1050, 680, "#e69f00", 0.06),
         (420, 1900, 760, "#009e73", 0.07)], "#e0e0e0")))
    files.append(write("sprites/themes/contrast/background.svg", background_svg(
        "#000000", "#000000", "#000000", [], "#ffffff")))
    ui = "sprites/ui/"
    files.append(write(ui + "background.svg", background_svg(
        "#121c40", "#0b1230", "#070b1e",
        [(160, 360, 620, "#3a5bd9", 0.13), (960, 1080, 700, "#7a4fe0", 0.09),
         (360, 1800, 720, "#2fb8d8", 0.08)], "#b8c8ff")))
    files.append(write(ui + "button_primary.svg", button_primary_svg()))
    files.append(write(ui + "button_secondary.svg", button_secondary_svg()))
    files.append(write(ui + "button_round.svg", button_round_svg()))
    files.append(write(ui + "panel.svg", panel_svg()))
    files.append(write(ui + "panel_border.svg", panel_border_svg()))
    files.append(write(ui + "banner_plate.svg", banner_plate_svg()))
    files.append(write(ui + "banner_edge.svg", banner_edge_svg()))
    files.append(write(ui + "dim.svg", solid_svg("#000000")))
    files.append(write(ui + "white.svg", solid_svg("#ffffff")))
    files.append(write(ui + "progress_bg.svg", progress_bg_svg()))
    files.append(write(ui + "progress_fill.svg", progress_fill_svg()))
    files.append(write(ui + "hand.svg", hand_svg()))
    for name, text in make_icons().items():
        files.append(write(ui + "icon_%s.svg" % name, text))
    for name, text in make_focus_ring().items():
        files.append(write(ui + "focus/" + name, text))
    files.append(write(ui + "gem.svg", gem_svg(128)))
    files.append(write(ui + "gem_small.svg", gem_svg(64)))
    files.append(write(ui + "logo.svg", logo_svg()))
    for fname, (n, box, placed, bk) in mode_layouts().items():
        files.append(write(ui + fname, mode_svg(n, box, placed, bk)))
    for f in files:
        print(f)


if __name__ == "__main__":
    main()
