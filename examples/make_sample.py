#!/usr/bin/env python3
"""Writes the sample call log phone.txt and its settings file NUVO.INI.

Four registered hosts of different distance bands and billing types and one host that is not
registered yet (NUVO asks for its band and type when it meets it), from August to November
1996, with calls across midnight and across the rate boundaries at 08:00, 22:00 and 23:00.
Run NUVO on it with NUVO_TODAY=1996-11-20 so that November is the current period.

Each log line is 63 characters and CR LF: the host name padded to 29 characters, a blank, the
date as YYYY/MM/DD, five blanks, the start time HH:MM:SS, two blanks and the end time.
"""
import random
import sys
from datetime import date, timedelta
from pathlib import Path

HOSTS = [  # (name, distance band, billing type)
    ("NIFTY-SERVE", 2, 2),   # ~30 km, NIFTY-Serve 9600 bps and above
    ("PC-VAN", 0, 4),        # local, PC-VAN 9600 bps and above
    ("ASAHI-NET", 1, 8),     # neighbouring area, ASAHI-net
    ("PEOPLE", 0, 10),       # local, People 9600/14400 bps
]
UNREGISTERED = "BEKKOAME-INTERNET"


def line(name: str, day: date, start: int, end: int) -> bytes:
    def hms(t: int) -> str:
        t %= 86400
        return f"{t // 3600:02d}:{t // 60 % 60:02d}:{t % 60:02d}"

    text = f"{name:<29} {day.year:04d}/{day.month:02d}/{day.day:02d}     {hms(start)}  {hms(end)}"
    assert len(text) == 63, text
    return text.encode("ascii") + b"\r\n"


def calls(seed: int = 1996):
    rnd = random.Random(seed)
    day = date(1996, 8, 3)
    last = date(1996, 11, 20)
    while day <= last:
        for _ in range(rnd.choice([0, 1, 1, 2, 3])):
            name = rnd.choice([h[0] for h in HOSTS])
            start = rnd.choice([20, 21, 22, 23]) * 3600 + rnd.randrange(0, 3600)
            yield name, day, start, start + rnd.randrange(60, 45 * 60)
        day += timedelta(days=1)
    # The edges that matter: across midnight, across 08:00, 22:00 and 23:00, a one-second call.
    yield "NIFTY-SERVE", date(1996, 11, 2), 23 * 3600 + 50 * 60, 24 * 3600 + 25 * 60
    yield "PC-VAN", date(1996, 11, 5), 7 * 3600 + 45 * 60, 8 * 3600 + 15 * 60
    yield "ASAHI-NET", date(1996, 11, 8), 21 * 3600 + 50 * 60, 22 * 3600 + 10 * 60
    yield "PEOPLE", date(1996, 11, 9), 22 * 3600 + 55 * 60, 23 * 3600 + 5 * 60
    yield "PEOPLE", date(1996, 11, 10), 12 * 3600, 12 * 3600 + 1
    yield UNREGISTERED, date(1996, 11, 12), 23 * 3600 + 10 * 60, 23 * 3600 + 40 * 60


def main(folder: Path, log_path: str) -> None:
    entries = sorted(calls(), key=lambda c: (c[1], c[2]))
    (folder / "phone.txt").write_bytes(b"".join(line(*c) for c in entries))
    ini = ["[NUVO Env]", "Version=1710", f"PhoneTxt={log_path}", "GraphMode=0", "StartDay=1",
           "ReadBak=0", "ChangeScale=0", "AddKotei=0", "NoUseOldNTT=0", "ExecOne=1",
           "StopBeep=0", "BillStart=0", "Service=9", "WinPosX=40", "WinPosY=40", "", "[NUVO]",
           f"NumofNet={len(HOSTS)}"]
    for i, (name, band, kind) in enumerate(HOSTS):
        ini += [f"NetName{i:02d}={name}", f"NetArea{i:02d}={band}", f"NetType{i:02d}={kind}",
                f"NetServ{i:02d}={1 if name in ('NIFTY-SERVE', 'PEOPLE') else 0}"]
    (folder / "NUVO.INI").write_bytes(("\r\n".join(ini) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    # make_sample.py [FOLDER [LOG_PATH]]: the files go to FOLDER (default: beside this script);
    # NUVO.INI names LOG_PATH as the log (default: FOLDER/phone.txt).
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    out.mkdir(parents=True, exist_ok=True)
    main(out, sys.argv[2] if len(sys.argv) > 2 else str((out / "phone.txt").resolve()))
