#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets: replies built from the sandbox register's own
script, lying length fields, key agreement units, profile files and small workbooks.
Run from anywhere: python3 tests/fuzz/seeds/makeseeds.py"""
import io
import os
import re
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, '..', 'corpus')
SCRIPT = os.path.join(HERE, '..', '..', '..', 'sandbox', 'register.script')


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def header(stada=b'00', kodi=0, fjoldi=0):
    return stada[:2].ljust(2) + b'%8d' % kodi + b'%8d' % fjoldi + b'%8d' % 0


def record(body):
    return b'%03d' % len(body) + body


END = b'004&&&&'


def replies_from_script():
    """Each request of the sandbox script with its records, as the server sends them."""
    out = []
    current = None
    for line in open(SCRIPT, encoding='utf-8'):
        line = line.rstrip('\n')
        if line.startswith('request '):
            current = [line.split()[1], [], False]
            out.append(current)
        elif current and line.startswith('record '):
            current[1].append(re.sub(r'\{[^}]*\}', '5001', line[7:]).encode('cp1252'))
        elif current and line.strip() == 'end':
            current[2] = True
    return out


def svar(flags, stream, splits=(), size=64):
    return bytes([flags, size, len(splits)] + [max(0, s - 1) for s in splits]) + stream


def reply_seeds():
    seeds = {}
    for nr, records, end in replies_from_script():
        stream = header() + b''.join(record(r) for r in records) + (END if end else b'')
        seeds['sandbox-%s-%d' % (nr, len(seeds))] = stream
    seeds['not-found'] = header(b'00', 100)
    seeds['error-code'] = header(b'-1', -201)
    seeds['empty-record'] = header() + b'000' + END
    seeds['end-only'] = header() + END
    seeds['long-record'] = header() + record(b'x' * 300) + END
    seeds['longest-record'] = header() + record(b'y' * 999) + END
    # Length fields that lie.
    seeds['lie-999-short'] = header() + b'999abc'
    seeds['lie-past-end'] = header() + b'050' + b'z' * 10
    seeds['lie-letters'] = header() + b'0x1abc'
    seeds['lie-sign'] = header() + b'-01ab'
    seeds['lie-blanks'] = header() + b' 12abcdefghijkl'
    seeds['short-header'] = b'00      '
    seeds['nothing'] = b''
    for name, stream in list(seeds.items()):
        for target in ('fuzz_svar', 'fuzz_svar_dulkodad'):
            put(target, name, svar(0, stream))
            put(target, name + '-open', svar(1, stream))
            put(target, name + '-sized', svar(2, stream, size=4))
            put(target, name + '-split', svar(2, stream, splits=(1, 2, 25, 3, 4, 1, 7), size=200))


def lykill(flags, unit2=b'', unit4=b'TENGT', hello=b'105', size=10):
    return bytes([flags, size, len(unit2)]) + unit2 + bytes([len(unit4)]) + unit4 + hello


P = 2116459580029133524053798730682822250226549325171274394857249061367177711051284792548031067461787


def agreement_seeds():
    s = {
        'valid': lykill(0),
        'valid-long-hello': lykill(0, hello=b'1234567890abcdefghij'),
        'valid-short-hello': lykill(0, hello=b'1'),
        'valid-no-hello': lykill(0, hello=b''),
        'valid-tiny-buffer': lykill(0, size=1),
        'valid-no-buffer': lykill(0, size=0),
        'wrong-word': lykill(0, unit4=b'TENGX'),
        'word-then-zero': lykill(0, unit4=b'TENGT\x00junk'),
        'raw-word': lykill(2),
        'short-word': lykill(0, unit4=b'TE'),
        'no-word': lykill(0, unit4=b''),
        'non-digit': lykill(1, b'12345x789'),
        'one': lykill(1, b'001'),
        'p-minus-1': lykill(1, str(P - 1).encode()),
        'p': lykill(1, str(P).encode()),
        'too-long': lykill(1, b'9' * 200),
        'leading-zeros': lykill(1, b'000000000' + str(P - 1).encode()),
        'zero-inside': lykill(1, b'12\x0034'),
        'short-value': lykill(1, b'7'),
        'empty-value': lykill(1, b''),
    }
    for name, data in s.items():
        put('fuzz_lykill', name, data)


def stortala(k, *texts):
    out = struct.pack('>H', k)
    for t in texts:
        out += bytes([len(t)]) + t
    return out


def number_seeds():
    two639 = str(2 ** 639).encode()
    s = {
        'small': stortala(3, b'7', b'7', b'13', b'5'),
        'quotient-zero': stortala(1, b'6', b'7', b'1', b'0'),
        'billion': stortala(0, b'1000000000', b'1000000000', b'1000000007', b'3'),
        'top-bit': stortala(1, two639, b'1', b'2', b'1'),
        'wrap': stortala(640, b'0', b'1', b'0', b'0'),
        'largest': stortala(639, str(2 ** 640 - 1).encode(), b'3', b'97', b'65537'),
        'group': stortala(32, str(P - 1).encode(), str(P).encode(), str(P).encode(), str(P - 2).encode()),
        'past-640-bits': stortala(5, b'9' * 200, b'8' * 199, b'', b''),
        'empty': stortala(0, b'', b'', b'', b''),
    }
    for name, data in s.items():
        put('fuzz_stortala', name, data)


def profile(section, key, value, other_section, other_key, text):
    out = b''
    for t in (section, key, value, other_section, other_key):
        out += bytes([len(t)]) + t
    return out + text


KORVALL = (b'[Almennt]\r\nTimeOut=1500\r\n\r\n[Socket Korvall]\r\nServer=127.0.0.1\r\n'
           b'PortServer=5000\r\nVQtalvorn=5001\r\n; athugasemd\r\n')
VARDEL = (b'[Vardel]\nSlod=/heima/skjol\nPuls=5\n[Prentun]\nPrentari="Laser 2"\n'
          b'\xde\xe6tt=\xf0\xf6\n[Socket Korvall]\n  vqtalvorn = 5002  \n')


def profile_seeds():
    s = {
        'port': profile(b'Socket Korvall', b'VQtalvorn', b'5001', b'Almennt', b'TimeOut', KORVALL),
        'new-key': profile(b'Almennt', b'Puls', b'3', b'Socket Korvall', b'Server', KORVALL),
        'new-section': profile(b'Nytt', b'Lykill', b'gildi', b'Almennt', b'TimeOut', KORVALL),
        'empty-file': profile(b'Socket Korvall', b'VQtalvorn', b'5001', b'x', b'y', b''),
        'quoted': profile(b'Prentun', b'Prentari', b'"Laser 3"', b'Vardel', b'Slod', VARDEL),
        'blanks': profile(b'Vardel', b'Slod', b'  vid enda  ', b'Prentun', b'Prentari', VARDEL),
        'letters': profile(b'Vardel', b'\xfe\xc6TT', b'x', b'Socket Korvall', b'VQTALVORN', VARDEL),
        'no-bracket': profile(b'A', b'k', b'v', b'A', b'j', b'[A\nj=1\n[B]\nk=2'),
        'comment-key': profile(b'A', b';k', b'v', b'A', b'j', b'[A]\nj=1\n'),
        'bracket-key': profile(b'A', b'[k', b'v', b'A', b'j', b'[A]\nj=1\n'),
        'blank-section': profile(b' A ', b'k', b'v', b'A', b'k', b'[A]\nk=1\n'),
        'twice': profile(b'a', b'k', b'v', b'A', b'k', b'[A]\nj=1\n[a]\nk=2\n'),
    }
    for name, data in s.items():
        put('fuzz_profilefile', name, data)


NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'


def workbook_parts(sheet_xml, shared=None, styles=None, name='Hæðir'):
    parts = [
        ('[Content_Types].xml', '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'),
        ('_rels/.rels', '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % R),
        ('xl/workbook.xml', '<?xml version="1.0"?><workbook xmlns="%s" xmlns:r="%s"><workbookPr date1904="0"/><sheets>'
         '<sheet name="%s" sheetId="1" r:id="rId1"/></sheets></workbook>' % (NS, R, name)),
        ('xl/_rels/workbook.xml.rels', '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
         '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>'
         '<Relationship Id="rId3" Type="%s/styles" Target="styles.xml"/></Relationships>' % (R, R, R)),
        ('xl/worksheets/sheet1.xml', '<?xml version="1.0"?><worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (NS, sheet_xml)),
        ('xl/sharedStrings.xml', '<?xml version="1.0"?><sst xmlns="%s">%s</sst>' % (NS, ''.join(
            '<si><t>%s</t></si>' % t for t in (shared or ['0101', 'B1', 'Íbúð'])))),
        ('xl/styles.xml', '<?xml version="1.0"?><styleSheet xmlns="%s">%s</styleSheet>' % (NS, styles or
         '<numFmts><numFmt numFmtId="164" formatCode="#,##0.00;[Red](#,##0.00)"/><numFmt numFmtId="165" formatCode="d.m.yyyy h:mm"/></numFmts>'
         '<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="10"/></cellXfs>')),
    ]
    return parts


ROWS = ('<row r="7"><c r="A7" t="s"><v>0</v></c><c r="B7" t="s"><v>1</v></c><c r="C7" s="1"><v>1234.5</v></c></row>'
        '<row r="8"><c r="A8" t="inlineStr"><is><r><t>a</t></r><rPh><t>x</t></rPh><r><t>b</t></r></is></c>'
        '<c r="B8" s="2"><v>45000.75</v></c><c r="C8" s="3"><v>-0.25</v></c><c r="D8" t="b"><v>1</v></c></row>'
        '<row r="9"><c r="A9" t="d"><v>2024-02-29T12:00:00</v></c><c r="B9" t="str"><v>a\tb\r\nc</v></c>'
        '<c r="C9" t="e"><v>#DIV/0!</v></c><c><f>A1</f><v>3</v></c></row>')


def vinnubok_bytes(parts, raw):
    if raw:
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as z:
            for name, text in parts:
                z.writestr(name, text.encode('utf-8'))
        return bytes([1, 12]) + buf.getvalue()
    out = bytes([0, 12])
    for name, text in parts:
        n = name.encode('utf-8')
        t = text.encode('utf-8')
        out += bytes([len(n)]) + n + struct.pack('>H', len(t)) + t
    return out


def workbook_seeds():
    s = {
        'rows': workbook_parts(ROWS),
        'dates': workbook_parts('<row><c s="2"><v>1e300</v></c><c s="2"><v>-1e300</v></c><c s="2"><v>nan</v></c>'
                                '<c s="2"><v>2958466</v></c><c s="2"><v>-700000</v></c></row>'),
        'big-refs': workbook_parts('<row r="2147483647"><c r="A2147483647"><v>1</v></c></row><row><c r="ZZZZZZZZZZ7"><v>2</v></c>'
                                   '<c><v>3</v></c></row><row r="7"><c r="\u00de7"><v>4</v></c></row>'),
        'formats': workbook_parts('<row r="7"><c s="1"><v>1</v></c><c s="2"><v>2</v></c><c s="3"><v>3</v></c></row>',
                                  styles='<numFmts><numFmt numFmtId="164" formatCode="0.' + '0' * 400 + '"/>'
                                         '<numFmt numFmtId="165" formatCode="[h]:mm:ss;@;&quot;x"/>'
                                         '<numFmt numFmtId="166" formatCode="##0.0E+0,,"/></numFmts>'
                                         '<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs>'),
        'broken-xml': workbook_parts('<row r="7"><c r="A7" t="s"><v>0</v></c'),
        'shared-out-of-range': workbook_parts('<row r="7"><c t="s"><v>99</v></c><c t="s"><v>-1</v></c></row>'),
    }
    for name, parts in s.items():
        put('fuzz_vinnubok', name, vinnubok_bytes(parts, False))
        put('fuzz_vinnubok', name + '-zip', vinnubok_bytes(parts, True))
    put('fuzz_vinnubok', 'not-a-zip', bytes([1, 3]) + b'PK\x03\x04 not really')
    put('fuzz_vinnubok', 'no-parts', bytes([0, 3]))


if __name__ == '__main__':
    reply_seeds()
    agreement_seeds()
    number_seeds()
    profile_seeds()
    workbook_seeds()
