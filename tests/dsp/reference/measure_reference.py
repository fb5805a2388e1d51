#!/usr/bin/env python3
"""Independent reference for the measurement of the board.

Makes one recording as a board would have played it: its own exponential
sweep (20 Hz to 20 kHz, 3 s, -12 dBFS, faded in over 50 ms and out over
5 ms, a second of silence before and after), filtered by the exact transfer
function of the three bands' integer records (peaking_reference.design) for
FIXTURE_TENTHS, 0.37 s late, saved as a 24-bit WAV with Python's own wave
module. Then analyses that file with NumPy in double precision: the inverse
filter (the sweep reversed, falling by exp(-t/L)), the deconvolution, the
impulse response's peak, the window (a half-Hann rise over 0.1 s before the
peak, flat for 0.4 s after it, a half-Hann fall over the next 0.4 s), the
spectrum divided by the sweep's own through the same steps, and each grid
point's mean power over 1/40 octave (the two nearest bins interpolated
where fewer than two lie within). Writes the grid's dB, the sweep's start
and the error against the records' own response as a C++ include.

Usage: measure_reference.py [output.inc]   (default: measure_cases.inc
beside this script); measure_reference.py --check compares with the
committed include instead; measure_reference.py --fixture FILE.wav writes
the recording alone. Needs NumPy (Debian: python3-numpy).
"""

import os
import sys
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from fit_reference import BANDS, GRID, check_or_write, record_db  # noqa: E402
from peaking_reference import Q141, design, sweep_gain  # noqa: E402

FS = 48000
SECONDS = 3.0
F1, F2 = 20.0, 20000.0
LEVEL = 10.0 ** (-12.0 / 20.0)
SILENCE = 1.0
DELAY = 0.37
FIXTURE_TENTHS = (60, -45, 30)
BEFORE, AFTER = 0.1, 0.8
WIDTH_OCTAVES = 1.0 / 40.0
VERDICT_LOW, VERDICT_HIGH = 50.0, 16000.0


def half_hann(fraction):
    return 0.5 - 0.5 * np.cos(np.pi * fraction)


def sweep(rate):
    n = int(round(SECONDS * rate))
    t = np.arange(n) / rate
    rate_l = SECONDS / np.log(F2 / F1)
    x = LEVEL * np.sin(2.0 * np.pi * F1 * rate_l * np.expm1(t / rate_l))
    fade_in, fade_out = 0.05 * rate, 0.005 * rate
    idx = np.arange(n, dtype=float)
    x = np.where(idx < fade_in, x * half_hann(idx / fade_in), x)
    back = (n - 1) - idx
    x = np.where(back < fade_out, x * half_hann(back / fade_out), x)
    return x


def records(tenths):
    return [design(f, Q141, sweep_gain(-t))[0] for f, t in zip(BANDS, tenths)]


def cascade_response(recs, hz):
    """The cascade's complex response from the integers, at hz."""
    z = np.exp(-2j * np.pi * hz / FS)
    h = np.ones_like(z)
    for b0, b1, b2, a1, a2 in recs:
        h = h * (b0 + b1 * z + b2 * z * z) / (2.0 ** 24 - a1 * z - a2 * z * z)
    return h


def fixture_samples():
    silence = np.zeros(int(round(SILENCE * FS)))
    signal = np.concatenate([silence, sweep(FS), silence])
    n = 1 << int(np.ceil(np.log2(len(signal) * 2)))
    spectrum = np.fft.rfft(signal, n) * cascade_response(records(FIXTURE_TENTHS),
                                                          np.fft.rfftfreq(n, 1.0 / FS))
    played = np.fft.irfft(spectrum, n)[:len(signal)]
    return np.concatenate([np.zeros(int(round(DELAY * FS))), played])


def write_wav24(path, samples):
    ints = np.clip(np.round(samples * 2 ** 23), -2 ** 23, 2 ** 23 - 1).astype("<i4")
    raw = ints.view(np.uint8).reshape(-1, 4)[:, :3].tobytes()
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(3)
        out.setframerate(FS)
        out.writeframes(raw)


def read_wav24(path):
    with wave.open(path, "rb") as src:
        raw = np.frombuffer(src.readframes(src.getnframes()), dtype=np.uint8).reshape(-1, 3)
    ints = (raw[:, 0].astype(np.int32) | (raw[:, 1].astype(np.int32) << 8)
            | (raw[:, 2].astype(np.int32) << 16))
    ints = np.where(ints >= 2 ** 23, ints - 2 ** 24, ints)
    return ints / float(2 ** 23)


