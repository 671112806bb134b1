// vorlune-cli export, each format read back by software that no one here
// wrote: ImageMagick and GDAL for the heightmaps, librsvg for the SVG,
// Tiled's own tmxrasterizer for the Tiled maps, Assimp for the glTF
// terrain, and Debian's Python (its json and csv, and NumPy) for the data.
#include "export/Export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/GenMap.h"
#include "export/Glb.h"
#include "reference/PlainRules.h"
#include "tests/CliRun.h"
#include "tests/TestFiles.h"

namespace {

struct TRun {
  int Exit = -1;
  std::string Out;
};

// A program of someone else's, with its standard error folded into the
// output; the arguments are quoted for the shell.
TRun Program(const std::vector<std::string>& argv) {
  std::string line = "QT_QPA_PLATFORM=offscreen";
  for (const std::string& a : argv) {
    std::string quoted = "'";
    for (const char c : a)
      quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += " " + quoted + "'";
  }
  line += " 2>&1";
  TRun run;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    run.Out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The reader must be there: scripts/install-deps.sh readers installs them.
bool Have(const char* program) {
  return Program({"sh", "-c", std::string("command -v ") + program}).Exit == 0;
}
#define NEED(program)                                                     \
  ASSERT_TRUE(Have(program)) << program                                   \
                             << " is not installed: run scripts/install-" \
                                "deps.sh readers"

struct ExportTest : ::testing::Test {
  TTempDir dir;
  std::string Path(const std::string& name) const { return dir.filePath(name); }
  // How many pixels of two pictures differ (ImageMagick's compare).
  int Differing(const std::string& a, const std::string& b) {
    const TRun run = Program({"compare", "-metric", "AE", a, b, "null:"});
    return run.Exit <= 1 ? std::stoi(run.Out) : -1;
  }
  std::string Render(int32_t seed, const std::vector<std::string>& extra) {
    const std::string png = Path("render-" + std::to_string(seed) + ".png");
    std::vector<std::string> args{
        "render", std::to_string(seed), "--format", "png", "-o", png};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(Cli(args).exitCode, 0);
    return png;
  }
};

std::unique_ptr<TGenMap> MapOf(int32_t seed) {
  auto map = std::make_unique<TGenMap>();
  map->GenerateAnew(seed);
  return map;
}

}  // namespace

// The 16-bit heightmaps: GDAL finds the least and greatest grey the file
// says it maps the field's values to, ImageMagick its size and text.
TEST_F(ExportTest, HeightmapsAsGdalAndImageMagickReadThem) {
  NEED("gdalinfo");
  NEED("identify");
  const struct {
    const char* Format;
    std::vector<std::string> Options;
    int Least, Greatest, Size;  // expected grey levels, width
  } kCases[] = {
      {"heights", {}, 32768 - 52, 32768 + 70, 96},  // seed 0: -52 ... 70
      {"aridity", {}, 32768 - 11, 32768 + 10, 96},  // -11 ... 10
      {"heights", {"--stretch"}, 0, 65535, 96},
      {"aridity", {"--scale", "3"}, 32768 - 11, 32768 + 10, 288},
  };
  int n = 0;
  for (const auto& c : kCases) {
    // A file of its own each: GDAL keeps the statistics it made beside one.
    const std::string png = Path(std::to_string(++n) + ".png");
    std::vector<std::string> args{"export", "0",  "--format",
                                  c.Format, "-o", png};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    ASSERT_EQ(Cli(args).exitCode, 0) << c.Format;
    const TRun gdal = Program({"gdalinfo", "-stats", png});
    ASSERT_EQ(gdal.Exit, 0) << gdal.Out;
    EXPECT_NE(gdal.Out.find("Type=UInt16"), std::string::npos) << gdal.Out;
    EXPECT_NE(gdal.Out.find("STATISTICS_MINIMUM=" + std::to_string(c.Least)),
              std::string::npos)
        << gdal.Out;
    EXPECT_NE(gdal.Out.find("STATISTICS_MAXIMUM=" + std::to_string(c.Greatest)),
              std::string::npos)
        << gdal.Out;
    const TRun magick = Program({"identify", "-verbose", png});
    EXPECT_NE(magick.Out.find("Geometry: " + std::to_string(c.Size) + "x" +
                              std::to_string(c.Size * 2 / 3)),
              std::string::npos);
    EXPECT_NE(magick.Out.find("Depth: 16-bit"), std::string::npos);
    EXPECT_NE(magick.Out.find(std::string("Vorlune field: ") +
                              (c.Format[0] == 'h' ? "height" : "aridity")),
              std::string::npos);
    EXPECT_NE(magick.Out.find("Vorlune least: " +
                              std::string(c.Format[0] == 'h' ? "-52" : "-11")),
              std::string::npos);
  }
}

// The SVG, drawn by librsvg, is `render`'s PNG pixel for pixel: with the
// grid, without it, at scale 2, for a table of seeds; its title and legend
// are there when asked for.
TEST_F(ExportTest, TheSvgDrawsAsRenderDraws) {
  NEED("rsvg-convert");
  NEED("compare");
  const struct {
    int32_t Seed;
    std::vector<std::string> Options;
  } kCases[] = {
      {0, {}},
      {4778012, {}},
      {-2147483648, {"--no-grid"}},
      {12, {"--scale", "2"}},
  };
  for (const auto& c : kCases) {
    const std::string svg = Path("map.svg"), drawn = Path("drawn.png");
    std::vector<std::string> args{
        "export", std::to_string(c.Seed), "--format", "svg", "-o", svg};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    ASSERT_EQ(Cli(args).exitCode, 0);
    ASSERT_EQ(Program({"rsvg-convert", svg, "-o", drawn}).Exit, 0);
    EXPECT_EQ(Differing(drawn, Render(c.Seed, c.Options)), 0) << c.Seed;
    // Touching cells of a class are one path: six paths and the grid.
    const std::string text = ReadAll(svg);
    EXPECT_LT(text.size(), 40000u);
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 12);
  }
  ASSERT_EQ(Cli({"export", "12", "--format", "svg", "--title", "--legend", "-o",
                 Path("legend.svg")})
                .exitCode,
            0);
  const std::string text = ReadAll(Path("legend.svg"));
  EXPECT_NE(text.find("<title>Vorlune 12</title>"), std::string::npos);
  EXPECT_NE(text.find(">desert</text>"), std::string::npos);
  const TRun legend =
      Program({"rsvg-convert", Path("legend.svg"), "-o", Path("legend.png")});
  EXPECT_EQ(legend.Exit, 0) << legend.Out;
  EXPECT_NE(Program({"identify", Path("legend.png")}).Out.find("576x408"),
            std::string::npos);
}

