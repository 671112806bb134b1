/*
 * Keeps the output of a resumable find and its checkpoint in step, so that an interrupted search
 * can go on from the last record. The constructor resolves and compares the paths, then hands over
 * to Start when there is no checkpoint or to Resume when a valid one fits the job. After that the
 * caller alternates Append, which writes rows and advances state_, with Save, which syncs the file
 * and records that state. Finish ends the search by swapping in a whole new result. The methods
 * share fd_, the device and inode that identify its file, and state_, which must describe exactly
 * the bytes written through fd_.
 */
#include "cli/Checkpoint.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/Errors.h"
#include "core/Crc32.h"
#include "io/SaveFile.h"

namespace {

// Equal device and inode numbers reveal one file behind two names, since stat follows symbolic
// links. When either path does not exist yet, only equal names count as the same file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat x, y;
  return a == b || (stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 &&
                    x.st_dev == y.st_dev && x.st_ino == y.st_ino);
}

}  // namespace

TCheckpointedOutput::TCheckpointedOutput(const TFindJob& job,
                                         const std::string& header)
    : job_(job), signature_(job.Signature()) {
  output_ = ResolvedPath(job.Output);
  const std::string checkpointPath = ResolvedPath(job.Checkpoint);
  if (output_.empty())
    ThrowSystemError("cannot write " + Quoted(job.Output), errno);
  if (checkpointPath.empty())
    ThrowSystemError("cannot write " + Quoted(job.Checkpoint), errno);
  pending_ = output_ + ".pending";
  // The same file under two names (a link, or a hard link) would have the
  // checkpoint overwrite the results; the name of the pending result would
  // have the result overwrite the checkpoint.
  if (SameFile(output_, checkpointPath))
    throw TCliError(ExitUsage,
                    "--checkpoint and -o must be two different "
                    "files, but " +
                        Quoted(job.Checkpoint) + " and " + Quoted(job.Output) +
                        " are one");
  if (SameFile(pending_, checkpointPath))
    throw TCliError(ExitUsage,
                    "--checkpoint " + Quoted(job.Checkpoint) +
                        " is the name find gives the final result of -o " +
                        Quoted(job.Output) +
                        " before it takes its place; name the checkpoint "
                        "otherwise");

  // Checked before opening: opening a FIFO would wait for a reader, and a
  // device cannot be resumed.
  struct stat st;
  // A failing stat passes here: a missing output is created by Start, or looked into by Resume,
  // which may still find the pending result.
  if (stat(output_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw TCliError(ExitUsage,
                    "with --checkpoint, -o must be a regular file, "
                    "which " +
                        Quoted(job.Output) + " is not");

  const auto text = ReadCheckpointFile(job.Checkpoint);
  if (!text) {
    Start(header);
    return;
  }
  const auto refuse = [&](const std::string& why) {
    return TCliError(
        ExitUsage, "cannot resume from " + Quoted(job.Checkpoint) + ": " + why);
  };
  // The checks run from form to meaning: readable text, then the same search, then the same
  // output, then a possible position. All of them come before Resume, which is the first to open
  // the output.
  const auto checkpoint = ParseCheckpoint(*text);
  if (!checkpoint)
    throw refuse(
        "it is damaged or not a checkpoint of this vorlune-cli find; "
        "delete it to start the search afresh");
  // Going on under another signature would mix the rows of two searches in one file.
  if (checkpoint->Signature != signature_)
    throw refuse("it was made by a different search (" +
                 Quoted(checkpoint->Signature.Text(), 2000) + ")");
  if (checkpoint->Output != output_)
    throw refuse("it records the output " + Quoted(checkpoint->Output) +
                 ", not " + Quoted(output_) + "; give that -o to resume");
  const TFindState& s = checkpoint->State;
  // Next may be at most one past the range, and only when the search is done. For a range of 10 to
  // 20, Next 21 is accepted with Done and refused without it; Next 15 with Done is accepted only
  // if the job has a limit and Matches has reached it.
  if (s.Next < job.Search.Range.First || s.Next > job.Search.Range.Last + 1 ||
      (!s.Done && s.Next > job.Search.Range.Last) ||
      (s.Done && !Finished(s, job.Search.Range, job.Search.Limit)))
    throw refuse(
        "it is damaged (its position does not fit the search); "
        "delete it to start the search afresh");
  Resume(*checkpoint);
}

TCheckpointedOutput::~TCheckpointedOutput() {
  if (fd_ >= 0) ::close(fd_);  // also lets go of the lock
}

void TCheckpointedOutput::Lock(int fd) const {
  // A record lock, not flock: the kernel tells who holds it, and every
  // writer of files in this tool looks for it (LockHolder).
  struct flock lock {};
  // The start and length stay zero from the initializer, and a length of zero means up to the end
  // of the file however far it grows, so the lock covers the whole output.
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // F_SETLK returns at once instead of waiting for the holder, so a second run fails with a
  // message rather than hanging.
  if (fcntl(fd, F_SETLK, &lock) == 0) return;
  // Saved first, because building a message may change errno. Either of the two codes tested next
  // can mean that another process holds the lock.
  const int error = errno;
  if (error != EACCES && error != EAGAIN)
    ThrowSystemError("cannot lock " + Quoted(job_.Output), error);
  ThrowWriteError(InUseBy(LockHolder(fd)), job_.Output);
}

// Takes fd (locked) as the output, and remembers which file it is.
void TCheckpointedOutput::Hold(int fd) {
  // The identity is taken from the descriptor, not the name, so it is that of the file really
  // being written even if the name has moved on since the open.
  struct stat st;
  if (fstat(fd, &st) != 0)
    ThrowSystemError("cannot read " + Quoted(job_.Output), errno);
  // Rows go at the end of what the file holds: emptied by another hand,
  // it stays shorter than what this search wrote, which Save sees.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_APPEND) != 0)
    ThrowSystemError("cannot write " + Quoted(job_.Output), errno);
  // Resume calls this a second time when a pending result replaces the output; the descriptor of
  // the replaced file is let go here.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  device_ = st.st_dev;
  inode_ = st.st_ino;
}

void TCheckpointedOutput::CheckStillOurs() const {
  // True for both callers, since Save and Finish run this check before they call Record.
  const std::string left = ", so its rows are not there; " +
                           Quoted(job_.Checkpoint) +
                           " was left as it was, not marked done";
  struct stat st;
  // The name is followed afresh and compared with what Hold remembered. A name that leads nowhere
  // counts as lost too.
  if (stat(output_.c_str(), &st) != 0 || st.st_dev != device_ ||
      st.st_ino != inode_)
    throw TCliError(ExitFailure,
                    "stopped: " + Quoted(job_.Output) +
                        " is no longer the file this search writes (it was "
                        "deleted, renamed or replaced meanwhile)" +
                        left);
  if (fstat(fd_, &st) != 0)
    ThrowSystemError("cannot read " + Quoted(job_.Output), errno);
  // The size must match exactly. If 500 bytes were written, another program emptied the file and
  // 40 more were appended, the file holds 40 bytes while state_ says 540.
  if (st.st_size != state_.Bytes)
    throw TCliError(ExitFailure,
                    "stopped: " + Quoted(job_.Output) +
                        " is no longer what this search wrote (it holds " +
                        std::to_string(st.st_size) + " bytes of the " +
                        std::to_string(state_.Bytes) +
                        " written: it was emptied or changed meanwhile)" +
                        left);
}

void TCheckpointedOutput::Start(const std::string& header) {
  // Opened without O_TRUNC, which would wipe the rows of another run before the lock could refuse
  // this one. Reading is asked for as well because Contents reads the rows back through the same
  // descriptor.
  const int fd =
      ::open(output_.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) ThrowSystemError("cannot write " + Quoted(job_.Output), errno);
  Hold(fd);
  Lock(fd_);
  // Emptied only once it is ours.
  if (ftruncate(fd_, 0) != 0)
    ThrowSystemError("cannot write " + Quoted(job_.Output), errno);
  state_ = {job_.Search.Range.First, 0, 0, 0, false};
  // The header counts in Bytes and Crc like any row, but decides no seed and adds no match, so
  // Next stays at the first seed.
  Append(header, job_.Search.Range.First, 0);
  // Recorded before any seed is searched, so even a run stopped at once leaves something to
  // resume.
  Save();
}

void TCheckpointedOutput::Resume(const TCheckpoint& checkpoint) {
  const auto refuse = [&](const std::string& why) {
    return TCliError(ExitUsage, "cannot resume: the output " +
                                    Quoted(job_.Output) + " " + why + " than " +
                                    Quoted(job_.Checkpoint) +
                                    " records; delete the checkpoint to start "
                                    "the search afresh");
  };
  const auto missing = [&] {
    return TCliError(ExitUsage,
                     "cannot resume: the output " + Quoted(job_.Output) +
                         " that " + Quoted(job_.Checkpoint) +
                         " records is missing; delete the checkpoint "
                         "to start the search afresh");
  };
  const auto open = [&](const std::string& path) {
    // No O_CREAT: a missing output has to show as -1 so that the caller can tell it from an empty
    // one. Other failures end the resume here.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
      ThrowSystemError("cannot write " + Quoted(job_.Output), errno);
    return fd;
  };
  const TFindState& s = checkpoint.State;
  const int fd = open(output_);
  if (fd >= 0) {
    Hold(fd);
    Lock(fd_);  // before anything is moved
  }
  // A result that was recorded but had not yet taken the output's place:
  // locked too before it moves, so that the output is never free.
  if (s.Done) {
    // Finish records Done before it renames, so a run stopped between the two leaves its result
    // under the pending name. If the rename did happen, there is no such file and the output
    // itself is checked below.
    const int pending = open(pending_);
    if (pending >= 0) {
      try {
        Lock(pending);
      } catch (...) {
        ::close(pending);
        throw;
      }
      // Only a file with the recorded length and CRC is moved into place. Anything else under that
      // name is left alone, and the output must then match the record by itself.
      if (HoldsWhatIsRecorded(pending_, s)) {
        if (rename(pending_.c_str(), output_.c_str()) != 0) {
          const int error = errno;
          ::close(pending);
          ThrowSystemError("cannot write " + Quoted(job_.Output), error);
        }
        // From here on fd_ and the remembered identity are those of the result now under the
        // output's name.
        Hold(pending);
      } else {
        ::close(pending);
      }
    }
  }
  // Neither the output nor a fitting pending result was found.
  if (fd_ < 0) throw missing();
  struct stat st;
  if (fstat(fd_, &st) != 0)
    ThrowSystemError("cannot read " + Quoted(job_.Output), errno);
  // More bytes than recorded are fine: they were appended after the last Save. With 1000 recorded
  // and 1300 present, the last 300 are cut off below and their seeds searched again from Next.
  if (st.st_size < s.Bytes) throw refuse("holds less");
  // The bytes the checkpoint vouches for must be those it saw.
  errno = 0;
  const std::optional<uint32_t> crc = CrcOfStart(fd_, s.Bytes);
  // CrcOfStart reports a read error and a short file alike by returning nothing; errno, cleared
  // beforehand, tells them apart.
  if (!crc && errno != 0)
    ThrowSystemError("cannot read " + Quoted(job_.Output), errno);
  if (!crc) throw refuse("holds less");
  if (*crc != s.Crc)
    throw TCliError(ExitUsage,
                    "cannot resume: the output " + Quoted(job_.Output) +
                        " was changed after " + Quoted(job_.Checkpoint) +
                        " recorded it; delete the checkpoint to start "
                        "the search afresh");
  state_ = s;
  // A finished output is left as it is, since nothing more will be appended to it.
  if (s.Done) return;
  // Drop what was written after the last record.
  if (ftruncate(fd_, s.Bytes) != 0 || lseek(fd_, s.Bytes, SEEK_SET) < 0)
    ThrowSystemError("cannot write " + Quoted(job_.Output), errno);
}

void TCheckpointedOutput::Append(std::string_view rows, int64_t next,
                                 int64_t matches) {
  // The state moves only after the whole write succeeded. Here next is a position that replaces
  // the old one, while matches is a number to add.
  if (const int error = WriteAll(fd_, rows.data(), rows.size()))
    ThrowSystemError("cannot write " + Quoted(job_.Output), error);
  // Continues from the CRC so far, giving the same value as one pass over the whole output, which
  // is what Resume compares.
  state_.Crc = Crc32(rows.data(), rows.size(), state_.Crc);
  state_.Bytes += static_cast<int64_t>(rows.size());
  state_.Next = next;
  state_.Matches += matches;
}

void TCheckpointedOutput::Save() {
  // The record may only promise what the disk already holds, under the
  // output's name.
  if (fsync(fd_) != 0)
    ThrowSystemError("cannot write " + Quoted(job_.Output), errno);
  // An exception here or from the sync leaves the previous record in place, so a later run resumes
  // from that one.
  CheckStillOurs();
  Record();
}

void TCheckpointedOutput::Record() {
  const std::string text = FormatCheckpoint({signature_, output_, state_});
  const TWriteResult result = WriteFileAtomically(
      job_.Checkpoint,
      {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (!result.ok()) ThrowWriteError(result, job_.Checkpoint);
}

std::string TCheckpointedOutput::Contents() const {
  std::string bytes(static_cast<size_t>(state_.Bytes), '\0');
  for (size_t at = 0; at < bytes.size();) {
    // pread takes its own offset and may return fewer bytes than asked for, hence the loop.
    const ssize_t n = pread(fd_, bytes.data() + at, bytes.size() - at,
                            static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ThrowSystemError("cannot read " + Quoted(job_.Output), errno);
    at += static_cast<size_t>(n);
  }
  return bytes;
}

void TCheckpointedOutput::Finish(std::string_view result, int64_t matches) {
  CheckStillOurs();  // the rows kept so far, whole, up to the answer
  const TWriteResult written = WriteFileAtomically(
      pending_,
      {reinterpret_cast<const uint8_t*>(result.data()), result.size()});
  if (!written.ok()) ThrowWriteError(written, pending_);
  // The result replaces all earlier rows, so length and CRC start anew and matches is the total,
  // not an increment. Next stays where Append left it, so the search must already have passed its
  // range or met its limit, or the next run refuses the record as damaged.
  state_.Bytes = static_cast<int64_t>(result.size());
  state_.Crc = Crc32(result.data(), result.size());
  state_.Matches = matches;
  state_.Done = true;
  Record();
  // Afterwards fd_ still refers to the replaced file, so no Append, Save or Contents may follow.
  if (rename(pending_.c_str(), output_.c_str()) != 0)
    ThrowSystemError("cannot write " + Quoted(job_.Output), errno);
}
