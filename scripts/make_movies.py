#!/usr/bin/python3
"""Makes the stand-in intro and outro movies, data/StreamingAssets/BrisalIntro.mp4 and
BrisalOutro.mp4: each frame is drawn with Pillow (Debian's python3-pil) from our own UI pictures
under data/assets (the title logo, the blueprints of Reduze's parts and animals, the ability
icons) over a sky and ground in each region's colours, with a title per shot, and the frames are
encoded to H.264 by Debian's ffmpeg (scripts/setup.sh installs it with --movies).

The movies run as long as their sequences need: the intro 125 s (the game shows its saving
notice from 110 s to 120 s of the movie's clock), the outro 112 s (its eight subtitle sets start
from 0 s to 104 s, and its end reveals the credits). They are small: 320 x 180 at 5 frames a
second. Frames depend only on this script and the pictures, and the encoder runs on one thread
without metadata, so a second run makes the same bytes.

    /usr/bin/python3 scripts/make_movies.py            # both movies
    /usr/bin/python3 scripts/make_movies.py --frames /tmp/f   # also keep each shot's first frame
"""

import argparse
import os
import shutil
import subprocess
import sys

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:  # pyenv and virtual environments do not see Debian's packages
    sys.exit("make_movies: needs Pillow: run with /usr/bin/python3 (Debian's python3-pil)")

WIDTH, HEIGHT, FPS = 320, 180, 5
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# Sky (top, horizon) and ground colours of each place a shot is set in.
PLACES = {
    "Night": ((12, 14, 40), (48, 40, 90), (20, 24, 30)),
    "Meadows": ((110, 170, 230), (200, 230, 250), (90, 160, 70)),
    "PinkHills": ((170, 120, 200), (250, 200, 220), (210, 120, 160)),
    "Beach": ((80, 170, 230), (220, 240, 250), (230, 210, 150)),
    "Jungle": ((40, 110, 80), (150, 200, 140), (40, 90, 40)),
    "Desert": ((230, 150, 80), (250, 220, 160), (210, 170, 100)),
    "MachineWorld": ((60, 60, 80), (140, 140, 160), (90, 80, 70)),
    "Dawn": ((250, 170, 120), (255, 230, 190), (120, 150, 90)),
}

# A shot: (seconds, place, title, [(picture, x0, y0, x1, y1, size)]) with each picture moving
# linearly from (x0, y0) to (x1, y1) over the shot (centres in pixels, size in pixels).
INTRO = [
    (10, "Night", "", [("Pictures/UI/TitleLogo", 160, 80, 160, 80, 150)]),
    (15, "Night", "Long ago, the animals were knitted", [("Pictures/Blueprints/Elephant", 160, 95, 160, 85, 90),
                                                       ("Pictures/Blueprints/Frog", 60, 120, 80, 110, 50)]),
    (15, "Meadows", "Reduze wakes in the meadows", [("Pictures/Blueprints/ElephantDamaged", 40, 120, 250, 120, 70)]),
    (15, "Meadows", "His stitches are torn", [("Pictures/Blueprints/Body", 100, 100, 110, 95, 50),
                                           ("Pictures/Blueprints/Legs", 160, 110, 165, 115, 50),
                                           ("Pictures/Blueprints/Head", 220, 95, 210, 90, 50)]),
    (15, "PinkHills", "A little machine lights the way", [("Pictures/Icons/RovuzaBigLight", 260, 60, 80, 70, 50),
                                                        ("Pictures/Blueprints/ElephantDamaged", 160, 125, 170, 125, 60)]),
    (15, "Beach", "Over the hills, down to the sea", [("Pictures/Icons/Jump", 60, 120, 260, 80, 45),
                                                     ("Pictures/Icons/Push", 250, 130, 120, 130, 40)]),
    (15, "Jungle", "Through the jungle", [("Pictures/Icons/Noise", 80, 90, 100, 80, 45),
                                         ("Pictures/Icons/Sing", 230, 90, 210, 80, 45)]),
    (15, "Desert", "Across the sand", [("Pictures/Icons/Stamp", 70, 120, 250, 120, 45),
                                      ("Pictures/Icons/RovuzaScan", 250, 60, 70, 60, 40)]),
    (10, "MachineWorld", "To the machines that made him", [("Pictures/Blueprints/ElephantDamaged", 160, 140, 160, 100, 80)]),
]
OUTRO = [
    (11, "MachineWorld", "The looms fall quiet", [("Pictures/Icons/RovuzaBigLight", 160, 70, 160, 60, 60)]),
    (16, "Meadows", "", [("Pictures/Blueprints/ElephantDamaged", 60, 120, 200, 120, 70)]),
    (16, "PinkHills", "", [("Pictures/Blueprints/Frog", 80, 120, 120, 110, 50),
                           ("Pictures/Blueprints/Elephant", 220, 110, 200, 110, 60)]),
    (12, "Beach", "", [("Pictures/Icons/RovuzaBigLight", 40, 60, 280, 60, 40),
                       ("Pictures/Blueprints/Head", 160, 120, 160, 110, 50)]),
    (15, "Desert", "", [("Pictures/Blueprints/ArmLeft", 110, 110, 130, 110, 45),
                        ("Pictures/Blueprints/ArmRight", 210, 110, 190, 110, 45)]),
    (10, "Jungle", "", [("Pictures/Blueprints/Legs", 160, 130, 160, 115, 55)]),
    (24, "Dawn", "What was torn is whole again", [("Pictures/Blueprints/Elephant", 40, 115, 230, 110, 80)]),
    (8, "Night", "", [("Pictures/UI/TitleLogo", 160, 80, 160, 80, 150)]),
]
MOVIES = [("BrisalIntro", INTRO, 125), ("BrisalOutro", OUTRO, 112)]


