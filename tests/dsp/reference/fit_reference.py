#!/usr/bin/env python3
"""Independent reference for the fit of the three bands to other tools' curves.

For each file in fit_files/ it reads the filters or the graphic curve with its
own small parser, computes the source's response in dB at 48 kHz on the grid
20 Hz x 1000^(k/200), k = 0..200 (the cookbook biquads evaluated directly in
extended-precision complex arithmetic, or the curve interpolated linearly over
log frequency and held flat beyond its ends), computes every band's response
at every gain from -12.0 to +12.0 dB from the very integers the board gets
(peaking_reference.design), and finds the gains of least squared error by
trying all 241^3 of them. It writes the cases as a C++ include.

It also writes two of the input files: a graphic curve sampled from the
board's own response for known gains, and a graphic curve of 127 points.

Usage: fit_reference.py [output.inc]   (default: fit_cases.inc beside this
script), or fit_reference.py --check: compares what it computes with the
committed include and input files instead (numbers to 1e-9, relative), and
fails on any difference; it finds the optimum by the expanded sum (every
near point weighed again directly), which takes seconds, where writing tries
all 241^3 gains. Needs NumPy (Debian: python3-numpy); writing takes under a
minute on a few cores.
"""

import json
import math
import os
import re
import sys
from concurrent.futures import ProcessPoolExecutor

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peaking_reference import Q141, design, sweep_gain  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = os.path.join(HERE, "fit_files")
FS = 48000.0
GRID = np.array([20.0 * 1000.0 ** (k / 200.0) for k in range(201)])
BANDS = (300.0, 1000.0, 3000.0)
TENTHS = range(-120, 121)
SAMPLED_GAINS = (45, -32, 70)  # tenths of a dB, the sampled curve's bands


# --- the board -------------------------------------------------------------

def record_db(record, hz):
    b0, b1, b2, a1, a2 = (np.longdouble(x) for x in record)
    z = np.exp(np.clongdouble(-2j) * np.longdouble(np.pi) * hz.astype(np.longdouble) / np.longdouble(FS))
    num = b0 + b1 * z + b2 * z * z
    den = np.longdouble(2 ** 24) - a1 * z - a2 * z * z
    return (20.0 * np.log10(np.abs(num) / np.abs(den))).astype(np.float64)


def band_table(freq):
    """[gain step][grid point]: the band's dB at every slider gain."""
    return np.array([record_db(design(freq, Q141, sweep_gain(-t))[0], GRID) for t in TENTHS])


# --- the sources -----------------------------------------------------------

def cookbook(kind, f0, gain, q):
    a = 10.0 ** (gain / 40.0)
    w0 = 2.0 * math.pi * f0 / FS
    c, alpha = math.cos(w0), math.sin(w0) / (2.0 * q)
    sa = 2.0 * math.sqrt(a) * alpha
    if kind == "PK":
        return (1 + alpha * a, -2 * c, 1 - alpha * a), (1 + alpha / a, -2 * c, 1 - alpha / a)
    if kind == "LS":
        return ((a * ((a + 1) - (a - 1) * c + sa), 2 * a * ((a - 1) - (a + 1) * c),
                 a * ((a + 1) - (a - 1) * c - sa)),
                ((a + 1) + (a - 1) * c + sa, -2 * ((a - 1) + (a + 1) * c),
                 (a + 1) + (a - 1) * c - sa))
    assert kind == "HS"
    return ((a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c),
             a * ((a + 1) + (a - 1) * c - sa)),
            ((a + 1) - (a - 1) * c + sa, 2 * ((a - 1) - (a + 1) * c),
             (a + 1) - (a - 1) * c - sa))


def filters_db(filters):
    return filters_db_at(filters, GRID)


def filters_db_at(filters, hz):
    z = np.exp(np.clongdouble(-2j) * np.longdouble(np.pi) * hz.astype(np.longdouble) / np.longdouble(FS))
    total = np.zeros(len(hz))
    for kind, f0, gain, q in filters:
        b, a = cookbook(kind, f0, gain, q)
        num = b[0] + b[1] * z + b[2] * z * z
        den = a[0] + a[1] * z + a[2] * z * z
        total += (20.0 * np.log10(np.abs(num) / np.abs(den))).astype(np.float64)
    return total


def curve_db(points):
    f = np.array([p[0] for p in points])
    g = np.array([p[1] for p in points])
    # np.interp holds the end values beyond the ends.
    return np.interp(np.log(GRID), np.log(f), g)


# --- the files -------------------------------------------------------------

NUMBER = r"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"


