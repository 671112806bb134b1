#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Outcome of writing a file. Reason is the system's description of the
// error (strerror), empty on success.
struct TWriteResult {
  enum TStatus {
    Ok,
    CannotCreate,   // no such folder, a folder in the way, no right to write
    CannotReplace,  // the file exists, but no new file can be made beside it
    WriteFailed,    // made, but the bytes could not all be written and kept
    InUse,          // a running search holds the file (Reason names it)
  };
  TStatus Status = Ok;
  std::string Reason;
  bool ok() const { return Status == Ok; }
};

// "cannot create 'PATH': REASON" and the like, for messages in English.
// An InUse result says which process holds the file and what to do.
std::string Describe(const TWriteResult& result, const std::string& path);

// Writes one file the safe way. A regular file (or a new one) is never
// written in place: the bytes go to a temporary file in the same folder,
// which is flushed to disk and renamed over the target only on Commit, so
// a failure at any point leaves the old file byte for byte as it was. The
// new file keeps the old one's mode and, where the process may change it,
// its owner and group; a new file gets 0666 minus the umask.
//
// Anything else is written in place, as a shell redirection would: a
// device (/dev/null, a terminal), a FIFO, and the descriptors that
// /dev/stdout, /dev/stderr and /dev/fd/N name. Symbolic links are followed
// and the file they lead to is written; the link stays.
//
// A file that a running search writes is locked (see LockHolder): it is
// refused (InUse) when it is opened and again just before it is replaced.
//
// The temporary file has no name until Commit gives it one just before
// the rename (O_TMPFILE, where the file system has it), so a process killed
// while writing leaves nothing behind.
//
// Paths are bytes, passed to the system unchanged.
class TFileWriter {
 public:
  TFileWriter() = default;
  TFileWriter(const TFileWriter&) = delete;
  TFileWriter& operator=(const TFileWriter&) = delete;
  ~TFileWriter();  // cancels an uncommitted file

  // When the file is flushed to disk. Each: before Commit returns. Deferred:
  // a new file (nothing to keep) is left to one SyncFileSystem for many
  // files; a replaced file still reaches the disk before the rename, so
  // that a crash keeps the old one.
  enum class TSync { Each, Deferred };
  TWriteResult Open(const std::string& path, TSync sync = TSync::Each);
  TWriteResult Write(const void* data, std::size_t size);
  // Makes the written bytes the file's contents.
  TWriteResult Commit();
  // Drops the temporary file; an in-place target keeps what it was sent.
  void Cancel();

 private:
  TWriteResult NameTemporary();
  void SyncFolderIfAsked() const;

  int fd_ = -1;
  bool ownFd_ = false;  // fd_ is ours to close (not a descriptor named by path)
  bool replacing_ = false;  // writing a temporary file for target_
  bool unnamed_ = false;    // the temporary file has no name yet
  bool fresh_ = false;      // target_ did not exist when opened
  bool syncNow_ = true;     // fsync before the rename
  bool syncFolder_ = true;  // and the folder after it
  std::string target_, temp_;
};

// Flushes everything written to the file system that holds `path` (a
// file or folder) to disk (syncfs): the end of writing files with
// TSync::Deferred. Nothing to do for a device or FIFO.
TWriteResult SyncFileSystem(const std::string& path);

// The process that holds a record lock on the regular file at `path`, as
// a running search holds its output, or 0 when none does (or there is no
// such file).
long LockHolder(const std::string& path);
// The same for an open file; 0 also when this process holds the lock.
long LockHolder(int fd);

// The InUse result for a file that process `holder` holds (0: unknown).
TWriteResult InUseBy(long holder);

// Open, Write and Commit in one go.
TWriteResult WriteFileAtomically(
    const std::string& path, std::span<const uint8_t> data,
    TFileWriter::TSync sync = TFileWriter::TSync::Each);

// Writes all of `data` to `fd`, again after short writes and interrupts;
// 0, or the errno of the failure.
int WriteAll(int fd, const void* data, std::size_t size);

// The path that `path` leads to once every symbolic link along it and at
// its end is followed, made absolute; its last part need not exist. Empty
// (with errno set) when a folder on the way cannot be resolved.
std::string ResolvedPath(const std::string& path);
