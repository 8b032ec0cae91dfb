#!/usr/bin/env bash
# Fails when the program given loads the Qt widget or print-support library, directly or
# through a library it links: logic test programs must run without any windowing toolkit.
set -euo pipefail
programa="$1"
if ldd "$programa" | grep -E 'libQt6(Widgets|PrintSupport)\.so' ; then
    echo "verifica-sem-widgets: $programa loads the widget library (above)" >&2
    exit 1
fi
echo "verifica-sem-widgets: $(basename "$programa") loads no widget library"
