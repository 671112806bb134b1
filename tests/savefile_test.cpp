#include "io/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "tests/TestFiles.h"

namespace {

struct SaveFileTest : ::testing::Test {
  TTempDir dir;
  std::string Path(const std::string& name) const {
    return dir.path() + "/" + name;
  }
  // The names in the folder, as the bytes the system holds.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    DIR* folder = opendir(dir.path().c_str());
    while (dirent* entry = readdir(folder))
      if (std::string(entry->d_name) != "." &&
          std::string(entry->d_name) != "..")
        names.push_back(entry->d_name);
    closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
  }
  struct stat Stat(const std::string& name) const {
    struct stat st {};
    lstat(Path(name).c_str(), &st);
    return st;
  }
};

TWriteResult Write(const std::string& path, std::string_view data) {
  return WriteFileAtomically(path, Span(data));
}

mode_t Umask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

TEST_F(SaveFileTest, WritesANewFileAndReplacesAnOldOne) {
  EXPECT_TRUE(Write(Path("a.bmp"), "first").ok());
  EXPECT_EQ(ReadAll(Path("a.bmp")), "first");
  EXPECT_EQ(Stat("a.bmp").st_mode & 07777, 0666 & ~Umask());
  EXPECT_TRUE(Write(Path("a.bmp"), "2nd").ok());
  EXPECT_EQ(ReadAll(Path("a.bmp")), "2nd");
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.bmp"});
}

