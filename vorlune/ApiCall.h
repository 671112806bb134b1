#pragma once

// What the C API's functions share: this thread's last error, and the guard
// that keeps every exception on this side of the boundary.
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "core/GenMap.h"
#include "core/MapStats.h"
#include "vorlune/vorlune.h"

namespace vorlune_api {

extern thread_local std::string lastError;

// Keeps `message` as this thread's last error; returns `status`.
vorlune_status Fail(vorlune_status status, const std::string& message);

// Runs `body`, which returns a status; whatever it throws is a status too.
template <class F>
vorlune_status Call(F&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return Fail(VORLUNE_NO_MEMORY, "out of memory");
  } catch (const std::exception& e) {
    return Fail(VORLUNE_FAILED, e.what());
  } catch (...) {
    return Fail(VORLUNE_FAILED, "an unknown failure");
  }
}

std::unique_ptr<TGenMap> MapOf(int32_t seed);
vorlune_stats StatsOf(const TMapStats& stats);

}  // namespace vorlune_api