class Pictures:
    """Our own PNGs, loaded once and scaled to each size asked for."""

    def __init__(self, assets):
        self.assets = assets
        self.cache = {}

    def get(self, name, size):
        key = (name, size)
        if key not in self.cache:
            picture = Image.open(os.path.join(self.assets, *name.split("/")) + ".png").convert("RGBA")
            picture.thumbnail((size, size), Image.LANCZOS)
            self.cache[key] = picture
        return self.cache[key]


def background(place):
    top, horizon, ground = PLACES[place]
    image = Image.new("RGB", (WIDTH, HEIGHT), ground)
    draw = ImageDraw.Draw(image)
    line = HEIGHT * 2 // 3
    for y in range(line):
        w = y / line
        draw.line([(0, y), (WIDTH, y)], fill=tuple(int(a + (b - a) * w) for a, b in zip(top, horizon)))
    # Far hills along the horizon, a shade of the ground.
    hill = tuple(int(c * 0.8) for c in ground)
    for i in range(6):
        x = i * 64 - 20
        draw.ellipse([x, line - 18 - (i % 3) * 6, x + 110, line + 30], fill=hill)
    draw.rectangle([0, line, WIDTH, HEIGHT], fill=ground)
    return image


def draw_frame(pictures, font, shot, t):
    """The frame `t` seconds into `shot`, faded in and out over its first and last half second."""
    seconds, place, title, items = shot
    image = background(place)
    w = t / seconds
    for name, x0, y0, x1, y1, size in items:
        picture = pictures.get(name, size)
        x = x0 + (x1 - x0) * w
        y = y0 + (y1 - y0) * w
        image.paste(picture, (int(x - picture.width / 2), int(y - picture.height / 2)), picture)
    if title:
        draw = ImageDraw.Draw(image)
        box = draw.textbbox((0, 0), title, font=font)
        x = (WIDTH - (box[2] - box[0])) // 2
        draw.text((x + 1, 13), title, font=font, fill=(0, 0, 0))
        draw.text((x, 12), title, font=font, fill=(255, 255, 255))
    fade = min(1.0, t / 0.5, (seconds - t) / 0.5)
    if fade < 1.0:
        image = Image.blend(Image.new("RGB", image.size, (0, 0, 0)), image, max(0.0, fade) * 0.7 + 0.3)
    return image


def encode(ffmpeg, path, shots, seconds, pictures, font, keep):
    assert sum(s[0] for s in shots) == seconds, f"{path}: the shots do not add up to {seconds} s"
    command = [ffmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24",
               "-s", f"{WIDTH}x{HEIGHT}", "-r", str(FPS), "-i", "-", "-c:v", "libx264", "-preset", "slow",
               "-crf", "32", "-pix_fmt", "yuv420p", "-threads", "1", "-g", str(FPS * 10),
               "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact",
               "-movflags", "+faststart", "-an", path]
    encoder = subprocess.Popen(command, stdin=subprocess.PIPE)
    frames = 0
    for index, shot in enumerate(shots):
        for k in range(shot[0] * FPS):
            frame = draw_frame(pictures, font, shot, k / FPS)
            if keep and k == 0:
                frame.save(os.path.join(keep, f"{os.path.basename(path)}.{index}.png"))
            encoder.stdin.write(frame.tobytes())
            frames += 1
    encoder.stdin.close()
    if encoder.wait() != 0:
        sys.exit(f"make_movies: ffmpeg failed on {path}")
    print(f"make_movies: {path} ({seconds} s, {frames} frames, {os.path.getsize(path)} bytes)")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default=os.path.join(here, "..", "data"), help="the game's data folder")
    parser.add_argument("--frames", help="a folder to keep each shot's first frame in, to look at")
    args = parser.parse_args()
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        sys.exit("make_movies: needs ffmpeg (Debian's; scripts/setup.sh --movies installs it)")
    if args.frames:
        os.makedirs(args.frames, exist_ok=True)
    pictures = Pictures(os.path.join(args.data, "assets"))
    font = ImageFont.truetype(FONT, 14)
    folder = os.path.join(args.data, "StreamingAssets")
    os.makedirs(folder, exist_ok=True)
    for name, shots, seconds in MOVIES:
        encode(ffmpeg, os.path.join(folder, name + ".mp4"), shots, seconds, pictures, font, args.frames)


if __name__ == "__main__":
    main()