// Names are bytes: not UTF-8, and as long as the system allows, with the
// temporary name beside them still fitting.
TEST_F(SaveFileTest, NamesAreUsedByteForByte) {
  const std::string kNames[] = {"lat\xe9.bmp", std::string(255, 'n'),
                                "\xef\xbb\xbf"
                                "bom.bmp"};
  for (const std::string& name : kNames) {
    ASSERT_TRUE(Write(Path(name), "old").ok());
    const TWriteResult result = Write(Path(name), "new");
    EXPECT_TRUE(result.ok()) << result.Reason;
  }
  std::vector<std::string> expected(std::begin(kNames), std::end(kNames));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

TEST_F(SaveFileTest, WritesThroughASymbolicLink) {
  ASSERT_TRUE(WriteRaw(Path("target.bmp"), "old"));
  ASSERT_EQ(symlink("target.bmp", Path("link.bmp").c_str()), 0);
  ASSERT_EQ(symlink("missing.bmp", Path("dangling.bmp").c_str()), 0);
  EXPECT_TRUE(Write(Path("link.bmp"), "new").ok());
  EXPECT_TRUE(Write(Path("dangling.bmp"), "made").ok());
  EXPECT_TRUE(S_ISLNK(Stat("link.bmp").st_mode));
  EXPECT_EQ(ReadAll(Path("target.bmp")), "new");
  EXPECT_EQ(ReadAll(Path("missing.bmp")), "made");
}

TEST_F(SaveFileTest, PathsThatCannotBeCreatedGiveTheSystemsReason) {
  ASSERT_TRUE(WriteRaw(Path("plain"), "x"));
  ASSERT_TRUE(std::filesystem::create_directory(Path("folder")));
  ASSERT_EQ(symlink("loop", Path("loop").c_str()), 0);
  const struct {
    std::string path;
    std::string reason;
  } kCases[] = {
      {Path("missing/a.bmp"), "No such file or directory"},
      {Path("plain/a.bmp"), "Not a directory"},
      {Path("folder"), "Is a directory"},
      {Path("loop"), "Too many levels of symbolic links"},
      {"/dev/fd/999", "Bad file descriptor"},
  };
  for (const auto& c : kCases) {
    const TWriteResult result = Write(c.path, "data");
    EXPECT_EQ(result.Status, TWriteResult::CannotCreate) << c.path;
    EXPECT_EQ(result.Reason, c.reason) << c.path;
  }
  EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
  EXPECT_EQ(ReadAll(Path("plain")), "x");
}

// A write that fails half way (here: the file size limit) leaves the old
// file exactly as it was and no partial file.
TEST_F(SaveFileTest, FailedWriteKeepsTheOldFile) {
  ASSERT_TRUE(WriteRaw(Path("a.bmp"), "old contents"));
  TWriteResult result;
  {
    TFileSizeLimit limit(1000);
    result = Write(Path("a.bmp"), std::string(5000, 'n'));
  }
  EXPECT_EQ(result.Status, TWriteResult::WriteFailed);
  EXPECT_EQ(result.Reason, "File too large");
  EXPECT_EQ(ReadAll(Path("a.bmp")), "old contents");
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.bmp"});
}

// The same on a disk that really fills up: a small tmpfs.
TEST_F(SaveFileTest, FullDiskKeepsTheOldFile) {
  const std::string folder = Path("");
  const int code = InChild([&] {
    if (!MountSmallTmpfs(folder, 64 * 1024)) return kChildCannot;
    const std::string old(40 * 1024, 'o');
    if (!Write(folder + "a.bmp", old).ok()) return 2;
    const TWriteResult result =
        Write(folder + "a.bmp", std::string(40 * 1024, 'n'));
    if (result.Status != TWriteResult::WriteFailed ||
        result.Reason != "No space left on device")
      return 3;
    if (ReadAll(folder + "a.bmp") != old) return 4;
    const auto files =
        std::distance(std::filesystem::directory_iterator(folder),
                      std::filesystem::directory_iterator());
    return files == 1 ? 0 : 5;
  });
  if (code == kChildCannot) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(code, 0);
}

// No new file can be made in the folder, although the old one is writable:
// the write is refused, never done in place.
TEST_F(SaveFileTest, UnwritableFolderIsRefusedNotWrittenInPlace) {
  ASSERT_TRUE(WriteRaw(Path("a.bmp"), "old"));
  chmod(Path("a.bmp").c_str(), 0666);
  chmod(Path("").c_str(), 0755);
  const int code = InChild([&] {
    BecomeNobody();
    const TWriteResult replaced = Write(Path("a.bmp"), "new");
    const TWriteResult fresh = Write(Path("b.bmp"), "x");
    if (replaced.Status != TWriteResult::CannotReplace ||
        replaced.Reason != "Permission denied (folder not writable)" ||
        Describe(replaced, "a.bmp") !=
            "cannot replace 'a.bmp' safely: Permission denied (folder not "
            "writable)")
      return 2;
    if (fresh.Status != TWriteResult::CannotCreate ||
        fresh.Reason != "Permission denied")
      return 3;
    return ReadAll(Path("a.bmp")) == "old" ? 0 : 4;
  });
  chmod(Path("").c_str(), 0700);
  if (geteuid() != 0) GTEST_SKIP() << "the owner's folder is writable to it";
  EXPECT_EQ(code, 0);
}

// A file the user may not write is not replaced behind its back, though
// the folder would allow it.
TEST_F(SaveFileTest, ReadOnlyFileIsRefusedToAnOrdinaryUser) {
  ASSERT_TRUE(WriteRaw(Path("a.bmp"), "old"));
  chmod(Path("a.bmp").c_str(), 0444);
  chmod(Path("").c_str(), 0777);
  const int code = InChild([&] {
    BecomeNobody();
    const TWriteResult result = Write(Path("a.bmp"), "new");
    if (result.Status != TWriteResult::CannotCreate ||
        result.Reason != "Permission denied")
      return 2;
    return ReadAll(Path("a.bmp")) == "old" ? 0 : 3;
  });
  chmod(Path("").c_str(), 0700);
  EXPECT_EQ(code, 0);
}

TEST_F(SaveFileTest, ReplacedFileKeepsItsModeAndOwner) {
  const bool root = geteuid() == 0;
  const uid_t owner = root ? 65534 : geteuid();
  const gid_t group = root ? 65534 : getegid();
  for (const mode_t mode : {0600, 0444, 0640, 0755, 04755}) {
    ASSERT_TRUE(WriteRaw(Path("a.bmp"), "old"));
    ASSERT_EQ(chown(Path("a.bmp").c_str(), owner, group), 0);
    ASSERT_EQ(chmod(Path("a.bmp").c_str(), mode), 0);
    if (!root && !(mode & 0200)) continue;  // not ours to replace
    const TWriteResult result = Write(Path("a.bmp"), "new");
    ASSERT_TRUE(result.ok()) << result.Reason;
    EXPECT_EQ(ReadAll(Path("a.bmp")), "new");
    EXPECT_EQ(Stat("a.bmp").st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(Stat("a.bmp").st_uid, owner);
    EXPECT_EQ(Stat("a.bmp").st_gid, group);
    std::filesystem::remove(Path("a.bmp"));
  }
}

// Devices, FIFOs and descriptors are written in place, as a shell
// redirection writes them; the node stays what it was.
TEST_F(SaveFileTest, NonRegularFilesAreWrittenInPlace) {
  EXPECT_TRUE(Write("/dev/null", "discarded").ok());
  struct stat null {};
  ASSERT_EQ(stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));

  const TWriteResult full = Write("/dev/full", "lost");
  EXPECT_EQ(full.Status, TWriteResult::WriteFailed);
  EXPECT_EQ(full.Reason, "No space left on device");

  // A FIFO's reader gets the bytes.
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadAll(Path("fifo")); });
  EXPECT_TRUE(Write(Path("fifo"), "through the pipe").ok());
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(S_ISFIFO(Stat("fifo").st_mode));

  // /dev/fd/N is descriptor N itself, whatever it is (here a pipe).
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  EXPECT_TRUE(Write("/dev/fd/" + std::to_string(pipeFds[1]), "to fd").ok());
  EXPECT_NE(fcntl(pipeFds[1], F_GETFD), -1);  // still open: it is not ours
  char buffer[16] = {};
  EXPECT_EQ(read(pipeFds[0], buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "to fd");
  close(pipeFds[0]);
  close(pipeFds[1]);

  // A device node of our own, where the system lets us make one.
  if (mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_TRUE(Write(Path("null"), std::string(663606, 'b')).ok());
    EXPECT_TRUE(S_ISCHR(Stat("null").st_mode));
  }
  std::vector<std::string> left = Entries();
  EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const std::string& n) {
    return n.rfind(".vorlune-", 0) == 0;
  }));
}