// Tiled's own renderer draws both Tiled maps, with their tilesets beside
// them, as `render` draws the world.
TEST_F(ExportTest, TiledDrawsItsMapsAsRenderDraws) {
  NEED("tmxrasterizer");
  NEED("compare");
  for (const char* format : {"tmx", "tmj"})
    for (const bool grid : {true, false}) {
      const std::string folder =
          Path(std::string(format) + (grid ? "" : "-flat"));
      std::filesystem::create_directories(folder);  // -o FOLDER, one seed
      std::vector<std::string> args{"export", "2259388", "--format",
                                    format,   "-o",      folder};
      if (!grid) args.push_back("--no-grid");
      ASSERT_EQ(Cli(args).exitCode, 0);
      const std::string map = folder + "/2259388." + format;
      ASSERT_TRUE(std::filesystem::exists(
          folder +
          (grid ? "/vorlune-tiles.png" : "/vorlune-tiles-no-grid.png")));
      const TRun run = Program({"tmxrasterizer", map, Path("tiled.png")});
      ASSERT_EQ(run.Exit, 0) << run.Out;
      EXPECT_EQ(Differing(Path("tiled.png"),
                          Render(2259388,
                                 grid ? std::vector<std::string>{}
                                      : std::vector<std::string>{"--no-grid"})),
                0)
          << format << (grid ? "" : " without the grid");
    }
}

