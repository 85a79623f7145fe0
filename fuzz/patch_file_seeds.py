# Writes the seed corpora of the two sound-file harnesses: patch, bank and
# library files of ours (PatchFileFuzzer.cpp) and Standard MIDI Files of a
# patch, a bank and a recorded dump (PatchMidiFileFuzzer.cpp):
#   python3 fuzz/patch_file_seeds.py fuzz/corpus
import os, struct, sys

out = sys.argv[1]
CCS = [16, 18, 30, 20, 36, 37, 35, 34, 12, 19, 31, 13, 39, 38, 14, 15,
       17, 26, 29, 22, 25, 32, 27, 28, 23, 24, 40, 41, 5, 33, 86, 42]


def values(seed):
    return [(seed * 7 + i * 5) & 0x7F for i in range(32)]


def patch_xml(tag, name, seed, skip=()):
    attrs = ' '.join('cc:%d="%d"' % (cc, v) for cc, v in zip(CCS, values(seed)) if cc not in skip)
    return '<%s name="%s" %s/>' % (tag, name, attrs)


def bank_xml(tag, name, count=16, seed=0, skip=()):
    return '<%s name="%s">%s</%s>' % (tag, name, ''.join(
        patch_xml('patch_%d' % p, 'SOUND %d' % p, seed + p, skip) for p in range(count)), tag)


decl = '<?xml version="1.0" encoding="UTF-8"?>\n'
xml = {
    'patch': decl + patch_xml('patch', 'FAT SAW BASS', 1),
    'patch-no-cc86': patch_xml('patch', 'FACTORY STYLE', 2, skip=(86,)),
    'patch-numbered-tag': patch_xml('patch_7', 'FROM A LIBRARY', 3),
    'patch-value-200': patch_xml('patch', 'TOO LOUD', 4).replace('cc:34="', 'cc:34="2'),
    'patch-name-latin1': patch_xml('patch', 'B\u00c4SS', 5),
    'bank': decl + bank_xml('bank', 'PADS + KEYS'),
    'bank-15': bank_xml('bank', 'SHORT', 15),
    'bank-cut': (decl + bank_xml('bank', 'CUT'))[:900],
    'library': decl + '<localPatches>%s</localPatches>' % ''.join(
        # Two values a patch (the others read as 0), so the fuzzer's inputs stay small.
        bank_xml('bank_%d' % b, 'BANK %d' % b, 17 if b == 2 else 16, b, CCS[2:]) for b in range(32)),
    'doctype': '<!DOCTYPE patch [<!ENTITY a "aaaaaaaa">]><patch name="&a;"/>',
    # Names far over the bound, which the reader cuts.
    'patch-long-name': patch_xml('patch', 'LONG NAME ' * 300, 6),
    'bank-long-name': bank_xml('bank', 'LONG BANK ' * 300),
}


def vlq(n):
    b = [n & 0x7F]
    n >>= 7
    while n:
        b.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(b)


def smf(events, division=500):
    """events: (tick, bytes) in order; meta and SysEx given as whole events."""
    track, last = b'', 0
    for tick, data in events:
        track += vlq(tick - last) + data
        last = tick
    track += vlq(0) + b'\xff\x2f\x00'
    return b'MThd' + struct.pack('>IHHH', 6, 0, 1, division) + b'MTrk' + struct.pack('>I', len(track)) + track


def sysex(body):
    return b'\xf0' + vlq(len(body) + 1) + bytes(body) + b'\xf7'


def meta_name(text):
    return b'\xff\x03' + vlq(len(text)) + text.encode('latin-1')


HEADER = [0x00, 0x2B, 0x45, 0x64]
TEMPO = b'\xff\x51\x03\x07\xa1\x20'


def patch_events(start, seed):
    return [(start + i, bytes([0xB0, cc, v])) for i, (cc, v) in enumerate(zip(CCS, values(seed)))]


