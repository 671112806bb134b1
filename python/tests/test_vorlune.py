"""The Python module against the tool: the same maps, rows and pictures.

VORLUNE_CLI names the tool to compare with (default: vorlune-cli on PATH).
"""
import csv
import io
import os
import shutil
import subprocess
import zlib

import numpy as np
import pytest

import vorlune

CLI = os.environ.get("VORLUNE_CLI") or shutil.which("vorlune-cli")
SEEDS = [-2147483648, -2147483647, -12345, -1, 0, 1, 2, 12, 2259388, 2147483646, 2147483647]


def tool(*args):
    return subprocess.run([CLI, *args], check=True, capture_output=True, text=True).stdout


def rows(text):
    return list(csv.DictReader(io.StringIO(text)))


def test_stats_shape_and_maps_equal_the_tools():
    expected = rows(tool("stats", "--shape", "--", *map(str, SEEDS)))
    maps = vorlune.generate_many(SEEDS)
    assert maps.shape == (len(SEEDS), 64, 96) and maps.dtype == np.uint8
    for seed, row, many in zip(SEEDS, expected, maps):
        one = vorlune.generate(seed)
        assert (one == many).all()
        stats = vorlune.stats(seed)
        assert stats == {"seed": seed, **{name: int(row[name]) for name in vorlune.CLASSES},
                         "checksum": int(row["checksum"], 16)}
        assert list(np.bincount(one.ravel(), minlength=6)) == [stats[n] for n in vorlune.CLASSES]
        # The checksum is of the map's bytes column by column: map[y, x]
        # transposed.
        assert zlib.crc32(one.T.tobytes()) == stats["checksum"]
        shape = vorlune.shape(seed)
        measures = list(row)[list(row).index("checksum") + 1:]
        assert "continents" in measures
        assert shape == {n: int(row[n]) for n in measures}


def test_generate_many_takes_any_iterable_and_none():
    assert vorlune.generate_many([]).shape == (0, 64, 96)
    many = vorlune.generate_many(np.arange(-5, 4, dtype=np.int64))
    assert (many == vorlune.generate_many(range(-5, 4))).all()
    assert (many[5] == vorlune.generate("0")).all()


def read_bmp(path):
    data = open(path, "rb").read()
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little")
    height = int.from_bytes(data[22:26], "little", signed=True)
    stride = (width * 3 + 3) // 4 * 4
    pixels = np.frombuffer(data, np.uint8, stride * abs(height), offset)
    pixels = pixels.reshape(abs(height), stride)[:, : width * 3].reshape(abs(height), width, 3)
    return (pixels[::-1] if height > 0 else pixels)[:, :, ::-1]  # rows from the top, RGB


def test_picture_equals_the_saved_bmp(tmp_path):
    for seed in (-2147483648, 0, 2259388):
        path = tmp_path / f"{seed}.bmp"
        tool("render", "-o", str(path), "--", str(seed))
        picture = vorlune.picture(seed)
        assert picture.shape == (384, 576, 3) and picture.dtype == np.uint8
        assert (picture == read_bmp(path)).all()


def test_difference_is_the_likeness_distance_and_splits_the_cells_that_differ():
    first, second = vorlune.generate(12), vorlune.generate(2259388)
    compared = vorlune.difference(12, "2259388")
    expected = rows(tool("find", "--quiet", "2259388..2259388", "--like", "12", "--nearest", "1"))
    assert compared["distance"] == int(expected[0]["distance"]) == int((first != second).sum())
    picture = compared["picture"]
    assert picture.shape == (384, 576, 3)
    a, b = vorlune.picture(12), vorlune.picture(2259388)
    differ = first != second
    # A cell's upper left is the first world's colour where they differ.
    assert (picture[::6, ::6][differ] == a[::6, ::6][differ]).all()
    assert (picture[4::6, 4::6][differ] == b[4::6, 4::6][differ]).all()
    assert (picture[::6, ::6][~differ] != a[::6, ::6][~differ]).any(axis=1).all()
    assert vorlune.difference(5, 5)["distance"] == 0