def inverse_filter(rate):
    x = sweep(rate)[::-1]
    rate_l = SECONDS / np.log(F2 / F1)
    return x * np.exp(-np.arange(len(x)) / rate / rate_l)


def deconvolve(recording, inverse):
    n = len(recording) + len(inverse) - 1
    size = 1 << int(np.ceil(np.log2(n)))
    return np.fft.irfft(np.fft.rfft(recording, size) * np.fft.rfft(inverse, size), size)[:n]


def windowed_spectrum(response, peak, rate, size):
    before, after = int(round(BEFORE * rate)), int(round(AFTER * rate))
    flat = after // 2
    i = np.arange(before + after)
    w = np.ones(len(i))
    w[:before] = half_hann(i[:before] / before)
    tail = i >= before + flat
    w[tail] = half_hann((before + after - i[tail]) / (after - flat))
    return np.fft.rfft(response[peak - before: peak + after] * w, size)


def point_db(power, bin_hz, hz):
    half = 2.0 ** (WIDTH_OCTAVES / 2.0)
    last_bin = len(power) - 1
    out = []
    for f in hz:
        low = max(f / half, F1) / bin_hz
        high = min(f * half, F2) / bin_hz
        first, last = int(np.ceil(min(low, last_bin))), int(np.floor(min(high, last_bin)))
        if last >= first + 1:
            mean = power[first:last + 1].mean()
        else:
            at = min(f / bin_hz, last_bin - 1.0)
            below = int(at)
            part = at - below
            mean = power[below] * (1 - part) + power[below + 1] * part
        out.append(10.0 * np.log10(mean))
    return np.array(out)


def analyse(recording):
    inverse = inverse_filter(FS)
    before, after = int(round(BEFORE * FS)), int(round(AFTER * FS))
    size = 1 << int(np.ceil(np.log2(max(FS, 4 * (before + after)))))
    self_response = deconvolve(sweep(FS), inverse)
    own = windowed_spectrum(self_response, int(np.argmax(np.abs(self_response))), FS, size)
    response = deconvolve(recording, inverse)
    peak = int(np.argmax(np.abs(response)))
    start = (peak - (len(inverse) - 1)) / FS
    power = np.abs(windowed_spectrum(response, peak, FS, size) / own) ** 2
    return start, point_db(power, FS / size, GRID)


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--fixture":
        write_wav24(args[1], fixture_samples())
        return 0
    check = args == ["--check"]
    out_path = args[0] if args and not check else os.path.join(HERE, "measure_cases.inc")
    scratch = os.path.join(os.environ.get("TMPDIR", "/tmp"), "measure-reference-%d.wav" % os.getpid())
    try:
        write_wav24(scratch, fixture_samples())
        start, grid_db = analyse(read_wav24(scratch))
    finally:
        os.unlink(scratch)
    predicted = 20.0 * np.log10(np.abs(cascade_response(records(FIXTURE_TENTHS), GRID)))
    inside = (GRID >= VERDICT_LOW) & (GRID <= VERDICT_HIGH)
    error = (grid_db - predicted)[inside]
    rms, largest = float(np.sqrt(np.mean(error ** 2))), float(np.max(np.abs(error)))
    print("sweep from %.6f s, RMS %.5f dB, largest %.5f dB" % (start, rms, largest))
    lines = ["// Generated by measure_reference.py; do not edit.",
             "// The fixture's gains in tenths, its sweep's start in seconds, the RMS and the",
             "// largest error from 50 Hz to 16 kHz in dB, then its dB on the fit's grid.",
             "inline constexpr std::array<int, 3> MeasureFixtureTenths{%d, %d, %d};" % FIXTURE_TENTHS,
             "inline constexpr double MeasureFixtureSeconds = %r;" % SECONDS,
             "inline constexpr double MeasureFixtureStart = %r;" % start,
             "inline constexpr double MeasureFixtureRms = %r;" % rms,
             "inline constexpr double MeasureFixtureLargest = %r;" % largest,
             "inline constexpr std::array<double, 201> MeasureFixtureGridDb{"]
    lines += ["    %r," % float(v) for v in grid_db]
    lines.append("};")
    ok = check_or_write(out_path, "\n".join(lines) + "\n", check)
    print(("checked " if check else "wrote ") + out_path)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
