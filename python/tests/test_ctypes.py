"""libvorlune's C API from a foreign-function interface: Python's ctypes,
held to the tool and to the module. VORLUNE_LIB names the library."""
import ctypes
import os
import subprocess

import numpy as np
import pytest

import vorlune

LIB = os.environ.get("VORLUNE_LIB")
pytestmark = pytest.mark.skipif(not LIB, reason="VORLUNE_LIB names no libvorlune")
CLI = os.environ.get("VORLUNE_CLI")


class Stats(ctypes.Structure):
    _fields_ = [("seed", ctypes.c_int32), ("counts", ctypes.c_int32 * 6),
                ("checksum", ctypes.c_uint32), ("islands", ctypes.c_int32),
                ("largest_land", ctypes.c_int32), ("lakes", ctypes.c_int32),
                ("coast", ctypes.c_int32), ("distance", ctypes.c_int32)]


@pytest.fixture(scope="module")
def lib():
    lib = ctypes.CDLL(LIB)
    lib.vorlune_version.restype = ctypes.c_char_p
    lib.vorlune_last_error.restype = ctypes.c_char_p
    return lib


def test_worlds_and_stats_through_ctypes(lib):
    assert lib.vorlune_version().decode() == "1.0.0"
    by_rows = 1
    for seed in (0, -12345, 2259388, -2**31):
        classes = (ctypes.c_uint8 * 6144)()
        assert lib.vorlune_world(ctypes.c_int32(seed), by_rows, classes) == 0
        assert np.array_equal(np.frombuffer(classes, np.uint8).reshape(64, 96),
                              vorlune.generate(seed))
        height, aridity = (ctypes.c_int32 * 6144)(), (ctypes.c_int32 * 6144)()
        assert lib.vorlune_fields(ctypes.c_int32(seed), by_rows, height, aridity) == 0
        fields = vorlune.fields(seed)
        assert np.array_equal(np.frombuffer(height, np.int32).reshape(64, 96), fields["height"])
        assert np.array_equal(np.frombuffer(aridity, np.int32).reshape(64, 96), fields["aridity"])
        stats = Stats()
        assert lib.vorlune_stats_of(ctypes.c_int32(seed), ctypes.byref(stats)) == 0
        row = subprocess.run([CLI, "stats", "--shape", "--", str(seed)], check=True,
                             capture_output=True, text=True).stdout.split("\n")[1]
        # The struct holds the first four shape measures of the row.
        assert row.split(",")[:12] == list(map(str, [
            stats.seed, *stats.counts, f"{stats.checksum:08x}",
            stats.islands, stats.largest_land, stats.lakes, stats.coast]))


def test_errors_are_codes_with_words(lib):
    seed = ctypes.c_int32()
    assert lib.vorlune_parse_seed(b" $1F\t", ctypes.byref(seed)) == 0 and seed.value == 31
    assert lib.vorlune_parse_seed(b"12x", ctypes.byref(seed)) == 2  # VORLUNE_BAD_SEED
    assert b"12x" in lib.vorlune_last_error()
    needed = ctypes.c_size_t()
    # Asked with no buffer: the size it takes, and nothing written.
    assert lib.vorlune_export(ctypes.c_int32(5), b"svg", None, None, ctypes.c_size_t(0),
                              ctypes.byref(needed)) == 1
    buffer = (ctypes.c_uint8 * needed.value)()
    assert lib.vorlune_export(ctypes.c_int32(5), b"svg", None, buffer, needed,
                              ctypes.byref(needed)) == 0
    assert bytes(buffer) == vorlune.export(5, "svg")
    assert lib.vorlune_export(ctypes.c_int32(5), b"gif", None, buffer, needed,
                              ctypes.byref(needed)) == 3  # VORLUNE_BAD_REQUEST
    assert lib.vorlune_last_error() == b"unknown format 'gif'"
