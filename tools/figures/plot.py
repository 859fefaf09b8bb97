#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the charts of docs/how-it-works.md from the data that
kolvane_figure_data traced: the scene seen from outside, the map of hits per
pixel and the bar chart of chain lengths.

    plot.py DATA_DIR OUTPUT_DIR

tools/figures/make.sh runs it; the PNGs come out the same byte for byte on
every run with the same matplotlib, because every setting is fixed here and
no file of the user's is read. Their pixels still depend on matplotlib,
FreeType and the font's versions, so the test docs.figures checks the data
they are drawn from and their sizes, not their pixels."""

import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
matplotlib.rcdefaults()
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib import font_manager  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.patches import Circle  # noqa: E402

DPI = 100
MAX_HITS = 50
# Every map is shown at twice its size, each pixel as a 2 x 2 block.
SCALE = 2
COLOUR_MAP = "viridis"
SPHERE_NAMES = ["red", "green", "blue", "white"]
PNG_OPTIONS = {"dpi": DPI, "metadata": {"Software": None}}


def check_font():
    """The text must come out in matplotlib's own copy of DejaVu Sans, not in
    whichever font of that name the machine happens to have."""
    font = Path(font_manager.findfont(matplotlib.rcParams["font.sans-serif"][0]))
    if Path(matplotlib.get_data_path()) not in font.parents:
        sys.exit(f"plot.py: the charts' font resolves to {font}, not to matplotlib's own")


def read_pgm(path):
    """Binary PGM with a maxval of 255, rows top first."""
    data = path.read_bytes()
    fields = data.split(maxsplit=4)
    if fields[0] != b"P5" or fields[3] != b"255":
        sys.exit(f"plot.py: {path} is not an 8-bit binary PGM")
    width, height = int(fields[1]), int(fields[2])
    pixels = np.frombuffer(fields[4], dtype=np.uint8)
    return pixels[: width * height].reshape(height, width)


def read_table(path):
    rows = []
    for line in path.read_text().splitlines():
        if line and not line.startswith("#"):
            rows.append(line.split())
    return rows


def read_scene(path):
    scene = {"sphere": [], "light": [], "corner": []}
    for row in read_table(path):
        values = [float(v) for v in row[1:]]
        if row[0] in scene:
            scene[row[0]].append(values)
        else:
            scene[row[0]] = values
    return scene


def pixel_figure(width, height):
    fig = plt.figure(figsize=(width / DPI, height / DPI), dpi=DPI)
    fig.patch.set_facecolor("white")
    return fig


def draw_view(ax, scene, across, upwards, depth, title):
    """One orthographic view of the scene: `across` and `upwards` index the
    axes shown, `depth` the one looked along (nearer spheres drawn last)."""
    spheres = scene["sphere"]
    order = sorted(range(len(spheres)), key=lambda i: spheres[i][depth])
    for rank, i in enumerate(order):
        sphere = spheres[i]
        colour = np.array(sphere[4:7])
        # Opaque pale fills, so that a nearer sphere hides what lies behind it.
        fill = 0.3 * colour + 0.7 if colour.min() < 1 else (0.93, 0.93, 0.93)
        edge = tuple(colour) if colour.min() < 1 else "0.35"
        ax.add_patch(Circle((sphere[across], sphere[upwards]), sphere[3], facecolor=fill,
                            edgecolor=edge, linewidth=1.5, zorder=1 + rank))
    for i in range(len(spheres)):
        for j in range(i + 1, len(spheres)):
            ax.plot([spheres[i][across], spheres[j][across]],
                    [spheres[i][upwards], spheres[j][upwards]],
                    color="black", linewidth=0.8, linestyle="--", zorder=10)
    for i, sphere in enumerate(spheres):
        ax.plot(sphere[across], sphere[upwards], "o", color="black", markersize=3, zorder=11)
    eye = scene["eye"]
    for corner in scene["corner"]:
        reach = 3.0 / abs(corner[2])
        ax.plot([eye[across], eye[across] + reach * corner[across]],
                [eye[upwards], eye[upwards] + reach * corner[upwards]],
                color="tab:orange", linewidth=1, zorder=12)
    ax.plot(eye[across], eye[upwards], "o", color="tab:orange", markersize=7, zorder=13,
            label="eye and its 90° view")
    for light in scene["light"]:
        ax.plot(light[across], light[upwards], "*", color="black", markersize=11, zorder=13,
                label="light (black)")
    names = "xyz"
    ax.set_xlabel(names[across])
    ax.set_ylabel(names[upwards])
    ax.set_title(title, fontsize=10)
    ax.set_aspect("equal")
    ax.set_xlim(-2.9, 2.9)
    ax.set_ylim(-2.9, 2.9)
    ax.grid(color="0.9", linewidth=0.5)
    ax.set_axisbelow(True)


def scene_figure(scene, path):
    fig = pixel_figure(900, 480)
    plan = fig.add_axes([0.06, 0.12, 0.42, 0.78])
    side = fig.add_axes([0.56, 0.12, 0.42, 0.78])
    draw_view(plan, scene, 0, 2, 1, "plan, seen from above (+y)")
    draw_view(side, scene, 2, 1, 0, "side view, seen from the right (+x)")
    # Each view is what a viewer standing there sees, not its mirror image:
    # from +y with x to the right, z grows down the page; from +x with y up,
    # z grows to the left.
    plan.invert_yaxis()
    side.invert_xaxis()
    below = (4, -12)
    for ax, labels in ((plan, {0: ("red", below), 1: ("green", below), 2: ("blue", below),
                               3: ("white", below)}),
                       (side, {0: ("red\n(green behind)", (-28, 16)), 2: ("blue", below),
                               3: ("white", below)})):
        across, upwards = (0, 2) if ax is plan else (2, 1)
        for i, (name, offset) in labels.items():
            sphere = scene["sphere"][i]
            ax.annotate(name, (sphere[across], sphere[upwards]), xytext=offset,
                        textcoords="offset points", fontsize=9, zorder=14)
    plan.legend(loc="upper left", fontsize=8, framealpha=0.9)
    fig.savefig(path, **PNG_OPTIONS)
    plt.close(fig)


def hits_figure(hits, limit, path):
    height, width = hits.shape
    map_size = (SCALE * width, SCALE * height)
    left, bottom = 20, 44
    fig = pixel_figure(left + map_size[0] + 110, bottom + map_size[1] + 20)
    enlarged = np.repeat(np.repeat(hits, SCALE, axis=0), SCALE, axis=1)
    # figimage puts the pixels on the canvas as they are, without resampling.
    image = fig.figimage(enlarged, xo=left, yo=bottom, origin="upper", cmap=COLOUR_MAP,
                         vmin=0, vmax=MAX_HITS, zorder=-1)
    fig_width, fig_height = fig.bbox.width, fig.bbox.height
    overlay = fig.add_axes([left / fig_width, bottom / fig_height, map_size[0] / fig_width,
                            map_size[1] / fig_height])
    overlay.set_xlim(0, width)
    overlay.set_ylim(0, height)
    overlay.axis("off")
    # Rows of limit.txt count from the bottom, like the plot's y axis.
    xs = [int(x) + 0.5 for x, _ in limit]
    ys = [int(y) + 0.5 for _, y in limit]
    overlay.scatter(xs, ys, s=90, facecolors="none", edgecolors="#ff2a2a", linewidths=1.4,
                    clip_on=False, label=f"{len(limit)} chains cut at {MAX_HITS} hits")
    fig.legend(loc="lower left", bbox_to_anchor=(left / fig_width, 0), fontsize=9, frameon=False)
    bar = fig.add_axes([(left + map_size[0] + 24) / fig_width, bottom / fig_height,
                        22 / fig_width, map_size[1] / fig_height])
    colour_bar = fig.colorbar(image, cax=bar, ticks=range(0, MAX_HITS + 1, 5))
    colour_bar.set_label("mirror hits along the primary ray")
    fig.savefig(path, **PNG_OPTIONS)
    plt.close(fig)


def chains_figure(chains, path):
    counts = np.array([int(h) for h, _ in chains])
    pixels = np.array([int(p) for _, p in chains])
    fig = pixel_figure(900, 420)
    ax = fig.add_axes([0.08, 0.13, 0.9, 0.82])
    colours = plt.get_cmap(COLOUR_MAP)(counts / MAX_HITS)
    ax.bar(counts, pixels, width=0.8, color=colours, edgecolor="0.3", linewidth=0.4)
    ax.set_yscale("log")
    ax.set_xlim(-1, MAX_HITS + 1)
    ax.set_ylim(1, 150000)
    ax.set_xticks(range(0, MAX_HITS + 1, 5))
    ax.set_xlabel("mirror hits along the primary ray")
    ax.set_ylabel("pixels (log scale)")
    ax.grid(axis="y", color="0.88", linewidth=0.6)
    ax.set_axisbelow(True)
    ax.annotate(f"{pixels[0]:,} misses (black)", (0, pixels[0]), xytext=(0, 45000),
                textcoords="data", ha="left", fontsize=9,
                arrowprops={"arrowstyle": "->", "color": "0.2", "shrinkB": 2})
    ax.annotate(f"{pixels[MAX_HITS]} at the\ndepth limit", (MAX_HITS, pixels[MAX_HITS]),
                xytext=(8, 10), textcoords="offset points", ha="right", fontsize=9)
    fig.savefig(path, **PNG_OPTIONS)
    plt.close(fig)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: plot.py DATA_DIR OUTPUT_DIR")
    data, output = Path(sys.argv[1]), Path(sys.argv[2])
    check_font()
    scene_figure(read_scene(data / "scene.txt"), output / "scene.png")
    hits_figure(read_pgm(data / "hits.pgm"), read_table(data / "limit.txt"),
                output / "hits.png")
    chains_figure(read_table(data / "chains.txt"), output / "chains.png")


if __name__ == "__main__":
    main()