def write_name(slot, name):
    raw = [ord(c) for c in name[:16]] + [0] * (16 - len(name[:16]))
    return sysex(HEADER + [0x08, 0x01, slot] + raw)


midi = {}
midi['patch'] = smf([(0, meta_name('FAT SAW BASS')), (0, TEMPO)] + patch_events(0, 1) +
                    [(32, sysex(HEADER + [0x06, 0x06, 0x20]))])
bank = [(0, meta_name('PADS + KEYS')), (0, TEMPO)]
for s in range(16):
    bank += patch_events(s * 3000, s) + [(s * 3000 + 32, write_name(s, 'SOUND %d' % s))]
bank += [(48000, sysex(HEADER + [0x06, 0x08, 0x64]))]
midi['bank'] = smf(bank)
dump = []
for s in range(16):
    dump += [(s * 20, sysex(HEADER + [0x02, s] + values(s))),
             (s * 20 + 10, sysex(HEADER + [0x03, s] + [ord(c) for c in 'SIM PATCH %d' % (s + 1)]))]
midi['recorded-dump'] = smf(dump, 96)
midi['patch-missing-ccs'] = smf(patch_events(0, 1)[:20])
midi['notes-only'] = smf([(0, b'\x90\x3c\x64'), (100, b'\x80\x3c\x00')])
midi['dump-cut-short'] = smf([(0, sysex(HEADER + [0x02, 0, 1, 2, 3]))])
midi['bank-cut'] = midi['bank'][:700]
# Hostile shapes: names far over the bound in each place a name can be, System
# Exclusive lengths that disagree with the F7 both ways, running status after a
# System Exclusive message, a header chunk longer than 6 bytes, a chunk of
# another kind between the header and the track.
midi['patch-long-track-name'] = smf([(0, meta_name('LONG NAME ' * 300))] + patch_events(0, 2))
long_bank = []
for s in range(16):
    name = 'LONG WRITE ' * 300 if s == 0 else 'SOUND %d' % s
    long_bank += patch_events(s * 40, s) + [(s * 40 + 32, sysex(HEADER + [0x08, 0x01, s] + [ord(c) for c in name]))]
midi['bank-long-write-name'] = smf(long_bank)
long_dump = []
for s in range(16):
    name = 'LONG DUMP ' * 300 if s == 3 else 'SIM PATCH %d' % (s + 1)
    long_dump += [(s * 20, sysex(HEADER + [0x02, s] + values(s))),
                  (s * 20 + 10, sysex(HEADER + [0x03, s] + [ord(c) for c in name]))]
midi['dump-long-name'] = smf(long_dump, 96)
patch_then = patch_events(0, 3)
midi['sysex-length-past-f7'] = smf(patch_then + [(40, b'\xf0\x06\x7d\x01\xf7\xb0\x22\x7f\xf7')])
midi['sysex-f7-past-length'] = smf(patch_then + [(40, b'\xf0\x02\x7d\x01\x22\x7f\xf7')])
midi['running-status-after-sysex'] = smf(patch_then + [(40, b'\xf0\x02\x7d\xf7'), (41, b'\x22\x7f')])
header10 = midi['patch']
midi['long-header-chunk'] = header10[:4] + struct.pack('>I', 10) + header10[8:14] + b'\0\0\0\0' + header10[14:]
midi['other-chunk-before-track'] = header10[:14] + b'XTRA' + struct.pack('>I', 3) + b'abc' + header10[14:]

for name, folder, files in (('patch_file', 'patch_file', xml), ('patch_midi_file', 'patch_midi_file', midi)):
    os.makedirs(os.path.join(out, folder), exist_ok=True)
    for seed, content in files.items():
        data = content.encode('utf-8') if isinstance(content, str) else content
        with open(os.path.join(out, folder, seed), 'wb') as f:
            f.write(data)
# Standard MIDI Files also reach the XML harness, which tells the two apart.
with open(os.path.join(out, 'patch_file', 'midi-bank'), 'wb') as f:
    f.write(midi['bank'])