def slope_q(slope, gain):
    a = 10.0 ** (gain / 40.0)
    return 1.0 / math.sqrt((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0)


def octaves_q(n):
    return math.sqrt(2.0 ** n) / (2.0 ** n - 1.0)


def decay_q(fc, t60_ms):
    """A mode that decays 60 dB in T seconds: bandwidth 3 ln 10 / (pi T)."""
    return math.pi * fc * (t60_ms / 1000.0) / (3.0 * math.log(10.0))


def filter_line(rest):
    """(kind, fc, gain, q) of the text after 'Filter N:', or None for off."""
    words = rest.split()
    if words[0].upper() == "OFF" or words[1].upper() == "NONE":
        return None
    kind = {"PK": "PK", "PEQ": "PK", "MODAL": "PK", "LS": "LS", "LSC": "LS", "HS": "HS",
            "HSC": "HS"}[words[1].upper()]
    text = " ".join(words[2:])
    type_slope = None
    if m := re.match(NUMBER + r"\s*dB\s+", text):  # "LS 12dB": dB per octave, 12 is S 1
        type_slope = float(m.group(1)) / 12.0
        text = text[m.end():]
    m = re.search(r"Fc\s*" + NUMBER + r"\s*(kHz|Hz)?", text)
    fc = float(m.group(1)) * (1000.0 if m.group(2) == "kHz" else 1.0)
    gain = float(re.search(r"Gain\s*" + NUMBER, text).group(1))
    if type_slope is not None:
        q = slope_q(type_slope, gain)
    elif m := re.search(r"T60\s+(?:target\s+)?" + NUMBER, text):
        q = decay_q(fc, float(m.group(1)))
    elif m := re.search(r"\bQ\s*" + NUMBER, text):
        q = float(m.group(1))
    elif m := re.search(r"BW Oct\s+" + NUMBER, text):
        q = octaves_q(float(m.group(1)))
    elif m := re.search(r"BW/60\s+" + NUMBER, text):
        q = octaves_q(float(m.group(1)) / 60.0)
    elif m := re.search(r"\bS\s+" + NUMBER, text):
        q = slope_q(float(m.group(1)), gain)
    else:
        q = slope_q(1.0, gain)
    return kind, fc, gain, q


def read_text(path):
    raw = open(path, "rb").read()
    text = raw.decode("utf-8-sig")
    source = {"filters": [], "curve": None, "preamp": 0.0, "channel": ""}
    channels = 0
    for line in text.replace("\r\n", "\n").split("\n"):
        line = line.split("#")[0].strip()
        if line.startswith("Channel:"):
            channels += 1
            if channels == 1:
                source["channel"] = line.split(":", 1)[1].strip()
            continue
        if channels > 1:
            continue
        if line.startswith("Preamp:"):
            source["preamp"] = float(re.search(NUMBER, line).group(1))
        elif line.startswith("GraphicEQ:"):
            pairs = line.split(":", 1)[1].split(";")
            source["curve"] = [tuple(float(x) for x in p.split()) for p in pairs if p.strip()]
        elif re.match(r"Filter\s*\d*:", line):
            f = filter_line(line.split(":", 1)[1])
            if f is not None:
                source["filters"].append(f)
    return source


def read_json(path):
    doc = json.load(open(path, encoding="utf-8"))
    kinds = {"bell": "PK", "peaking": "PK", "lo-shelf": "LS", "lowshelf": "LS",
             "hi-shelf": "HS", "highshelf": "HS"}

    def find(node):
        if isinstance(node, dict):
            if "left" in node or "bands" in node:
                return node
            for value in node.values():
                if (found := find(value)) is not None:
                    return found
        return None

    eq = find(doc)
    if eq is None and isinstance(doc, list):  # an array of bands and nothing around it
        eq = {"bands": doc}
    if "left" in eq:
        left = eq["left"]
        bands = [left[k] for k in sorted(left, key=lambda k: int(k[4:]))]
        preamp = float(eq.get("input-gain", 0)) + float(eq.get("output-gain", 0))
        channel = "left"
    else:
        bands = eq["bands"]
        preamp = float(doc.get("preamp", 0)) if isinstance(doc, dict) else 0.0
        channel = ""
    filters = []
    for b in bands:
        kind = kinds.get(str(b["type"]).lower())
        if kind is None or b.get("mute", False):
            continue
        stages = int(str(b.get("slope", "x1"))[1:])  # "x2": the band twice in cascade
        filters += [(kind, float(b["frequency"]), float(b["gain"]), float(b["q"]))] * stages
    return {"filters": filters, "curve": None, "preamp": preamp, "channel": channel}


def generated_inputs(tables):
    """The two graphic curves this script writes itself, by file name."""
    sampled = sum(tables[b][t + 120] for b, t in enumerate(SAMPLED_GAINS))
    pairs = "; ".join("%.9f %.9f" % (f, g) for f, g in zip(GRID, sampled))
    inputs = {"board_sampled.txt":
              "# The board's own cascade at +4.5, -3.2 and +7.0 dB\nGraphicEQ: %s\n" % pairs}
    # 127 points from 20 Hz to 20 kHz: a gentle smile with a dip at 2.5 kHz.
    freqs = [20.0 * 1000.0 ** (i / 126.0) for i in range(127)]
    gains = [3.0 * math.cos(math.log10(f / 632.0) * 1.8) * -1.0 + 3.0
             - 5.0 * math.exp(-(math.log2(f / 2500.0) ** 2) * 2.0) for f in freqs]
    pairs = "; ".join("%.1f %.1f" % (f, g) for f, g in zip(freqs, gains))
    inputs["graphic_127.txt"] = "GraphicEQ: %s\n" % pairs
    # The headphone correction of headphone_correction.txt as a graphic
    # curve, its preamp inside it, on 127 points to 0.1 dB.
    correction = read_text(os.path.join(FILES, "headphone_correction.txt"))
    hz = np.array(freqs)
    gains = filters_db_at(correction["filters"], hz) + correction["preamp"]
    pairs = "; ".join("%.1f %.1f" % (f, round(g, 1) + 0.0) for f, g in zip(freqs, gains))
    inputs["headphone_graphic.txt"] = "GraphicEQ: %s\n" % pairs
    return inputs


TOKEN = re.compile(r"[-+]?(?:\d+\.\d*|\d+)(?:[eE][-+]?\d+)?|\S")


def same_text(ours, theirs):
    """Equal but for the last digits of the numbers (a libm may round apart)."""
    a, b = TOKEN.findall(ours), TOKEN.findall(theirs)
    if len(a) != len(b):
        return False
    for x, y in zip(a, b):
        if x == y:
            continue
        try:
            if abs(float(x) - float(y)) > 1e-9 * max(1.0, abs(float(y))):
                return False
        except ValueError:
            return False
    return True


def check_or_write(path, text, check):
    if not check:
        with open(path, "w", encoding="ascii") as out:
            out.write(text)
        return True
    with open(path, encoding="ascii") as committed:
        if same_text(text, committed.read()):
            return True
    print("differs from what this script computes:", path)
    return False


# --- the fit ---------------------------------------------------------------

def best_of_slice(args):
    """The least squared error with the first band at step i, every j, k."""
    target, tables, i = args
    rest = target - tables[0][i]
    diff = rest[None, None, :] - tables[1][:, None, :] - tables[2][None, :, :]
    sse = np.einsum("jkn,jkn->jk", diff, diff)
    j, k = np.unravel_index(np.argmin(sse), sse.shape)
    return sse[j, k], (i, j, k)


def centred(target, tables):
    """The objective without the level: (bands - target - m), m the mean of
    (bands - target), is the plain one with every mean taken out."""
    return target - target.mean(), [t - t.mean(axis=1)[:, None] for t in tables]


def exhaustive_fit(target, tables, pool):
    results = pool.map(best_of_slice, [(target, tables, i) for i in range(len(tables[0]))])
    sse, steps = min(results, key=lambda r: r[0])
    return [s - 120 for s in steps], sse


def expanded_fit(target, tables):
    """The same optimum in a fraction of the time, for --check: the squared
    error expanded into terms of one band and products of two, every point
    within a margin far above its rounding weighed again directly."""
    r = tables
    own = [(t * t).sum(1) - 2.0 * (t @ target) for t in r]
    g01, g02, g12 = 2.0 * r[0] @ r[1].T, 2.0 * r[0] @ r[2].T, 2.0 * r[1] @ r[2].T
    scale = target @ target + sum(float((t * t).sum(1).max()) for t in r)
    margin = 1e-7 + 1e-11 * scale
    near = []
    for i in range(len(r[0])):
        e = own[0][i] + own[1][:, None] + own[2][None, :] + g01[i][:, None] + g02[i][None, :] + g12
        low = e.min()
        for j, k in zip(*np.nonzero(e <= low + margin)):
            near.append((e[j, k], (i, j, k)))
    least = min(v for v, _ in near)
    direct = []
    for v, (i, j, k) in near:
        if v <= least + margin:
            d = target - r[0][i] - r[1][j] - r[2][k]
            direct.append((float(d @ d), (i, j, k)))
    sse, steps = min(direct)
    return [s - 120 for s in steps], sse


def errors(target, cascade, low, high):
    keep = (GRID >= low) & (GRID <= high)
    d = target[keep] - cascade[keep]
    return math.sqrt(np.mean(d * d)), float(np.max(np.abs(d)))


# --- output ----------------------------------------------------------------

def numbers(xs):
    return ", ".join(repr(float(x)) for x in xs)


def case_text(name, source, curve, tenths, tables, level):
    cascade = sum(tables[b][t + 120] for b, t in enumerate(tenths))
    m = float(np.mean(cascade - curve)) if level else 0.0
    mid = errors(curve + m, cascade, 100.0, 10000.0)
    full = errors(curve + m, cascade, 0.0, 1e9)
    kinds = {"PK": "ESourceKind::Peaking", "LS": "ESourceKind::LowShelf", "HS": "ESourceKind::HighShelf"}
    filters = ", ".join("{%s, %r, %r, %r}" % (kinds[k], f, g, q) for k, f, g, q in source["filters"])
    points = ", ".join("{%r, %r}" % p for p in (source["curve"] or []))
    objective = "EFitObjective::WithoutLevel" if level else "EFitObjective::WithLevel"
    return ("{\"%s\", %r, \"%s\",\n {%s},\n {%s},\n %s, {%d, %d, %d}, %r, {%r, %r}, {%r, %r},\n {%s}},"
            % (name, source["preamp"], source["channel"], filters, points, objective, *tenths,
               m, *mid, *full, numbers(curve)))


# Files fitted again with a most boost (tenths) below their own optimum: the
# optimum over the gains from -12.0 dB up to it, every one of them tried.
BOUNDED = [("board_q12.txt", 50), ("board_sampled.txt", 40), ("bands_array.json", 0)]


def bounded_text(tables, pool, check):
    lines = ["// Generated by fit_reference.py; do not edit.",
             "// {file, most boost in tenths, tenths per band}"]
    for name, most in BOUNDED:
        path = os.path.join(FILES, name)
        source = read_json(path) if name.endswith(".json") else read_text(path)
        curve = curve_db(source["curve"]) if source["curve"] else filters_db(source["filters"])
        allowed = [t[:most + 121] for t in tables]
        target, fitted = centred(curve, allowed) if source["curve"] else (curve, allowed)
        tenths, _ = expanded_fit(target, fitted) if check else exhaustive_fit(target, fitted, pool)
        print("%-28s most %+5.1f: %+5.1f %+5.1f %+5.1f" % (name, most / 10, *(t / 10 for t in tenths)))
        lines.append("{\"%s\", %d, {%d, %d, %d}}," % (name, most, *tenths))
    return "\n".join(lines) + "\n"


def main():
    check = sys.argv[1:] == ["--check"]
    out_path = sys.argv[1] if len(sys.argv) > 1 and not check else os.path.join(HERE, "fit_cases.inc")
    tables = [band_table(f) for f in BANDS]
    ok = True
    for name, text in generated_inputs(tables).items():
        ok &= check_or_write(os.path.join(FILES, name), text, check)
    lines = ["// Generated by fit_reference.py; do not edit.",
             "// {file, preamp dB, channel used, cookbook filters {kind, Hz, dB, Q},",
             "//  graphic points {Hz, dB}, the objective, tenths per band, m (the mean",
             "//  of bands - source, 0 with the level), {RMS, max} over 100 Hz to 10 kHz",
             "//  and over 20 Hz to 20 kHz against source + m, the source on the grid}"]
    with ProcessPoolExecutor(max_workers=int(os.environ.get("TONVALE_JOBS", "4"))) as pool:
        for name in sorted(os.listdir(FILES)):
            path = os.path.join(FILES, name)
            source = read_json(path) if name.endswith(".json") else read_text(path)
            curve = curve_db(source["curve"]) if source["curve"] else filters_db(source["filters"])
            # A graphic curve is fitted without its level.
            level = bool(source["curve"])
            target, fitted = centred(curve, tables) if level else (curve, tables)
            tenths, sse = expanded_fit(target, fitted) if check else exhaustive_fit(target, fitted, pool)
            print("%-28s %+5.1f %+5.1f %+5.1f  rms %.4f dB" % (
                name, tenths[0] / 10, tenths[1] / 10, tenths[2] / 10, math.sqrt(sse / 201)))
            lines.append(case_text(name, source, curve, tenths, tables, level))
        bounded = bounded_text(tables, pool, check)
    ok &= check_or_write(out_path, "\n".join(lines) + "\n", check)
    ok &= check_or_write(os.path.join(HERE, "fit_bounded_cases.inc"), bounded, check)
    print(("checked " if check else "wrote ") + out_path)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
