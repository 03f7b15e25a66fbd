/*
 * Allocates by an anonymous mapping (Linux, 2 MB and up) or by new[], recording which in mapped_
 * so that Release frees it the matching way.
 */
#include "io/output_buffer.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <utility>

namespace wraithen {

OutputBuffer::OutputBuffer(std::size_t size) : size_(size) {
#ifdef __linux__
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  if (size >= kHugePage) {
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
      data_ = static_cast<char*>(mapped);
      mapped_ = true;
      madvise(mapped, size, MADV_HUGEPAGE);  // only advice: failing it changes nothing
      return;
    }
  }
#endif
  // Off Linux, below 2 MB, or when mmap fails.
  data_ = new char[size];
}

OutputBuffer::OutputBuffer(OutputBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

OutputBuffer& OutputBuffer::operator=(OutputBuffer&& other) noexcept {
  if (this != &other) {
    // Frees its own memory first; the source is left empty, so its destructor frees nothing.
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

OutputBuffer::~OutputBuffer() { Release(); }

void OutputBuffer::Release() noexcept {
#ifdef __linux__
  if (mapped_) {
    // munmap needs the length as well as the address.
    munmap(data_, size_);
    data_ = nullptr;
    return;
  }
#endif
  delete[] data_;
  data_ = nullptr;
}

}  // namespace wraithen
