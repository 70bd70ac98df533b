/*
 * Holds JSON text in one heap buffer with simdjson's padding reserved past its end, so the parser
 * can read the text in place. append zeroes that padding after each write and grows through
 * reserve, which picks a huge-page-aligned block for large sizes. The class is move-only, and a
 * moved-from object is left empty.
 */
#include "document_text.h"

#include <simdjson.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace caelora {
namespace {

constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

char* allocate(std::size_t& cap) {
    void* p = nullptr;
    if (cap >= HUGE_PAGE) {
        // aligned_alloc needs a size that is a multiple of the alignment: 3 MiB plus padding
        // rounds up to 4 MiB, and cap passes that size back to reserve.
        cap = (cap + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        p = std::aligned_alloc(HUGE_PAGE, cap);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (p) madvise(p, cap, MADV_HUGEPAGE);  // advice only; failure changes nothing
#endif
    } else {
        p = std::malloc(cap);
    }
    if (!p) throw std::bad_alloc();
    return static_cast<char*>(p);
}

} // namespace

DocumentText::DocumentText(std::string_view text) {
    reserve(text.size());
    append(text.data(), text.size());
}

DocumentText::DocumentText(DocumentText&& o) noexcept
    : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), cap_(std::exchange(o.cap_, 0)) {}

DocumentText& DocumentText::operator=(DocumentText&& o) noexcept {
    if (this != &o) {
        // Both allocation paths are released with free, so the old buffer goes before the other's
        // is taken over.
        std::free(data_);
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        cap_ = std::exchange(o.cap_, 0);
    }
    return *this;
}

DocumentText::~DocumentText() { std::free(data_); }

void DocumentText::reserve(std::size_t n) {
    std::size_t want = n + simdjson::SIMDJSON_PADDING;
    if (want <= cap_) return;
    char* p = allocate(want);
    if (size_) std::memcpy(p, data_, size_);
    std::free(data_);
    data_ = p;
    cap_ = want;
}

void DocumentText::append(const char* p, std::size_t n) {
    // Grows to twice the bytes needed, and reserve adds the padding on top, so a run of appends
    // copies the text only now and then.
    if (size_ + n + simdjson::SIMDJSON_PADDING > cap_) reserve(2 * (size_ + n));
    std::memcpy(data_ + size_, p, n);
    size_ += n;
    std::memset(data_ + size_, 0, simdjson::SIMDJSON_PADDING);
}

} // namespace caelora
