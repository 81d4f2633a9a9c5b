#!/usr/bin/python3
"""Independent DBF readers and writers for the table engine's tests (Debian's dbfread and dbf).

  dbf_interop.py read TABLE.dbf    prints the table as JSON, read with dbfread; SMT memo texts
                                   are decoded here from the binary reference (dbfread knows
                                   only ASCII block numbers)
  dbf_interop.py write TABLE.dbf   writes a dBase III table with python-dbf (no memos)

Exit status 3 when a module is missing, so that the test can skip.
"""
import datetime
import json
import os
import struct
import sys

try:
    import dbf
    import dbfread
    from dbfread.field_parser import FieldParser
except ImportError as e:  # pragma: no cover
    print(e, file=sys.stderr)
    sys.exit(3)


class RawMemoParser(FieldParser):
    def parseM(self, field, data):
        return data.hex()


def smt_text(smt_path, ref_hex):
    ref = bytes.fromhex(ref_hex)
    if ref[:2] == b"  ":
        return ""
    kind, length, block = struct.unpack("<HII", ref)
    if block == 0 or length == 0:
        return ""
    with open(smt_path, "rb") as f:
        block_size = struct.unpack("<I", f.read(8)[4:8])[0]
        f.seek(block * block_size)
        return f.read(length).decode("cp1252")


def read(path):
    table = dbfread.DBF(path, encoding="cp1252", parserclass=RawMemoParser,
                        ignore_missing_memofile=True)
    smt = os.path.splitext(path)[0] + ".smt"
    fields = [{"name": f.name, "type": f.type, "length": f.length,
               "decimals": f.decimal_count} for f in table.fields]

    def convert(record, deleted):
        values = {}
        for f in table.fields:
            v = record[f.name]
            if f.type == "M":
                v = smt_text(smt, v)
            elif isinstance(v, datetime.date):
                v = v.strftime("%Y%m%d")
            values[f.name] = v
        return {"deleted": deleted, "values": values}

    # dbfread lists active and deleted records apart; the order by record number comes from
    # walking the file once with both.
    records = [convert(r, False) for r in table]
    deleted = [convert(r, True) for r in table.deleted]
    print(json.dumps({"version": table.header.dbversion, "fields": fields,
                      "records": records, "deleted": deleted}))


def write(path):
    table = dbf.Table(path, "NAME C(20); BETRAG N(8,2); ANZAHL N(5,0); GEBOREN D; AKTIV L",
                      dbf_type="db3", codepage="cp1252")
    table.open(dbf.READ_WRITE)
    table.append(("Müller", 12.5, 3, datetime.date(1980, 5, 17), True))
    table.append(("Öztürk & Söhne", -3.25, -7, None, False))
    table.append(("gelöscht", 1, 0, datetime.date(2000, 1, 1), True))
    table.append(("Straße", 99999.99, 99999, datetime.date(2024, 2, 29), None))
    dbf.delete(table[2])
    table.close()


if __name__ == "__main__":
    {"read": read, "write": write}[sys.argv[1]](sys.argv[2])
