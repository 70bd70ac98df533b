// Reading the catalogue: Brotli-compressed bytes, a file, or the document compiled in.
#include "catalogue.h"

#include <brotli/decode.h>

#include <fstream>
#include <iterator>
#include <memory>

// Defined by the generated assembler file that .incbin's the compressed document and
// CREDITS.md into read-only data.
extern "C" {
extern const unsigned char caelora_catalogue_start[];
extern const unsigned char caelora_catalogue_end[];
extern const unsigned char caelora_credits_start[];
extern const unsigned char caelora_credits_end[];
}

namespace caelora {
namespace {

std::string decompress(std::span<const std::byte> in) {
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> st(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!st) throw CatalogueError("catalogue: out of memory for the Brotli decoder");
    std::string out;
    out.resize(in.size() * 4 + 4096);
    std::size_t availIn = in.size();
    auto nextIn = reinterpret_cast<const uint8_t*>(in.data());
    std::size_t produced = 0;
    for (;;) {
        std::size_t availOut = out.size() - produced;
        auto nextOut = reinterpret_cast<uint8_t*>(out.data()) + produced;
        const BrotliDecoderResult r =
            BrotliDecoderDecompressStream(st.get(), &availIn, &nextIn, &availOut, &nextOut, nullptr);
        produced = out.size() - availOut;
        if (r == BROTLI_DECODER_RESULT_SUCCESS) break;
        if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
            out.resize(out.size() * 2);
            continue;
        }
        if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT)
            throw CatalogueError("catalogue: the compressed document is truncated");
        throw CatalogueError(std::string("catalogue: the compressed document is corrupt (")
                             + BrotliDecoderErrorString(BrotliDecoderGetErrorCode(st.get())) + ")");
    }
    if (availIn != 0) throw CatalogueError("catalogue: bytes after the end of the compressed document");
    out.resize(produced);
    return out;
}

} // namespace

Catalogue loadCatalogue(std::span<const std::byte> brotli) {
    return parseCatalogue(decompress(brotli));
}

Catalogue loadCatalogueFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw CatalogueError("catalogue: cannot open " + path);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) throw CatalogueError("catalogue: cannot read " + path);
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".br") == 0)
        return loadCatalogue(std::as_bytes(std::span<const char>(bytes)));
    return parseCatalogue(std::move(bytes));
}

std::span<const std::byte> embeddedCatalogue() {
    return {reinterpret_cast<const std::byte*>(caelora_catalogue_start),
            static_cast<std::size_t>(caelora_catalogue_end - caelora_catalogue_start)};
}

Catalogue loadEmbeddedCatalogue() {
    return loadCatalogue(embeddedCatalogue());
}

std::string_view creditsText() {
    return {reinterpret_cast<const char*>(caelora_credits_start),
            static_cast<std::size_t>(caelora_credits_end - caelora_credits_start)};
}

} // namespace caelora
