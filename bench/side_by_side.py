#!/usr/bin/env python3
"""R20 next to the pipeline a plant would otherwise use (the report's rows as an HTML page,
printed to PDF by wkhtmltopdf), timed in one run, alternating, best of --runs, and the median
(and range) of the ratios of the pairs run one after the other.

  1. The whole report: `r20 export --pdf` of the large demo database (30 production days)
     against wkhtmltopdf printing the same rows, made into a page by peer_html.py from
     `r20 export --csv` of the same request.
  2. The synthetic report: pages per second (bench/reporting: the PDF writer alone, Qt's PDF
     engine painting the same pages, and the export with layout and PDF side by side) against
     wkhtmltopdf's on peer_html.py's synthetic page.

Needs the release build (scripts/setup.sh release, or cmake --preset release && cmake --build
--preset release), pdfinfo (poppler-utils) and wkhtmltopdf (Debian: apt-get install wkhtmltopdf;
only this script uses it). peer_html.py is shared/bench/peer_html.py beside the repository.

Usage: bench/side_by_side.py [--build build/release] [--peer PATH] [--runs 3] [--keep DIR]
"""
import argparse, json, os, re, resource, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LAST_DAY = "2024-05-31"
FIRST_DAY = "2024-05-02"   # 30 production days


def timed(cmd, env=None):
    """Runs cmd; returns (wall seconds, CPU seconds of the child)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(cmd, check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def pages(pdf):
    out = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", out, re.M).group(1))


def best(results):
    return min(results, key=lambda r: r[0])


def median(values):
    v = sorted(values)
    return (v[(len(v) - 1) // 2] + v[len(v) // 2]) / 2


def whole_report(r20, peer, work, runs):
    db = os.path.join(work, "db")
    env = dict(os.environ, R20_SETTINGS=os.path.join(work, "r20.ini"), QT_QPA_PLATFORM="offscreen")
    subprocess.run([r20, "demo-db", "create", db, "--size", "bench", "--date", LAST_DAY,
                    "--settings", env["R20_SETTINGS"]], check=True, env=env, stdout=subprocess.DEVNULL)
    export = [r20, "export", "--connection-file", os.path.join(db, "connection.txt"),
              "--production", FIRST_DAY + "," + LAST_DAY]
    csv_dir = os.path.join(work, "csv")
    subprocess.run(export + ["--csv", csv_dir], check=True, env=env, stdout=subprocess.DEVNULL)
    page = os.path.join(work, "peer.html")
    made = timed([sys.executable, peer, page, "--from-csv", csv_dir])
    ours_pdf, peer_pdf = os.path.join(work, "r20.pdf"), os.path.join(work, "peer.pdf")
    ours, theirs = [], []
    for _ in range(runs):
        ours.append(timed(export + ["--pdf", ours_pdf], env))
        theirs.append(timed(["wkhtmltopdf", "--quiet", page, peer_pdf]))
    ratios = [o[0] / t[0] for o, t in zip(ours, theirs)]
    return {"r20_pages": pages(ours_pdf), "r20_s": best(ours), "peer_pages": pages(peer_pdf),
            "peer_s": best(theirs), "peer_page_making_s": made, "ratios": ratios,
            "r20_median_s": median([o[0] for o in ours]), "peer_median_s": median([t[0] for t in theirs])}


def synthetic(build, peer, work, runs):
    page, pdf = os.path.join(work, "synthetic.html"), os.path.join(work, "synthetic.pdf")
    subprocess.run([sys.executable, peer, page, "--ops", "300", "--rows", "40", "--entries", "10"], check=True)
    bench = os.path.join(build, "bench", "reporting", "r20_reporting_bench")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    ours, theirs = [], []
    for _ in range(runs):
        out = subprocess.run([bench, "--benchmark_format=json"], check=True, capture_output=True, text=True,
                             env=env).stdout
        b = {x["name"].split("/")[0]: x for x in json.loads(out)["benchmarks"]}
        layout_s = b["BM_Layout"]["real_time"] / 1000.0
        writer_s = b["BM_PdfWriter"]["real_time"] / 1000.0
        total_s = b["BM_LayoutAndPdf"]["real_time"] / 1000.0
        # Qt's PDF engine on the same pages (not in builds from before the writer of our own).
        qt_s = b["BM_QtPdfEngine"]["real_time"] / 1000.0 if "BM_QtPdfEngine" in b else float("inf")
        ours.append((total_s, layout_s, writer_s, qt_s, b["BM_LayoutAndPdf"]["pages"]))
        theirs.append(timed(["wkhtmltopdf", "--quiet", page, pdf]))
    # Each best of its own.
    total_s, layout_s, writer_s, qt_s = (min(o[i] for o in ours) for i in range(4))
    n = ours[0][4]
    peer_s = best(theirs)[0]
    peer_pages = pages(pdf)
    # Pages per second of the export over the peer's, pair by pair.
    ratios = [(n / o[0]) / (peer_pages / t[0]) for o, t in zip(ours, theirs)]
    return {"r20_pages": n, "r20_layout_s": layout_s, "r20_layout_pdf_s": total_s,
            "r20_pages_per_s": n / total_s, "r20_pdf_writer_pages_per_s": n / writer_s,
            "qt_engine_pages_per_s": n / qt_s, "ratios": ratios,
            "peer_pages": peer_pages, "peer_s": peer_s, "peer_pages_per_s": peer_pages / peer_s}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    ap.add_argument("--peer", default=os.path.join(os.path.dirname(ROOT), "shared", "bench", "peer_html.py"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--keep", help="write the PDFs, the page and the database here instead of a temporary folder")
    a = ap.parse_args()
    if not shutil.which("wkhtmltopdf"):
        sys.exit("wkhtmltopdf is missing: apt-get install wkhtmltopdf")
    if not os.path.exists(a.peer):
        sys.exit(f"peer page maker not found: {a.peer} (--peer PATH)")
    r20 = os.path.join(a.build, "bin", "r20")
    work = a.keep or tempfile.mkdtemp(prefix="r20-side-by-side-")
    os.makedirs(work, exist_ok=True)
    try:
        w = whole_report(r20, a.peer, work, a.runs)
        s = synthetic(a.build, a.peer, work, a.runs)
    finally:
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)
    print(f"machine: {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}; best of {a.runs}, wall (CPU) seconds")
    print(f"whole report   r20 export --pdf   {w['r20_pages']:5d} pages  {w['r20_s'][0]:6.2f} s ({w['r20_s'][1]:.2f})")
    print(f"               wkhtmltopdf        {w['peer_pages']:5d} pages  {w['peer_s'][0]:6.2f} s ({w['peer_s'][1]:.2f})"
          f"   page made by peer_html.py in {w['peer_page_making_s'][0]:.2f} s")
    print(f"               ratio r20 / peer   {w['r20_s'][0] / w['peer_s'][0]:.2f} (wall), "
          f"{w['r20_s'][1] / w['peer_s'][1]:.2f} (CPU), best of each")
    print(f"               pairs              median {median(w['ratios']):.2f} (wall), from "
          f"{min(w['ratios']):.2f} to {max(w['ratios']):.2f}; medians {w['r20_median_s']:.2f} s and "
          f"{w['peer_median_s']:.2f} s")
    print(f"synthetic      r20 layout          {int(s['r20_pages']):5d} pages  {s['r20_layout_s']:6.2f} s")
    print(f"               r20 layout + PDF    {int(s['r20_pages']):5d} pages  {s['r20_layout_pdf_s']:6.2f} s"
          f"  {s['r20_pages_per_s']:6.0f} pages/s; PDF writer {s['r20_pdf_writer_pages_per_s']:.0f} pages/s"
          f", Qt's PDF engine {s['qt_engine_pages_per_s']:.0f} pages/s")
    print(f"               wkhtmltopdf         {s['peer_pages']:5d} pages  {s['peer_s']:6.2f} s"
          f"  {s['peer_pages_per_s']:6.0f} pages/s")
    print(f"               ratio of pages/s    {s['r20_pages_per_s'] / s['peer_pages_per_s']:.1f} (layout + PDF), "
          f"{s['r20_pdf_writer_pages_per_s'] / s['peer_pages_per_s']:.1f} (PDF writer), best of each")
    print(f"               pairs (layout + PDF) median {median(s['ratios']):.1f}, from {min(s['ratios']):.1f} "
          f"to {max(s['ratios']):.1f}")


if __name__ == "__main__":
    main()
