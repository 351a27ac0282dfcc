#include "platform/device/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#if defined(__EMSCRIPTEN__)
#include "platform/device/web_storage.h"
#endif

namespace netcord {

namespace {

void SetError(std::string* error, std::string what) {
  if (error) *error = std::move(what);
}

std::mutex scratchMutex;
std::string scratchDirectory;  // with a trailing '/', or empty

// Compares text only, without resolving links or "..". The trailing '/' matters: "/tmp/run/" does
// not match "/tmp/run2/a".
bool InScratchDirectory(const std::string& path) {
  std::lock_guard<std::mutex> lock(scratchMutex);
  return !scratchDirectory.empty() && path.compare(0, scratchDirectory.size(), scratchDirectory) == 0;
}

// Reads errno, so call it straight after the failure, before a close or unlink can change the
// value.
std::string Reason(const char* action, const std::string& path) {
  return std::string(action) + " " + path + ": " + std::strerror(errno);
}

// Writes everything, retrying short writes and interruptions.
bool WriteFully(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal arrived before anything was written; the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

[[maybe_unused]] std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

// Follows links, so a link whose target is gone counts as missing.
bool Files::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool Files::IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Files::Presence Files::Look(const std::string& path, std::string* error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    // A link is followed to what it names; a dangling one is nothing.
    if (!S_ISLNK(st.st_mode) || ::stat(path.c_str(), &st) == 0) return Presence::Present;
  }
  if (errno == ENOENT || errno == ENOTDIR) return Presence::Missing;
  SetError(error, Reason("cannot look at", path));
  return Presence::Unknown;
}

namespace {

// Opens a regular file for reading and gives its size; -1 (with the status and reason) otherwise.
int OpenRegular(const std::string& path, uint64_t& size, Files::ReadStatus& status, std::string* error) {
  // Opening a FIFO for reading waits for a writer that never comes: open without waiting,
  // look at what it is, and only then read.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    SetError(error, Reason("cannot open", path));
    status = missing ? Files::ReadStatus::Missing : Files::ReadStatus::Failed;
    return -1;
  }
  const auto fail = [&](Files::ReadStatus why, std::string reason) {
    SetError(error, std::move(reason));
    status = why;
    ::close(fd);
    return -1;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(Files::ReadStatus::Failed, Reason("cannot look at", path));
  if (!S_ISREG(st.st_mode)) return fail(Files::ReadStatus::Refused, path + " is not a regular file");
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  size = static_cast<uint64_t>(st.st_size);
  return fd;
}

// Reads up to `want` bytes into `into`, retrying short reads and interruptions; the count read,
// or -1 on an error.
ssize_t ReadUpTo(int fd, char* into, size_t want) {
  size_t done = 0;
  while (done < want) {
    const ssize_t n = ::read(fd, into + done, want - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

Files::ReadStatus Files::Read(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
  uint64_t size = 0;
  ReadStatus status = ReadStatus::Failed;
  const int fd = OpenRegular(path, size, status, error);
  if (fd < 0) return status;
  if (size > maxBytes) {
    SetError(error, path + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                        " a record file may hold");
    ::close(fd);
    return ReadStatus::Refused;
  }
  // One read of the size the file has; the byte asked for beyond it shows a file that grew.
  std::string bytes;
  bytes.resize(static_cast<size_t>(size) + 1);
  const ssize_t n = ReadUpTo(fd, bytes.data(), bytes.size());
  ::close(fd);
  if (n < 0) {
    SetError(error, Reason("cannot read", path));
    return ReadStatus::Failed;
  }
  if (static_cast<uint64_t>(n) > size) {
    SetError(error, path + " grew while being read");
    return ReadStatus::Refused;
  }
  bytes.resize(static_cast<size_t>(n));
  out = std::move(bytes);
  return ReadStatus::Read;
}

bool Files::ReadPrefix(const std::string& path, size_t count, std::string& out, std::string* error) {
  uint64_t size = 0;
  ReadStatus status = ReadStatus::Failed;
  const int fd = OpenRegular(path, size, status, error);
  if (fd < 0) return false;
  std::string bytes;
  bytes.resize(static_cast<size_t>(std::min<uint64_t>(size, count)));
  const ssize_t n = ReadUpTo(fd, bytes.data(), bytes.size());
  ::close(fd);
  if (n < 0) {
    SetError(error, Reason("cannot read", path));
    return false;
  }
  bytes.resize(static_cast<size_t>(n));
  out = std::move(bytes);
  return true;
}

bool Files::ReadAll(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
  return Read(path, out, error, maxBytes) == ReadStatus::Read;
}

bool Files::WriteAtomic(const std::string& path, std::string_view bytes, std::string* error) {
  if (bytes.size() > kDefaultMaxRead) {
    SetError(error, "refusing to write " + std::to_string(bytes.size()) + " bytes to " + path + ", more than the " +
                        std::to_string(kDefaultMaxRead) + " a record file may hold");
    return false;
  }
  const std::string temporary = TemporaryPathFor(path);
  const bool durable = !InScratchDirectory(path);
  // Whatever is left under the temporary name (a killed save, a planted link) goes first; the
  // file is then created new, so the bytes can only ever land in a file of our own.
  if (!Remove(temporary, error)) return false;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, Reason("cannot create", temporary));
    return false;
  }
  if (!WriteFully(fd, bytes)) {
    SetError(error, Reason("cannot write", temporary));
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  // The data must be on the storage before the rename makes it the file.
  if (durable && ::fsync(fd) != 0) {
    SetError(error, Reason("cannot flush", temporary));
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    SetError(error, Reason("cannot close", temporary));
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    SetError(error, Reason("cannot rename over", path));
    ::unlink(temporary.c_str());
    return false;
  }
  if (!durable) return true;
#if defined(__EMSCRIPTEN__)
  // In a browser the files live in memory; the browser's storage gets the new one now.
  WebStorage::Persist();
#else
  // Until the directory is flushed the rename may not outlive a power cut: the file is whole
  // (old or new) either way, but the save is not known to be kept.
  const std::string directory = DirectoryOf(path);
  const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    SetError(error, Reason("cannot open the directory to flush", directory));
    return false;
  }
  if (::fsync(dir) != 0) {
    SetError(error, Reason("cannot flush the directory", directory));
    ::close(dir);
    return false;
  }
  ::close(dir);
#endif
  return true;
}

void Files::SetScratchDirectory(const std::string& path) {
  std::lock_guard<std::mutex> lock(scratchMutex);
  // Adds the '/' that InScratchDirectory relies on; an empty path stays empty and turns the
  // exemption off.
  scratchDirectory = path.empty() || path.back() == '/' ? path : path + "/";
}

bool Files::Rename(const std::string& from, const std::string& to, std::string* error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    SetError(error, Reason("cannot rename", from) + " (to " + to + ")");
    return false;
  }
#if defined(__EMSCRIPTEN__)
  if (!InScratchDirectory(to)) WebStorage::Persist();
#endif
  return true;
}

bool Files::Remove(const std::string& path, std::string* error) {
  // Looked at first: on a read-only file system even a name that is not there fails to unlink.
  struct stat st {};
  // Looks at the entry itself, so a dangling link is still found and removed.
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return true;
  // ENOENT here means the entry vanished after the look above, which is the wanted result.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  SetError(error, Reason("cannot remove", path));
  return false;
}

bool Files::CreateDirectories(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The outcome is judged by what exists now, not by the error code, so a directory that was
  // already there or was just made by another process counts as success.
  if (IsDirectory(path)) return true;
  SetError(error, "cannot create directory " + path + (ec ? ": " + ec.message() : ""));
  return false;
}

std::vector<std::string> Files::ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error-code forms keep an unreadable directory from throwing.
  for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<int64_t> Files::LastWriteUnixSeconds(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_mtime);
}

std::string Files::MakeTemporaryDirectory(const std::string& prefix, std::string* error) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so the pattern becomes the name of the new directory and is
  // returned below.
  if (::mkdtemp(pattern.data()) == nullptr) {
    if (error) *error = std::strerror(errno);
    return {};
  }
  return pattern;
}

bool Files::RemoveAll(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  // A path that does not exist sets no error and so counts as removed.
  if (ec) {
    if (error) *error = ec.message();
    return false;
  }
  return true;
}

}  // namespace netcord
