#!/usr/bin/env python3
"""Writes the fuzz target's seed inputs into corpus/: a codec frame with two
register writes, the seven-word program, one band with its load word, and
mute on then off. Built from the frame formats, not from the program."""

from pathlib import Path


def device_frame(payload: bytes) -> bytes:
    body = payload.replace(b"\x1b", b"\x1b\x1b")
    return b"\x1b\x00" + body + b"\x1b\x01"


def write_message(address: int, words: list[int]) -> bytes:
    head = bytes([0xF1, 0x00, address >> 8, address & 0xFF])
    return head + b"".join(w.to_bytes(4, "little", signed=w < 0) for w in words)


def register_write_pins(codec: int, word: int) -> list[int]:
    select = 0x08 if codec == 0 else 0x04
    pins, data = [select, select], 0
    for bit in range(15, -1, -1):
        pins.append(select | data)
        data = ((word >> bit) & 1) << 1
        pins += [select | data, select | data | 1]
    return pins + [select | data | 1, 0x0C | data | 1, 0x0C | data | 1]


def codec_frame(pins: list[int]) -> bytes:
    return b"\x1b" + bytes(0x80 | p for p in pins) + b"\x04"


SEEDS = {
    "codec_writes": codec_frame(register_write_pins(0, 0x0E46) + register_write_pins(1, 0x0E06)),
    "program": device_frame(write_message(0x0000, [0x10000000, 0x10F00808, 0x10F01010,
                                                   0x10114000, 0x10F14808, 0x10F15010,
                                                   0x01000000])),
    "band": device_frame(write_message(0x2000, [17006490, -33068192, 16087216, 33068192,
                                                -16316489]))
    + device_frame(write_message(0x2020, [0x0508])),
    "mute": device_frame(bytes([0xF1, 0x02, 0x00, 0x01]))
    + device_frame(bytes([0xF1, 0x02, 0x00, 0x00])),
}

if __name__ == "__main__":
    corpus = Path(__file__).parent / "corpus"
    corpus.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (corpus / name).write_bytes(data)
