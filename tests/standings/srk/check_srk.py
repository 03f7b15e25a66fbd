#!/usr/bin/env python3
"""Checks the srk files that srk_samples writes: valid against the published
schema (with date-time formats checked), and ranked again from the statuses
alone to the same scores and places.

usage: check_srk.py SCHEMA SAMPLES_PROGRAM
"""
import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema

DATE_TIME = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$")


def minutes(duration):
    value, unit = duration
    assert unit == "min", f"time in {unit}, not minutes"
    return value


def rerank(data):
    """The rows' places from their statuses: ICPC (solved more, penalty less,
    the last accepted minute earlier) or the total score. Checks each row's
    score on the way."""
    icpc = data["sorter"]["algorithm"] == "ICPC"
    penalty = minutes(data["sorter"]["config"]["penalty"]) if icpc else 0
    keys = []
    for row in data["rows"]:
        assert len(row["statuses"]) == len(data["problems"]), row["user"]["name"]
        if icpc:
            solved, total, last = 0, 0, 0
            for status in row["statuses"]:
                if status["result"] == "AC":
                    solved += 1
                    total += minutes(status["time"]) + penalty * (status["tries"] - 1)
                    last = max(last, minutes(status["time"]))
                elif status["result"] == "RJ":
                    assert status["tries"] >= 1 and "time" not in status
                else:
                    assert status["result"] is None and len(status) == 1
            assert row["score"]["value"] == solved, row["user"]["name"]
            assert minutes(row["score"]["time"]) == total, row["user"]["name"]
            keys.append((-solved, total, last))
        else:
            total = 0
            for status in row["statuses"]:
                if status["result"] is None:
                    assert len(status) == 1
                    continue
                assert status["result"] == ("AC" if status["score"] > 0 else "RJ")
                assert status["tries"] >= 1
                total += status["score"]
            assert row["score"]["value"] == total, row["user"]["name"]
            keys.append((-total,))
    # The rows stand in rank order, and a place counts the rows above it.
    assert keys == sorted(keys), "rows out of order"
    return [1 + sum(1 for other in keys if other < key) for key in keys]


def main():
    schema_path, program = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([program, folder], check=True)
        names = sorted(n[:-5] for n in os.listdir(folder) if n.endswith(".json"))
        assert names, "no sample written"
        for name in names:
            try:
                with open(os.path.join(folder, name + ".json"), "rb") as f:
                    raw = f.read()
                # UTF-8, and nothing that ends a line inside a string.
                text = raw.decode("utf-8")
                assert "\u2028" not in text and "\u2029" not in text
                data = json.loads(text)
                errors = sorted(validator.iter_errors(data), key=lambda e: list(e.path))
                assert not errors, "; ".join(
                    f"{list(e.path)}: {e.message}" for e in errors[:5])
                assert DATE_TIME.match(data["contest"]["startAt"]), data["contest"]["startAt"]
                with open(os.path.join(folder, name + ".ranks"), encoding="ascii") as f:
                    expected = [int(line) for line in f]
                assert rerank(data) == expected, f"places {rerank(data)} != {expected}"
                print(f"ok {name}")
            except (AssertionError, ValueError, KeyError) as error:
                failed += 1
                print(f"FAILED {name}: {error}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
