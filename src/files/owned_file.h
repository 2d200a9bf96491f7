#pragma once

#include <utility>

#include "platform/files.h"

namespace orvanel {

// An open file with one owner, closed when that owner goes: moved, never
// copied. It is a platform::File for every call of the platform; a close
// whose failure matters is made with platform::closeFile before then.
struct OwnedFile : platform::File {
  OwnedFile() = default;
  explicit OwnedFile(platform::File opened) noexcept : platform::File(opened) {}
  OwnedFile(OwnedFile&& other) noexcept : platform::File(other.release()) {}
  OwnedFile& operator=(OwnedFile&& other) noexcept {
    if (this != &other) {
      platform::closeFile(*this);
      static_cast<platform::File&>(*this) = other.release();
    }
    return *this;
  }
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;
  ~OwnedFile() { platform::closeFile(*this); }

  // The file, no longer owned here; this one is left closed.
  platform::File release() noexcept {
    return std::exchange(static_cast<platform::File&>(*this), platform::File{});
  }
};

}  // namespace orvanel
