// The catalogue's JSON text, kept for the whole run: the raw text tables point into it.
// Large texts go on transparent huge pages where the system offers them: touching six
// megabytes of fresh 4 KiB pages was most of the start-up cost on a virtual machine.
#pragma once

#include <cstddef>
#include <string_view>

namespace caelora {

class DocumentText {
public:
    DocumentText() = default;
    explicit DocumentText(std::string_view text);
    DocumentText(DocumentText&& o) noexcept;
    DocumentText& operator=(DocumentText&& o) noexcept;
    DocumentText(const DocumentText&) = delete;
    DocumentText& operator=(const DocumentText&) = delete;
    ~DocumentText();

    void reserve(std::size_t n);
    void append(const char* p, std::size_t n);

    std::string_view view() const { return {data_, size_}; }
    // Bytes readable from data(): at least size() plus the parser's padding.
    std::size_t capacity() const { return cap_; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t cap_ = 0;
};

} // namespace caelora
