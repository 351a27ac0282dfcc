/*
 * Reads chosen entries out of a zip archive held in memory, and builds such an archive in memory.
 * Both directions first fetch a table of libzip's functions and make every call through it;
 * without the table they end with the loader's reason. Read works on the caller's bytes in place
 * and checks the limits while inflating, not afterwards. Write adds entries to a growing buffer,
 * has libzip finish it on close, then reads the buffer back as a string.
 */
#include "platform/device/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <string>

#if !defined(__EMSCRIPTEN__)
#include "platform/device/shared_library.h"
#endif

namespace netcord {

namespace {

// Every libzip call the archives make.
#define NETCORD_LIBZIP_CALLS(X)                                                                           \
  X(zip_discard) X(zip_fclose) X(zip_error_init) X(zip_source_buffer_create) X(zip_error_strerror)        \
  X(zip_error_fini) X(zip_open_from_source) X(zip_source_free) X(zip_get_num_entries) X(zip_name_locate)  \
  X(zip_fopen_index) X(zip_strerror) X(zip_fread) X(zip_file_strerror) X(zip_source_keep)                 \
  X(zip_source_buffer) X(zip_file_add) X(zip_set_file_compression) X(zip_close) X(zip_source_open)        \
  X(zip_source_seek) X(zip_source_tell) X(zip_source_read) X(zip_source_close)

// One pointer per name in the list, typed from zip.h: zip_fread becomes `decltype(&::zip_fread)
// zip_fread = nullptr;`. The `::` reaches libzip's function rather than the member of the same
// name. A new libzip call must join the list first, or `z->` will not find it.
struct Libzip {
#define NETCORD_LIBZIP_FIELD(name) decltype(&::name) name = nullptr;
  NETCORD_LIBZIP_CALLS(NETCORD_LIBZIP_FIELD)
#undef NETCORD_LIBZIP_FIELD
};

#if !defined(__EMSCRIPTEN__)
// libzip (and the compression and crypto libraries below it) is loaded with the first archive,
// not with the game: only ad bundles are archives, and the game's first picture needs none.
// Loaded once and kept; nullptr, with the reason, where it cannot be loaded.
const Libzip* LoadLibzip(std::string& why) {
  return SharedLibrary::Load<Libzip>({"libzip.so.4", "libzip.so"}, "libzip", why, [](SharedLibrary& library, Libzip& calls) {
// `#name` turns the same list into symbol names, so a field and the symbol bound to it cannot
// drift apart.
#define NETCORD_LIBZIP_BIND(name) library.Bind(calls.name, #name);
    NETCORD_LIBZIP_CALLS(NETCORD_LIBZIP_BIND)
#undef NETCORD_LIBZIP_BIND
  });
}
#else
// The browser build has libzip in the page's code.
const Libzip* LoadLibzip(std::string&) {
  static const Libzip calls = [] {
    Libzip c;
#define NETCORD_LIBZIP_DIRECT(name) c.name = &::name;
    NETCORD_LIBZIP_CALLS(NETCORD_LIBZIP_DIRECT)
#undef NETCORD_LIBZIP_DIRECT
    return c;
  }();
  return &calls;
}
#endif

// Discarding closes the archive without writing anything, which suits one opened for reading. The
// closers carry the table because the functions are known only at run time.
struct ArchiveCloser {
  const Libzip* z;
  void operator()(zip_t* archive) const { z->zip_discard(archive); }
};
struct FileCloser {
  const Libzip* z;
  void operator()(zip_file_t* f) const { z->zip_fclose(f); }
};

}  // namespace

ZipReadResult ZipArchive::Read(std::string_view archive, const std::vector<std::string>& names,
                               const ZipLimits& limits) {
  // `ok` is set only at the very end. After a failure `entries` may still hold what was read
  // before it, so a caller has to look at `ok` first.
  ZipReadResult result;
  const Libzip* z = LoadLibzip(result.error);
  if (!z) return result;
  zip_error_t error;
  z->zip_error_init(&error);
  // The 0 tells libzip not to free the bytes. It reads them in place, so `archive` must stay valid
  // until the archive is closed, here on return.
  zip_source_t* source = z->zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (!source) {
    result.error = std::string("not a zip archive: ") + z->zip_error_strerror(&error);
    z->zip_error_fini(&error);
    return result;
  }
  std::unique_ptr<zip_t, ArchiveCloser> zip(z->zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error),
                                           ArchiveCloser{z});
  if (!zip) {
    // Only a successful open takes the source over; after a failed one it is still ours to free.
    z->zip_source_free(source);
    result.error = std::string("not a zip archive: ") + z->zip_error_strerror(&error);
    z->zip_error_fini(&error);
    return result;
  }
  z->zip_error_fini(&error);
  const zip_int64_t count = z->zip_get_num_entries(zip.get(), 0);
  // The negative case is tested before the cast, which would turn it into a huge number. The limit
  // counts every entry in the archive, not just those asked for.
  if (count < 0 || size_t(count) > limits.maxEntries) {
    result.error = "archive has " + std::to_string(count) + " entries, more than " + std::to_string(limits.maxEntries);
    return result;
  }
  size_t total = 0;
  std::vector<char> chunk(64u << 10);
  for (const std::string& name : names) {
    const zip_int64_t index = z->zip_name_locate(zip.get(), name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) {
      result.error = "archive has no entry \"" + name + "\"";
      return result;
    }
    std::unique_ptr<zip_file_t, FileCloser> file(z->zip_fopen_index(zip.get(), zip_uint64_t(index), 0), FileCloser{z});
    if (!file) {
      result.error = "entry \"" + name + "\" cannot be opened: " + z->zip_strerror(zip.get());
      return result;
    }
    std::string bytes;
    // Read one byte past the caps, whatever the entry declares, to tell "at the cap" from "past it".
    for (;;) {
      const zip_int64_t n = z->zip_fread(file.get(), chunk.data(), chunk.size());
      if (n < 0) {
        result.error = "entry \"" + name + "\" is damaged: " + z->zip_file_strerror(file.get());
        return result;
      }
      if (n == 0) break;
      bytes.append(chunk.data(), size_t(n));
      // Checked after each chunk, so memory overshoots a cap by at most one chunk: with a cap of
      // 100,000 and full reads of 65,536, the second read reaches 131,072 and stops.
      if (bytes.size() > limits.maxEntryBytes) {
        result.error = "entry \"" + name + "\" inflates past " + std::to_string(limits.maxEntryBytes) + " bytes";
        return result;
      }
      // `total` holds the finished entries only, so the current one is added: with 60 of 100 bytes
      // used, the next entry may reach 40.
      if (total + bytes.size() > limits.maxTotalBytes) {
        result.error = "archive inflates past " + std::to_string(limits.maxTotalBytes) + " bytes in all";
        return result;
      }
    }
    // Must precede the move, which leaves the size of `bytes` unspecified. A name asked for twice
    // is read and counted twice but stored once.
    total += bytes.size();
    result.entries.insert_or_assign(name, std::move(bytes));
  }
  result.ok = true;
  return result;
}

