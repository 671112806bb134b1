/*
 * Runs the command-line tool through Cli and checks what a user would see: the exit status, the
 * two output streams and the files left behind. Expected pictures come from the engine itself
 * (MapBmp, or TGenMap with MapPicture and EncodePicture), so the tool's output is compared byte
 * for byte with the library's. The expected exit statuses follow one scheme: 0 for success, 2 for
 * arguments that are refused, 1 for a file or stream that fails during the work. Tests share no
 * state, since each gets its own fixture and folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "core/ClockSeed.h"
#include "picture/Bmp.h"
#include "picture/Formats.h"
#include "tests/CliRun.h"
#include "tests/TestFiles.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened gives a marker, not an empty string, so it can be told from a
  // file that exists but has no bytes.
  if (!file) return "<none>";
  return {std::istreambuf_iterator<char>(file), {}};
}

// The picture as a string, so that it compares directly with Read's result and with captured
// standard output.
std::string BmpOf(int32_t seed) {
  const auto bmp = MapBmp(seed);
  return {bmp.begin(), bmp.end()};
}

// gtest builds a new fixture for every test, so files written by one test are not in another's
// folder.
struct CliTest : ::testing::Test {
  TTempDir dir;
  std::string Path(const std::string& name) const {
    return dir.path() + "/" + name;
  }
  bool Empty() const { return std::filesystem::is_empty(dir.path()); }
  // Tests leave nested folders such as new/deep, so the removal is recursive. It runs while the
  // member dir still exists, as members are destroyed after this body. The error_code overload is
  // used because an exception leaving a destructor would end the whole test program.
  ~CliTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir.path(), ignored);
  }
};

}  // namespace

TEST_F(CliTest, StatsPrintsCountsAndChecksums) {
  const CliRun run = Cli({"stats", "0", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The six counts of a row add up to the map's 96 x 64 = 6144 cells, as in 3959 + 936 + 663 + 411
  // + 79 + 96. The checksum is padded to eight hex digits, which seed 1 shows with its leading
  // zero.
  EXPECT_EQ(run.out,
            "seed,sea,plain,forest,mountain,ice,desert,checksum\n"
            "0,3959,936,663,411,79,96,d4c28e92\n"
            "1,4122,751,638,493,53,87,07774248\n");
}

TEST_F(CliTest, StatsAsJsonLinesWithSeedTextsAndRanges) {
  // A negative seed needs no "--" (no option is named by a digit); one
  // that reads as an option goes after it.
  const CliRun run = Cli({"stats", "--format", "json", "$10", "-1", " 12",
                          "-2147483648..-2147483647", "--", "-$1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // Six rows: four single seeds and the two of the range. This is an ASSERT because the lines are
  // indexed below.
  ASSERT_EQ(lines.size(), 6u);
  // "$" marks hexadecimal, so $10 is seed 16.
  EXPECT_TRUE(lines[0].starts_with("{\"seed\":16,\"sea\":"));
  EXPECT_EQ(lines[1],
            "{\"seed\":-1,\"sea\":4061,\"plain\":847,\"forest\":639,"
            "\"mountain\":373,\"ice\":78,\"desert\":146,"
            "\"checksum\":\"9586c488\"}");
  // A leading space is accepted in a seed text; a trailing one is refused, as the table of bad
  // arguments below shows.
  EXPECT_TRUE(lines[2].starts_with("{\"seed\":12,"));
  EXPECT_TRUE(lines[3].starts_with("{\"seed\":-2147483648,"));
  EXPECT_TRUE(lines[3].ends_with("\"checksum\":\"20d32d0e\"}"));
  EXPECT_TRUE(lines[4].starts_with("{\"seed\":-2147483647,"));
  // -$1 is -1 again, so its row must equal the second one; the repeated seed is not dropped.
  EXPECT_EQ(lines[5], lines[1]);
}

// stats on several threads: the rows of one thread, in the same order,
// over ranges that split blocks unevenly, a list with notes and the text
// form, each row as find prints it.
TEST_F(CliTest, StatsOnThreadsKeepsItsRows) {
  {
    // The inner block closes the stream, which flushes the list to disk before the tool reads it.
    std::ofstream list(Path("list.txt"));
    list << "5  # five\n-7\n5\n2147483647  # last\n";
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"0..999", "-3", "100..355", "7"},
        std::vector<std::string>{"--shape", "--format", "json", "--seeds-from",
                                 Path("list.txt"), "1..300"},
        std::vector<std::string>{"--format", "text", "--seeds-from",
                                 Path("list.txt")}}) {
    // The run on one thread is the reference; the runs below differ from it only in the thread
    // count.
    std::vector<std::string> one = {"stats", "--threads", "1"};
    one.insert(one.end(), args.begin(), args.end());
    const CliRun expected = Cli(one);
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    for (const char* threads : {"2", "5"}) {
      std::vector<std::string> many = {"stats", "--threads", threads};
      many.insert(many.end(), args.begin(), args.end());
      EXPECT_EQ(Cli(many).out, expected.out) << threads << " " << args[0];
    }
  }
  // With no condition given, find keeps every seed, so its rows are those of stats.
  EXPECT_EQ(Cli({"stats", "--shape", "0..499"}).out,
            Cli({"find", "--quiet", "--shape", "0..499"}).out);
  EXPECT_EQ(Cli({"stats", "--threads", "0", "1"}).exitCode, 2);
}

TEST_F(CliTest, RenderOneSeedIsTheEnginesBmp) {
  const CliRun run = Cli({"render", "0x10", "-o", Path("map.bmp")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Pictures are compared inside EXPECT_TRUE, not EXPECT_EQ, so a failure does not print the whole
  // binary file.
  EXPECT_TRUE(Read(Path("map.bmp")) == BmpOf(16));

  const CliRun piped = Cli({"render", "-o", "-", "-1"});
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  // Equality over all of standard output also shows that nothing but the picture went there.
  EXPECT_TRUE(piped.out == BmpOf(-1));

  // Without -o the file is named after the seed and lands in the working directory.
  EXPECT_EQ(Cli({"render", "7"}, {.workDir = dir.path()}).exitCode, 0);
  EXPECT_TRUE(Read(Path("7.bmp")) == BmpOf(7));
}

// The format follows --format, else the file's suffix, else BMP; the file
// is what the picture encoder makes of the map drawn in that style.
TEST_F(CliTest, RenderPicksTheFormatAndStyle) {
  const auto picture = [](int32_t seed, TPictureFormat format, int scale,
                          bool grid) {
    // Generate adds to the fields a map already holds, which is how a second call without a clear
    // doubles them. Each picture therefore starts from a new map.
    auto map = std::make_unique<TGenMap>();
    map->Generate(seed);
    const auto bytes = EncodePicture(MapPicture(*map, scale, grid), format);
    return std::string(bytes.begin(), bytes.end());
  };
  // The edge cases: a suffix in capitals counts, a name without one gives BMP, and an unknown
  // suffix such as .img is accepted once --format is given. The last case has no -o, so the name
  // is made from the seed and the format, 9.png.
  const struct {
    std::vector<std::string> args;
    std::string file;
    TPictureFormat format;
    int scale;
    bool grid;
  } kCases[] = {
      {{"-o", "a.png"}, "a.png", TPictureFormat::Png, 1, true},
      {{"-o", "B.PNG"}, "B.PNG", TPictureFormat::Png, 1, true},
      {{"-o", "c.ppm", "--scale", "2"}, "c.ppm", TPictureFormat::Ppm, 2, true},
      {{"-o", "d.bmp", "--no-grid"}, "d.bmp", TPictureFormat::Bmp, 1, false},
      {{"-o", "noext"}, "noext", TPictureFormat::Bmp, 1, true},
      {{"-o", "e.img", "--format", "png"},
       "e.img",
       TPictureFormat::Png,
       1,
       true},
      {{"--format", "png", "--scale", "4", "--no-grid"},
       "9.png",
       TPictureFormat::Png,
       4,
       false},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args{"render", "9"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = Cli(args, {.workDir = dir.path()});
    EXPECT_EQ(run.exitCode, 0) << c.file << run.err;
    EXPECT_TRUE(Read(Path(c.file)) == picture(9, c.format, c.scale, c.grid))
        << c.file;
  }
  const CliRun piped = Cli({"render", "-o", "-", "--format", "png", "3"});
  EXPECT_TRUE(piped.out == picture(3, TPictureFormat::Png, 1, true));
  // The folder does not exist yet; two seeds make it, and the files in it take the suffix of the
  // format.
  EXPECT_EQ(
      Cli({"render", "0..1", "--format", "ppm", "-o", Path("maps")}).exitCode,
      0);
  EXPECT_TRUE(Read(Path("maps/1.ppm")) ==
              picture(1, TPictureFormat::Ppm, 1, true));
}

// One rule: an existing folder takes <seed>.bmp files, for one seed or
// many; several seeds make the folder; "-" is standard output, one seed.
TEST_F(CliTest, WhereRenderWrites) {
  ASSERT_TRUE(std::filesystem::create_directory(Path("maps")));
  EXPECT_EQ(Cli({"render", "5", "-o", Path("maps")}).exitCode, 0);
  EXPECT_TRUE(Read(Path("maps/5.bmp")) == BmpOf(5));
  EXPECT_EQ(Cli({"render", "0..1", "-o", Path("maps")}).exitCode, 0);
  EXPECT_TRUE(Read(Path("maps/1.bmp")) == BmpOf(1));

  // Neither new nor new/deep exists, so the parent has to be made too. The range -2..0 gives three
  // files and the single seed a fourth.
  const CliRun made =
      Cli({"render", "-o", Path("new/deep"), "-2..0", "2147483647"});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  std::set<std::string> made_files;
  for (const auto& entry :
       std::filesystem::directory_iterator(Path("new/deep")))
    made_files.insert(entry.path().filename().string());
  // A directory is listed in no fixed order, hence the set. Comparing the whole set also catches a
  // stray extra file, such as a temporary one left behind.
  EXPECT_EQ(made_files, (std::set<std::string>{"-1.bmp", "-2.bmp", "0.bmp",
                                               "2147483647.bmp"}));
  EXPECT_TRUE(Read(Path("new/deep/-2.bmp")) == BmpOf(-2));

  // Run inside maps, so that a file literally named "-" would turn up there and be caught below.
  const CliRun dash =
      Cli({"render", "0..1", "-o", "-"}, {.workDir = Path("maps")});
  EXPECT_EQ(dash.exitCode, 2);
  EXPECT_NE(dash.err.find("one picture to standard output"), std::string::npos)
      << dash.err;
  EXPECT_FALSE(std::filesystem::exists(Path("maps/-")));

  const CliRun terminal =
      Cli({"render", "3", "-o", "-"}, {.stdoutTerminal = true});
  EXPECT_EQ(terminal.exitCode, 2);
  EXPECT_NE(terminal.err.find("will not write a picture to a terminal"),
            std::string::npos)
      << terminal.err;
  EXPECT_EQ(terminal.out, "");

  // A regular file stands where the folder should go. The arguments are well formed, so this is a
  // failure of the work, status 1, and not a refusal, status 2.
  ASSERT_TRUE(WriteRaw(Path("file"), "x"));
  const CliRun blocked = Cli({"render", "0..1", "-o", Path("file")});
  EXPECT_EQ(blocked.exitCode, 1);
  EXPECT_NE(blocked.err.find("cannot make the folder '" + Path("file") + "': "),
            std::string::npos)
      << blocked.err;
}

// Paths are the argument's bytes; a seed text is judged as the page box
// judges it, byte-order mark and all.
TEST_F(CliTest, ArgumentsAreBytes) {
  // The byte e9 followed by a dot is not valid UTF-8, so the file is found under this name only if
  // the tool passes the bytes on unchanged.
  const std::string latin = Path("lat\xe9.bmp");
  EXPECT_EQ(Cli({"render", "1", "-o", latin}).exitCode, 0);
  EXPECT_TRUE(Read(latin) == BmpOf(1));
  // 250 bytes is close to the 255 that Linux file systems usually allow in a name, so a temporary
  // name made by adding more than five bytes would fail. The second turn writes over the file made
  // by the first.
  const std::string longName = Path(std::string(250, 'n'));
  for (int i = 0; i < 2; ++i) {
    const CliRun run = Cli({"render", "2", "-o", longName});
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
  EXPECT_TRUE(Read(longName) == BmpOf(2));

  // The literal is split because a hex escape takes every hex digit after it: "\xbf12" would be
  // read as one escape.
  const CliRun bom = Cli({"stats",
                          "\xef\xbb\xbf"
                          "12"});
  EXPECT_EQ(bom.exitCode, 2);
  EXPECT_NE(bom.err.find("'\xef\xbb\xbf"
                         "12' is not a seed"),
            std::string::npos);
}

TEST_F(CliTest, BadArgumentsFailWithAClearMessageAndWriteNothing) {
  // Each message is a fragment searched for in standard error. In the first two cases a good seed
  // stands before the bad one, and the empty folder afterwards shows that seed 1 was not rendered
  // before the second was judged.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {{"render", "1", "12 ", "-o", "out"}, "'12 ' is not a seed (a whole"},
      {{"render", "1", "2147483648", "-o", "out"},
       "'2147483648' is not a seed"},
      {{"render", "5..1", "-o", "out"}, "is empty"},
      {{"render", "-o", "out"}, "at least one seed"},
      {{"stats", "-$1F"}, "negative seeds in hexadecimal go after '--'"},
      {{"stats", "--format", "xml", "1"}, "unknown format 'xml'"},
      {{"stats", "1..x"}, "vorlune-cli: 'x' is not a seed"},
      {{"stats", "--colour", "1"}, "--colour"},
      {{"paint", "1"}, "unknown command 'paint'"},
      {{"clock", "24:00"}, "'24:00' is not a time of day"},
      {{"render", "1", "-o", "out.jpg"},
       "'out.jpg' ends in '.jpg', which is no picture format"},
      {{"render", "1", "-o", "out.png", "--format", "bmp"},
       "--format bmp does not match 'out.png'"},
      {{"render", "1", "--format", "gif"}, "unknown --format 'gif'"},
      {{"render", "1", "--scale", "0"},
       "--scale takes a whole number from 1 to 16"},
      {{"render", "1", "--scale", "17"}, "not '17'"},
      {{"render", "1", "--scale", "2x"}, "not '2x'"},
      {{"clock", "6:00"}, "'6:00' is not a time of day"},
      {{"clock", "12:00:00.5"}, "'12:00:00.5' is not a time of day"},
      {{}, "no command given"},
  };
  for (const auto& c : kCases) {
    const CliRun run = Cli(c.args, {.workDir = dir.path()});
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.message;
    // Relative names such as "out" resolve in this folder, so whatever a refused command wrote
    // would show here.
    EXPECT_TRUE(Empty()) << c.message;
  }
}

// The clock seeds the window takes, at times given in every form.
TEST_F(CliTest, ClockPrintsTheWindowsSeed) {
  const CliRun run = Cli({"clock", "00:00", "06:00:00", "23:59:59.999"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // ClockSeed takes milliseconds since midnight: 6 x 3600000 = 21600000, and the last one of the
  // day is 86399999. Short forms are printed back in full, to the millisecond.
  EXPECT_EQ(run.out,
            "00:00:00.000\t1\n"
            "06:00:00.000\t" +
                std::to_string(ClockSeed(21600000)) + "\n23:59:59.999\t" +
                std::to_string(ClockSeed(86399999)) + "\n");
  // Without a time argument only the form is checked. regex_match must cover the whole output, so
  // exactly one line passes, and the seed may be negative.
  EXPECT_TRUE(
      std::regex_match(Cli({"clock"}).out,
                       std::regex("\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\t-?\\d+\n")));
  // The binary day for comparing builds is not for a terminal.
  const CliRun terminal =
      Cli({"clock", "--whole-day"}, {.stdoutTerminal = true});
  EXPECT_EQ(terminal.exitCode, 2);
  EXPECT_NE(terminal.err.find("redirect it"), std::string::npos);
}

// Every failure says which file and why, once, with the system's reason.
TEST_F(CliTest, FailuresNameTheFileAndTheReason) {
  ASSERT_TRUE(WriteRaw(Path("plain"), "x"));
  // /dev/full is a Linux device on which every write fails for lack of space, so it brings out
  // errors that show only when output is written or flushed. Help text is held to the same rule as
  // data.
  const struct {
    std::vector<std::string> args;
    std::string stdoutPath;
    std::string message;
  } kCases[] = {
      {{"render", "1", "-o", Path("plain/map.bmp")},
       "",
       "cannot create '" + Path("plain/map.bmp") + "': Not a directory"},
      {{"render", "12", "-o", "/dev/full"},
       "",
       "cannot write '/dev/full': No space left on device"},
      {{"stats", "12"},
       "/dev/full",
       "cannot write to standard output: No space left on device"},
      {{"render", "--help"},
       "/dev/full",
       "cannot write to standard output: No space left on device"},
      {{"find", "0..10"},
       "/dev/full",
       "cannot write to standard output: No space left on device"},
  };
  for (const auto& c : kCases) {
    const CliRun run = Cli(c.args, {.stdoutPath = c.stdoutPath});
    EXPECT_EQ(run.exitCode, 1) << c.message;
    // The whole of standard error is compared, so a second message or a leftover progress line
    // would fail too.
    EXPECT_EQ(run.err, "vorlune-cli: " + c.message + "\n");
  }
}

// Devices and FIFOs are written in place, never replaced by a file.
TEST_F(CliTest, RenderIntoDevicesAndDescriptors) {
  const CliRun toStdout = Cli({"render", "12", "-o", "/dev/stdout"});
  EXPECT_EQ(toStdout.exitCode, 0) << toStdout.err;
  EXPECT_TRUE(toStdout.out == BmpOf(12));
  EXPECT_EQ(Cli({"render", "12", "-o", "/dev/null"}).exitCode, 0);
  struct stat st;
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  // Making a device node takes privileges, so an ordinary user's run skips this part. Numbers 1, 3
  // are those of /dev/null on Linux. Unlike the real one, this node lies in a folder the test can
  // write to, where a rename over it would succeed and leave a regular file.
  if (mknod(Path("node").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_EQ(Cli({"render", "12", "-o", Path("node")}).exitCode, 0);
    ASSERT_EQ(stat(Path("node").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
}

TEST_F(CliTest, HelpExplainsEveryCommand) {
  for (const std::string command : {"render", "stats", "find", "clock"}) {
    const CliRun run = Cli({command, "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Usage: vorlune-cli " + command), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Examples:"), std::string::npos);
    EXPECT_EQ(run.out.find("--signal-after"), std::string::npos);  // hidden
  }
  const CliRun run = Cli({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* word : {"render", "stats", "find", "merge", "census",
                           "clock", "BMP", "PNG", "PPM", "--", "Exit status"})
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  // The version, and the generator's vector code on this processor.
  const std::string version = Cli({"--version"}).out;
  // The first line is compared with its newline. If there were none, npos + 1 wraps to 0, the
  // piece is empty and the check fails.
  EXPECT_EQ(version.substr(0, version.find('\n') + 1), "vorlune-cli 1.00\n");
  EXPECT_NE(version.find("vector code: "), std::string::npos) << version;
  EXPECT_NE(version.find("(this processor runs baseline"), std::string::npos)
      << version;
}

// The tool can be copied where no Qt is installed.
TEST_F(CliTest, LinksNoQt) {
  // VORLUNE_CLI is a string literal joined to the command at compile time. ldd also lists
  // libraries that are needed only through others, and its errors are folded in so that a failure
  // can show them.
  FILE* ldd = popen("ldd " VORLUNE_CLI " 2>&1", "r");
  ASSERT_TRUE(ldd);
  std::string libraries;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, ldd))
    libraries.append(buffer, n);
  pclose(ldd);
  // Names such as libQt6Core carry a capital, so the search runs on a lower-case copy; the
  // original is kept for the message.
  std::string lower = libraries;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  EXPECT_EQ(lower.find("qt"), std::string::npos) << libraries;
}

// The progress line fits the terminal, however narrow.
TEST_F(CliTest, ProgressFitsTheTerminal) {
  for (int columns : {80, 60, 30}) {
    const CliRun run = Cli({"stats", "0..300"}, {.errColumns = columns});
    EXPECT_EQ(run.exitCode, 0);
    std::string line;
    bool drawn = false;
    // The added "\r" closes the last piece, so text after the final line break is measured as
    // well.
    for (char c : run.err + "\r") {
      if (c == '\r' || c == '\n') {
        // ESC [ K clears to the end of the line: three bytes that take up no column, so they are
        // dropped before measuring.
        if (line.rfind("\033[K", 0) == 0) line.erase(0, 3);
        // Strictly less: at 80 columns a line may have 79 characters. Filling the last column
        // could make a terminal wrap, and "\r" would then return to the wrong row.
        EXPECT_LT(static_cast<int>(line.size()), columns) << line;
        drawn = drawn || line.find('%') != std::string::npos;
        line.clear();
      } else {
        line += c;
      }
    }
    // Without this, a run that drew no progress at all would pass every width check.
    EXPECT_TRUE(drawn) << run.err;
  }
}
