#!/usr/bin/env python3
"""Writes the workbooks the import tests read into the folder given as the only argument.

Every worksheet but one carries the headings of the seeded import mapping; each "bad" worksheet
spoils one column of its third data row, or its headings.
"""
import datetime
import os
import sys

import openpyxl

# The headings of the sample workbook, which are those of the seeded mapping.
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))
from make_sample import HEADINGS  # noqa: E402

COL = {h: i for i, h in enumerate(HEADINGS)}


def row(code, name, value=1000.0):
    cells = [None] * len(HEADINGS)
    cells[COL["设备编号"]] = code
    cells[COL["设备名称"]] = name
    cells[COL["设备原值"]] = value
    cells[COL["购置日期"]] = datetime.datetime(2023, 5, 17)
    return cells


def base_rows():
    return [row("T-1", "车床"), row("T-2", "铣床"), row("T-3", "磨床"), row("T-4", "钻床")]


def add_sheet(book, title, headings, rows):
    sheet = book.create_sheet(title)
    sheet.append(headings)
    for cells in rows:
        sheet.append(cells)
    return sheet


def spoiled(heading, value):
    rows = base_rows()
    rows[2][COL[heading]] = value
    return rows


def write_bad(path):
    book = openpyxl.Workbook()
    book.remove(book.active)
    add_sheet(book, "超长编号", HEADINGS, spoiled("设备编号", "X" * 51))
    add_sheet(book, "文字原值", HEADINGS, spoiled("设备原值", "十万"))
    add_sheet(book, "文字日期", HEADINGS, spoiled("购置日期", "去年"))
    add_sheet(book, "数字日期", HEADINGS, spoiled("出厂日期", 45000))
    duplicate = list(HEADINGS)
    duplicate[COL["规格"]] = "设备名称"
    add_sheet(book, "重复标题", duplicate, base_rows())
    unnamed = list(HEADINGS)
    unnamed[COL["出厂编号"]] = None
    rows = base_rows()
    rows[0][COL["出厂编号"]] = "无标题的值"
    add_sheet(book, "缺少标题", unnamed, rows)
    # Numbers and dates in text columns, dates typed as text.
    rows = base_rows()
    rows[0][COL["设备编号"]] = 1001
    rows[0][COL["规格"]] = 12.5
    rows[0][COL["出厂编号"]] = datetime.datetime(2020, 1, 2)
    rows[0][COL["购置日期"]] = "2023/5/9"
    rows[0][COL["启用日期"]] = "2023年6月1日"
    rows[0][COL["设备原值"]] = " 2500 "
    add_sheet(book, "数字编号", HEADINGS, rows)
    add_sheet(book, "仅标题", HEADINGS, [])
    # Codes repeated within the worksheet (case and blanks aside), empty ones, and one that the
    # tests register beforehand ("t-9").
    add_sheet(book, "重复编号", HEADINGS,
              [row("T-1", "车床"), row("T-2", "铣床"), row(" t-1 ", "磨床"), row(None, "钻床"),
               row(None, "刨床"), row("T-9", "镗床"), row("T-3", "锯床")])
    # Rows that only carry formatting after the data: they read as blank rows.
    sheet = add_sheet(book, "尾部空行", HEADINGS, base_rows()[:2])
    for r in (4, 5):
        sheet.cell(r, 1).number_format = "@"
        sheet.cell(r, 2).number_format = "@"
    book.save(path)


def write_big(path, count):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "设备资料"
    sheet.append(HEADINGS)
    for i in range(1, count + 1):
        sheet.append(row("B%04d" % i, "设备%d" % i, float(i)))
    book.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_bad(os.path.join(out, "bad.xlsx"))
    write_big(os.path.join(out, "big.xlsx"), 200)


if __name__ == "__main__":
    main()