std::string ZipArchive::Write(const std::vector<std::pair<std::string, std::string>>& entries, int compressionLevel,
                              std::string* error) {
  // An empty string is the sign of failure; the reason is passed on only if the caller gave
  // somewhere to put it.
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return std::string();
  };
  std::string unloaded;
  const Libzip* z = LoadLibzip(unloaded);
  if (!z) return fail(unloaded);
  zip_error_t zerror;
  z->zip_error_init(&zerror);
  zip_source_t* out = z->zip_source_buffer_create(nullptr, 0, 0, &zerror);
  z->zip_error_fini(&zerror);
  if (!out) return fail("out of memory");
  // The archive takes over one reference and drops it on closing; this extra one keeps the buffer
  // alive to be read back.
  z->zip_source_keep(out);
  zip_t* zip = z->zip_open_from_source(out, ZIP_TRUNCATE, &zerror);
  if (!zip) {
    z->zip_source_free(out);
    return fail("cannot create an archive");
  }
  for (const auto& [name, bytes] : entries) {
    // The bytes are not copied, and libzip reads them only in zip_close, so `entries` must stay
    // unchanged until then.
    zip_source_t* data = z->zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    // Once added, the data source belongs to the archive; if adding fails it must be freed here. A
    // repeated name replaces the earlier entry.
    const zip_int64_t index = data ? z->zip_file_add(zip, name.c_str(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (data) z->zip_source_free(data);
      // Copied before the discard, since the message belongs to the archive.
      const std::string why = z->zip_strerror(zip);
      z->zip_discard(zip);
      z->zip_source_free(out);
      return fail("cannot add \"" + name + "\": " + why);
    }
    // Levels above 9 are cut to 9; zero or less stores the bytes uncompressed.
    if (compressionLevel > 0) {
      z->zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(std::min(compressionLevel, 9)));
    } else {
      z->zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
  }
  // Compression and writing happen here. Success frees the archive, while failure leaves it to be
  // discarded.
  if (z->zip_close(zip) != 0) {
    const std::string why = z->zip_strerror(zip);
    z->zip_discard(zip);
    z->zip_source_free(out);
    return fail("cannot write the archive: " + why);
  }
  std::string bytes;
  if (z->zip_source_open(out) == 0) {
    // Seeking to the end gives the size; the second seek returns to the start for reading.
    z->zip_source_seek(out, 0, SEEK_END);
    const zip_int64_t size = z->zip_source_tell(out);
    z->zip_source_seek(out, 0, SEEK_SET);
    if (size > 0) {
      bytes.resize(size_t(size));
      // A short read clears the result, so it ends in the failure below instead of a cut archive.
      if (z->zip_source_read(out, bytes.data(), zip_uint64_t(size)) != size) bytes.clear();
    }
    z->zip_source_close(out);
  }
  z->zip_source_free(out);
  if (bytes.empty()) return fail("cannot read the written archive back");
  return bytes;
}

}  // namespace netcord
