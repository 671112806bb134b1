"""Builds the extension with the project's own CMake (the target
vorlune_python), so the module is compiled from the same sources and flags
as the programs."""
import os
import pathlib
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        # VORLUNE_BUILD_DIR: a build that is configured already, such as
        # build/release (scripts/package.sh), only has the module built.
        build = pathlib.Path(os.environ.get("VORLUNE_BUILD_DIR") or ROOT / "build" / "python")
        if not (build / "CMakeCache.txt").exists():
            subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja",
                            "-DCMAKE_BUILD_TYPE=Release", "-DVORLUNE_PYTHON=ON",
                            "-DVORLUNE_GUI=OFF", "-DVORLUNE_TESTS=OFF", "-DVORLUNE_BENCH=OFF",
                            f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "vorlune_python"],
                       check=True)
        built = build / "python" / os.path.basename(self.get_ext_filename(ext.name))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        self.copy_file(str(built), str(target))


# The extension is the whole module: no Python packages to look for. The
# build's own records go under build/, not beside the sources.
(ROOT / "build").mkdir(exist_ok=True)
setup(ext_modules=[Extension("vorlune", sources=[])], cmdclass={"build_ext": CMakeBuild},
      py_modules=[], packages=[], options={"egg_info": {"egg_base": "build"}})
