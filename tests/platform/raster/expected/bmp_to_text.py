#!/usr/bin/env python3
"""Turns a 24-bit BMP written by the reference renderer into the text image form of the expectations:
"W H", one line "c RRGGBB" per colour, then the rows.   bmp_to_text.py IN.bmp OUT.txt"""
import struct
import sys

def load(path):
    data = open(path, 'rb').read()
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    stride = (width * 3 + 3) // 4 * 4
    top_down = height < 0
    height = abs(height)
    rows = []
    for y in range(height):
        stored = y if top_down else height - 1 - y
        raw = data[offset + stored * stride: offset + stored * stride + width * 3]
        rows.append([(raw[3 * x + 2] << 16) | (raw[3 * x + 1] << 8) | raw[3 * x] for x in range(width)])
    return width, height, rows

def main():
    width, height, rows = load(sys.argv[1])
    symbols = ".#o+*x=@%&abcdefghijklmnpqrstuvwyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$()[]{}<>?"
    names = {}
    header = [f"{width} {height}"]
    body = []
    for row in rows:
        line = []
        for v in row:
            if v not in names:
                names[v] = '.' if v == 0xFFFFFF else symbols[min(len(names) + 1, len(symbols) - 1)]
                header.append(f"{names[v]} {v:06X}")
            line.append(names[v])
        body.append(''.join(line))
    open(sys.argv[2], 'w').write('\n'.join(header + body) + '\n')

main()
