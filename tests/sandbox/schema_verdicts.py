# The verdict of draft-07 JSON Schema validation, by Debian's python3-jsonschema, on each file:
# one line each, "valid" or "invalid: <the first error>", or "unreadable: <why>" for a file that is
# no JSON to Python.
#
#   /usr/bin/python3 schema_verdicts.py SCHEMA FILE...
import json
import sys

import jsonschema

with open(sys.argv[1], encoding="utf-8") as file:
    schema = json.load(file)
jsonschema.Draft7Validator.check_schema(schema)
validator = jsonschema.Draft7Validator(schema)
for path in sys.argv[2:]:
    try:
        with open(path, encoding="utf-8") as file:
            document = json.load(file)
    except ValueError as error:
        print("unreadable:", str(error).splitlines()[0])
        continue
    errors = sorted(validator.iter_errors(document), key=lambda e: list(map(str, e.absolute_path)))
    print("valid" if not errors else "invalid: " + errors[0].message.splitlines()[0][:200])
