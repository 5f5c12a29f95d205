#!/usr/bin/python3
"""Makes the game's UI pictures: every picture data/pictures.json describes (ability icons, body-part
blueprints, control schemes, buttons, the title logo, cursors, tutorial prompts) is drawn with
Pillow (Debian's python3-pil) and written as a PNG under data/assets, and the sprites it names get
that picture as their "texture". A texture still described in JSON at the same path (the cursors'
plain "fill" squares) is removed, since the asset loader takes .json first and the two must never
sit side by side.

A picture is a list of shapes in a unit square (x to the right, y down, 0..1), drawn four times
larger and scaled down so edges are smooth:

    "Pictures/Icons/Jump": {"size": [128, 128], "base": "badge", "tint": "sky",
                            "sprites": ["Abilities/Icons/Jump"],
                            "shapes": [["poly", [[0.5, 0.2], [0.75, 0.5], [0.25, 0.5]], "ink"]]}

Shapes: ["rect", x0, y0, x1, y1, fill, radius, outline, width], ["circle", cx, cy, r, fill,
outline, width], ["ellipse", x0, y0, x1, y1, fill, outline, width], ["poly", points, fill],
["line", points, colour, width], ["arc", cx, cy, r, start, end, colour, width] (degrees, clockwise
from three o'clock), ["gear", cx, cy, outer, inner, teeth, fill], ["rays", cx, cy, r0, r1, count,
colour, width], ["text", cx, cy, text, size, colour] (DejaVu Sans Bold, centred), ["grid", x0, y0,
x1, y1, step, colour, width]. Colours are palette names or "#RRGGBB[AA]"; "tint" is the "base"
template's colour. Widths and radii are fractions of the picture's shorter side.

The output depends only on the descriptions (and Pillow's own drawing), so a second run makes the
same bytes.

    /usr/bin/python3 scripts/make_pictures.py              # draw every picture
    /usr/bin/python3 scripts/make_pictures.py --check      # exit 1 when a picture is out of date
"""

import argparse
import io
import json
import math
import os
import sys

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:  # pyenv and virtual environments do not see Debian's packages
    sys.exit("make_pictures: Pillow is missing: apt-get install python3-pil and run /usr/bin/python3")

SCALE = 4
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


class Canvas:
    """One picture being drawn: converts unit coordinates to the large drawing's pixels."""

    def __init__(self, width, height, palette):
        self.w, self.h = width * SCALE, height * SCALE
        self.side = min(self.w, self.h)
        self.image = Image.new("RGBA", (self.w, self.h), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)
        self.palette = palette
        self.tint = None

    def colour(self, name):
        if name is None:
            return None
        if name == "tint":
            name = self.tint
        name = self.palette.get(name, name)
        if not isinstance(name, str) or not name.startswith("#") or len(name) not in (7, 9):
            raise ValueError(f"unknown colour {name!r}")
        r, g, b = int(name[1:3], 16), int(name[3:5], 16), int(name[5:7], 16)
        a = int(name[7:9], 16) if len(name) == 9 else 255
        return (r, g, b, a)

    def xy(self, x, y):
        return (x * self.w, y * self.h)

    def size(self, v):
        return max(1, int(round(v * self.side)))

    def box(self, x0, y0, x1, y1):
        return [self.xy(x0, y0), self.xy(x1, y1)]


def shape(c, s):
    kind, args = s[0], s[1:]

    def arg(i, default=None):
        return args[i] if len(args) > i else default

    if kind == "rect":
        x0, y0, x1, y1 = args[:4]
        c.draw.rounded_rectangle(c.box(x0, y0, x1, y1), radius=c.size(arg(5, 0.0)) if arg(5) else 0,
                                 fill=c.colour(arg(4)), outline=c.colour(arg(6)),
                                 width=c.size(arg(7, 0.02)) if arg(6) else 0)
    elif kind == "circle":
        cx, cy, r = args[:3]
        rx, ry = r * c.side, r * c.side
        px, py = c.xy(cx, cy)
        c.draw.ellipse([(px - rx, py - ry), (px + rx, py + ry)], fill=c.colour(arg(3)),
                       outline=c.colour(arg(4)), width=c.size(arg(5, 0.02)) if arg(4) else 0)
    elif kind == "ellipse":
        x0, y0, x1, y1 = args[:4]
        c.draw.ellipse(c.box(x0, y0, x1, y1), fill=c.colour(arg(4)), outline=c.colour(arg(5)),
                       width=c.size(arg(6, 0.02)) if arg(5) else 0)
    elif kind == "poly":
        c.draw.polygon([c.xy(x, y) for x, y in args[0]], fill=c.colour(args[1]))
    elif kind == "line":
        width = c.size(args[2])
        points = [c.xy(x, y) for x, y in args[0]]
        c.draw.line(points, fill=c.colour(args[1]), width=width, joint="curve")
        for p in (points[0], points[-1]):  # round caps
            c.draw.ellipse([(p[0] - width / 2, p[1] - width / 2), (p[0] + width / 2, p[1] + width / 2)],
                           fill=c.colour(args[1]))
    elif kind == "arc":
        cx, cy, r, start, end = args[:5]
        px, py = c.xy(cx, cy)
        rr = r * c.side
        c.draw.arc([(px - rr, py - rr), (px + rr, py + rr)], start, end, fill=c.colour(args[5]),
                   width=c.size(args[6]))
    elif kind == "gear":
        cx, cy, outer, inner, teeth = args[:5]
        points = []
        for i in range(teeth * 4):
            a = 2 * math.pi * i / (teeth * 4)
            r = outer if i % 4 in (0, 1) else inner
            points.append((cx + r * math.cos(a) * c.side / c.w, cy + r * math.sin(a) * c.side / c.h))
        c.draw.polygon([c.xy(x, y) for x, y in points], fill=c.colour(args[5]))
    elif kind == "rays":
        cx, cy, r0, r1, count = args[:5]
        for i in range(count):
            a = 2 * math.pi * i / count - math.pi / 2
            p0 = (cx + r0 * math.cos(a) * c.side / c.w, cy + r0 * math.sin(a) * c.side / c.h)
            p1 = (cx + r1 * math.cos(a) * c.side / c.w, cy + r1 * math.sin(a) * c.side / c.h)
            shape(c, ["line", [p0, p1], args[5], args[6]])
    elif kind == "text":
        cx, cy, text, size = args[:4]
        font = ImageFont.truetype(FONT, c.size(size))
        c.draw.text(c.xy(cx, cy), text, font=font, fill=c.colour(args[4]), anchor="mm")
    elif kind == "grid":
        x0, y0, x1, y1, step = args[:5]
        x = x0
        while x <= x1 + 1e-9:
            shape(c, ["line", [[x, y0], [x, y1]], args[5], args[6]])
            x += step
        y = y0
        while y <= y1 + 1e-9:
            shape(c, ["line", [[x0, y], [x1, y]], args[5], args[6]])
            y += step * c.w / c.h
    else:
        raise ValueError(f"unknown shape {kind!r}")


