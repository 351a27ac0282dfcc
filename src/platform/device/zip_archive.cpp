/*
 * Reads and writes zip archives in memory through libzip. Read opens the caller's bytes as a
 * source, checks the entry count and inflates the named entries chunk by chunk against the caps.
 * Write builds an archive into a growing buffer source and then reads that source back as a
 * string. Much of the order here follows libzip's ownership rule: a source belongs to the archive
 * once a call that takes it succeeds, and to the caller if it fails.
 */
#include "platform/device/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <memory>

namespace netcord {

namespace {

struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

ZipReadResult ZipArchive::Read(std::string_view archive, const std::vector<std::string>& names,
                               const ZipLimits& limits) {
  ZipReadResult result;
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the bytes; they stay the caller's and are read in place until
  // the archive is closed.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (!source) {
    result.error = std::string("not a zip archive: ") + zip_error_strerror(&error);
    zip_error_fini(&error);
    return result;
  }
  // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse it when
  // they disagree.
  std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!zip) {
    zip_source_free(source);
    result.error = std::string("not a zip archive: ") + zip_error_strerror(&error);
    zip_error_fini(&error);
    return result;
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  if (count < 0 || size_t(count) > limits.maxEntries) {
    result.error = "archive has " + std::to_string(count) + " entries, more than " + std::to_string(limits.maxEntries);
    return result;
  }
  size_t total = 0;
  std::vector<char> chunk(64u << 10);
  for (const std::string& name : names) {
    // Names are compared as the bytes stored in the archive, without converting their encoding.
    const zip_int64_t index = zip_name_locate(zip.get(), name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) {
      result.error = "archive has no entry \"" + name + "\"";
      return result;
    }
    // Declared after `zip`, so on every return the entry is closed before its archive is
    // discarded.
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(zip.get(), zip_uint64_t(index), 0));
    if (!file) {
      result.error = "entry \"" + name + "\" cannot be opened: " + zip_strerror(zip.get());
      return result;
    }
    std::string bytes;
    // Read one byte past the caps, whatever the entry declares, to tell "at the cap" from "past it".
    for (;;) {
      const zip_int64_t n = zip_fread(file.get(), chunk.data(), chunk.size());
      if (n < 0) {
        result.error = "entry \"" + name + "\" is damaged: " + zip_file_strerror(file.get());
        return result;
      }
      if (n == 0) break;
      bytes.append(chunk.data(), size_t(n));
      // Checked after each chunk, so `bytes` passes the cap by at most 64 KiB before the read
      // stops.
      if (bytes.size() > limits.maxEntryBytes) {
        result.error = "entry \"" + name + "\" inflates past " + std::to_string(limits.maxEntryBytes) + " bytes";
        return result;
      }
      // `total` holds only finished entries. With the default limits, an 8 MiB entry leaves 4 MiB
      // for all the others.
      if (total + bytes.size() > limits.maxTotalBytes) {
        result.error = "archive inflates past " + std::to_string(limits.maxTotalBytes) + " bytes in all";
        return result;
      }
    }
    total += bytes.size();
    // After a later failure the entries read so far are still in the result, so callers must look
    // at `ok` first.
    result.entries.insert_or_assign(name, std::move(bytes));
  }
  result.ok = true;
  return result;
}

std::string ZipArchive::Write(const std::vector<std::pair<std::string, std::string>>& entries, int compressionLevel,
                              std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return std::string();
  };
  zip_error_t zerror;
  zip_error_init(&zerror);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &zerror);
  zip_error_fini(&zerror);
  if (!out) return fail("out of memory");
  // zip_close gives up the archive's own reference; this second one keeps the written bytes
  // readable afterwards.
  zip_source_keep(out);
  zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &zerror);
  if (!zip) {
    zip_source_free(out);
    return fail("cannot create an archive");
  }
  for (const auto& [name, bytes] : entries) {
    // The bytes are not copied: libzip reads them in zip_close, so `entries` must stay unchanged
    // until then.
    zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    // A repeated name replaces the earlier entry, so the last one wins.
    const zip_int64_t index = data ? zip_file_add(zip, name.c_str(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (data) zip_source_free(data);
      // Copied before zip_discard, which frees the archive that owns the text.
      const std::string why = zip_strerror(zip);
      zip_discard(zip);
      zip_source_free(out);
      return fail("cannot add \"" + name + "\": " + why);
    }
    if (compressionLevel > 0) {
      zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(std::min(compressionLevel, 9)));
    } else {
      zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
  }
  // The compressing and writing happen here. A failed close leaves the archive open, so it still
  // has to be discarded.
  if (zip_close(zip) != 0) {
    const std::string why = zip_strerror(zip);
    zip_discard(zip);
    zip_source_free(out);
    return fail("cannot write the archive: " + why);
  }
  std::string bytes;
  if (zip_source_open(out) == 0) {
    zip_source_seek(out, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(out);
    zip_source_seek(out, 0, SEEK_SET);
    if (size > 0) {
      bytes.resize(size_t(size));
      if (zip_source_read(out, bytes.data(), zip_uint64_t(size)) != size) bytes.clear();
    }
    zip_source_close(out);
  }
  zip_source_free(out);
  // An empty string is how failure is reported, so a failed open or a short read ends here too.
  if (bytes.empty()) return fail("cannot read the written archive back");
  return bytes;
}

}  // namespace netcord
