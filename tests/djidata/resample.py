#!/usr/bin/env python3
"""Weekly and monthly bars of a daily price CSV, made by pandas resampling.

An independent computation of TRH001.DAT to TRH004.DAT for the tests: the bars are written in
the form `djidata dump` prints those files, so the two can be compared as text.

    resample.py CSV OUT_DIR   writes OUT_DIR/TRH001.csv ... OUT_DIR/TRH004.csv

The CSV has Date, High, Low and Close columns (prices in points, an empty field missing).
A missing high or low takes the day's close. Weeks run Monday to Sunday, months are calendar
months; a bar is dated by the last day of its period with any price, and a period without a
close has no bar.
"""
import os
import sys

import pandas as pd


def hundredths(points):
    return (points * 100).round().astype("Int64")


def bars(days, rule, high, low):
    grouped = days.resample(rule)
    table = pd.DataFrame({
        "date": grouped["day"].max(),
        "high": grouped[high].max(),
        "low": grouped[low].min(),
        "close": grouped["close"].last(),
    }).dropna(subset=["close"])
    lines = ["record,date,high,low,close"]
    for number, row in enumerate(table.itertuples(index=False), start=1):
        lines.append(f"{number},{row.date:%Y%m%d},{row.high},{row.low},{row.close}")
    return "\n".join(lines) + "\n"


def main():
    csv_path, out_dir = sys.argv[1:3]
    raw = pd.read_csv(csv_path, parse_dates=["Date"])
    close = hundredths(raw["Close"])
    days = pd.DataFrame({
        "day": raw["Date"],
        "high": hundredths(raw["High"]).fillna(close),
        "low": hundredths(raw["Low"]).fillna(close),
        "close": close,
    }).dropna(how="all", subset=["high", "low", "close"]).set_index("day", drop=False)
    # "W-SUN": weeks that end on Sunday, so Monday is the first day of each.
    files = {
        "TRH001": bars(days, "W-SUN", "high", "low"),
        "TRH002": bars(days, "W-SUN", "close", "close"),
        "TRH003": bars(days, "M", "high", "low"),
        "TRH004": bars(days, "M", "close", "close"),
    }
    for name, text in files.items():
        with open(os.path.join(out_dir, name + ".csv"), "w", encoding="ascii") as out:
            out.write(text)


if __name__ == "__main__":
    main()