@pytest.mark.parametrize("args, kwargs", [
    (["0..20000", "--min", "desert=150", "--limit", "5"], dict(min=["desert=150"], limit=5)),
    (["-3000..3000", "--min", "plain@0..47,0..63=520", "--max", "ice@0..95,0..7=3"],
     dict(min=["plain@0..47,0..63=520"], max=["ice@0..95,0..7=3"])),
    (["0..3000", "--min", "lakes=12", "--shape"], dict(min=["lakes=12"], shape=True)),
    (["0..3000", "--like", "12", "--within", "2700"], dict(like=12, within=2700)),
    (["0..3000", "--like", "12", "--nearest", "5"], dict(like=12, nearest=5)),
    (["0..3000", "--like", "12", "--within", "1500", "--nearest", "5"],
     dict(like=12, within=1500, nearest=5)),
    (["-2000..2000", "--min", "mountain=450", "--like", "7", "--nearest", "3", "--shape"],
     dict(min=["mountain=450"], like="7", nearest=3, shape=True)),
    (["-3000..3000", "--top", "7", "--by", "desert"], dict(top=7, by="desert")),
    # Ranking by a shape measure gives the shape columns.
    (["-3000..3000", "--top", "9", "--by=-islands", "--min", "plain=600"],
     dict(top=9, by="-islands", min=["plain=600"], shape=True)),
    # A condition, as find --where takes it.
    (["-3000..3000", "--shape", "--where",
      "desert >= 140 and (ice <= 60 or islands >= 28) or largest_land_y1 <= 55"],
     dict(where="desert >= 140 and (ice <= 60 or islands >= 28) or largest_land_y1 <= 55",
          shape=True)),
])
def test_find_gives_the_tools_rows(args, kwargs):
    expected = rows(tool("find", "--quiet", *args))
    assert expected, "a case that finds nothing shows nothing"
    names = vorlune.columns(kwargs.get("shape", False), "nearest" in kwargs)
    assert names == list(expected[0].keys())
    want = [tuple(int(r[n], 16 if n == "checksum" else 10) for n in names) for r in expected]
    for threads in (1, 2):
        assert vorlune.find(args[0], threads=threads, **kwargs) == want
    first, last = map(int, args[0].split(".."))
    table = vorlune.find((first, last), structured=True, **kwargs)
    assert list(table.dtype.names) == names
    assert [tuple(int(v) for v in row) for row in table] == want
    assert vorlune.find(range(first, last + 1), **kwargs) == want


@pytest.mark.parametrize("by, column", [("desert + 2 * ice - lakes", "score"),
                                        ("rarity", "rarity_worlds")])
def test_find_ranks_by_rarity_and_scores_as_the_tool(by, column, tmp_path):
    census = str(tmp_path / "census.csv")
    tool("census", "--quiet", "-o", census, "--", "-3000..3000")
    args = ["--top", "8", "--by", by, "--census", census, "--", "-2000..2000"]
    expected = rows(tool("find", "--quiet", *args))
    assert list(expected[0])[-1] == column and len(expected) == 8
    want = [tuple(int(r[n], 16 if n == "checksum" else 10) for n in r) for r in expected]
    assert vorlune.find("-2000..2000", top=8, by=by, census=census, threads=2) == want
    assert list(vorlune.find_iter("-2000..2000", top=8, by=by, census=census)) == want
    text = tool("find", "--print-search", *args).strip()
    assert vorlune.find(search=text, census=census) == want


def test_records_are_the_tools(tmp_path):
    census = str(tmp_path / "records.csv")
    tool("census", "--quiet", "--records", "3", "-o", census, "--", "-500..500")
    said = rows(tool("records", "--census", census))
    records = vorlune.records(census=census)
    assert len(records) == len({r["measure"] for r in said}) == 17
    for r in said:
        holders = records[r["measure"]][r["side"]]
        assert holders[int(r["rank"]) - 1] == (int(r["seed"]), int(r["value"]))
    assert vorlune.records("desert", census=census) == {"desert": records["desert"]}
    plain = str(tmp_path / "plain.csv")
    tool("census", "--quiet", "-o", plain, "--", "0..99")
    with pytest.raises(ValueError, match="holds no record holders"):
        vorlune.records(census=plain)
    with pytest.raises(ValueError, match="no measure is named desrt"):
        vorlune.records("desrt", census=census)


def test_find_takes_a_search_as_its_text():
    # The text the tool prints for a search is the search, here too.
    args = ["--min", "desert=130", "--where", "ice <= 60 or islands >= 28", "--top", "6",
            "--by=-sea", "--", "-3000..3000"]
    text = tool("find", "--print-search", *args).strip()
    want = [tuple(int(r[n], 16 if n == "checksum" else 10) for n in r) for r in rows(tool("find", "--quiet", *args))]
    assert vorlune.find(search=text, threads=2) == want
    with pytest.raises(ValueError, match="search gives the whole search"):
        vorlune.find("0..9", search=text)
    with pytest.raises(ValueError, match="did you mean 'where'"):
        vorlune.find(search="range=0..9; wher=sea < 3")