// Assimp loads the terrain: a vertex at every corner, two triangles a cell,
// the texture inside, and the heights the file's rule gives.
TEST_F(ExportTest, AssimpLoadsTheTerrain) {
  NEED("assimp");
  for (const int relief : {1, 4}) {
    const std::string glb = Path("terrain.glb");
    ASSERT_EQ(
        Cli({"export", "0", "-o", glb, "--relief", std::to_string(relief)})
            .exitCode,
        0);
    const TRun run = Program({"assimp", "info", glb});
    ASSERT_EQ(run.Exit, 0) << run.Out;
    EXPECT_NE(run.Out.find("Vertices:           6305"), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("Faces:              12288"), std::string::npos);
    EXPECT_NE(run.Out.find("Textures (embed.):  1"), std::string::npos);
    const auto map = MapOf(0);
    float highest = 0;
    for (int i = 0; i <= MapWidth; ++i)
      for (int j = 0; j <= MapHeight; ++j)
        highest = std::max(highest, CornerHeight(*map, i, j, relief));
    char point[64];
    std::snprintf(point, sizeof point,
                  "Maximum point      (96.000000 %f 64.000000)",
                  static_cast<double>(highest));
    EXPECT_NE(run.Out.find(point), std::string::npos) << run.Out;
  }
}

// The data, as Python's json and csv and NumPy read it, are the library's
// grid and fields, rows from the top.
TEST_F(ExportTest, PythonReadsTheData) {
  NEED("/usr/bin/python3");
  std::filesystem::create_directories(Path("world"));
  for (const char* format : {"json", "csv", "npz"})
    ASSERT_EQ(
        Cli({"export", "-7", "--format", format, "-o", Path("world")}).exitCode,
        0);
  // The sums of classes, heights and aridity weighed by place, three ways.
  const std::string script = R"(
import csv, json, sys
import numpy as np
folder = sys.argv[1]
weights = np.arange(64 * 96, dtype=np.int64).reshape(64, 96) % 1009 + 1
def say(c, h, a):
    print(int((np.asarray(c) * weights).sum()), int((np.asarray(h) * weights).sum()),
          int((np.asarray(a) * weights).sum()))
j = json.load(open(folder + '/-7.json'))
assert (j['seed'], j['width'], j['height']) == (-7, 96, 64)
say(j['classes'], j['fields']['height'], j['fields']['aridity'])
rows = list(csv.DictReader(open(folder + '/-7.csv')))
grid = lambda key: [[int(rows[y * 96 + x][key]) for x in range(96)] for y in range(64)]
assert all(int(r['x']) == i % 96 and int(r['y']) == i // 96 for i, r in enumerate(rows))
say(grid('class'), grid('height'), grid('aridity'))
z = np.load(folder + '/-7.npz')
assert z['classes'].dtype == np.uint8 and z['height'].dtype == np.int32
assert z['classes'].shape == (64, 96)
say(z['classes'], z['height'], z['aridity'])
)";
  WriteRaw(Path("read.py"), script);
  const TRun run =
      Program({"/usr/bin/python3", Path("read.py"), Path("world")});
  ASSERT_EQ(run.Exit, 0) << run.Out;
  const auto map = MapOf(-7);
  int64_t c = 0, h = 0, a = 0;
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x) {
      const int64_t w = (y * 96 + x) % 1009 + 1;
      c += w * map->Terrain[x][y];
      h += w * map->Height[x][y];
      a += w * map->Aridity[x][y];
    }
  const std::string line = std::to_string(c) + " " + std::to_string(h) + " " +
                           std::to_string(a) + "\n";
  EXPECT_EQ(run.Out, line + line + line);
}

