#include "platform/toolkit/atlas_cache.h"

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/base/worker_threads.h"

namespace netcord {

namespace {

using Key = std::tuple<std::string, std::string, int, bool>;

struct Cache {
  std::mutex mutex;
  std::map<Key, std::shared_future<AtlasCache::Result>> atlases;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::atomic<bool> gpuTakesAstc{false};
std::atomic<bool> gpuKnown{false};  // once a window said: without ASTC the blocks are not read

AtlasCache::Result Read(const std::filesystem::path& directory, const std::string& name, int scale, bool pixels) {
  const bool withBlocks = gpuTakesAstc.load() || !gpuKnown.load();
  AtlasLoadResult loaded = TextureAtlas::Load(directory, name, scale, pixels, withBlocks ? &gpuTakesAstc : nullptr);
  // Kept for the process, never changed: a renderer may free the pixels once they are uploaded.
  if (loaded.atlas) loaded.atlas->MarkLastsForProcess();
  AtlasCache::Result result;
  result.atlas = std::move(loaded.atlas);
  result.error = std::move(loaded.error);
  result.blocksLookedFor = withBlocks;
  return result;
}

}  // namespace

void AtlasCache::SetGpuTakesAstc(bool takes) {
  gpuTakesAstc.store(takes);
  gpuKnown.store(true);
}

void AtlasCache::Prefetch(const std::filesystem::path& directory, const std::vector<std::string>& names, int scale) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  for (const std::string& name : names) {
    const Key key(directory.string(), name, scale, true);
    if (cache.atlases.count(key)) continue;
    cache.atlases.emplace(key, std::async(WorkerLaunch(), Read, directory, name, scale, true).share());
  }
}

AtlasCache::Result AtlasCache::Get(const std::filesystem::path& directory, std::string_view name, int scale,
                                   bool pixels) {
  Cache& cache = TheCache();
  const Key key(directory.string(), std::string(name), scale, pixels);
  std::shared_future<Result> pending;
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.atlases.find(key); it != cache.atlases.end()) pending = it->second;
  }
  if (pending.valid()) {
    Result result = pending.get();
    // An atlas read for a GPU that took its ASTC blocks has no RGBA: a renderer without ASTC
    // (a later window, the PNG asked for) gets it read again with its pixels.
    const bool lacksPixels = result.atlas && pixels && result.atlas->image().rgba.empty() &&
                             !result.atlas->image().astc.bytes.empty() && !gpuTakesAstc.load();
    // One read for a GPU without ASTC has no blocks: a renderer that takes them gets it again.
    const bool lacksBlocks = result.atlas && pixels && !result.blocksLookedFor && gpuTakesAstc.load();
    if (result.atlas && !lacksPixels && !lacksBlocks) return result;
    std::lock_guard lock(cache.mutex);
    cache.atlases.erase(key);
    if (!result.atlas) return result;
  }
  Result result = Read(directory, std::string(name), scale, pixels);
  if (result.atlas) {
    std::promise<Result> done;
    done.set_value(result);
    std::lock_guard lock(cache.mutex);
    cache.atlases.emplace(key, done.get_future().share());
  }
  return result;
}

}  // namespace netcord
