#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prepares a real print queue for the printing tests: starts the CUPS scheduler when it is not
# running, creates a queue that prints into PDF files (cups-pdf) and makes it the default
# printer. Runs as root; safe to run again.
set -euo pipefail

queue=tarquel-pdf

if [ "$(id -u)" -ne 0 ]; then
    echo "cups-test-printer.sh: must run as root" >&2
    exit 1
fi
export PATH="$PATH:/usr/sbin:/sbin"
for tool in cupsd lpadmin lpstat lpinfo cupsenable cupsaccept; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "cups-test-printer.sh: $tool is missing (packages cups, cups-client)" >&2
        exit 1
    fi
done

# The scheduler: start it when nobody answers on its socket.
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    cupsd
    for _ in $(seq 1 50); do
        lpstat -r 2>/dev/null | grep -q 'is running' && break
        sleep 0.1
    done
fi
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    echo "cups-test-printer.sh: the CUPS scheduler did not start" >&2
    exit 1
fi

# The cups-pdf driver, looked up among the models the scheduler knows.
model=$(lpinfo -m 2>/dev/null | awk '$1 ~ /cups-pdf\/CUPS-PDF_opt\.ppd$/ {print $1; exit}')
if [ -z "$model" ]; then
    model=$(lpinfo -m 2>/dev/null | awk '$1 ~ /CUPS-PDF.*\.ppd$/ {print $1; exit}')
fi
if [ -z "$model" ]; then
    echo "cups-test-printer.sh: no cups-pdf model found (package printer-driver-cups-pdf)" >&2
    exit 1
fi

if ! lpstat -p "$queue" >/dev/null 2>&1; then
    # lpadmin warns that printer drivers are deprecated; cups-pdf still needs its PPD.
    lpadmin -p "$queue" -E -v cups-pdf:/ -m "$model" 2>/dev/null
fi
cupsenable "$queue"
cupsaccept "$queue"
lpadmin -d "$queue"

echo "Impresora de prueba: $queue (predeterminada)"
