// Reading the catalogue: Brotli-compressed bytes, a file, or the document compiled in.
#include "catalogue.h"
#include "catalogue_build.h"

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

// Decompresses by streaming, with no output buffer of its own: each round passes availOut 0 and
// null output pointers, then drains whatever the decoder holds through BrotliDecoderTakeOutput.
// NEEDS_MORE_OUTPUT loops again. NEEDS_MORE_INPUT can only mean truncation, since the whole input
// is passed on the first call. Any other result is corruption and is reported with the decoder's
// error text.
DocumentText decompress(std::span<const std::byte> in) {
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> st(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!st) throw CatalogueError("catalogue: out of memory for the Brotli decoder");
    // The decoder hands out its own output; appending it avoids zero-filling a guessed
    // buffer (touching fresh pages is much of the start-up cost).
    DocumentText out;
    // The reservation is only a first guess of twice the compressed size (1 MB in reserves 2 MB
    // out); append grows the string past it when needed.
    out.reserve(in.size() * 2);
    std::size_t availIn = in.size();
    auto nextIn = reinterpret_cast<const uint8_t*>(in.data());
    for (;;) {
        // Zero available output asks the decoder to keep what it produced internally, to be taken
        // below.
        std::size_t availOut = 0;
        const BrotliDecoderResult r =
            BrotliDecoderDecompressStream(st.get(), &availIn, &nextIn, &availOut, nullptr, nullptr);
        while (BrotliDecoderHasMoreOutput(st.get())) {
            std::size_t n = 0;
            const uint8_t* chunk = BrotliDecoderTakeOutput(st.get(), &n);
            out.append(reinterpret_cast<const char*>(chunk), n);
        }
        if (r == BROTLI_DECODER_RESULT_SUCCESS) break;
        if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
        if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT)
            throw CatalogueError("catalogue: the compressed document is truncated");
        throw CatalogueError(std::string("catalogue: the compressed document is corrupt (")
                             + BrotliDecoderErrorString(BrotliDecoderGetErrorCode(st.get())) + ")");
    }
    // Success with input still unread means extra data follows the end of the Brotli stream, which
    // is rejected rather than ignored.
    if (availIn != 0) throw CatalogueError("catalogue: bytes after the end of the compressed document");
    return out;
}

} // namespace

Catalogue loadCatalogue(std::span<const std::byte> brotli) {
    return parseDocument(decompress(brotli));
}

Catalogue loadCatalogueFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw CatalogueError("catalogue: cannot open " + path);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Only a bad stream counts as a read failure; reaching the end of the file is the normal way
    // the copy above stops.
    if (f.bad()) throw CatalogueError("catalogue: cannot read " + path);
    // A path ending in ".br" and longer than that suffix is decompressed first; every other file,
    // including one named just ".br", is taken as plain JSON and moved into the parser without a
    // copy.
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".br") == 0)
        return loadCatalogue(std::as_bytes(std::span<const char>(bytes)));
    return parseCatalogue(std::move(bytes));
}

// The span covers the bytes between the two assembler symbols, so its length is their address
// difference.
std::span<const std::byte> embeddedCatalogue() {
    return {reinterpret_cast<const std::byte*>(caelora_catalogue_start),
            static_cast<std::size_t>(caelora_catalogue_end - caelora_catalogue_start)};
}

Catalogue loadEmbeddedCatalogue() {
    return loadCatalogue(embeddedCatalogue());
}

// A view straight into the embedded read-only bytes; it stays valid for the whole run and needs no
// decompression.
std::string_view creditsText() {
    return {reinterpret_cast<const char*>(caelora_credits_start),
            static_cast<std::size_t>(caelora_credits_end - caelora_credits_start)};
}

} // namespace caelora