def render(name, desc, palette, bases):
    width, height = desc.get("size", [128, 128])
    c = Canvas(width, height, palette)
    c.tint = desc.get("tint", "ink")
    for s in bases.get(desc.get("base"), []) + desc.get("shapes", []):
        # Each shape is drawn on a layer of its own and laid over the picture: drawing straight
        # into it would replace what lies below a translucent shape instead of tinting it.
        layer = Image.new("RGBA", c.image.size, (0, 0, 0, 0))
        c.draw = ImageDraw.Draw(layer)
        try:
            shape(c, s)
        except (ValueError, TypeError, IndexError) as e:
            raise ValueError(f"{name}: shape {json.dumps(s)}: {e}") from e
        c.image.alpha_composite(layer)
    image = c.image.resize((width, height), Image.LANCZOS)
    if desc.get("dim"):  # the "off" state of a prompt: the same picture, greyed and faded
        grey = image.convert("LA").convert("RGBA")
        alpha = grey.getchannel("A").point(lambda a: a * 55 // 100)
        grey.putalpha(alpha)
        image = grey
    # A palette of a few dozen colours keeps these flat drawings a third of their size; their
    # smooth edges survive, since the palette carries alpha too.
    image = image.quantize(colors=desc.get("colours", 64), method=Image.FASTOCTREE, dither=Image.NONE)
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def sprite_json(texture, old):
    data = {"kind": "Sprite"}
    data.update({k: v for k, v in old.items() if k != "kind"})
    data["texture"] = texture
    return json.dumps(data) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default=os.path.join(here, "..", "data"), help="the game's data folder")
    parser.add_argument("--check", action="store_true", help="only report pictures that are out of date")
    args = parser.parse_args()
    assets = os.path.join(args.data, "assets")
    with open(os.path.join(args.data, "pictures.json"), encoding="utf-8") as f:
        book = json.load(f)
    palette, bases = book["palette"], book["bases"]

    stale = made = 0
    total = 0
    for name in sorted(book["pictures"]):
        desc = book["pictures"][name]
        png = render(name, desc, palette, bases)
        total += len(png)
        file = os.path.join(assets, *name.split("/")) + ".png"
        old = open(file, "rb").read() if os.path.exists(file) else None
        writes = []
        if old != png:
            writes.append((file, png))
        shadow = os.path.join(assets, *name.split("/")) + ".json"
        removes = [shadow] if os.path.exists(shadow) else []
        for sprite in desc.get("sprites", []):
            sfile = os.path.join(assets, *sprite.split("/")) + ".json"
            current = {}
            if os.path.exists(sfile):
                with open(sfile, encoding="utf-8") as f:
                    current = json.load(f)
            if current.get("texture") != name or current.get("kind") != "Sprite":
                writes.append((sfile, sprite_json(name, current).encode("utf-8")))
        if not writes and not removes:
            continue
        if args.check:
            stale += 1
            print(f"make_pictures: {name} is out of date")
            continue
        for path, data in writes:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        for path in removes:
            os.remove(path)
        made += 1
        print(f"make_pictures: {name}.png ({desc.get('size', [128, 128])[0]} x {desc.get('size', [128, 128])[1]})")
    if args.check:
        print(f"make_pictures: {stale} of {len(book['pictures'])} pictures out of date")
        sys.exit(1 if stale else 0)
    print(f"make_pictures: {made} pictures made, {len(book['pictures'])} in all ({total / 1e3:.0f} kB)")


if __name__ == "__main__":
    main()
