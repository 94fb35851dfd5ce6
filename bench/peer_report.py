"""Judges xmplay's renders of the corpus against the two peers' and prints the table.

A module passes when, on both measures, xmplay is as close to the nearer peer as the peers are
to each other, less the margin, and its stereo leans to the side both peers lean to.

Usage: /usr/bin/python3 peer_report.py [--margin M] [--json FILE] DIR MODULE_NAME...
where DIR holds NAME.xmplay.wav, NAME.openmpt123.wav and NAME.xmp.wav for each module. Exits 1
when a module does not pass.
"""

import argparse
import json
import sys

import peer_similarity

PEERS = ("openmpt123", "xmp")
MEASURES = ("envelope", "spectrum")


def measure_module(directory, module):
    renders = {name: f"{directory}/{module}.{name}.wav" for name in ("xmplay",) + PEERS}
    return peer_similarity.measure(renders)


def judge(figures, margin):
    """What failed for one module: a list of short reasons, empty when it passes."""
    pairs = figures["pairs"]
    reasons = []
    for measure in MEASURES:
        peers = pairs["openmpt123-xmp"][measure]
        nearest = max(pairs[f"xmplay-{peer}"][measure] for peer in PEERS)
        if nearest < peers - margin:
            reasons.append(f"{measure} {nearest:.3f} < {peers:.3f} - {margin}")
    sides = figures["side"]
    if sides["openmpt123"] == sides["xmp"] and sides["xmplay"] != sides["xmp"]:
        reasons.append(f"stereo {sides['xmplay']}, peers {sides['xmp']}")
    return reasons


def stretch_text(agreement):
    return "-" if agreement is None else f"{100 * agreement:.0f} %"


def print_table(results, margin):
    print(
        "Similarity: envelope / spectrum correlation. Sides: L, R or C (centred) for xmplay,"
        " openmpt123, xmp; stretches: seconds leaning the same way as openmpt123, xmp."
    )
    print(
        f"{'module':31} {'xmplay-openmpt123':>17} {'xmplay-xmp':>13} {'openmpt123-xmp':>15}"
        f" {'margin':>6} {'result':>6} {'sides':>5} {'stretches':>13}"
    )
    for module, figures, reasons in results:
        pairs = figures["pairs"]
        cells = [
            f"{pairs[pair]['envelope']:.3f} / {pairs[pair]['spectrum']:.3f}"
            for pair in ("xmplay-openmpt123", "xmplay-xmp", "openmpt123-xmp")
        ]
        sides = "".join(figures["side"][name] for name in ("xmplay",) + PEERS)
        stretches = ", ".join(
            stretch_text(figures["stretch_agreement"][f"xmplay-{peer}"]) for peer in PEERS
        )
        print(
            f"{module:31} {cells[0]:>17} {cells[1]:>13} {cells[2]:>15} {margin:>6}"
            f" {'fail' if reasons else 'pass':>6} {sides:>5} {stretches:>13}"
        )
        for reason in reasons:
            print(f"    {module}: {reason}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--margin", type=float, default=0.01)
    parser.add_argument("--json", help="also write every figure to this file")
    parser.add_argument("directory")
    parser.add_argument("modules", nargs="+")
    arguments = parser.parse_args()
    results = []
    for module in arguments.modules:
        figures = measure_module(arguments.directory, module)
        results.append((module, figures, judge(figures, arguments.margin)))
    print_table(results, arguments.margin)
    if arguments.json:
        with open(arguments.json, "w") as out:
            json.dump({module: figures for module, figures, _ in results}, out, indent=1)
    failed = [module for module, _, reasons in results if reasons]
    print(f"{len(results) - len(failed)} of {len(results)} modules pass")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