TEST_F(SaveFileTest, ResolvedPathFollowsLinksAndMakesAbsolute) {
  ASSERT_TRUE(std::filesystem::create_directory(Path("sub")));
  ASSERT_EQ(symlink("sub/file", Path("link").c_str()), 0);
  const std::string real =
      ResolvedPath(std::filesystem::canonical(dir.path()).string());
  EXPECT_EQ(ResolvedPath(Path("link")), real + "/sub/file");
  EXPECT_EQ(ResolvedPath(Path("sub/../new")), real + "/new");
  EXPECT_EQ(ResolvedPath("/dev/stdout"), "/dev/stdout");
  EXPECT_EQ(ResolvedPath(Path("missing/x")), "");
}

// Nothing of a file being written has a name until it replaces its target:
// a process killed meanwhile leaves the folder as it was.
TEST_F(SaveFileTest, AKilledWriterLeavesNothingBehind) {
  ASSERT_TRUE(Write(Path("old.bmp"), "old").ok());
  for (const std::string name : {"old.bmp", "new.bmp"}) {
    const int status = InChild([&] {
      TFileWriter file;
      if (!file.Open(Path(name)).ok() || !file.Write("half", 4).ok()) return 1;
      raise(SIGKILL);
      return 0;
    });
    EXPECT_EQ(status, 128 + SIGKILL);
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.bmp"}) << name;
    EXPECT_EQ(ReadAll(Path("old.bmp")), "old");
  }
}

// A temporary file left by a writer killed between naming it and the
// rename is removed by the next writer of the folder, once its process is
// gone; a running writer's, and files not of this kind, are left alone.
TEST_F(SaveFileTest, StaleTemporariesOfEndedWritersAreRemoved) {
  const std::string mine = ".vorlune-" + std::to_string(getpid()) + "-abcdef";
  for (const std::string& name :
       {std::string(".vorlune-999999999-abcdef"), mine,
        std::string(".vorlune-xyzabc"), std::string(".vorlune-12")})
    ASSERT_TRUE(Write(Path(name), "left").ok());
  ASSERT_TRUE(Write(Path("old.bmp"), "old").ok());
  ASSERT_TRUE(Write(Path("old.bmp"), "new").ok());  // a replacement names one
  std::vector<std::string> kept = {mine, ".vorlune-12", ".vorlune-xyzabc",
                                   "old.bmp"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Entries(), kept);
}

// A file that a running search holds (it keeps a record lock on it) is
// refused, whether the search took it before the writer opened it or while
// the writer was writing; the file is left as the search has it.
TEST_F(SaveFileTest, AFileLockedByARunningSearchIsRefused) {
  const std::string path = Path("out.csv");
  ASSERT_TRUE(Write(path, "rows").ok());
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  TFileWriter early;
  ASSERT_TRUE(early.Open(path).ok());
  ASSERT_TRUE(early.Write("mine", 4).ok());
  const pid_t search = fork();
  if (search == 0) {
    const int fd = open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) != 0) _exit(1);
    char c = 0;
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  const std::string reason =
      "in use by another run (process " + std::to_string(search) + ")";
  const TWriteResult late = early.Commit();
  EXPECT_EQ(late.Status, TWriteResult::InUse);
  EXPECT_EQ(late.Reason, reason);
  const TWriteResult refused = Write(path, "other");
  EXPECT_EQ(refused.Status, TWriteResult::InUse);
  EXPECT_EQ(
      Describe(refused, path),
      "'" + path + "' is " + reason + "; wait for it to end or stop it first");
  EXPECT_EQ(LockHolder(path), search);
  EXPECT_EQ(ReadAll(Path("out.csv")), "rows");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.csv"});
  (void)!write(release[1], &c, 1);
  waitpid(search, nullptr, 0);
  EXPECT_EQ(LockHolder(path), 0);
  EXPECT_TRUE(Write(path, "free").ok());
  EXPECT_EQ(ReadAll(Path("out.csv")), "free");
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}