// The fields every surface gives (Python's fields, the data formats, the
// heightmaps) are the plain rules' fields, for a table of seeds; a map
// generated twice without a clear, as the library's TGenMap allows, is
// written with its doubled fields.
TEST(ExportFields, AreThePlainRulesFields) {
  for (const int32_t seed :
       {0, 1, -1, 12, 2259388, 4778012, INT32_MIN, INT32_MAX}) {
    auto plain = std::make_unique<TGenMap>();
    plain->Clear();
    GeneratePlain(*plain, seed);
    const std::vector<uint8_t> expected =
        ExportMap(*plain, seed, TExportFormat::Npz).Bytes;
    EXPECT_EQ(ExportWorld(seed, TExportFormat::Npz).Bytes, expected) << seed;
  }
  auto twice = MapOf(7);
  twice->Generate(7);  // no Clear: the fields are doubled
  auto doubled = MapOf(7);
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      doubled->Height[x][y] *= 2;
      doubled->Aridity[x][y] *= 2;
    }
  std::copy(&twice->Terrain[0][0], &twice->Terrain[0][0] + MapWidth * MapHeight,
            &doubled->Terrain[0][0]);
  EXPECT_EQ(ExportMap(*twice, 7, TExportFormat::Json).Bytes,
            ExportMap(*doubled, 7, TExportFormat::Json).Bytes);
  EXPECT_NE(ExportMap(*twice, 7, TExportFormat::Json).Bytes,
            ExportWorld(7, TExportFormat::Json).Bytes);
}

// A bad combination or value is refused before anything is written, with
// the option named; the bytes of one seed are one file whatever the way.
TEST_F(ExportTest, BadOptionsAreRefusedAndNothingIsWritten) {
  const struct {
    std::vector<std::string> Args;
    const char* Said;
  } kCases[] = {
      {{"--format", "json", "--scale", "2"},
       "--scale does not apply to --format json"},
      {{"--format", "svg", "--stretch"},
       "--stretch does not apply to --format svg"},
      {{"--format", "glb", "--no-grid"},
       "--no-grid does not apply to --format glb"},
      {{"--format", "heights", "--relief", "2"}, "--relief does not apply"},
      {{"--format", "csv", "--colour-blind"}, "--colour-blind does not apply"},
      {{"--format", "glb", "--relief", "65"},
       "--relief takes a whole number from 1 to 64"},
      {{"--format", "svg", "--scale", "0"},
       "--scale takes a whole number from 1 to 16"},
      {{"--format", "png"}, "unknown --format 'png'"},
      {{}, "give --format"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args{"export", "5", "-o", Path("out")};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 2) << c.Said;
    EXPECT_NE(run.err.find(c.Said), std::string::npos) << run.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  const CliRun tiled = Cli({"export", "5", "--format", "tmx", "-o", "-"});
  EXPECT_EQ(tiled.exitCode, 2);
  EXPECT_NE(tiled.err.find("needs its tileset beside it"), std::string::npos);
  // Standard output, a named file, a folder: the library's bytes.
  for (const TExportFormat f : kExportFormats) {
    if (f == TExportFormat::Tmx || f == TExportFormat::Tmj) continue;
    const std::vector<uint8_t> bytes = ExportWorld(5, f).Bytes;
    const std::string expected(bytes.begin(), bytes.end());
    EXPECT_EQ(
        Cli({"export", "5", "--format", ExportFormatName(f), "-o", "-"}).out,
        expected)
        << ExportFormatName(f);
    ASSERT_EQ(Cli({"export", "4..6", "--format", ExportFormatName(f), "-o",
                   Path("all")})
                  .exitCode,
              0);
    EXPECT_EQ(ReadAll(Path("all/5") + ExportSuffix(f)), expected);
  }
}
