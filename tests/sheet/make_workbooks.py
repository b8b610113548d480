#!/usr/bin/env python3
"""Writes the workbooks the sheet tests read into the folder given as the only argument.

Each workbook is written by an independent library (openpyxl for .xlsx, xlwt for .xls) or by
hand, so the reader is checked against files it did not write itself.
"""
import datetime
import os
import sys
import zipfile

import openpyxl
import xlwt

LONG_TEXT = "设备说明" * 1000 + "完"  # 4001 characters: longer than one .xls record
HEADINGS = ["编号", "名称", "价值", "购置日期", "备注", "", "名称"]
ROWS = [
    ["001", "数控车床", 12500.5, datetime.datetime(2023, 5, 17), LONG_TEXT, None, "甲"],
    [None] * 7,
    ["002", "钻床", 3, datetime.datetime(2021, 1, 2, 13, 45, 0), None, None, None],
]


def write_xlsx(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "设备清单"
    sheet.append(HEADINGS)
    for row in ROWS:
        sheet.append(row)
    sheet["D2"].number_format = "yyyy-mm-dd"
    sheet["D4"].number_format = "yyyy-mm-dd hh:mm:ss"
    sheet["C2"].number_format = "#,##0.00"
    sheet["A2"].number_format = "@"
    book.create_sheet("第二页")["A1"] = "只有标题"
    book.create_sheet("空表")
    book.save(path)


def write_xls(path):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("设备清单")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    datetime_style = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm:ss")
    for c, text in enumerate(HEADINGS):
        if text:
            sheet.write(0, c, text)
    for r, row in enumerate(ROWS, start=1):
        for c, value in enumerate(row):
            if value is None:
                continue
            if isinstance(value, datetime.datetime):
                style = date_style if value.time() == datetime.time(0) else datetime_style
                sheet.write(r, c, value, style)
            else:
                sheet.write(r, c, value)
    book.add_sheet("第二页").write(0, 0, "只有标题")
    book.add_sheet("空表")
    book.save(path)


# A workbook as other programs write it: inline strings, a rich-text shared string with a
# phonetic hint, booleans, an error value, cells without references, a 1904 date system.
HAND_PARTS = {
    "[Content_Types].xml": """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>""",
    "_rels/.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/book/main.xml"/>
</Relationships>""",
    "book/main.xml": """<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr date1904="1"/>
<sheets><sheet name="手写" sheetId="7" r:id="rIdB"/></sheets>
</workbook>""",
    "book/_rels/main.xml.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rIdB" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="parts/s.xml"/>
<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
<Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>""",
    "book/strings.xml": """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" uniqueCount="1">
<si><r><rPr><b/></rPr><t>名</t></r><r><t xml:space="preserve">称 </t></r><rPh sb="0" eb="1"><t>ming</t></rPh></si>
</sst>""",
    "book/styles.xml": """<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="[$-804]yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="21"/></cellXfs>
</styleSheet>""",
    "book/parts/s.xml": """<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData>
<row r="2"><c r="A2" t="inlineStr"><is><t>编号</t></is></c><c t="s"><v>0</v></c><c r="D2" t="inlineStr"><is><r><t>日</t></r><r><t>期</t></r></is></c></row>
<row r="3"><c r="A3" t="b"><v>1</v></c><c r="B3" t="e"><v>#N/A</v></c><c r="C3" s="2"><v>0.5</v></c><c r="D3" s="1"><v>0</v></c></row>
<row r="5"><c r="A5"><f>1+1</f><v>2</v></c><c r="B5" t="str"><f>"x"</f><v>公式</v></c></row>
<row r="6" ht="20" customHeight="1"/>
</sheetData>
</worksheet>""",
}


def write_by_hand(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in HAND_PARTS.items():
            z.writestr(name, text.encode("utf-8"))


def write_sheet_by_hand(path, sheet_data):
    """The hand-written workbook with another worksheet body, deflated as Excel does."""
    parts = dict(HAND_PARTS)
    parts["book/parts/s.xml"] = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
        "<sheetData>" + sheet_data + "</sheetData></worksheet>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text.encode("utf-8"))


def write_encrypted(xls_path, path):
    # A password-protected .xlsx is an OLE container holding "EncryptedPackage" instead of a
    # workbook stream: rename the workbook stream of an .xls to that.
    data = bytearray(open(xls_path, "rb").read())
    old = "Workbook".encode("utf-16-le")
    at = data.find(old + b"\0\0")
    assert at >= 0
    name = "EncryptedPackage".encode("utf-16-le") + b"\0\0"
    data[at:at + 64] = name.ljust(64, b"\0")
    data[at + 64:at + 66] = len(name).to_bytes(2, "little")
    open(path, "wb").write(bytes(data))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    p = lambda name: os.path.join(out, name)
    write_xlsx(p("mixed.xlsx"))
    write_xls(p("mixed.xls"))
    write_by_hand(p("handmade.xlsx"))
    write_encrypted(p("mixed.xls"), p("encrypted.xlsx"))
    # Two cells, one in the first row and one in the last cell a worksheet can have: every row
    # read as wide as the widest would take a terabyte.
    write_sheet_by_hand(p("farcell.xlsx"),
                        '<row r="1"><c r="A1" t="inlineStr"><is><t>编号</t></is></c></row>'
                        '<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>')
    # 20 000 rows of one far cell each: a hundred kilobytes deflated, 300 million cells.
    write_sheet_by_hand(p("manyfarcells.xlsx"),
                        "".join(f'<row r="{r}"><c r="XFD{r}"><v>1</v></c></row>'
                                for r in range(1, 20001)))
    # A directory entry whose name claims 64 KB instead of at most 64 bytes.
    data = bytearray(open(p("mixed.xls"), "rb").read())
    sector_size = 1 << int.from_bytes(data[30:32], "little")
    directory = (int.from_bytes(data[48:52], "little") + 1) * sector_size
    data[directory + 64:directory + 66] = (0xFFFE).to_bytes(2, "little")
    open(p("longname.xls"), "wb").write(bytes(data))
    # The first worksheet's DIMENSION record (type 0x0200, 14 bytes) claims 63 bytes and swallows
    # the records after it; FreeXL frees an invalid pointer on it.
    data = bytearray(open(p("mixed.xls"), "rb").read())
    dimension = data.find(b"\x00\x02\x0e\x00")
    assert dimension > 0
    data[dimension + 2] = 63
    open(p("swallowing.xls"), "wb").write(bytes(data))
    for name in ("mixed.xlsx", "mixed.xls"):
        data = open(p(name), "rb").read()
        stem, ext = os.path.splitext(name)
        open(p("truncated" + ext), "wb").write(data[: len(data) // 2])
    # FreeXL cannot read a text spread over three .xls records or more.
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("长文本")
    sheet.write(0, 0, "说明" * 5000)
    sheet.write(1, 0, "后面的文本")
    book.save(p("toolong.xls"))
    open(p("notes.xlsx"), "w", encoding="utf-8").write("这不是工作簿\n")
    with zipfile.ZipFile(p("archive.xlsx"), "w") as z:
        z.writestr("readme.txt", "a zip, but no workbook")


if __name__ == "__main__":
    main()
