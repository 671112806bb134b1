#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "SaveFile.h"
#include "TestFiles.h"

namespace {

struct SaveFileTest : ::testing::Test {
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
  QStringList Entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                      QDir::Hidden | QDir::System);
  }
};

}  // namespace

TEST_F(SaveFileTest, WritesANewFileAndReplacesAnOldOne) {
  EXPECT_TRUE(WriteFileAtomically(Path("a.bmp"), "first").ok());
  EXPECT_EQ(ReadAll(Path("a.bmp")), "first");
  EXPECT_TRUE(WriteFileAtomically(Path("a.bmp"), "2nd").ok());
  EXPECT_EQ(ReadAll(Path("a.bmp")), "2nd");
  EXPECT_EQ(Entries(), QStringList{"a.bmp"});
}

TEST_F(SaveFileTest, WritesThroughASymbolicLink) {
  ASSERT_TRUE(WriteRaw(Path("target.bmp"), "old"));
  ASSERT_TRUE(QFile::link(Path("target.bmp"), Path("link.bmp")));
  EXPECT_TRUE(WriteFileAtomically(Path("link.bmp"), "new").ok());
  EXPECT_TRUE(QFileInfo(Path("link.bmp")).isSymLink());
  EXPECT_EQ(ReadAll(Path("target.bmp")), "new");
}

TEST_F(SaveFileTest, PathsThatCannotBeCreatedGiveTheSystemsReason) {
  ASSERT_TRUE(WriteRaw(Path("plain"), "x"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  const struct {
    QString path;
    QString reason;
  } kCases[] = {
      {Path("missing/a.bmp"), "No such file or directory"},
      {Path("plain/a.bmp"), "Not a directory"},
      {Path("folder"), "Is a directory"},
  };
  for (const auto& c : kCases) {
    const TWriteResult result = WriteFileAtomically(c.path, "data");
    EXPECT_EQ(result.Status, TWriteResult::CannotCreate) << c.path.toStdString();
    EXPECT_EQ(result.Reason, c.reason) << c.path.toStdString();
  }
  EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
  EXPECT_EQ(ReadAll(Path("plain")), "x");
}

// A write that fails half way (here: the file size limit, as on a full
// disk) leaves the old file exactly as it was and no partial file.
TEST_F(SaveFileTest, FailedWriteKeepsTheOldFile) {
  ASSERT_TRUE(WriteRaw(Path("a.bmp"), "old contents"));
  TWriteResult result;
  {
    TFileSizeLimit limit(1000);
    result = WriteFileAtomically(Path("a.bmp"), QByteArray(5000, 'n'));
  }
  EXPECT_EQ(result.Status, TWriteResult::WriteFailed);
  EXPECT_EQ(result.Reason, "File too large");
  EXPECT_EQ(ReadAll(Path("a.bmp")), "old contents");
  EXPECT_EQ(Entries(), QStringList{"a.bmp"});
}

// Permissions only bind an unprivileged user, so the child process gives
// up root first when it has it.
TEST_F(SaveFileTest, ReadOnlyFolderFallsBackToWritingAWritableFileInPlace) {
  ASSERT_TRUE(WriteRaw(Path("a.bmp"), "old"));
  QFile::setPermissions(Path("a.bmp"), QFileDevice::ReadOwner |
                                           QFileDevice::WriteOwner |
                                           QFileDevice::ReadOther |
                                           QFileDevice::WriteOther);
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner |
                                        QFileDevice::ExeOwner |
                                        QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
          std::_Exit(10);
        const bool inPlace = WriteFileAtomically(Path("a.bmp"), "new").ok();
        const TWriteResult fresh = WriteFileAtomically(Path("b.bmp"), "x");
        const bool refused = fresh.Status == TWriteResult::CannotCreate &&
                             fresh.Reason == "Permission denied";
        std::_Exit(inPlace && refused && ReadAll(Path("a.bmp")) == "new" ? 0
                                                                         : 1);
      },
      ::testing::ExitedWithCode(0), "");
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner |
                                        QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
}
