#!/usr/bin/env python3
"""Validates event feeds line by line against the schemas in
event_feed_schemas/, and checks that the schemas refuse every line of
event_feed_schemas/rejected.ndjson.

    validate_event_feed.py SCHEMA_DIR FEED...
"""
import json
import pathlib
import sys
import warnings

import jsonschema


def validator(schema_dir):
    schemas = {}
    for path in schema_dir.glob("*.json"):
        schemas[path.resolve().as_uri()] = json.loads(path.read_text(encoding="utf-8"))
    event_uri = (schema_dir / "event.json").resolve().as_uri()
    event = schemas[event_uri]
    cls = jsonschema.Draft202012Validator
    cls.check_schema(event)
    try:  # jsonschema 4.18 and later
        import referencing

        registry = referencing.Registry().with_resources(
            (uri, referencing.Resource.from_contents(schema, referencing.jsonschema.DRAFT202012))
            for uri, schema in schemas.items())
        return cls({"$ref": event_uri}, registry=registry)
    except ImportError:  # Debian 12's 4.10
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)
            resolver = jsonschema.RefResolver(base_uri=event_uri, referrer=event, store=schemas)
            return cls(event, resolver=resolver)


def errors_of(check, line):
    try:
        event = json.loads(line)
    except json.JSONDecodeError as error:
        return [f"not JSON: {error}"]
    return [f"{'/'.join(map(str, e.absolute_path))}: {e.message}" for e in check.iter_errors(event)]


def main():
    schema_dir = pathlib.Path(sys.argv[1])
    check = validator(schema_dir)
    failed = False
    rejected = (schema_dir / "rejected.ndjson").read_text(encoding="utf-8").splitlines()
    for number, line in enumerate(rejected, 1):
        if not errors_of(check, line):
            print(f"rejected.ndjson:{number}: the schemas accept a line they must refuse")
            failed = True
    feeds = [pathlib.Path(p) for p in sys.argv[2:]]
    if not feeds:
        print("no feed to check")
        return 1
    for feed in feeds:
        data = feed.read_bytes()
        if data.startswith(b"\xef\xbb\xbf") or not data.endswith(b"\n") or b"\r" in data:
            print(f"{feed}: not LF-terminated lines without a byte order mark")
            failed = True
        lines = data.decode("utf-8").split("\n")[:-1]
        for number, line in enumerate(lines, 1):
            for error in errors_of(check, line):
                print(f"{feed}:{number}: {error}")
                failed = True
        print(f"{feed}: {len(lines)} events checked")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
