#!/usr/bin/env python3
"""Reads a written list back as a spreadsheet would and prints each row, cells by tabs.

A cell is printed as kind:value: n: a number, d: a date (ISO), s: a text, and nothing for an
empty cell. An .xlsx file is read with openpyxl, as stored: each sheet begins with #sheet:NAME;
after the rows of the first come #bold:A1 (whether the heading is bold) and #width:LETTER=width
per column. A .csv file is read as a spreadsheet with a Spanish locale opens it: UTF-8 (a
byte-order mark is noted on the first line as #bom), ";" between fields, "1234,5" a number and
so is "1.234" or "1.234,5" (the point groups thousands), "dd/mm/yyyy" a date, anything else
text ("14.75" among them).
"""
import csv
import datetime
import re
import sys


def number(value):
    if isinstance(value, float) and value.is_integer():
        value = int(value)
    return "n:" + repr(value)


def workbook(path):
    import openpyxl

    book = openpyxl.load_workbook(path)
    for index, sheet in enumerate(book.worksheets):
        print("#sheet:" + sheet.title)
        rows(sheet)
        if index == 0:
            print("#bold:" + str(bool(sheet["A1"].font.b)))
            for letter, dimension in sorted(sheet.column_dimensions.items()):
                print("#width:%s=%s" % (letter, dimension.width))


def rows(sheet):
    for row in sheet.iter_rows():
        cells = []
        for cell in row:
            value = cell.value
            if value is None:
                cells.append("")
            elif isinstance(value, bool):
                cells.append("b:" + str(value))
            elif isinstance(value, (int, float)):
                cells.append(number(value))
            elif isinstance(value, datetime.datetime):
                cells.append("d:" + value.date().isoformat())
            else:
                cells.append("s:" + str(value))
        print("\t".join(cells))


def spanish_csv(path):
    raw = open(path, "rb").read()
    if raw.startswith(b"\xef\xbb\xbf"):
        print("#bom")
        raw = raw[3:]
    text = raw.decode("utf-8")
    for row in csv.reader(text.splitlines(keepends=True), delimiter=";"):
        cells = []
        for field in row:
            if field == "":
                cells.append("")
            elif re.fullmatch(r"-?(\d+|\d{1,3}(\.\d{3})+)(,\d+)?", field):
                field = field.replace(".", "")
                cells.append(number(float(field.replace(",", "."))) if "," in field else "n:" + str(int(field)))
            elif re.fullmatch(r"\d\d/\d\d/\d{4}", field):
                day, month, year = field.split("/")
                cells.append("d:%s-%s-%s" % (year, month, day))
            else:
                cells.append("s:" + field)
        print("\t".join(cells))


if __name__ == "__main__":
    if sys.argv[1].lower().endswith(".xlsx"):
        workbook(sys.argv[1])
    else:
        spanish_csv(sys.argv[1])
