#!/usr/bin/env python3
"""Writes the sample workbooks of the spreadsheet import, sample.xls and sample.xlsx, into the
folder given as the only argument.

The headings are the display names of the import's default mapping (the seeded cfg_import rows),
in the same order, so a workbook laid out like the sample imports without changing the mapping.
"""
import datetime
import os
import sys

import openpyxl
import xlwt

HEADINGS = [
    "设备编号", "设备名称", "设备类型", "规格", "主机编号", "制造厂家", "出厂日期", "出厂编号",
    "购置日期", "设备原值", "启用日期", "安装地点", "使用部门", "设备状态", "数量", "单位", "单价",
    "金额", "验收使用情况", "使用人", "备注信息", "制单人员", "其他费用",
]

D = datetime.datetime
ROWS = [
    ["SB-0001", "数控车床", "\\生产设备\\金属切削机床", "CK6150", "ZJ-2301", "沈阳机床股份有限公司",
     D(2022, 11, 3), "CK22110315", D(2023, 2, 18), 186000, D(2023, 3, 1), "一车间东区",
     "\\生产部\\机加工车间", "在用", 1, "台", 186000, 186000, "验收合格，运行正常", "王立军",
     "", "马晓东", 3500],
    ["SB-0002", "立式加工中心", "\\生产设备\\金属切削机床", "VMC850", "ZJ-2302",
     "北京精雕科技集团有限公司", D(2022, 9, 20), "VMC0920078", D(2023, 2, 18), 420000,
     D(2023, 3, 10), "一车间西区", "\\生产部\\机加工车间", "在用", 1, "台", 420000, 420000,
     "验收合格", "刘海涛", "含刀库一套", "马晓东", 12000],
    ["SB-0003", "螺杆式空压机", "\\动力设备\\空压机", "GA37", "", "阿特拉斯·科普柯(无锡)压缩机有限公司",
     D(2021, 6, 12), "GA37-210612", D(2021, 8, 5), 98000, D(2021, 8, 20), "空压站",
     "\\设备动力部", "在用", 1, "台", 98000, 98000, "", "张国强", "", "朱红梅", 0],
    ["SB-0004", "直读光谱仪", "\\检测仪器\\光谱仪", "PDA-7000", "", "岛津企业管理(中国)有限公司",
     D(2020, 4, 8), "PDA7000-0408", D(2020, 5, 15), 760000, D(2020, 6, 1), "理化室",
     "\\质量部", "维修", 1, "台", 760000, 760000, "年度校准已完成", "李建华", "送修中", "朱红梅",
     5800],
    ["SB-0005", "台式电脑", "\\办公设备\\台式电脑", "启天M428", "", "联想(北京)有限公司", None, "",
     D(2024, 1, 9), 5200, D(2024, 1, 10), "行政楼203", "\\综合管理部", "在用", 4, "台", 5200,
     20800, "", "胡建国", "", "马晓东", 0],
]

DATE_COLUMNS = {HEADINGS.index(h) for h in ("出厂日期", "购置日期", "启用日期")}
MONEY_COLUMNS = {HEADINGS.index(h) for h in ("设备原值", "单价", "金额", "其他费用")}


def write_xlsx(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "设备资料"
    sheet.append(HEADINGS)
    for row in ROWS:
        sheet.append([None if v == "" else v for v in row])
    for r in range(2, len(ROWS) + 2):
        for c in DATE_COLUMNS:
            sheet.cell(r, c + 1).number_format = "yyyy-mm-dd"
        for c in MONEY_COLUMNS:
            sheet.cell(r, c + 1).number_format = "#,##0.00"
    for c in range(len(HEADINGS)):
        sheet.column_dimensions[openpyxl.utils.get_column_letter(c + 1)].width = 14
    book.save(path)


def write_xls(path):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("设备资料")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    money_style = xlwt.easyxf(num_format_str="#,##0.00")
    for c, text in enumerate(HEADINGS):
        sheet.write(0, c, text)
        sheet.col(c).width = 14 * 256
    for r, row in enumerate(ROWS, start=1):
        for c, value in enumerate(row):
            if value is None or value == "":
                continue
            if c in DATE_COLUMNS:
                sheet.write(r, c, value, date_style)
            elif c in MONEY_COLUMNS:
                sheet.write(r, c, value, money_style)
            else:
                sheet.write(r, c, value)
    book.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_xls(os.path.join(out, "sample.xls"))
    write_xlsx(os.path.join(out, "sample.xlsx"))


if __name__ == "__main__":
    main()
