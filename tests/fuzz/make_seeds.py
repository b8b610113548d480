#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets whose input is more than a plain file: the typed
values of the statement and Config.ini targets, pictures behind their name byte, .xlsx workbooks
re-packed without compression (so that mutations reach the XML), and small SQLite backups.

Usage: make_seeds.py CORPUS_FOLDER [XLSX_FILE...]
The real files (the sample workbooks, the report templates) are copied in as they are.
"""
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zipfile

corpus = sys.argv[1]


def write(target, name, data):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def text(value):
    """A text as the targets read it: a length byte, then UTF-16LE code units."""
    units = value.encode("utf-16-le")
    assert len(units) // 2 < 256
    return bytes([len(units) // 2]) + units


# Config.ini: section, key, value, then the file.
CONFIG = "[DBconn]\ndriver=sqlite\nDatabase=vaVEVezi\nuser=sa\n"
ini_cases = {
    "shipped": ("DBconn", "Database", "register", CONFIG.encode()),
    "crlf-new-section": ("SysInfo", "backupPath", "D:\\备份", CONFIG.replace("\n", "\r\n").encode()),
    "gbk": ("DBconn", "server", "服务器:1433",
            "; 设备管理\r\n[DBconn]\r\ndriver=sqlserver\r\nserver=主机\r\n".encode("gb18030")),
    "bom-no-final-newline": ("dbconn", " USER ", "  admin  ",
                             b"\xef\xbb\xbf[DBconn]\ndriver=postgres\nuser = sa"),
    "empty-file": ("DBconn", "password", "abc=def;[x]", b""),
}
for name, (section, key, value, content) in ini_cases.items():
    write("fuzz_inifile", name, text(section) + text(key) + text(value) + content)

# Statements: a flag byte (odd: the advanced search, even: the list filter), then the values.
SEARCH_TEXTS = ["SB-0001", "数控车床", "O'Brien", "100%_off", "  打印机  ", "a\\b", ":name",
                "x' or '1'='1", "--", "\0", "[F_code]", "\"quoted\"", "/*"]
search = bytes([1]) + b"".join(text(t) for t in SEARCH_TEXTS) + bytes([1, 1, 1, 1, 120, 1, 140])
write("fuzz_statements", "search", search)
write("fuzz_statements", "search-typical", bytes([1]) + text("SB") + text("车床") + bytes(11))
for i, (field, value, path) in enumerate([(1, "HP'", "\\生产设备\\"), (0, "  SB-0%  ", ""),
                                          (8, "it's", "\\O'Neil\\")]):
    write("fuzz_statements", f"list-{i}",
          bytes([0, field, i % 2, 1 + i % 3, 0]) + text(value) + text(path) + text(path)
          + text("在'用"))


# Pictures: a name byte (0 photo.jpg, 1 scan.bmp), then the file.
def magick(*args):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "out")
        subprocess.run(["convert", *args[:-1], args[-1].replace("OUT", out)], check=True)
        with open(out, "rb") as f:
            return f.read()


def with_exif_orientation(jpeg, orientation):
    """The JPEG with an EXIF block saying how the camera was held, as phones write it."""
    ifd = struct.pack("<H", 1) + struct.pack("<HHII", 0x0112, 3, 1, orientation) + b"\0\0\0\0"
    tiff = b"II*\0" + struct.pack("<I", 8) + ifd
    app1 = b"Exif\0\0" + tiff
    return jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + jpeg[2:]


camera = magick("-size", "24x16", "gradient:red-blue", "-quality", "80", "jpg:OUT")
write("fuzz_picture", "phone-exif-rotated.jpg", bytes([0]) + with_exif_orientation(camera, 6))
write("fuzz_picture", "progressive.jpg",
      bytes([2]) + magick("-size", "20x30", "plasma:", "-interlace", "JPEG", "jpg:OUT"))
write("fuzz_picture", "grey.jpg", bytes([0]) + magick("-size", "9x9", "gradient:", "-colorspace",
                                                       "Gray", "jpg:OUT"))
write("fuzz_picture", "rgb24.bmp", bytes([1]) + magick("-size", "7x5", "gradient:green-yellow",
                                                        "-type", "TrueColor", "bmp3:OUT"))
write("fuzz_picture", "palette.bmp", bytes([3]) + magick("-size", "12x3", "gradient:", "-colors",
                                                          "4", "-type", "Palette", "bmp3:OUT"))

# Workbooks re-packed without compression.
for path in sys.argv[2:]:
    with zipfile.ZipFile(path) as src:
        out = tempfile.SpooledTemporaryFile()
        with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as dst:
            for item in src.infolist():
                dst.writestr(item.filename, src.read(item.filename))
        out.seek(0)
        write("fuzz_xlsx", "stored-" + os.path.basename(path), out.read())


# Backups: the register's tables with a few rows, on small pages.
def backup(name, statements):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "b.db")
        db = sqlite3.connect(path)
        db.execute("pragma page_size=512")
        db.executescript(statements)
        db.commit()
        db.execute("vacuum")
        db.close()
        with open(path, "rb") as f:
            write("fuzz_backup", name, f.read())


REGISTER = """
create table SETs(F_ID integer primary key, F_code varchar(30), F_name varchar(60), F_price float,
                  F_buyDate datetime);
create index SETs_code on SETs(F_code);
create table t_code(F_ID integer primary key, F_type varchar(20), F_name varchar(60));
insert into SETs values(1, 'SB-0001', '数控车床', 186000, '2023-02-18');
insert into SETs values(2, 'SB-0002', '立式加工中心', 420000, '1900-08-14');
insert into t_code values(1, 'usestatus', '在用');
"""
backup("register.back", REGISTER)
backup("no-code-table.back", "create table SETs(F_ID integer primary key);")
backup("view-and-trigger.back", REGISTER + """
create view v_sets as select F_code from SETs;
create trigger t after insert on t_code begin update SETs set F_price = 0; end;
""")