def test_find_with_a_sketch_file(tmp_path):
    path = tmp_path / "map.bmp"
    tool("render", "-o", str(path), "--", "2259388")
    # A sketch's rows carry the distance, as the tool prints them; the file
    # may be a str or a path.
    expected = rows(tool("find", "--quiet", "2259000..2260000", "--shape-of", str(path),
                         "--within", "0"))
    assert [r["distance"] for r in expected] == ["0"]
    for sketch in (str(path), path):
        found = vorlune.find("2259000..2260000", shape_of=sketch, within=0)
        assert [(row[0], row[-1]) for row in found] == [(2259388, 0)]


def test_clock_seed_equals_the_tools():
    for ms, text in [(0, "00:00:00.000"), (1, "00:00:00.001"), (43_200_000, "12:00:00.000"),
                     (86_399_999, "23:59:59.999")]:
        assert vorlune.clock_seed(ms) == int(tool("clock", text).split()[-1])


@pytest.mark.parametrize("call, error, words", [
    (lambda: vorlune.generate(2**31), ValueError, "outside the seeds"),
    (lambda: vorlune.generate(-2**31 - 1), ValueError, "outside the seeds"),
    (lambda: vorlune.generate(2**70), ValueError, "outside the seeds"),
    (lambda: vorlune.generate("12x"), ValueError, "'12x' is not a seed"),
    (lambda: vorlune.generate(1.5), TypeError, "not 1.5"),
    (lambda: vorlune.generate(True), TypeError, "not True"),
    (lambda: vorlune.generate_many([1, "x"]), ValueError, "'x' is not a seed"),
    (lambda: vorlune.find("0..9", where="desert >= 150 andd ice < 3"), ValueError,
     "at column 15 .* it expected 'and', 'or' or the end"),
    (lambda: vorlune.find("9..0"), ValueError, "^the range '9..0' is empty: its end lies before its start"),
    (lambda: vorlune.find((9, 0)), ValueError, "^the range is empty: its end lies before its start"),
    (lambda: vorlune.find("0..9", min=["desert>3"]), ValueError, "a bound is written NAME=N"),
    (lambda: vorlune.find("0..9", min=["bogus=1"]), ValueError, "not 'bogus=1'"),
    (lambda: vorlune.find("0..9", like=1), ValueError, "needs within"),
    (lambda: vorlune.find("0..9", like=1, nearest=0), ValueError, "nearest takes a number from 1"),
    (lambda: vorlune.find("0..9", like=1, nearest=2, limit=3), ValueError, "cannot both"),
    (lambda: vorlune.find("0..9", threads=100000), ValueError, "threads takes a number from 0 to 1024"),
    (lambda: vorlune.find("0..9", threads=-1), ValueError, "threads takes a number from 0"),
    (lambda: vorlune.find(range(0, 10, 2)), ValueError, "step 1"),
    (lambda: vorlune.find(range(5, 5)), ValueError, "holds no seed"),
    (lambda: vorlune.generate("12\0"), ValueError, "is not a seed"),
    (lambda: vorlune.generate("\ud800"), ValueError, "is not a seed"),
    (lambda: vorlune.find("0..9", within=1), ValueError, "needs like"),
    (lambda: vorlune.find("0..9", shape_of="/nonexistent.png", within=3), ValueError, "nonexistent"),
    (lambda: vorlune.clock_seed(86_400_000), ValueError, "86399999"),
    (lambda: vorlune.find("0..9", top=3), ValueError, "needs by"),
    (lambda: vorlune.find("0..9", top=3, by="-desrt"), ValueError, "did you mean '-desert'"),
    (lambda: vorlune.find("0..9", top=3, by="sea", limit=2), ValueError, "cannot both"),
    # NumPy's bools are no seeds, as Python's are not; arrays say so in the
    # module's words, not NumPy's or pybind's.
    (lambda: vorlune.generate(np.bool_(True)), TypeError, "not True"),
    (lambda: vorlune.generate_many(np.array([True, False])), TypeError, "dtype bool"),
    (lambda: vorlune.generate(np.array([1, 2])), TypeError, "a seed is an int or seed text"),
    (lambda: vorlune.generate_many(np.zeros((2, 2), dtype=np.int32)), TypeError, "shape \\(2, 2\\)"),
    (lambda: vorlune.generate_many(5), TypeError, "an iterable of seeds"),
    (lambda: vorlune.generate_many([np.bool_(False)]), TypeError, "not False"),
    (lambda: vorlune.rarity(12, "/dev/zero"), ValueError, "not a regular file"),
    (lambda: vorlune.census("/dev/zero"), ValueError, "not a regular file"),
])
def test_bad_input_is_a_clear_error(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_seed_text_as_the_window_takes_it():
    assert vorlune.stats("$1F")["seed"] == 31
    assert vorlune.stats(" -0x10")["seed"] == -16
    assert vorlune.find("$FFFFFFFE..$FFFFFFFF") == vorlune.find((-2, -1))


def test_the_readme_example_runs(capsys):
    readme = open(os.path.join(os.path.dirname(__file__), "..", "..", "README.md"),
                  encoding="utf-8").read()
    example = readme.split("```python\n", 1)[1].split("```", 1)[0]
    exec(compile(example, "README.md", "exec"), {})
    assert "the most land:" in capsys.readouterr().out


def test_find_iter_streams_the_rows_of_find():
    kwargs = dict(min="desert=140", max=["sea=4000"])  # a string is one bound
    assert list(vorlune.find_iter("0..20000", **kwargs)) == vorlune.find("0..20000", **kwargs)
    nearest = dict(like=12, nearest=4)
    assert list(vorlune.find_iter((0, 3000), **nearest)) == vorlune.find((0, 3000), **nearest)
    # All 2^32 seeds with no filter: the first rows come at once, and
    # closing stops the search (only a bounded number of rows waits).
    rows = vorlune.find_iter()
    first = [next(rows) for _ in range(100_000)]
    assert [row[0] for row in first[:3]] == [-2147483648, -2147483647, -2147483646]
    rows.close()
    with pytest.raises(StopIteration):
        next(rows)
    with pytest.raises(ValueError, match="not 'bogus=1'"):
        vorlune.find_iter("0..9", min="bogus=1")


def test_rarity_and_census_equal_the_tools(tmp_path):
    census = tmp_path / "census.csv"
    tool("census", "--quiet", "0..19999", "-o", str(census))
    seeds = [0, 12, 2259388, -7, 19999]
    expected = rows(tool("stats", "--rarity", "--census", str(census), "--", *map(str, seeds)))
    for seed, row in zip(seeds, expected):
        shares = vorlune.rarity(seed, census=str(census))["shares"]
        for name in ("sea", "desert", "islands", "coast"):
            assert f"{shares[name][0]:.12f}" == row[f"{name}_at_least"]
            assert f"{shares[name][1]:.12f}" == row[f"{name}_at_most"]
    histograms = vorlune.census(str(census))["histograms"]
    assert all(h.sum() == 20000 for h in histograms.values())
    desert = np.array([vorlune.stats(s)["desert"] for s in range(0, 20000, 997)])
    assert (histograms["desert"][desert] > 0).all()


def test_numpy_integers_are_seeds():
    assert (vorlune.generate(np.int64(12)) == vorlune.generate(12)).all()
    many = vorlune.generate_many(np.array([12, -7], dtype=np.int32))
    assert (many[1] == vorlune.generate(-7)).all()


def test_a_census_that_never_ends_is_refused_in_bounded_memory(tmp_path):
    import resource
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    endless = tmp_path / "census-all.csv"
    endless.symlink_to("/dev/zero")
    for path in (endless, "/dev/zero"):
        with pytest.raises(ValueError, match="not a regular file"):
            vorlune.rarity(12, str(path))
    assert resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before < 64 * 1024


def test_rarity_from_a_partial_census_warns(tmp_path):
    shard = tmp_path / "shard.csv"
    tool("census", "--quiet", "--shard", "1/4", "0..999", "-o", str(shard))
    with pytest.warns(UserWarning, match="only shard 1/4"):
        rarity = vorlune.rarity(12, str(shard))
    assert rarity["whole"] is False


def test_find_keeps_a_bounded_number_of_rows():
    with pytest.raises(RuntimeError, match="find_iter"):
        vorlune.find()  # every seed matches: more rows than find keeps
    assert len(vorlune.find("0..9")) == 10


def test_find_iter_is_safe_from_several_threads():
    import threading
    expected = vorlune.find("0..30000", min="desert=120")
    for _ in range(20):
        # Two threads take the rows of one stream: each row once, in all.
        rows = vorlune.find_iter("0..30000", min="desert=120")
        taken = [[], []]
        threads = [threading.Thread(target=lambda out=out: out.extend(rows)) for out in taken]
        for t in threads:
            t.start()
        for t in threads:
            t.join(60)
        assert not any(t.is_alive() for t in threads)
        assert sorted(taken[0] + taken[1]) == expected
    for _ in range(20):
        # One thread iterates an endless search, another closes it.
        rows = vorlune.find_iter()
        failures = []

        def take():
            try:
                for _ in rows:
                    pass
            except Exception as e:  # noqa: BLE001 - any failure fails the test
                failures.append(e)
        taker = threading.Thread(target=take)
        taker.start()
        closers = [threading.Thread(target=rows.close) for _ in range(2)]
        for t in closers:
            t.start()
        for t in closers + [taker]:
            t.join(60)
        assert not any(t.is_alive() for t in closers + [taker])
        assert failures == []


def test_python_exits_normally_while_a_daemon_thread_iterates():
    import sys
    script = ("import threading, time, vorlune\n"
              "rows = vorlune.find_iter()\n"
              "threading.Thread(target=lambda: [r for r in rows], daemon=True).start()\n"
              "time.sleep(0.3)\n"
              "print('bye')\n")
    for _ in range(5):
        done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
        assert (done.returncode, done.stdout, done.stderr) == (0, "bye\n", "")


@pytest.mark.parametrize("seed", [0, -7, 2259388, -(2**31), 2**31 - 1])
def test_fields_are_the_tools(seed):
    import json

    fields = vorlune.fields(seed)
    exported = json.loads(tool("export", "--format", "json", "-o", "-", "--", str(seed)))
    for name in ("height", "aridity"):
        assert fields[name].dtype == np.int32 and fields[name].shape == (64, 96)
        assert fields[name].tolist() == exported["fields"][name]
    if seed == 0:  # the generator's own example
        assert (fields["height"].min(), fields["height"].max()) == (-52, 70)
        assert (fields["aridity"].min(), fields["aridity"].max()) == (-11, 10)


@pytest.mark.parametrize(
    "fmt, kwargs, options",
    [
        ("heights", {}, []),
        ("aridity", {"scale": 3, "stretch": True}, ["--scale", "3", "--stretch"]),
        ("svg", {"legend": True, "title": True, "grid": False}, ["--legend", "--title", "--no-grid"]),
        ("json", {}, []),
        ("csv", {}, []),
        ("npz", {}, []),
        ("glb", {"relief": 3, "colour_blind": True}, ["--relief", "3", "--colour-blind"]),
    ],
)
def test_export_is_the_tools_file(fmt, kwargs, options):
    expected = subprocess.run(
        [CLI, "export", "--format", fmt, "-o", "-", *options, "--", "-12"],
        check=True, capture_output=True).stdout
    assert vorlune.export(-12, fmt, **kwargs) == expected


def test_a_tiled_map_is_written_with_its_tileset(tmp_path):
    for fmt in ("tmx", "tmj"):
        vorlune.export(5, fmt, tmp_path / f"mine.{fmt}", colour_blind=True)
        subprocess.run([CLI, "export", "5", "--format", fmt, "--colour-blind",
                        "-o", str(tmp_path / f"tool.{fmt}")], check=True)
        assert (tmp_path / f"mine.{fmt}").read_bytes() == (tmp_path / f"tool.{fmt}").read_bytes()
    assert sorted(p.name for p in tmp_path.iterdir()) == [
        "mine.tmj", "mine.tmx", "tool.tmj", "tool.tmx", "vorlune-tiles-colour-blind.png"]
    with pytest.raises(ValueError, match="tileset beside it"):
        vorlune.export(5, "tmx")


@pytest.mark.parametrize(
    "kwargs, words",
    [
        ({"format": "png"}, "unknown format 'png': use one of heights, aridity"),
        ({"format": "json", "scale": 2}, "scale does not apply to format json"),
        ({"format": "csv", "colour_blind": True}, "colour_blind does not apply"),
        ({"format": "glb", "relief": 0}, "relief takes a whole number from 1 to 64"),
        ({"format": "svg", "path": "/nonexistent-folder/x.svg"}, "cannot"),
    ],
)
def test_a_bad_export_is_a_clear_error(kwargs, words):
    with pytest.raises(ValueError, match=words):
        vorlune.export(1, **kwargs)
