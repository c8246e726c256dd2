#!/usr/bin/python3
"""Prints the cells of one sheet of a workbook as openpyxl reads them, as JSON: a list of rows,
each an object of column letter -> text. Numbers are written as Python writes them, dates and
times in ISO form, so a cell that is no number or date to a spreadsheet reader shows.
usage: xlsx_cells.py WORKBOOK SHEET (1 is the first sheet)"""
import datetime
import json
import sys

import openpyxl


def text(value):
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    if isinstance(value, float):
        return repr(value)
    return str(value)


def main():
    book = openpyxl.load_workbook(sys.argv[1], read_only=True)
    sheet = book.worksheets[int(sys.argv[2]) - 1]
    rows = []
    for row in sheet.iter_rows():
        rows.append({cell.column_letter: text(cell.value)
                     for cell in row if cell.value is not None and hasattr(cell, "column_letter")})
    json.dump(rows, sys.stdout)


if __name__ == "__main__":
    main()
